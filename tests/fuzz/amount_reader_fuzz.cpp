// The amount reader and the rules built on it, on any text: never a crash, never a
// NaN or an infinity out of a stored text, and a written amount reads back as itself
// to the grosz.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/AmountRules.h"

namespace {

void CheckFinite(double value)
{
    if (!std::isfinite(value))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double amount = ReadAmount(text.c_str());
    CheckFinite(amount);
    ReadWholeNumber(text.c_str());

    // Written "%.2f" and read again: the same value to half a grosz (relative to its size).
    const double back = ReadAmount(FormatAmount(amount).c_str());
    if (std::fabs(back - amount) > 0.005 + std::fabs(amount) * 1e-15)
        std::abort();

    // The first half as a net or gross text, the rest as a VAT rate.
    const std::string first = text.substr(0, size / 2);
    const std::string rate = text.substr(size / 2);
    ObliczBrutto(first.c_str(), rate.c_str());
    ObliczBruttoProdukt(first.c_str(), rate.c_str());
    ObliczNetto(first.c_str(), rate.c_str());
    BruttoZNetto(amount, rate.c_str());
    return 0;
}
