/*
 * Run parses the options and hands over to List, which collects the whole listing in one string
 * that Run prints at the end. List refreshes the register from KSeF, then opens the data file and
 * joins two reads in memory: the invoices themselves and their register records for the chosen
 * environment. Error messages go straight to fErr, so they can appear before the list.
 */
#include "ksef/cli/KsefStatusCommand.h"

#include <cstdlib>
#include <map>

#include "ksef/api/KsefEnvironment.h"
#include "ksef/cli/KsefCommandLine.h"
#include "ksef/cli/KsefRegisterUpdate.h"
#include "ksef/ToolConnection.h"
#include "store/dbSQL.h"

namespace {

const char* const kUsage =
    "kolvex-ksef status [--data PLIK] [--env test|demo|prod] [--api URL] [--auth cert|token] [--verbose] [ID...]";

} // namespace

int KsefStatusCommand::Run(const std::vector<std::string>& args)
{
    KsefCommandLine::Arguments arguments;
    std::string problem;
    if (!KsefCommandLine::Parse(args, {"--data", "--env", "--api", "--auth", "--verbose"}, &arguments, &problem))
        return KsefCommandLine::Usage(fErr, problem, kUsage);
    // Filled by List and printed whatever the code is: an exit code of 1 can still come with a
    // full list, while an early failure leaves the string empty.
    std::string report;
    int code = List(arguments, &report);
    // The list goes out once the statement log is off standard output again.
    std::fputs(report.c_str(), fOut);
    return code;
}

int KsefStatusCommand::List(KsefCommandLine::Arguments& arguments, std::string* report)
{
    // Has to live until List returns; this is why the listing is handed back as a string instead
    // of being printed here.
    auto quiet = KsefCommandLine::QuietUnlessVerbose(arguments);
    std::string problem;
    KsefCommandLine::Context context;
    if (!KsefCommandLine::Load(&arguments, &context, fErr))
        return 1;
    // What only KSeF knows yet is asked of it first.
    const bool asked = KsefRegisterUpdate::Run(arguments, context, stdin, fErr);
    // Opened only after the update has returned, so the queries below read the register as the
    // update left it.
    std::unique_ptr<dbSQL> connection = ToolConnection::Open(arguments.data);
    dbSQL& db = *connection;
    // The IDs are bound as values, one placeholder each: 7 and 9 give "WHERE id IN (?, ?) ORDER BY
    // id". Without IDs there is neither a WHERE nor a closing bracket, and every document is
    // listed.
    std::string sql = "SELECT id, numer FROM documents";
    std::vector<dbValue> values;
    for (size_t i = 0; i < arguments.ids.size(); i++) {
        sql += i == 0 ? " WHERE id IN (?" : ", ?";
        values.emplace_back(arguments.ids[i]);
    }
    dbResult invoices = db.fetch_row(sql + (values.empty() ? "" : ")") + " ORDER BY id", values);
    std::vector<KsefRecord> records;
    if (!invoices || !KsefRegister(db).List(arguments.environment, arguments.ids, &records, &problem)) {
        // An empty problem means that no reason was given there, as when the invoice query itself
        // failed, so the connection's last error is shown.
        std::fprintf(fErr, "kolvex-ksef: %s\n", (problem.empty() ? db.LastError() : problem).c_str());
        return 1;
    }
    // Points into records, which must not grow or be moved from here on.
    std::map<int64, const KsefRecord*> byId;
    for (const KsefRecord& record : records)
        byId[record.documentId] = &record;
    *report += "KSeF, środowisko " +
               KsefEnvironment::Describe(arguments.environment, KsefEnvironment::AddressFor(arguments.environment)) +
               ":\n";
    // Counts requested IDs that have no document. Without IDs the loop does not run and the count
    // stays 0.
    int missing = 0;
    for (int64 id : arguments.ids) {
        bool found = false;
        // Rows count from 1, columns from 0.
        for (int32 row = 1; row <= invoices.Rows() && !found; row++)
            found = std::strtoll(invoices.Text(row, 0).c_str(), nullptr, 10) == id;
        if (!found) {
            std::fprintf(fErr, "ID %lld: nie ma takiej faktury\n", static_cast<long long>(id));
            missing++;
        }
    }
    for (int32 row = 1; row <= invoices.Rows(); row++) {
        int64 id = std::strtoll(invoices.Text(row, 0).c_str(), nullptr, 10);
        auto found = byId.find(id);
        std::string line = "ID " + invoices.Text(row, 0) + "\t" + invoices.Text(row, 1) + "\t";
        // An invoice without a register record in this environment is shown as unsent.
        if (found == byId.end()) {
            *report += line + KsefRegister::StatusLabel("unsent") + "\n";
            continue;
        }
        const KsefRecord& record = *found->second;
        line += KsefRegister::StatusLabel(record.status);
        if (!record.ksefNumber.empty())
            line += "\t" + record.ksefNumber + "\t" + record.acceptedAt;
        if (record.status == "sent" && record.invoiceRef.empty())
            line += "\t(nie wiadomo, czy KSeF ją otrzymał; zostanie sprawdzona przy wysłaniu)";
        if (!record.errorText.empty())
            line += "\t" + record.errorText;
        *report += line + "\n";
    }
    // Reads as (missing == 0 && asked) ? 0 : 1, so a failed update gives 1 even when every ID was
    // found.
    return missing == 0 && asked ? 0 : 1;
}
