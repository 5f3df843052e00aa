#include "ksef/KsefExporter.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "ksef/Fa3Builder.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsDateArgument(const std::string& text)
{
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           IsDigits(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2));
}

} // namespace

std::string KsefExporter::FileNameFor(const std::string& number)
{
    std::string safe;
    for (unsigned char c : number)
        safe += (c < 0x20 || c == '/' || c == '\\' || c == 0x7f) ? '_' : static_cast<char>(c);
    // With "/" and "\\" gone and the prefix in front, the name stays inside the folder.
    return "FA3_" + safe + ".xml";
}

int KsefExporter::Usage(const std::string& problem)
{
    std::fprintf(fErr,
                 "kolvex-ksef: %s\n"
                 "użycie: kolvex-ksef [--data PLIK] [--out KATALOG] [--zw-basis TEKST]\n"
                 "                    (--all | --from RRRR-MM-DD --to RRRR-MM-DD | ID...)\n",
                 problem.c_str());
    return 2;
}

bool KsefExporter::Parse(const std::vector<std::string>& args, Arguments* parsed)
{
    KsefReader::Selection& selection = parsed->selection;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        bool takesValue = arg == "--data" || arg == "--out" || arg == "--zw-basis" ||
                          arg == "--from" || arg == "--to";
        if (takesValue && i + 1 >= args.size()) {
            Usage("brak wartości dla " + arg);
            return false;
        }
        if (arg == "--data")
            parsed->data = args[++i];
        else if (arg == "--out")
            parsed->out = args[++i];
        else if (arg == "--zw-basis")
            parsed->zwBasis = args[++i];
        else if (arg == "--from")
            selection.from = args[++i];
        else if (arg == "--to")
            selection.to = args[++i];
        else if (arg == "--all")
            selection.all = true;
        else if (IsDigits(arg))
            selection.ids.push_back(arg);
        else {
            Usage("nieznany argument: " + arg);
            return false;
        }
    }
    bool range = !selection.from.empty() || !selection.to.empty();
    int choices = (selection.all ? 1 : 0) + (range ? 1 : 0) + (selection.ids.empty() ? 0 : 1);
    if (choices != 1) {
        Usage("podaj dokładnie jedno z: --all, --from/--to, numery ID");
        return false;
    }
    if (range && (!IsDateArgument(selection.from) || !IsDateArgument(selection.to))) {
        Usage("--from i --to wymagają dat w postaci RRRR-MM-DD");
        return false;
    }
    return true;
}

bool KsefExporter::WriteFile(const std::string& path, const std::string& text, std::string* error)
{
    // Written beside the target and renamed, so a failure never leaves half a file.
    std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = file && std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        *error = std::strerror(errno);
        std::remove(temporary.c_str());
    }
    return ok;
}

int KsefExporter::Run(const std::vector<std::string>& args)
{
    Arguments parsed;
    if (!Parse(args, &parsed))
        return 2;
    std::string path = parsed.data.empty() ? dbSQL::DataFilePath() : parsed.data;
    struct stat folder;
    if (stat(parsed.out.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        std::fprintf(fErr, "kolvex-ksef: katalog wyjściowy nie istnieje: %s\n", parsed.out.c_str());
        return 1;
    }
    dbSQL db(path, dbSQL::kReadOnly);
    if (!db.IsOpen()) {
        std::fprintf(fErr, "kolvex-ksef: nie można otworzyć pliku danych %s: %s\n", path.c_str(),
                     db.LastError().c_str());
        return 1;
    }
    KsefReader reader(db);
    KsefSeller seller;
    std::vector<KsefInvoice> invoices;
    std::vector<std::string> missing;
    std::string error;
    if (!reader.ReadSeller(&seller, &error) ||
        !reader.ReadInvoices(parsed.selection, &invoices, &missing, &error)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    for (const std::string& id : missing) {
        std::fprintf(fErr, "ID %s: nie ma takiej faktury\n", id.c_str());
        failures++;
    }
    Fa3Builder builder(seller, {parsed.zwBasis, KsefRegister::Now()});
    std::set<std::string> used;
    size_t done = 0;
    for (const KsefInvoice& invoice : invoices) {
        std::string xml, reason;
        std::string name = FileNameFor(invoice.numer);
        bool ok = builder.Build(invoice, &xml, &reason);
        if (ok && !used.insert(name).second) {
            reason = "plik " + name + " zapisano już dla innej faktury o tym numerze";
            ok = false;
        }
        if (ok && !WriteFile(parsed.out + "/" + name, xml, &error)) {
            reason = "nie można zapisać " + name + ": " + error;
            ok = false;
        }
        if (!ok) {
            std::fprintf(fErr, "Faktura %s (ID %s): %s\n", invoice.numer.c_str(), invoice.id.c_str(),
                         reason.c_str());
            failures++;
        }
        if (invoices.size() > 100 && (++done % 100 == 0 || done == invoices.size()))
            std::fprintf(fErr, "kolvex-ksef: %zu / %zu\n", done, invoices.size());
    }
    return failures == 0 ? 0 : 1;
}
