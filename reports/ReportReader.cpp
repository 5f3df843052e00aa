/*
 * Gathers what the reports need to know about the invoices of a period by joining three sources on
 * the invoice's id. Read loads the invoices, the payment marks and the KSeF records first, then
 * fills one ReportInvoice per stored invoice by lookups in memory. An invoice whose sums cannot be
 * decided is kept with its error instead of stopping the read.
 */
#include "reports/ReportReader.h"

#include <ctime>
#include <unordered_map>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "store/InvoicePayments.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

void TakeFigures(const Fa3Builder& builder, const KsefInvoice& stored, ReportInvoice* invoice)
{
    // On failure the reason goes to figuresError and the amounts stay as they were. Net and VAT
    // are added onto what the invoice holds, so it must come in new; gross is the document's own
    // total.
    Fa3Document document;
    if (!builder.DecideSums(stored, &document, &invoice->figuresError))
        return;
    invoice->sums = std::move(document.sums);
    for (const Fa3RateSum& sum : invoice->sums) {
        invoice->net += sum.net;
        invoice->vat += sum.vat;
    }
    invoice->gross = document.total;
}

} // namespace

bool ReportReader::Read(const ReportPeriod& period, const std::string& today,
                        std::vector<ReportInvoice>* invoices, std::string* error)
{
    KsefReader::Selection selection;
    selection.from = period.from;
    selection.to = period.to;
    std::vector<KsefInvoice> stored;
    std::vector<int64_t> missing;
    if (!KsefReader(fDb).ReadInvoices(selection, &stored, &missing, error))
        return false;

    const std::unordered_map<int64, PaymentMark> marks = InvoicePayments(fDb).ReadAll();
    std::unordered_map<int64, KsefState> states;
    KsefRegister ksef(fDb);
    const std::string environment = Environment();
    std::vector<KsefRecord> records;
    // Without an environment no records are listed, and the invoices keep the ksef state they are
    // made with.
    if (!environment.empty() && !ksef.List(environment, {}, &records, error))
        return false;
    // If a document has several records, the last one listed wins.
    for (const KsefRecord& record : records)
        states[record.documentId] = KsefState::Of(record.status, record.ksefNumber, record.errorText);

    // Only the sums are decided: no seller, no clock needed.
    const Fa3Builder builder(KsefSeller(), Fa3Builder::Options::At(std::time(nullptr)));
    // Cleared only after the reads that can return false, so a failed one leaves the caller's list
    // as it was.
    invoices->clear();
    invoices->reserve(stored.size());
    for (const KsefInvoice& one : stored) {
        ReportInvoice invoice;
        invoice.id = one.id;
        if (one.isCorrection) {
            invoice.kind = "KOR";
            invoice.corrects = one.correction.correctedNumber;
        }
        invoice.number = one.numer;
        invoice.issued = one.data_wystawienia;
        invoice.sold = one.data_sprzedazy;
        invoice.buyer = one.nabywca_nazwa;
        invoice.buyerNip = one.nabywca_nip;
        TakeFigures(builder, one, &invoice);
        auto mark = marks.find(one.id);
        // An invoice without a stored mark is judged with a default PaymentMark.
        invoice.payment = PaymentStatus::Of(mark != marks.end() ? mark->second : PaymentMark(),
                                            one.forma_platnosci == "0", one.data_wystawienia, one.dueDate, today);
        auto state = states.find(one.id);
        if (state != states.end())
            invoice.ksef = state->second;
        invoices->push_back(std::move(invoice));
    }
    return true;
}

std::string ReportReader::SellerName()
{
    return fDb.fetch_row("SELECT firma FROM config WHERE id=1").Text(1, 0);
}

std::string ReportReader::Environment()
{
    KsefRegister ksef(fDb);
    KsefSettings settings;
    std::string error;
    // Settings that cannot be read count as no environment, so Read then goes on without KSeF
    // states.
    return ksef.HasRegister() && ksef.ReadSettings(&settings, &error) ? settings.environment : std::string();
}

std::string ReportReader::FirstIssueDate()
{
    // Empty dates are left out because "" sorts before every real date and would become the
    // minimum.
    return fDb.fetch_row("SELECT min(data_wystawienia) FROM documents WHERE data_wystawienia <> ''").Text(1, 0);
}
