/*
 * Wraps the KSeF certificate endpoints: limits, enrolment, retrieval, listing and revocation.
 * Calls that need data from the answer go through Ask, which sends the request and insists on a
 * JSON object, and then pick out fields with Text and Number, which turn a missing or mistyped
 * field into an empty value. Each method then decides which empty values make the answer
 * unreadable. To obtain a certificate, Enroll gives a reference, EnrollmentStatus turns it into a
 * serial number, and Retrieve fetches the certificate by that number.
 */
#include "ksef/cert/KsefCertificatesApi.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "ksef/api/KsefCrypto.h"

using nlohmann::json;

namespace {

// Keeps Query from looping without end if the answers keep promising more: 20 pages of 50 make at
// most 1000 entries.
const int kMaxPages = 20;

KsefOutcome Unreadable(const char* what)
{
    KsefOutcome outcome;
    outcome.message = std::string("nieczytelna odpowiedź KSeF (") + what + ")";
    return outcome;
}

std::string Text(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A missing number reads as 0, so callers can't tell it from a real zero.
int Number(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// One call whose answer must be a JSON object; what names it for the message.
KsefOutcome Ask(KsefClient& client, const char* method, const std::string& path, const std::string& request,
                const char* what, json* body)
{
    std::string answer;
    KsefOutcome outcome = client.Request(method, path, request, &answer);
    if (!outcome.ok)
        return outcome;
    *body = json::parse(answer, nullptr, false);
    // The parse above runs with exceptions off: malformed text becomes a discarded value, which is
    // not an object and so ends as unreadable.
    return body->is_object() ? outcome : Unreadable(what);
}

bool Limit(const json& body, const char* key, int* remaining, int* limit)
{
    auto found = body.find(key);
    if (found == body.end() || !found->is_object())
        return false;
    *remaining = Number(*found, "remaining");
    *limit = Number(*found, "limit");
    return true;
}

} // namespace

std::string KsefListedCertificate::StatusLabel() const
{
    static const std::pair<const char*, const char*> kLabels[] = {
        {"Active", "aktywny"}, {"Blocked", "zablokowany"}, {"Revoked", "unieważniony"}, {"Expired", "wygasł"}};
    for (const auto& label : kLabels)
        if (status == label.first)
            return label.second;
    // A status not in the table is shown just as KSeF sent it.
    return status;
}

std::string KsefListedCertificate::TypeLabel() const
{
    return type == "Authentication" ? "Uwierzytelnianie" : type;
}

bool KsefCertificatesApi::IsSerial(const std::string& serial)
{
    // Small letters are refused too, so "01ab..." fails where "01AB..." passes. Revoke relies on
    // this test before putting a serial into the request path.
    if (serial.size() != 16)
        return false;
    for (char c : serial)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F'))
            return false;
    return true;
}

KsefOutcome KsefCertificatesApi::Limits(KsefCertificateLimits* limits)
{
    json body;
    KsefOutcome outcome = Ask(fClient, "GET", "/certificates/limits", "", "limity certyfikatów", &body);
    if (!outcome.ok)
        return outcome;
    // Limit writes its numbers as it goes, so limits may be partly filled when a later part is
    // missing. Use it only when the outcome is ok.
    if (!body.contains("canRequest") || !body["canRequest"].is_boolean() ||
        !Limit(body, "enrollment", &limits->enrollmentRemaining, &limits->enrollmentLimit) ||
        !Limit(body, "certificate", &limits->certificateRemaining, &limits->certificateLimit))
        return Unreadable("limity certyfikatów");
    limits->canRequest = body["canRequest"].get<bool>();
    return outcome;
}

KsefOutcome KsefCertificatesApi::EnrollmentData(KsefEnrollmentData* data)
{
    json body;
    KsefOutcome outcome = Ask(fClient, "GET", "/certificates/enrollments/data", "", "dane do wniosku", &body);
    if (!outcome.ok)
        return outcome;
    if (Text(body, "commonName").empty() || Text(body, "countryName").empty())
        return Unreadable("dane do wniosku");
    // Cleared only after the answer has passed the checks, so a failed call leaves the earlier
    // data alone.
    data->clear();
    for (const char* field : {"commonName", "givenName", "surname", "serialNumber", "organizationName",
                              "organizationIdentifier", "uniqueIdentifier", "countryName"}) {
        auto found = body.find(field);
        if (found == body.end())
            continue;
        // A field may come as one string or as an array, and both end up as a list: ["Jan",
        // "Maria"] gives two values, "Jan" gives one. Empty strings are dropped, so a field
        // present in data has at least one value.
        if (found->is_string() && !found->get<std::string>().empty())
            (*data)[field].push_back(found->get<std::string>());
        else if (found->is_array())
            for (const json& each : *found)
                if (each.is_string() && !each.get<std::string>().empty())
                    (*data)[field].push_back(each.get<std::string>());
    }
    return outcome;
}

KsefOutcome KsefCertificatesApi::Enroll(const std::string& name, const std::string& type, const std::string& csr,
                                        std::string* reference)
{
    // The request is encoded in Base64 here, so csr must be passed as raw bytes.
    json request = {{"certificateName", name}, {"certificateType", type}, {"csr", KsefCrypto::Base64(csr)}}, body;
    KsefOutcome outcome =
        Ask(fClient, "POST", "/certificates/enrollments", request.dump(), "wniosek certyfikacyjny", &body);
    if (!outcome.ok)
        return outcome;
    *reference = Text(body, "referenceNumber");
    return reference->empty() ? Unreadable("wniosek certyfikacyjny") : outcome;
}

KsefOutcome KsefCertificatesApi::EnrollmentStatus(const std::string& reference, int* code, std::string* serial,
                                                  std::string* description)
{
    // A reference is letters, digits and dashes; anything else would leave the path.
    for (char c : reference)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return Unreadable("numer wniosku");
    json body;
    KsefOutcome outcome = Ask(fClient, "GET", "/certificates/enrollments/" + reference, "", "stan wniosku", &body);
    if (!outcome.ok)
        return outcome;
    if (!body.contains("status") || !body["status"].is_object())
        return Unreadable("stan wniosku");
    *code = Number(body["status"], "code");
    *description = Text(body["status"], "description");
    // Details are added in brackets, one after another: "Odmowa" with details "a" and "b" becomes
    // "Odmowa (a) (b)".
    auto details = body["status"].find("details");
    if (details != body["status"].end() && details->is_array())
        for (const json& detail : *details)
            if (detail.is_string())
                *description += " (" + detail.get<std::string>() + ")";
    *serial = Text(body, "certificateSerialNumber");
    // A valid serial is required only with code 200. With other codes it may be empty while the
    // outcome is still ok, so the caller must look at the code before using the serial.
    if (*code == 200 && !IsSerial(*serial))
        return Unreadable("numer seryjny certyfikatu");
    return outcome;
}

KsefOutcome KsefCertificatesApi::Retrieve(const std::string& serial, std::string* der, std::string* type)
{
    json request = {{"certificateSerialNumbers", {serial}}}, body;
    KsefOutcome outcome = Ask(fClient, "POST", "/certificates/retrieve", request.dump(), "pobrany certyfikat", &body);
    if (!outcome.ok)
        return outcome;
    // The answer is a list, so the entry is matched by the serial asked for. One whose certificate
    // is missing, empty or not valid Base64 is passed over, and without a match the answer counts
    // as unreadable.
    if (body.contains("certificates") && body["certificates"].is_array())
        for (const json& item : body["certificates"])
            if (item.is_object() && Text(item, "certificateSerialNumber") == serial &&
                KsefCrypto::DecodeBase64(Text(item, "certificate"), der) && !der->empty()) {
                *type = Text(item, "certificateType");
                return outcome;
            }
    return Unreadable("pobrany certyfikat");
}

KsefOutcome KsefCertificatesApi::Query(std::vector<KsefListedCertificate>* certificates)
{
    // Pages are added as they arrive, so after a failure on a later page the list still holds the
    // earlier ones. Only an ok outcome means it is complete.
    certificates->clear();
    for (int page = 0; page < kMaxPages; page++) {
        json body;
        // pageOffset counts pages, not entries: the third request sends 2, not 100.
        KsefOutcome outcome = Ask(fClient, "POST", "/certificates/query?pageSize=50&pageOffset=" + std::to_string(page),
                                  "{}", "lista certyfikatów", &body);
        if (!outcome.ok)
            return outcome;
        if (!body.contains("certificates") || !body["certificates"].is_array())
            return Unreadable("lista certyfikatów");
        for (const json& item : body["certificates"]) {
            if (!item.is_object())
                continue;
            KsefListedCertificate listed;
            listed.serial = Text(item, "certificateSerialNumber");
            listed.name = Text(item, "name");
            listed.type = Text(item, "type");
            listed.commonName = Text(item, "commonName");
            listed.status = Text(item, "status");
            listed.validFrom = Text(item, "validFrom");
            listed.validTo = Text(item, "validTo");
            // Entries without a well-formed serial are left out; Revoke would refuse them anyway.
            if (IsSerial(listed.serial))
                certificates->push_back(listed);
        }
        if (!body.value("hasMore", false))
            return outcome;
    }
    // Reached when the last allowed page still promises more: a cut-off list is reported as a
    // failure, not passed off as the whole.
    return Unreadable("za długa lista certyfikatów");
}

KsefOutcome KsefCertificatesApi::Revoke(const std::string& serial)
{
    // Checked before the path is built, so a malformed serial is refused without any request being
    // sent.
    if (!IsSerial(serial)) {
        KsefOutcome refused;
        refused.message = "numer seryjny certyfikatu to 16 cyfr szesnastkowych (0–9, A–F)";
        return refused;
    }
    std::string answer;
    // Calls the client directly because nothing is read from the answer; Ask would report a
    // successful reply with an empty body as unreadable.
    return fClient.Request("POST", "/certificates/" + serial + "/revoke", json({{"revocationReason", "Unspecified"}}).dump(),
                           &answer);
}
