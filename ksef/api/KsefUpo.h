#pragma once
#include <string>

// A UPO (KSeF's official receipt of one invoice) is kept only when it is what KSeF's
// documentation says it is: at most kMaxBytes, XML without any DTD (so no entity can
// be declared or fetched), valid against upo-v4-3.xsd (carried inside the program),
// and naming the invoice's KSeF number and the SHA-256 of the file that was sent.
// Outside production KSeF names itself "Ministerstwo Finansów - środowisko testowe (TE)"
// where the schema fixes "Ministerstwo Finansów" (so do the Ministry's own examples): that
// name alone is read as the fixed one there; in production the schema holds as it is.
class KsefUpo {
public:
    static constexpr size_t kMaxBytes = 256 * 1024;

    // True when upo may be kept for the invoice ksefNumber whose sent file has the
    // SHA-256 sha256 (Base64); false with the Polish reason otherwise.
    static bool Check(const std::string& upo, const std::string& ksefNumber, const std::string& sha256,
                      const std::string& environment, std::string* why);
};
