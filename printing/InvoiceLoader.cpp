#include "printing/InvoiceLoader.h"

#include <ctime>

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "printing/PrintedInvoice.h"
#include "printing/VerificationCode.h"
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

    VerificationCode code;
    if (VerificationCode::Find(fDb, id, &code)) {
        printed.document.ksefNumber = code.ksefNumber;
        printed.codes.push_back({code.symbol, code.ksefNumber});
        printed.testEnvironment = code.environment != "prod";
    }
    *invoice = std::move(printed);
    return true;
}
