/*
 * Words the text around a report's rows: the heading lines, the notes and the count for a total
 * row. The static functions take pointers to the report's invoices and ask each for HasFigures or
 * IsCorrection, so the count and the left-out note divide the invoices the same way.
 */
#include "reports/ReportContext.h"

#include "ksef/api/KsefEnvironment.h"

std::vector<std::string> ReportContext::Heading() const
{
    std::vector<std::string> lines;
    if (!seller.empty())
        lines.push_back(seller);
    lines.push_back("Okres (data wystawienia): " + period.Text());
    lines.push_back("Sporządzono: " + today);
    // A code that Find does not know is shown as it stands; an empty one or "prod" adds no line.
    const KsefEnvironment* known = KsefEnvironment::Find(environment);
    if (!environment.empty() && environment != "prod")
        lines.push_back(std::string("Środowisko KSeF: ") + (known ? known->label : environment.c_str()) +
                        " — numery KSeF bez mocy prawnej.");
    return lines;
}

std::vector<std::string> ReportContext::LeftOut(const std::vector<const ReportInvoice*>& invoices)
{
    std::vector<std::string> notes;
    for (const ReportInvoice* invoice : invoices)
        if (!invoice->HasFigures())
            notes.push_back("Faktura " + invoice->number + " pominięta w sumach: " + invoice->figuresError + ".");
    // The introduction goes in front only once a note exists, so an empty result means nothing was
    // left out.
    if (!notes.empty())
        notes.insert(notes.begin(), "Kwot tych faktur nie da się wyliczyć tak, jak podaje je FA(3); popraw je w "
                                    "edytorze faktury:");
    return notes;
}

std::vector<std::string> ReportContext::Corrections(const std::vector<const ReportInvoice*>& invoices)
{
    for (const ReportInvoice* invoice : invoices)
        if (invoice->IsCorrection())
            return {"Faktury korygujące: kwoty to różnice ze znakiem (po korekcie minus przed korektą), jak w ich "
                    "plikach FA(3) KOR; są dodane do sum."};
    return {};
}

std::string ReportContext::Counted(const std::vector<const ReportInvoice*>& invoices, const std::string& prefix)
{
    size_t counted = 0, corrections = 0;
    for (const ReportInvoice* invoice : invoices) {
        // Five invoices, one without figures and one of the others a correction, give "4, w tym
        // korekt: 1" after the prefix.
        counted += invoice->HasFigures() ? 1 : 0;
        corrections += invoice->HasFigures() && invoice->IsCorrection() ? 1 : 0;
    }
    const std::string text = prefix + std::to_string(counted);
    return corrections == 0 ? text : text + ", w tym korekt: " + std::to_string(corrections);
}
