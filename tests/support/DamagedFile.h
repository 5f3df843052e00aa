#pragma once
#include <string>

namespace kt {

// Damages one table of the data file at path as a bad disk sector would: the file still
// opens with every table, but PRAGMA quick_check fails and reading the table fails.
// The file's WAL is folded in first. Fails the test on any error.
void DamageTable(const std::string& path, const char* table);

} // namespace kt
