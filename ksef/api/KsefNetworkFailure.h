#pragma once
#include <string>

#include "ksef/api/KsefTransport.h"

// What a transfer that got no answer means for the user: whether KSeF may have the request
// (the kind), and a Polish sentence saying what happened and what to check. The
// library's own words go only to the detail line.
struct KsefNetworkFailure {
    KsefHttpResponse::Failure kind;
    std::string sentence;

    // From libcurl's result code (an int: the header keeps libcurl out).
    static KsefNetworkFailure Of(int curlCode);
    // The message with its detail line: "<text>\nSzczegóły: <detail>" (text alone when
    // there is no detail).
    static std::string WithDetail(const std::string& text, const std::string& detail);
    // The first line of a message, and the detail after "Szczegóły: " ("" when none).
    static std::string FirstLine(const std::string& message);
    static std::string Detail(const std::string& message);
};
