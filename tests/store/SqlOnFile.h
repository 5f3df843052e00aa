#pragma once
#include <string>

// Statements and queries on a data file through a plain SQLite connection of their own,
// for tests that check what the file itself does, whatever program writes to it.

// Runs statements; "" when they ran, else the engine's text.
std::string ExecOnFile(const std::string& path, const std::string& sql);
// The first cell of the first row ("" for NULL), or "<none>" when there is no row or the
// query failed.
std::string ValueOnFile(const std::string& path, const std::string& query);
