#pragma once
#include <string>

// A UPO (KSeF's official receipt of one invoice) is kept only when it is what KSeF's
// documentation says it is: at most kMaxBytes, XML without any DTD (so no entity can
// be declared or fetched), valid against upo-v4-3.xsd (carried inside the program),
// and naming the invoice's KSeF number and the SHA-256 of the file that was sent.
class KsefUpo {
public:
    static const size_t kMaxBytes = 256 * 1024;

    // True when upo may be kept for the invoice ksefNumber whose sent file has the
    // SHA-256 sha256 (Base64); false with the Polish reason otherwise.
    static bool Check(const std::string& upo, const std::string& ksefNumber, const std::string& sha256,
                      std::string* why);
};
