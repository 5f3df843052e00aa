#pragma once
#include <string>
#include <vector>

// Certificates made for one test, as a firm has them (tests/ksefapi/standin/
// issue_certificate.py): issued by the stand-in's authority in CaDir() (pass it in
// StandIn::Options::caDir) and known to it, unless its recipe says otherwise. Every key is
// encrypted with kPassword. The folder goes at the end.
class TestCertificates {
public:
    struct Recipe {
        std::string type = "Authentication"; // or "Offline"
        std::string key = "ec";              // ec, rsa, rsa1024, ec192
        std::string nip = "7790000008";      // the owner's NIP (TINPL-…), or:
        std::string pesel;                   // a person's PESEL (PNOPL-…)
        bool seal = false;                   // the NIP as organizationIdentifier VATPL-…
        double fromDays = -1, days = 365;    // validity, in days from now
        bool selfSigned = false;             // not issued by the authority
        bool unregistered = false;           // issued, but unknown to KSeF
        std::vector<std::string> permits;    // NIPs it may act for (default: its own)
    };
    struct Made {
        std::string crt, der, key, p12; // the files
        std::string serial, fingerprint;
    };

    static const char* const kPassword;

    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& Folder() const { return fFolder; }
    std::string CaDir() const { return fFolder + "/ca"; }
    // Makes the files Folder()/name.{crt,der,key,p12}; empty serial and fingerprint (and
    // a line on standard error) when it cannot.
    Made Make(const std::string& name, const Recipe& recipe);
    Made Make(const std::string& name) { return Make(name, Recipe()); }

private:
    std::string fFolder;
};
