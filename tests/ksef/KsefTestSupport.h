#pragma once
#include <string>
#include <vector>

#include "ksef/Fa3Builder.h"

// Validates an FA(3) document with xmllint against the official schema the project
// carries (ksef/schema). Returns "" when valid, else xmllint's output.
std::string ValidateFa3(const std::string& xml);

// A fresh temporary folder for one test.
std::string MakeTempFolder();

// The text of the first <name>...</name> in xml, or "<none>".
std::string ElementText(const std::string& xml, const std::string& name);

// The text of the first element at `path` ("Podmiot2/Adres/KodKraju"), or "<none>".
std::string ElementAt(const std::string& xml, const std::string& path);

// xml without the indentation between tags, so fragments compare on one line.
std::string WithoutIndent(const std::string& xml);

// The seller and invoice of the builder's tests: a Polish firm selling to a Polish firm by
// transfer, names with Polish letters and XML's special characters.
KsefSeller TestSeller();
KsefInvoice TestInvoice(std::vector<KsefLine> lines);
// Created 2026-12-21T10:00:00Z (today for the issue date), with the exemption basis.
Fa3Builder::Options TestOptions(const std::string& zwBasis = "");
