/*
 * Runs the command line from its arguments to the exit code. Run parses the arguments, silences
 * standard output unless told otherwise, and hands over to Export, which opens the data file,
 * reads the seller and the chosen invoices, and builds and writes them one by one. A failure
 * before that loop ends the run, while a refused invoice is reported and counted and the others
 * still go out. Usage errors are printed where they are found, so the callers only pass the
 * failure up.
 */
#include "ksef/KsefExporter.h"

#include <memory>
#include <set>

#include "ksef/OutputFolder.h"
#include "store/KsefRegister.h"
#include "store/QuietStdout.h"
#include "store/DateRules.h"
#include "store/RecordId.h"
#include "ksef/ToolConnection.h"
#include "store/dbSQL.h"

namespace {

bool IsDigits(const std::string& text)
{
    // An empty text is refused explicitly, because find_first_not_of finds nothing wrong in it.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// YYYY-MM-DD of a day that exists (2026-02-30 does not).
bool IsDateArgument(const std::string& text)
{
    // The length is tested first, so the fixed positions and substr calls after it stay within the
    // text.
    return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
           IsDigits(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2)) && IsCalendarDate(text);
}

// The basis kept in "Ustawienia KSeF...": what the windows send with, the export writes.
std::string StoredZwBasis(dbSQL& db)
{
    // A file without the register, or settings that cannot be read, count as no basis; the error
    // text is dropped.
    KsefRegister ksef(db);
    KsefSettings settings;
    std::string error;
    return ksef.HasRegister() && ksef.ReadSettings(&settings, &error) ? settings.zwBasis : std::string();
}

} // namespace

std::string KsefExporter::FileNameFor(const std::string& number)
{
    std::string safe;
    // Read as unsigned char because UTF-8 bytes from 0x80 up could be negative as plain char and
    // would then pass for control characters. "12/2026" becomes "FA3_12_2026.xml"; "12_2026" gives
    // the same name, and Export refuses the second of such a pair.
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
                 "                    [--zero-rate KR|WDT|EX] [--verbose]\n"
                 "                    (--all | --from RRRR-MM-DD --to RRRR-MM-DD | ID...)\n",
                 problem.c_str());
    return 2;
}

bool KsefExporter::ParseOption(const std::string& option, const std::string& value,
                               Arguments* parsed)
{
    // An option given twice keeps its last value. A valid --zero-rate is stored by the condition
    // of the last branch itself, so that branch is entered only to refuse.
    if (option == "--data")
        parsed->data = value;
    else if (option == "--out")
        parsed->out = value;
    else if (option == "--zw-basis")
        parsed->zwBasis = value;
    else if (option == "--from")
        parsed->selection.from = value;
    else if (option == "--to")
        parsed->selection.to = value;
    else if (option == "--zero-rate" && !Fa3Builder::ParseZeroRate(value, &parsed->zeroRate)) {
        Usage("--zero-rate przyjmuje KR, WDT albo EX, nie: " + value);
        return false;
    }
    return true;
}

bool KsefExporter::Parse(const std::vector<std::string>& args, Arguments* parsed)
{
    KsefReader::Selection& selection = parsed->selection;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        bool takesValue = arg == "--data" || arg == "--out" || arg == "--zw-basis" ||
                          arg == "--from" || arg == "--to" || arg == "--zero-rate";
        // Checked before args[++i] reads past the current argument. The next argument is taken as
        // the value whatever it looks like, even if it begins with "--".
        if (takesValue && i + 1 >= args.size()) {
            Usage("brak wartości dla " + arg);
            return false;
        }
        if (takesValue) {
            if (!ParseOption(arg, args[++i], parsed))
                return false;
        } else if (arg == "--all") {
            selection.all = true;
        } else if (arg == "--verbose") {
            parsed->verbose = true;
        } else if (ReadId(arg) != 0) {
            selection.ids.push_back(ReadId(arg));
        } else {
            Usage("nieznany argument: " + arg);
            return false;
        }
    }
    // Either end of the range selects it; a missing other end then fails the date check below, as
    // an empty text is no date.
    bool range = !selection.from.empty() || !selection.to.empty();
    int choices = (selection.all ? 1 : 0) + (range ? 1 : 0) + (selection.ids.empty() ? 0 : 1);
    if (choices != 1) {
        Usage("podaj dokładnie jedno z: --all, --from/--to, numery ID");
        return false;
    }
    if (range && (!IsDateArgument(selection.from) || !IsDateArgument(selection.to))) {
        Usage("--from i --to wymagają istniejących dat w postaci RRRR-MM-DD");
        return false;
    }
    return true;
}

