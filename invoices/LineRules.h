#pragma once
#include <string>
#include <vector>

// The texts of one line of an invoice, in the order of the line list's columns 2 to 10.
struct LineTexts {
    std::string name;
    std::string quantity;
    std::string net;       // the line's net amount, two decimals
    std::string rate;      // as shown: "22%", "22", "zw" or "np II"
    std::string gross;     // the line's gross amount, two decimals
    std::string pkwiu;
    std::string unit;
    std::string unitPrice; // the unit price as typed (net, or gross when priced gross), or "0.00"
    bool splitPayment = false; // annex 15 goods or services
};

// A line from the six product fields as the user typed them: an empty quantity counts as
// "0", an empty unit price as "0.00"; net = quantity x unit price (both decimal), gross =
// rate / 100 x net + net with the rate's "%" removed ("zw" reads as 0). Priced gross, the
// unit price is gross: gross = quantity x unit price, and net = gross less the VAT it
// holds, gross x rate / (100 + rate) rounded to the grosz.
LineTexts LineFromFields(const std::string& name, const std::string& quantity,
                         const std::string& unitPrice, const std::string& rate,
                         const std::string& pkwiu, const std::string& unit, bool grossPrices = false);

// The unit net price a gross unit price at that rate (as shown) comes to, two decimals.
std::string UnitNetOfGross(const std::string& unitGross, const std::string& rate);

// A stored rate as the line list shows it: a percentage followed by "%", a rate FA(3)
// names as it is ("zw", "np II", "0 WDT").
std::string ShownRate(const char* storedRate);
// A shown rate as it is stored: every "%" removed.
std::string StoredRate(const char* shownRate);

// One line's part of the total: its gross from its net text and rate text.
double LineGross(const char* net, const char* rate);
// The total due of lines whose grosses sum to `sum`: a negative sum counts as 0.
double TotalDue(double sum);
// The label under the line list: "Do zapłaty: 9.15 zł".
std::string TotalLabel(double total);
