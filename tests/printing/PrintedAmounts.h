#pragma once
// Amounts as a page prints them and as an FA(3) file states them, in grosze, for the
// checks that the two agree.
#include <cstdint>
#include <map>
#include <string>

// A printed amount: "1 234,56" (the full layout) or "-250.00" (the classic page).
int64_t PrintedGrosze(const std::string& text);
// The element's amount in an FA(3) file, 0 where the file has no such element.
int64_t XmlAmount(const std::string& xml, const std::string& name);
// The FA(3) field pair ("1" for P_13_1/P_14_1, "6_2", "7", ...) of a rate as the full
// layout prints it ("23%", "0% WDT", "zw"); "?" and the rate for one it does not know.
std::string FieldPair(const std::string& printedRate);

// The sums an FA(3) file states: per field pair it has, the net (P_13_x) and VAT
// (P_14_x, 0 where the pair has none), and P_15.
struct Fa3Sums {
    std::map<std::string, int64_t> net, vat;
    int64_t total = 0;
};
Fa3Sums FileSums(const std::string& xml);
