#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A report as sections of rows, for its printed pages and its CSV file alike.

// One cell: a text, or an amount in grosze (signed), which each output writes its way.
struct ReportCell {
    std::string text;
    bool amount = false;
    int64_t grosze = 0;

    static ReportCell Text(std::string text);
    static ReportCell Amount(int64_t grosze);
    // As spreadsheets in Poland read it: "-1234,56", no grouping.
    std::string CsvText() const;
    // As printed: "-1 234,56", the thousands apart.
    std::string PageText() const;
};

struct ReportColumn {
    std::string title;
    float width;            // on the page, in units
    bool right = false;     // flush right (amounts, counts)
    bool firstOnly = false; // on the page, left empty on a row that continues the one above
};

struct ReportRow {
    std::vector<ReportCell> cells;
    bool total = false;     // a sum: bold, a rule above
    bool continued = false; // more of the record of the row above (another rate of an invoice)
};

struct ReportSection {
    std::string title;
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
};

struct ReportTable {
    std::string title;                // "Lista faktur"
    std::vector<std::string> heading; // the seller, the period, when it was made
    std::vector<ReportSection> sections;
    std::vector<std::string> notes;   // below the last section
};
