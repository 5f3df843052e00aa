/*
 * Turns the VAT rate text of an invoice line into the FA(3) fields it belongs to. Lookups hand out
 * pointers into one constant table, and a rate's group number then selects its net and VAT sum
 * fields. A plain "0" has no field of its own, so the methods that need one first resolve it with
 * the kind of the sale. Typed text goes through a looser match that ignores case and outer blanks,
 * while stored text must match exactly.
 */
#include "ksef/VatRate.h"

#include <iterator>

namespace {

// The third value is an index into kNetFields, so the two tables change together. Rates may share
// a group: "4" and "3" both add to group 4.
const VatRate kRates[] = {
    {"23", 23, 1, "23"},      {"22", 22, 1, "22"},        {"8", 8, 2, "8"},         {"7", 7, 2, "7"},
    {"5", 5, 3, "5"},         {"4", 4, 4, "4"},           {"3", 3, 4, "3"},         {"0", 0, 0, nullptr},
    {"0 KR", 0, 5, "0 KR"},   {"0 WDT", 0, 6, "0 WDT"},   {"0 EX", 0, 7, "0 EX"},   {"zw", 0, 8, "zw"},
    {"np I", 0, 9, "np I"},   {"np II", 0, 10, "np II"},  {"oo", 0, 11, "oo"},
};

// Entry 0 stays empty because NetField resolves group 0 to group 5, 6 or 7 before it indexes.
const char* const kNetFields[VatRate::kGroups] = {
    "",         "P_13_1", "P_13_2", "P_13_3", "P_13_4", "P_13_6_1",
    "P_13_6_2", "P_13_6_3", "P_13_7", "P_13_8", "P_13_9", "P_13_10",
};

const VatRate* ZeroOf(ZeroRateKind zero)
{
    switch (zero) {
    case ZeroRateKind::kWDT:
        return VatRate::Find("0 WDT");
    case ZeroRateKind::kEX:
        return VatRate::Find("0 EX");
    default:
        return VatRate::Find("0 KR");
    }
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; i++)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    // Both texts must end together, or "np I" would match the start of "np II".
    return i == a.size() && b[i] == '\0';
}

} // namespace

const VatRate* VatRate::Find(const std::string& stored)
{
    for (const VatRate& rate : kRates)
        if (stored == rate.stored)
            return &rate;
    return nullptr;
}

const VatRate* VatRate::FindTyped(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    const std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    for (const VatRate& rate : kRates)
        if (SameIgnoringCase(trimmed, rate.stored))
            return &rate;
    return nullptr;
}

bool VatRate::StoredForm(const std::string& typed, std::string* stored)
{
    std::string text;
    // The percent sign goes before the trimming, so "8 %" becomes "8 " and then "8".
    for (char c : typed)
        if (c != '%')
            text += c;
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // Digits skip the table: "12" is accepted here although Find("12") gives null.
    if (digits) {
        *stored = text;
        return true;
    }
    const VatRate* named = FindTyped(text);
    if (!named)
        return false;
    *stored = named->stored;
    return true;
}

std::string VatRate::UnknownText(const std::string& typed)
{
    return "Stawka VAT „" + typed +
           "” jest nieznana: wpisz liczbę procent (np. 23) albo jedno z oznaczeń: zw, np I, np II, oo, "
           "0 KR, 0 WDT, 0 EX.";
}

const char* VatRate::TypedCharacters() { return "0123456789% zZwWnNpPiIoOkKrRdDtTeExX"; }

const VatRate* VatRate::All(size_t* count)
{
    *count = std::size(kRates);
    return kRates;
}

const VatRate* VatRate::Resolved(ZeroRateKind zero) const
{
    return group == 0 ? ZeroOf(zero) : this;
}

const char* VatRate::P12(ZeroRateKind zero) const
{
    // Resolving first keeps the null p12 of a plain "0" from being returned.
    return Resolved(zero)->p12;
}

std::string VatRate::NetField(ZeroRateKind zero) const
{
    return kNetFields[Resolved(zero)->group];
}

std::string VatRate::VatField() const
{
    return group >= 1 && group <= 4 ? "P_14_" + std::to_string(group) : "";
}

std::string VatRate::Label() const
{
    return group >= 5 ? stored : std::string(stored) + "%";
}

size_t VatRate::Index() const
{
    // Pointer arithmetic: this must be an entry of kRates, not a copy of one.
    return static_cast<size_t>(this - kRates);
}
