#pragma once
#include <string>

// What FA(3) makes of a rate stored on an invoice line: its percentage, the pair of
// sum fields it adds to, and what the line's P_12 says. A plain 0 % line's kind (sale in
// Poland, intra-community supply, export) depends on the sale, not on the rate; the
// dictionary may also name the kind ("0 WDT"), and the rates that are no percentage:
// "zw", "np I", "np II" and "oo".
enum class ZeroRateKind { kKR, kWDT, kEX };

struct VatRate {
    const char* stored; // as the data file keeps it: "23", "8", "0", "0 WDT", "zw", "np II", ...
    int percent;
    // The FA(3) field pair, in FA(3)'s order: 1 to 4 P_13_n / P_14_n; 5, 6, 7 P_13_6_1,
    // _2, _3 (0 % in Poland, WDT, export); 8 P_13_7 (zw); 9 P_13_8 (np I); 10 P_13_9
    // (np II); 11 P_13_10 (oo). 0 for a plain "0", whose field depends on the kind.
    int group;
    const char* p12;    // null for a plain "0"

    static constexpr int kGroups = 12;
    static constexpr int kExemptGroup = 8;
    static constexpr int kServicesAbroadGroup = 10; // np II: art. 100 ust. 1 pkt 4
    static constexpr int kReverseChargeGroup = 11;  // oo
    static constexpr int kIntraCommunityGroup = 6;  // 0 WDT

    // The rate as stored, or null when FA(3) does not know it ("12", "23%").
    static const VatRate* Find(const std::string& stored);
    // The rate a text names, ignoring case and blanks around it ("NP ii" -> "np II"), or
    // null; digits name only a rate FA(3) knows.
    static const VatRate* FindTyped(const std::string& text);
    // A rate as the user typed it ("8%", "np ii", " 0 wdt") as the data file keeps it ("8",
    // "np II", "0 WDT"): every "%" removed, a whole percentage as its digits, a named rate
    // spelled as FA(3) spells it. False for anything else.
    static bool StoredForm(const std::string& typed, std::string* stored);
    // Why a typed rate is refused, for the alert of a window.
    static std::string UnknownText(const std::string& typed);
    // The characters a rate may be typed with (both cases of the named rates' letters).
    static const char* TypedCharacters();
    // Every known rate, in the order FA(3) lists its sums; count in *count.
    static const VatRate* All(size_t* count);

    // The rate a line of this rate is at a sale of that kind: a plain "0" becomes "0 KR",
    // "0 WDT" or "0 EX"; every other rate is itself.
    const VatRate* Resolved(ZeroRateKind zero) const;
    // P_12 of a line at this rate: "23", "zw", "0 WDT", ...
    const char* P12(ZeroRateKind zero) const;
    // The net sum field: "P_13_1" ... "P_13_4", "P_13_6_1/2/3", "P_13_7" ... "P_13_10".
    std::string NetField(ZeroRateKind zero) const;
    // The VAT sum field ("P_14_1" ... "P_14_4"), empty where FA(3) has none.
    std::string VatField() const;
    // "23%" for a percentage, the name of any other rate ("zw", "np II").
    std::string Label() const;
    // Index in All().
    size_t Index() const;
};
