#pragma once
#include <string>

// What FA(3) makes of a rate stored on an invoice line: its percentage, the pair of
// sum fields it adds to, and what the line's P_12 says. A 0 % line's kind (sale in
// Poland, intra-community supply, export) depends on the sale, not on the rate.
enum class ZeroRateKind { kKR, kWDT, kEX };

struct VatRate {
    const char* stored; // as the data file keeps it: "23", "8", "0", "zw", ...
    int percent;
    int group;          // 1 to 4: P_13_n / P_14_n; 6: P_13_6_k by the kind of 0 %; 7: P_13_7
    const char* p12;    // null for 0 %, whose P_12 depends on the kind

    // The rate as stored, or null when FA(3) does not know it ("12", "23%").
    static const VatRate* Find(const std::string& stored);
    // Every known rate, in the order FA(3) lists its sums; count in *count.
    static const VatRate* All(size_t* count);

    // P_12 of a line at this rate: "23", "zw", "0 WDT", ...
    const char* P12(ZeroRateKind zero) const;
    // The net sum field: "P_13_1" ... "P_13_4", "P_13_6_1/2/3", "P_13_7".
    std::string NetField(ZeroRateKind zero) const;
    // The VAT sum field ("P_14_1" ... "P_14_4"), empty where FA(3) has none.
    std::string VatField() const;
    // Index in All().
    size_t Index() const;
};
