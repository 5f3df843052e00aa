/*
 * Runs the request, list and revoke verbs of the cert command against KSeF. The static methods
 * judge a verb and its arguments without touching the network; Run then resolves the address,
 * gathers the login and any new password, and opens one session in which Request, List or Revoke
 * does the work. Results are appended to fReport, while problems and progress go straight to fErr.
 * Run counts on arguments that have passed Check and on a data file already loaded, because it
 * uses their data and environment fields as they are.
 */
#include "ksef/cli/KsefCertRemoteCommand.h"

#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/api/KsefSender.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cert/KsefCertificatesApi.h"
#include "ksef/cert/KsefEnrollment.h"
#include "ksef/cert/KsefOnline.h"
#include "ksef/cli/KsefLoginSource.h"
#include "ksef/cli/KsefTokenSource.h"
#include "store/dbSQL.h"

const char* const KsefCertRemoteCommand::kNewPasswordVariable = "KOLVEX_KSEF_NEW_KEY_PASSWORD";

bool KsefCertRemoteCommand::Takes(const std::string& verb)
{
    return verb == "request" || verb == "list" || verb == "revoke";
}

std::set<std::string> KsefCertRemoteCommand::Options(const std::string& verb)
{
    // The set has the form KsefCommandLine::Parse takes as allowed, so an option left out here is
    // refused there as an unknown argument.
    std::set<std::string> allowed = {"--data", "--env", "--api", "--auth", "--verbose"};
    if (verb == "request")
        allowed.insert({"--type", "--name", "--key-type"});
    if (verb == "revoke")
        allowed.insert("--serial");
    return allowed;
}

bool KsefCertRemoteCommand::Check(const std::string& verb, const KsefCommandLine::Arguments& arguments,
                                  std::string* problem)
{
    KsefCertificateType type;
    // An empty key type passes and later means EC; "ec" and "rsa" pass too, while "dsa" is
    // refused. The parsed type is thrown away here, and Request parses the same text again.
    if (verb == "request" && (!KsefCertificate::ParseType(arguments.type, &type) || arguments.name.empty() ||
                              (!arguments.keyType.empty() && arguments.keyType != "ec" && arguments.keyType != "rsa"))) {
        *problem = "podaj --type authentication|offline, --name i ewentualnie --key-type ec|rsa";
        return false;
    }
    // list needs nothing beyond the shared options, so it falls through to true.
    if (verb == "revoke" && !KsefCertificatesApi::IsSerial(arguments.serial)) {
        *problem = "podaj --serial: 16 cyfr szesnastkowych (0–9, A–F)";
        return false;
    }
    return true;
}

