/*
 * Reduces a register record to one state, then words that state in two ways, for the list and for
 * a sales register.
 */
#include "store/KsefState.h"

KsefState KsefState::Of(const std::string& status, const std::string& ksefNumber,
                        const std::string& errorText)
{
    KsefState state;
    state.errorText = errorText;
    if (status == "accepted") {
        // The number is kept for this state alone. A status that matches no branch leaves
        // kOutside, though errorText is still carried.
        state.kind = kAccepted;
        state.ksefNumber = ksefNumber;
    } else if (status == "sent") {
        state.kind = kSent;
    } else if (status == "rejected") {
        state.kind = kRejected;
    } else if (status == "unsent") {
        state.kind = errorText.empty() ? kUnsent : kSendFailed;
    }
    return state;
}

std::string KsefState::ListText() const
{
    switch (kind) {
    case kUnsent:
        return "do wysłania";
    case kSendFailed:
        return "błąd wysyłki";
    case kSent:
        return "wysłana";
    case kAccepted:
        // An accepted record without a number shows the word, not a blank cell.
        return ksefNumber.empty() ? "przyjęta" : ksefNumber;
    case kRejected:
        return "odrzucona";
    default:
        return "";
    }
}

std::string KsefState::RegisterText() const
{
    switch (kind) {
    case kAccepted:
        return ksefNumber.empty() ? "przyjęta" : ksefNumber;
    case kSent:
        return "wysłana";
    // Covers rejected, unsent and failed ones as well as those outside KSeF.
    default:
        return "BFK";
    }
}
