/*
 * Produces the FA(3) text of one stored invoice: seller first, then the invoice by id, then the
 * builder.
 */
#include "ksef/Fa3Export.h"

#include <vector>

#include "ksef/KsefReader.h"

bool Fa3Export::Build(int64_t id, std::string* xml, std::string* reason) const
{
    KsefReader reader(fDb);
    KsefSeller seller;
    KsefReader::Selection selection;
    selection.ids = {id};
    std::vector<KsefInvoice> invoices;
    std::vector<int64_t> missing;
    if (!reader.ReadSeller(&seller, reason) ||
        !reader.ReadInvoices(selection, &invoices, &missing, reason))
        return false;
    // An unknown id is no query failure: ReadInvoices returns true with an empty list.
    if (invoices.empty()) {
        *reason = "nie ma takiej faktury (ID " + std::to_string(id) + ")";
        return false;
    }
    return Fa3Builder(seller, fOptions).Build(invoices.front(), xml, reason);
}
