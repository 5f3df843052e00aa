#pragma once
#include <string>

// Validates an FA(3) document with xmllint against the official schema the project
// carries (ksef/schema). Returns "" when valid, else xmllint's output.
std::string ValidateFa3(const std::string& xml);

// A fresh temporary folder for one test.
std::string MakeTempFolder();

// The text of the first <name>...</name> in xml, or "<none>".
std::string ElementText(const std::string& xml, const std::string& name);

// xml without the indentation between tags, so fragments compare on one line.
std::string WithoutIndent(const std::string& xml);
