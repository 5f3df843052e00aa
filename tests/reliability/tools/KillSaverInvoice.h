#pragma once
// The invoice the kill test saves over and over. Every text of save number `generation`
// carries that number, so a reader can tell one save from another, and a mixture of two
// from either of them.
#include <string>

namespace killsaver
{

constexpr int kLines = 50;
constexpr const char* kBuyer = "Hurtownia „Żuraw” Sp. z o.o.";
constexpr const char* kSeries = "KILL";

// Odd generations write a new invoice, even ones save invoice 1 again with new lines;
// generation 0 is invoice 1 as it was before any run.
inline bool IsNewInvoice(int generation)
{
    return generation % 2 == 1;
}

// The place of issue, which tells a header's generation.
inline std::string Place(int generation)
{
    return "Partia " + std::to_string(generation);
}

struct Line {
    std::string name;
    std::string quantity;
    std::string unitPrice;
    std::string rate;
    std::string pkwiu;
    std::string unit;
};

inline Line LineOf(int generation, int index)
{
    static const char* const kRates[] = {"23", "8", "5", "0", "zw"};
    const int cents = index % 100;
    return {"Towar " + std::to_string(index) + " z partii " + std::to_string(generation),
            std::to_string(index % 7 + 1),
            std::to_string(generation % 97 + 1) + (cents < 10 ? ".0" : ".") + std::to_string(cents),
            kRates[index % 5],
            "25.93." + std::to_string(index),
            index % 2 ? "szt." : "kg"};
}

} // namespace killsaver
