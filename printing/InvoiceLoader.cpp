#include "printing/InvoiceLoader.h"

#include <ctime>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "printing/PrintedInvoice.h"
#include "printing/InvoiceCodes.h"
#include "store/KsefRegister.h"

bool InvoiceLoader::Load(int64 id, PrintedInvoice* invoice, std::string* reason)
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
    if (ksef.HasRegister() && ksef.ReadSettings(&settings, &unread))
        options.zwBasis = settings.zwBasis;
    PrintedInvoice printed;
    if (!Fa3Builder(seller, options).Decide(stored, &printed.document, reason))
        return false;

    InvoiceCodes codes;
    if (InvoiceCodes::Find(fDb, id, &codes)) {
        printed.document.ksefNumber = codes.first.ksefNumber;
        printed.codes = std::move(codes.codes);
        printed.testEnvironment = codes.first.environment != "prod";
    }
    *invoice = std::move(printed);
    return true;
}
