#pragma once
#include <string>

#include "reports/ReportTable.h"

// A report as a CSV file that spreadsheets in Poland open as they are: UTF-8 with its
// byte-order mark, fields separated by ";", lines ended by CR LF, amounts with a decimal
// comma and no grouping. The title and heading come first, then each section with its
// title and column names, a blank line between. A field holding ";", a quote or a line
// break is quoted; a text that a spreadsheet would take for a formula (starting with
// "=", "+", "-", "@" or a tab) is written with a "'" before it.
class ReportCsv {
public:
    static std::string Text(const ReportTable& table);
    // Writes Text(table) to path, whole or not at all (never through a link). False with
    // a Polish reason.
    static bool Save(const ReportTable& table, const std::string& path, std::string* error);
};