int KsefExporter::Run(const std::vector<std::string>& args)
{
    Arguments parsed;
    if (!Parse(args, &parsed))
        return 2;
    // Declared in Run so that it outlives the whole of Export, including the closing of the
    // connection.
    std::unique_ptr<QuietStdout> quiet;
    if (!parsed.verbose)
        quiet = std::make_unique<QuietStdout>();
    return Export(parsed);
}

int KsefExporter::Export(const Arguments& parsed)
{
    std::string path = parsed.data.empty() ? dbSQL::DataFilePath() : parsed.data;
    std::unique_ptr<dbSQL> connection = ToolConnection::Open(path);
    dbSQL& db = *connection;
    if (!db.IsOpen()) {
        std::fprintf(fErr, "kolvex-ksef: nie można otworzyć pliku danych %s: %s\n", path.c_str(),
                     db.LastError().c_str());
        return 1;
    }
    KsefReader reader(db);
    KsefSeller seller;
    std::vector<KsefInvoice> invoices;
    std::vector<int64_t> missing;
    std::string error;
    OutputFolder folder(parsed.out);
    // The order matters: the output folder is prepared only after both reads have succeeded, so a
    // failed read leaves no new folder behind.
    if (!reader.ReadSeller(&seller, &error) ||
        !reader.ReadInvoices(parsed.selection, &invoices, &missing, &error) ||
        !folder.Prepare(&error)) {
        std::fprintf(fErr, "kolvex-ksef: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    // An ID without an invoice makes the exit code 1 but does not hold back the ones that were
    // found.
    for (int64_t id : missing) {
        std::fprintf(fErr, "ID %lld: nie ma takiej faktury\n", static_cast<long long>(id));
        failures++;
    }
    // The time is taken once, so all files of a run share the same moment.
    Fa3Builder::Options options = Fa3Builder::Options::At(fFixedClock ? fNow : std::time(nullptr));
    options.zwBasis = parsed.zwBasis.empty() ? StoredZwBasis(db) : parsed.zwBasis;
    options.zeroRate = parsed.zeroRate;
    Fa3Builder builder(seller, options);
    std::set<std::string> used;
    size_t done = 0, written = 0;
    for (const KsefInvoice& invoice : invoices) {
        std::string xml, reason;
        std::string name = FileNameFor(invoice.numer);
        bool ok = builder.Build(invoice, &xml, &reason);
        // A name is claimed only after a successful build: a refused invoice does not block a
        // later one with the same file name.
        if (ok && !used.insert(name).second) {
            reason = "plik " + name + " zapisano już dla innej faktury o tym numerze";
            ok = false;
        }
        if (ok && !folder.Write(name, xml, &error)) {
            reason = "nie można zapisać " + name + ": " + error;
            ok = false;
        }
        if (!ok) {
            std::fprintf(fErr, "Faktura %s (ID %lld): %s\n", invoice.numer.c_str(),
                         static_cast<long long>(invoice.id), reason.c_str());
            failures++;
        }
        written += ok ? 1 : 0;
        // Progress is shown only above 100 invoices: a run of 250 reports at 100, 200 and 250.
        if (invoices.size() > 100 && (++done % 100 == 0 || done == invoices.size()))
            std::fprintf(fErr, "kolvex-ksef: %zu / %zu\n", done, invoices.size());
    }
    std::fprintf(fErr, "kolvex-ksef: zapisano plików: %zu w %s\n", written, parsed.out.c_str());
    return failures == 0 ? 0 : 1;
}
