#include "ksef/cli/KsefCertCommand.h"

#include <ctime>

#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefCertificateStore.h"
#include "ksef/cli/KsefCertRemoteCommand.h"
#include "ksef/cli/KsefLoginSource.h"
#include "store/dbSQL.h"

const char* const KsefCertCommand::kUsage =
    "kolvex-ksef cert import (--cert PLIK --key PLIK | --p12 PLIK) [--type authentication|offline] [--data PLIK]\n"
    "       kolvex-ksef cert show [--data PLIK]\n"
    "       kolvex-ksef cert remove [--type authentication|offline] [--data PLIK]\n"
    "       kolvex-ksef cert request --type authentication|offline --name TEKST [--key-type ec|rsa] [--env ...]\n"
    "       kolvex-ksef cert list [--env ...]\n"
    "       kolvex-ksef cert revoke --serial NUMER [--env ...]\n"
    "       (request, list, revoke: także [--api URL] [--auth cert|token] [--data PLIK])";

namespace {

bool TypeOf(const KsefCommandLine::Arguments& arguments, KsefCertificateType* type)
{
    *type = KsefCertificateType::kAuthentication;
    return arguments.type.empty() || KsefCertificate::ParseType(arguments.type, type);
}

long long Now()
{
    return static_cast<long long>(std::time(nullptr));
}

} // namespace

int KsefCertCommand::Run(const std::vector<std::string>& args)
{
    const std::string verb = args.empty() ? std::string() : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    std::set<std::string> allowed = {"--data", "--verbose"};
    if (verb == "import")
        allowed.insert({"--cert", "--key", "--p12", "--type"});
    else if (verb == "remove")
        allowed.insert("--type");
    else if (KsefCertRemoteCommand::Takes(verb))
        allowed = KsefCertRemoteCommand::Options(verb);
    else if (verb != "show")
        return KsefCommandLine::Usage(fErr, verb.empty() ? "podaj, co zrobić z certyfikatem" : "nieznane polecenie: " + verb,
                                      kUsage);
    KsefCommandLine::Arguments arguments;
    std::string problem;
    if (!KsefCommandLine::Parse(rest, allowed, &arguments, &problem) || !arguments.ids.empty())
        return KsefCommandLine::Usage(fErr, problem.empty() ? "nieznany argument" : problem, kUsage);
    KsefCertificateType type;
    if (!TypeOf(arguments, &type))
        return KsefCommandLine::Usage(fErr, "--type przyjmuje authentication albo offline", kUsage);
    if (KsefCertRemoteCommand::Takes(verb) && !KsefCertRemoteCommand::Check(verb, arguments, &problem))
        return KsefCommandLine::Usage(fErr, problem, kUsage);
    int code = 1;
    {
        auto quiet = KsefCommandLine::QuietUnlessVerbose(arguments);
        code = Dispatch(verb, arguments);
    }
    std::fputs(fReport.c_str(), fOut);
    return code;
}

int KsefCertCommand::Dispatch(const std::string& verb, KsefCommandLine::Arguments& arguments)
{
    KsefCommandLine::Context context;
    if (!KsefCommandLine::Load(&arguments, &context, fErr))
        return 1;
    if (KsefCertRemoteCommand::Takes(verb))
        return KsefCertRemoteCommand(fIn, fErr, &fReport).Run(verb, arguments, context);
    return verb == "import" ? Import(arguments) : verb == "remove" ? Remove(arguments) : Show(arguments);
}

int KsefCertCommand::Import(KsefCommandLine::Arguments& arguments)
{
    KsefCredentialFiles files;
    files.certificatePath = arguments.cert;
    files.keyPath = arguments.key;
    files.pkcs12Path = arguments.p12;
    if (files.IsPkcs12() == (!files.certificatePath.empty() || !files.keyPath.empty()) ||
        (!files.IsPkcs12() && (files.certificatePath.empty() || files.keyPath.empty())))
        return KsefCommandLine::Usage(fErr, "podaj --cert i --key albo samo --p12", kUsage);
    KsefCertificateType type;
    TypeOf(arguments, &type);
    std::string password, error;
    if (!KsefLoginSource::KeyPassword(fIn, fErr, &password)) {
        std::fprintf(fErr, "kolvex-ksef: podaj hasło klucza w zmiennej %s albo na standardowym wejściu\n",
                     KsefLoginSource::kPasswordVariable);
        return 1;
    }
    dbSQL db(arguments.data, dbSQL::kReadWrite);
    KsefHeldCertificate held;
    const bool imported = db.IsOpen() && KsefCertificateStore(db).Import(files, password, type, &held, &error);
    KsefCrypto::Wipe(&password);
    if (!imported) {
        std::fprintf(fErr, "kolvex-ksef: nie wczytano certyfikatu: %s\n", (error.empty() ? db.LastError() : error).c_str());
        return 1;
    }
    KsefCommandLine::Append(&fReport, "Wczytano certyfikat KSeF.\n%s\n", held.Describe().c_str());
    const std::string note = held.ExpiryNote(Now());
    if (!note.empty())
        KsefCommandLine::Append(&fReport, "%s\n", note.c_str());
    return 0;
}

int KsefCertCommand::Show(KsefCommandLine::Arguments& arguments)
{
    dbSQL db(arguments.data, dbSQL::kReadOnly);
    KsefCertificateStore store(db);
    bool any = false;
    for (KsefCertificateType type : {KsefCertificateType::kAuthentication, KsefCertificateType::kOffline}) {
        KsefHeldCertificate held;
        std::string error;
        if (!store.Find(type, &held, &error)) {
            if (!error.empty()) {
                std::fprintf(fErr, "kolvex-ksef: %s\n", error.c_str());
                return 1;
            }
            continue;
        }
        any = true;
        KsefCommandLine::Append(&fReport, "%s\n", held.Describe().c_str());
        const std::string note = held.ExpiryNote(Now());
        if (!note.empty())
            KsefCommandLine::Append(&fReport, "%s\n", note.c_str());
    }
    if (!any)
        KsefCommandLine::Append(&fReport, "Nie wczytano certyfikatu KSeF (kolvex-ksef cert import albo kolvex-ksef cert request).\n");
    return 0;
}

int KsefCertCommand::Remove(KsefCommandLine::Arguments& arguments)
{
    KsefCertificateType type;
    TypeOf(arguments, &type);
    dbSQL db(arguments.data, dbSQL::kReadWrite);
    KsefCertificateStore store(db);
    KsefHeldCertificate held;
    std::string error;
    if (!db.IsOpen() || !store.Find(type, &held, &error)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n",
                     !error.empty() ? error.c_str()
                                    : !db.IsOpen() ? db.LastError().c_str() : "nie ma takiego certyfikatu");
        return 1;
    }
    if (!store.Remove(type, &error)) {
        std::fprintf(fErr, "kolvex-ksef: nie usunięto certyfikatu: %s\n", error.c_str());
        return 1;
    }
    KsefCommandLine::Append(&fReport, "Usunięto certyfikat KSeF %s nr %s%s.\n", KsefCertificate::TypeLabel(type),
                 held.certificate.SerialHex().c_str(), held.inKeyring ? " i jego klucz z pęku kluczy" : "");
    return 0;
}
