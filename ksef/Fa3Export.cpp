/*
 * Chains KsefReader and Fa3Builder for one invoice; && skips the build when reading fails.
 */
#include "ksef/Fa3Export.h"

#include "ksef/KsefReader.h"

bool Fa3Export::Build(int64_t id, std::string* xml, std::string* reason) const
{
    KsefSeller seller;
    KsefInvoice invoice;
    return KsefReader(fDb).ReadOne(id, &seller, &invoice, reason) && Fa3Builder(seller, fOptions).Build(invoice, xml, reason);
}
