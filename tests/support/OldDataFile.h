#pragma once
#include <string>

// Turns the data file at path into one as the program made them before it added anything to
// the eight tables: every table and trigger of its own dropped, user_version 0. False with
// the engine's text.
bool MakeOldDataFile(const std::string& path, std::string* error);
