/*
 * Takes a certificate request from a name typed by the user to a finished credential. Run works
 * strictly in sequence, each step feeding the next: the subject data and a fresh key make the CSR,
 * the CSR yields a reference number, polling that number yields a serial, and the serial fetches
 * the certificate. The first step to fail ends the run with its outcome. Limits are asked before a
 * key is generated, so a request that cannot be accepted costs nothing more.
 */
#include "ksef/cert/KsefEnrollment.h"

#include <chrono>
#include <cstring>

#include "ksef/cert/KsefCertificatesApi.h"
#include "ksef/cert/KsefCsr.h"

namespace {

const char* const kSignatureOnly =
    "KSeF wydaje certyfikat tylko po zalogowaniu podpisem (certyfikatem KSeF albo kwalifikowanym podpisem lub "
    "pieczęcią), nie tokenem. Pierwszy certyfikat KSeF weź z Aplikacji Podatnika KSeF i wczytaj go w oknie "
    "„Ustawienia KSeF...” („Wczytaj...”); kolejne można zamówić tutaj.";

// For failures worded here rather than by the client: only message is set, and code keeps its
// default.
KsefOutcome Fail(const std::string& message)
{
    KsefOutcome outcome;
    outcome.message = message;
    return outcome;
}

// 25001/25002: this way of logging in cannot ask for certificates.
KsefOutcome Explained(KsefOutcome outcome)
{
    if (outcome.code == 25001 || outcome.code == 25002)
        outcome.message += ". " + std::string(kSignatureOnly);
    return outcome;
}

// How many bytes of UTF-8 start at text[at] (1 for anything malformed).
size_t CharLength(const std::string& text, size_t at)
{
    // The lead byte decides: 0xC0 to 0xDF starts two bytes, 0xE0 to 0xEF three, 0xF0 and above
    // four. A stray continuation byte such as 0x85 counts as one.
    const unsigned char c = static_cast<unsigned char>(text[at]);
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

} // namespace

const char* KsefEnrollment::KsefType(KsefCertificateType type)
{
    return type == KsefCertificateType::kOffline ? "Offline" : "Authentication";
}

bool KsefEnrollment::CheckName(const std::string& name, std::string* error)
{
    static const char* const kPolish[] = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż",
                                          "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"};
    size_t characters = 0;
    bool allowed = true;
    // Counts characters, not bytes: "Żółw" is 7 bytes but 4 characters, so it is refused as too
    // short. The first character that is not allowed ends the loop.
    for (size_t at = 0; at < name.size() && allowed; characters++) {
        const size_t length = CharLength(name, at);
        // substr shortens a sequence cut off at the end of name, so nothing past the end is read;
        // the fragment then matches no Polish letter.
        const std::string one = name.substr(at, length);
        const char c = one[0];
        allowed = length == 1 ? (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-')
                              : false;
        for (const char* letter : kPolish)
            allowed = allowed || one == letter;
        at += length;
    }
    if (allowed && characters >= 5 && characters <= 100)
        return true;
    *error = "nazwa certyfikatu: od 5 do 100 znaków — litery (także polskie), cyfry, spacje, „_” i „-”";
    return false;
}

KsefOutcome KsefEnrollment::Run(KsefClient& client, const KsefEnrollmentRequest& request,
                                const KsefRetryPolicy& policy, const Progress& progress, KsefCredential* made)
{
    std::string error;
    if (!CheckName(request.name, &error))
        return Fail(error);
    KsefCertificatesApi api(client);
    // progress may be empty, and calling an empty std::function would throw.
    auto say = [&](const char* step) {
        if (progress)
            progress(step);
    };
    say("Sprawdzanie limitów certyfikatów…");
    KsefCertificateLimits limits;
    KsefOutcome outcome = api.Limits(&limits);
    if (!outcome.ok)
        return outcome;
    if (!limits.canRequest)
        return Fail("KSeF nie przyjmie teraz wniosku: wniosków zostało " + std::to_string(limits.enrollmentRemaining) +
                    " z " + std::to_string(limits.enrollmentLimit) + ", certyfikatów " +
                    std::to_string(limits.certificateRemaining) + " z " + std::to_string(limits.certificateLimit) +
                    " (unieważnij niepotrzebny certyfikat albo spróbuj później)");
    say("Pobieranie danych do wniosku…");
    KsefEnrollmentData data;
    outcome = api.EnrollmentData(&data);
    // Explained adds the advice about signing in for codes 25001 and 25002; other outcomes pass
    // through it unchanged.
    if (!outcome.ok)
        return Explained(outcome);
    say("Tworzenie pary kluczy na tym komputerze…");
    KsefPrivateKey key;
    std::string csr;
    // Generate has to succeed first, because Make puts the public half in the request and signs
    // with the private one.
    if (!KsefPrivateKey::Generate(request.algorithm, &key, &error) || !KsefCsr::Make(data, key, &csr, &error))
        return Fail(error);
    say("Wysyłanie wniosku…");
    std::string reference;
    outcome = api.Enroll(request.name, KsefType(request.type), csr, &reference);
    if (!outcome.ok)
        return Explained(outcome);
    say("KSeF rozpatruje wniosek…");
    // The time limit starts only once the request has been accepted. A steady clock keeps it
    // unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(policy.pollLimitMs);
    std::string serial, description;
    // Starting at 100 makes sure the status is asked at least once. Codes below 200 mean wait and
    // ask again, 200 to 299 end the loop with serial filled in, and 300 or more is a refusal.
    for (int code = 100; code < 200;) {
        outcome = api.EnrollmentStatus(reference, &code, &serial, &description);
        if (!outcome.ok)
            return outcome;
        if (code >= 300) {
            outcome.ok = false;
            outcome.code = code;
            outcome.message = "KSeF odrzucił wniosek (kod " + std::to_string(code) + ": " + description + ")";
            return outcome;
        }
        // The deadline is looked at only after a status answer, so a certificate issued just in
        // time is still accepted. Cancelling gets its own message; a timeout gives the reference
        // number so that the user can still identify the request.
        if (code < 200 && (std::chrono::steady_clock::now() >= end || !client.Wait(policy.pollIntervalMs)))
            return Fail(client.Cancelled() ? "przerwano"
                                           : "KSeF nie rozpatrzył wniosku w wyznaczonym czasie; numer wniosku " +
                                                 reference);
    }
    say("Pobieranie certyfikatu…");
    std::string der, type;
    outcome = api.Retrieve(serial, &der, &type);
    if (!outcome.ok)
        return outcome;
    // made is filled before the final comparison, so a caller may use it only when the outcome is
    // ok. Load must run first, since the later tests read the loaded certificate.
    made->key = key;
    // What KSeF sent is kept only once it is the certificate of this key and kind.
    if (!made->certificate.Load(der, &error) || !key.Matches(made->certificate) ||
        made->certificate.Type() != request.type || made->certificate.SerialHex() != serial)
        return Fail("KSeF przysłał certyfikat, który nie pasuje do wniosku" + (error.empty() ? "" : " (" + error + ")"));
    return outcome;
}
