#include "ksef/VatRate.h"

#include <iterator>

namespace {

const VatRate kRates[] = {
    {"23", 23, 1, "23"}, {"22", 22, 1, "22"}, {"8", 8, 2, "8"}, {"7", 7, 2, "7"},
    {"5", 5, 3, "5"},    {"4", 4, 4, "4"},    {"3", 3, 4, "3"}, {"0", 0, 6, nullptr},
    {"zw", 0, 7, "zw"},
};

struct ZeroInfo {
    const char* p12;
    const char* field;
};

ZeroInfo ZeroOf(ZeroRateKind zero)
{
    switch (zero) {
    case ZeroRateKind::kWDT:
        return {"0 WDT", "P_13_6_2"};
    case ZeroRateKind::kEX:
        return {"0 EX", "P_13_6_3"};
    default:
        return {"0 KR", "P_13_6_1"};
    }
}

} // namespace

const VatRate* VatRate::Find(const std::string& stored)
{
    for (const VatRate& rate : kRates)
        if (stored == rate.stored)
            return &rate;
    return nullptr;
}

const VatRate* VatRate::All(size_t* count)
{
    *count = std::size(kRates);
    return kRates;
}

const char* VatRate::P12(ZeroRateKind zero) const
{
    return p12 ? p12 : ZeroOf(zero).p12;
}

std::string VatRate::NetField(ZeroRateKind zero) const
{
    return group == 6 ? ZeroOf(zero).field : "P_13_" + std::to_string(group);
}

std::string VatRate::VatField() const
{
    return group <= 4 ? "P_14_" + std::to_string(group) : "";
}

size_t VatRate::Index() const
{
    return static_cast<size_t>(this - kRates);
}
