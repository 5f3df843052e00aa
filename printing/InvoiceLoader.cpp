/*
 * Turns an invoice id into a printable document from two sources: the figures decided afresh from
 * the stored invoice, and the XML of the sent record where VerificationCode::Shown finds one. Load
 * tries both, because the XML wins when it reads, yet the fresh decision is the fallback and also
 * lends a correction its sums before and after. The result is built in a local and moved out last,
 * so a failure leaves the caller's invoice alone.
 */
#include "printing/InvoiceLoader.h"

#include <ctime>

#include "ksef/Fa3Builder.h"
#include "ksef/Fa3Reader.h"
#include "ksef/KsefReader.h"
#include "printing/PageFormat.h"
#include "printing/PrintedInvoice.h"
#include "printing/VerificationCode.h"
#include "store/CorrectionRegister.h"
#include "store/KsefRegister.h"

namespace {

// Compares rate by rate in order, so the same sums listed in another order count as different.
bool SameSums(const Fa3Document& a, const Fa3Document& b)
{
    if (a.total != b.total || a.sums.size() != b.sums.size())
        return false;
    for (size_t i = 0; i < a.sums.size(); i++)
        if (a.sums[i].netField != b.sums[i].netField || a.sums[i].net != b.sums[i].net ||
            a.sums[i].vat != b.sums[i].vat)
            return false;
    return true;
}

} // namespace

bool InvoiceLoader::Decide(int64 id, Fa3Document* document, std::string* reason)
{
    KsefSeller seller;
    KsefInvoice stored;
    if (!KsefReader(fDb).ReadOne(id, &seller, &stored, reason))
        return false;
    Fa3Builder::Options options = Fa3Builder::Options::At(std::time(nullptr));
    options.printing = true;
    KsefRegister ksef(fDb);
    KsefSettings settings;
    std::string unread;
    // Settings that do not read are no failure: zwBasis keeps its default and the message in
    // unread goes no further.
    if (ksef.HasRegister() && ksef.ReadSettings(&settings, &unread))
        options.zwBasis = settings.zwBasis;
    return Fa3Builder(seller, options).Decide(stored, document, reason);
}

bool InvoiceLoader::ReadSent(const KsefRecord& record, const Fa3Document* decided, Fa3Document* document)
{
    Fa3Document sent;
    std::string problem;
    if (record.xml.empty() || !Fa3Reader::Read(record.xml, &sent, &problem))
        return false;
    Fa3Correction& correction = sent.correction;
    if (PageFormat::IsCorrection(sent) && decided != nullptr && SameSums(sent, *decided)) {
        correction.sumsBefore = decided->correction.sumsBefore;
        correction.sumsAfter = decided->correction.sumsAfter;
        correction.totalBefore = decided->correction.totalBefore;
        correction.totalAfter = decided->correction.totalAfter;
    }
    *document = std::move(sent);
    return true;
}

bool InvoiceLoader::Load(int64 id, PrintedInvoice* invoice, std::string* reason)
{
    PrintedInvoice printed;
    Fa3Document decided;
    std::string why;
    // Decided even when a sent file exists; a failure here matters only if ReadSent gives no
    // document either.
    const bool haveDecided = Decide(id, &decided, &why);
    KsefRecord sent;
    const bool shown = VerificationCode::Shown(fDb, id, &sent);
    if (!shown || !ReadSent(sent, haveDecided ? &decided : nullptr, &printed.document)) {
        if (!haveDecided) {
            *reason = why;
            return false;
        }
        printed.document = std::move(decided);
    }
    VerificationCode code;
    if (shown && VerificationCode::Of(sent, &code)) {
        printed.document.ksefNumber = code.ksefNumber;
        printed.codes.push_back({code.symbol, code.ksefNumber});
        printed.testEnvironment = code.environment != "prod";
    }
    *invoice = std::move(printed);
    return true;
}

bool InvoiceLoader::PrintsDocument(int64 id)
{
    // A sent record without XML does not count, just as ReadSent refuses an empty one.
    KsefRecord sent;
    return CorrectionRegister(fDb).IsCorrection(id) || (VerificationCode::Shown(fDb, id, &sent) && !sent.xml.empty());
}
