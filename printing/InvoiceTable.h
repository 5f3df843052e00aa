#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "printing/PageBand.h"

struct Fa3Document;
struct Fa3Line;
struct Fa3RateSum;

// The line table of the full layout: the column heads, a band per line (a line too tall
// for a page goes in several) and under it the sums per rate, in the lines' columns. On
// a gross-priced invoice the gross unit price and value lead.
class InvoiceTable {
public:
    explicit InvoiceTable(const Fa3Document& document);

    const PageBand& Head() const { return fHead; }
    // Appends a band per line; none is taller than maxHeight.
    void AddLines(std::vector<PageBand>* bands, float maxHeight) const;
    // Appends "Razem" (the sums of every rate and P_15) and below it, "w tym", a row per
    // rate; the first stays with the last line. A correction has three such groups: before
    // it, after it (where the document knows them) and their difference, its own sums.
    void AddSums(std::vector<PageBand>* bands) const;

private:
    enum Field { kNumber, kName, kQuantity, kUnit, kUnitPrice, kFirstValue, kRate, kVat, kLastValue, kFields };
    enum Align { kLeft, kRight, kCentre };
    struct Column {
        const char* head;
        float left, right;
        Align align;
    };
    struct Amounts {
        int64_t net, vat, gross;
    };

    std::vector<std::string> Cells(const Fa3Line& line) const;
    // A text in its column, aligned as the column asks (width: the text's, measured).
    void AddText(PageBand* band, Field field, float dy, PageStyle style, const std::string& text, float width) const;
    // text broken to its column's width, with the lines' widths.
    std::vector<std::string> Wrapped(Field field, PageStyle style, const std::string& text, std::vector<float>* widths) const;
    // The column rules of a band from field on, and its bottom rule.
    void AddRules(PageBand* band, Field from, bool bottom) const;
    // A caption over a correction's lines: "Przed korektą", "Po korekcie".
    PageBand Caption(const char* text) const;
    // A row of sums; title (may be empty) names the group at the left.
    PageBand SumRow(const std::string& title, const char* label, const std::string& rate, Amounts amounts,
                    PageStyle style) const;
    void AddGroup(std::vector<PageBand>* bands, const std::string& title, const std::vector<Fa3RateSum>& sums,
                  int64_t total) const;

    const Fa3Document& fDocument;
    Column fColumns[kFields];
    PageBand fHead;
};