// The checks that need no secret come first, so a refused address or certificate name ends the
// command before anyone is asked for a password. Each failure on the way is said on fErr and gives
// 1.
int KsefCertRemoteCommand::Run(const std::string& verb, const KsefCommandLine::Arguments& arguments,
                               const KsefCommandLine::Context& context)
{
    KsefSendOptions options;
    options.environment = arguments.environment;
    options.apiAddress = KsefCommandLine::Address(arguments);
    std::string address, problem, password;
    if (!KsefSender::ResolveAddress(options, &address, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    if (verb == "request" && !KsefEnrollment::CheckName(arguments.name, &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    // The context NIP from the settings wins; the seller's own NIP stands in when none is set.
    const std::string nip = context.settings.contextNip.empty() ? context.sellerNip : context.settings.contextNip;
    KsefLogin login;
    // This may read a line of fIn for the login secret. When the new key's password comes through
    // fIn as well, it is the later line, so the order of these two steps is part of how input is
    // piped in.
    if (!KsefLoginSource::Obtain(arguments.data, arguments.auth, arguments.environment, nip, fIn, fErr, &login,
                                 &problem)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", problem.c_str());
        return 1;
    }
    // The new key's password before anything goes to KSeF.
    if (verb == "request" && !KsefTokenSource::ReadSecret(kNewPasswordVariable, "Hasło nowego klucza (nie będzie "
                                                          "widoczne): ", fIn, fErr, &password)) {
        std::fprintf(fErr, "kolvex-ksef: podaj hasło nowego klucza w zmiennej %s albo na standardowym wejściu\n",
                     kNewPasswordVariable);
        return 1;
    }
    std::fprintf(fErr, "KSeF: środowisko %s, %s\n", KsefEnvironment::Find(options.environment)->label, address.c_str());
    // Stays 1 if the session fails before the callback runs.
    int code = 1;
    // Two results are kept apart: outcome tells whether the session itself worked, and code
    // carries what the verb returned. The callback reports ok even when the verb failed, because
    // the verb has already said why on fErr and a second message would follow otherwise.
    const KsefOutcome outcome = KsefOnline::Run(options, nip, login, nullptr, [&](KsefClient& client) {
        code = verb == "request" ? Request(client, arguments, password)
                                 : verb == "list" ? List(client) : Revoke(client, arguments);
        KsefOutcome done;
        done.ok = true;
        return done;
    });
    // Done before the outcome is looked at, so the password is wiped after a failed session as
    // well as a good one.
    KsefCrypto::Wipe(&password);
    if (!outcome.ok)
        std::fprintf(fErr, "kolvex-ksef: %s\n", outcome.message.c_str());
    return outcome.ok ? code : 1;
}

// Enrolls a new certificate, then stores it with its key under password. The two steps can fail
// separately: KSeF may refuse, or it may issue a certificate that cannot be kept here.
int KsefCertRemoteCommand::Request(KsefClient& client, const KsefCommandLine::Arguments& arguments,
                                   const std::string& password)
{
    KsefEnrollmentRequest request;
    // The result is not looked at because Check has already accepted the same text.
    KsefCertificate::ParseType(arguments.type, &request.type);
    request.name = arguments.name;
    // Only "rsa" selects RSA 2048; "ec" and an omitted --key-type both give P-256.
    request.algorithm = arguments.keyType == "rsa" ? KsefPrivateKey::kRsa2048 : KsefPrivateKey::kEcP256;
    KsefCredential made;
    const KsefOutcome outcome = KsefEnrollment::Run(client, request, KsefSendOptions().policy,
                                                    [this](const std::string& step) {
                                                        std::fprintf(fErr, "%s\n", step.c_str());
                                                        std::fflush(fErr);
                                                    },
                                                    &made);
    KsefHeldCertificate held;
    std::string error;
    dbSQL db(arguments.data, dbSQL::kReadWrite);
    // The && order matters: Keep runs only when there is a certificate to keep and an open data
    // file to keep it in.
    const bool kept = outcome.ok && db.IsOpen() &&
                      KsefCertificateStore(db).Keep(made, password, request.name,
                                                    KsefCertificateStore::KeyFolderOf(arguments.data), &held, &error);
    if (!outcome.ok || !kept) {
        // When the certificate exists but was not stored, the message names its serial number,
        // since that is what cert revoke asks for. An empty error means Keep gave no reason, for
        // instance because the file did not open, so the database's own error is shown.
        std::fprintf(fErr, "kolvex-ksef: %s\n",
                     !outcome.ok ? outcome.message.c_str()
                                 : ("KSeF wydał certyfikat nr " + made.certificate.SerialHex() +
                                    ", ale nie zapisano go: " + (error.empty() ? db.LastError() : error))
                                       .c_str());
        return 1;
    }
    KsefCommandLine::Append(fReport, "KSeF wydał certyfikat.\n%s\n", held.Describe().c_str());
    return 0;
}

int KsefCertRemoteCommand::List(KsefClient& client)
{
    std::vector<KsefListedCertificate> certificates;
    const KsefOutcome outcome = KsefCertificatesApi(client).Query(&certificates);
    if (!outcome.ok) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", outcome.message.c_str());
        return 1;
    }
    // One tab-separated line per certificate. Only the first ten characters of validTo are shown,
    // so 2027-03-01T10:00:00 prints as 2027-03-01.
    for (const KsefListedCertificate& each : certificates)
        KsefCommandLine::Append(fReport, "%s\t%s\t%s\t%s\tważny do %s\t%s\n", each.serial.c_str(), each.TypeLabel().c_str(),
                     each.StatusLabel().c_str(), each.name.c_str(), each.validTo.substr(0, 10).c_str(),
                     each.commonName.c_str());
    if (certificates.empty())
        KsefCommandLine::Append(fReport, "KSeF nie ma certyfikatów tego podmiotu.\n");
    return 0;
}

// Revokes in KSeF first and touches the local store only after that succeeded, so a refused
// revocation leaves the held certificate usable.
int KsefCertRemoteCommand::Revoke(KsefClient& client, const KsefCommandLine::Arguments& arguments)
{
    const KsefOutcome outcome = KsefCertificatesApi(client).Revoke(arguments.serial);
    if (!outcome.ok) {
        std::fprintf(fErr, "kolvex-ksef: nie unieważniono certyfikatu: %s\n", outcome.message.c_str());
        return 1;
    }
    KsefCommandLine::Append(fReport, "Certyfikat nr %s unieważniony w KSeF.\n", arguments.serial.c_str());
    // A revoked certificate can sign nothing any more: the program lets it go too.
    dbSQL db(arguments.data, dbSQL::kReadWrite);
    KsefCertificateStore store(db);
    // The serial number does not tell which type it belongs to, so both places are searched.
    for (KsefCertificateType type : {KsefCertificateType::kAuthentication, KsefCertificateType::kOffline}) {
        KsefHeldCertificate held;
        std::string error;
        // The comparison is exact text, so the serial must be written just as SerialHex writes it.
        if (store.Find(type, &held, &error) && held.certificate.SerialHex() == arguments.serial) {
            if (store.Remove(type, &error))
                KsefCommandLine::Append(fReport, "Był wczytany w programie: usunięto go.\n");
            else
                std::fprintf(fErr, "kolvex-ksef: nie usunięto go z programu: %s\n", error.c_str());
        }
    }
    // The revocation in KSeF decides the exit code; a failed local removal is only reported on
    // fErr.
    return 0;
}
