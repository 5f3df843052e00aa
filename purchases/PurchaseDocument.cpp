/*
 * Turns a received invoice into the structure that is printed and drawn. The stored XML is read
 * straight into the printed document; when it is marked as faulty or does not read, the gaps are
 * filled from the register's fields and a warning is added. The KSeF number and the verification
 * code are taken from the register's data in both cases.
 */
#include "purchases/PurchaseDocument.h"

#include "ksef/Fa3Reader.h"
#include "printing/PageFormat.h"
#include "printing/PrintedInvoice.h"
#include "printing/VerificationCode.h"
#include "store/ReceivedRegister.h"

namespace {

// Only blanks are filled: what the file itself stated wins over KSeF's list.
void FillBlank(std::string* field, const std::string& known)
{
    if (field->empty())
        *field = known;
}

// What KSeF's list knows of an invoice whose file did not read whole.
void FillFromList(const ReceivedInvoice& invoice, Fa3Document* document)
{
    FillBlank(&document->kind, invoice.kind);
    FillBlank(&document->number, invoice.invoiceNumber);
    FillBlank(&document->issued, invoice.issueDate);
    FillBlank(&document->currency, invoice.currency);
    FillBlank(&document->seller.name, invoice.sellerName);
    // The kind and the number are replaced together, so that the NIP from the list is not shown
    // under another kind of identifier.
    if (document->seller.id.empty()) {
        document->seller.idKind = Fa3Party::IdKind::kNip;
        document->seller.id = invoice.sellerNip;
    }
}

std::string Warning(const ReceivedInvoice& invoice, const std::string& problem)
{
    return "Plik nie jest poprawną fakturą FA(3): " + problem +
           ". Zapisano go w całości (Zapisz XML...); poniżej to, co dało się z niego odczytać. Kwoty według "
           "wykazu KSeF: netto " +
           PageFormat::Price(invoice.net) + ", VAT " + PageFormat::Price(invoice.vat) + ", brutto " +
           PageFormat::Price(invoice.gross) + " " + invoice.currency + ".";
}

} // namespace

PrintedInvoice PurchaseDocument::Of(const ReceivedInvoice& invoice)
{
    PrintedInvoice printed;
    printed.marked = false;
    Fa3Document& document = printed.document;
    std::string problem;
    // The file is read even when the fetch has marked it, because whatever could be read is still
    // shown.
    const bool read = Fa3Reader::Read(invoice.xml, &document, &problem);
    // The fetch marks what it could not read; the mark's reason is the one kept.
    if (!invoice.problem.empty() || !read) {
        FillFromList(invoice, &document);
        printed.warning = Warning(invoice, invoice.problem.empty() ? problem : invoice.problem);
    }
    document.ksefNumber = invoice.ksefNumber;
    VerificationCode code;
    // If no code can be made, the document is shown without one and testEnvironment keeps its
    // default.
    if (VerificationCode::Make(invoice.environment, invoice.sellerNip, invoice.issueDate, invoice.xmlSha256,
                               invoice.ksefNumber, &code)) {
        printed.codes.push_back({code.symbol, code.ksefNumber});
        printed.testEnvironment = code.environment != "prod";
    }
    return printed;
}
