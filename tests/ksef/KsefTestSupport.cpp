/*
 * These helpers give the KSeF tests fixed input data and simple ways to look into the XML built
 * from it. The fixtures fill a seller, an invoice around the caller's lines, and builder options
 * with a set creation time instead of the clock. Validation writes the document into a fresh
 * folder and runs xmllint on it through the shell. The element readers search plain text rather
 * than parse: tags must match exactly, and entities such as &amp; come back undecoded.
 */
#include "KsefTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include <algorithm>

std::string MakeTempFolder()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/kolvex-ksef-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

std::string ValidateFa3(const std::string& xml)
{
    const std::string schemas = std::string(KOLVEX_SOURCE_DIR) + "/ksef/schema";
    if (access((schemas + "/catalog.xml").c_str(), R_OK) != 0)
        return "schema folder missing: " + schemas;
    const std::string dir = MakeTempFolder();
    const std::string file = dir + "/invoice.xml";
    // The unnamed stream closes at the end of this statement, so the whole document is on disk
    // before xmllint opens it.
    std::ofstream(file) << xml;
    // The quotes keep the shell from reading the parentheses in the schema's file name; 2>&1
    // brings xmllint's messages, written to standard error, into the pipe.
    const std::string command = "XML_CATALOG_FILES='" + schemas + "/catalog.xml' xmllint --noout --nonet --schema '" +
                                schemas + "/schemat_FA(3)_v1-0E.xsd' '" + file + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "cannot run xmllint";
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = pclose(pipe);
    std::remove(file.c_str());
    rmdir(dir.c_str());
    // The exit status decides, not the output: xmllint prints a line for a valid file too.
    return status == 0 ? "" : output;
}

std::string ElementText(const std::string& xml, const std::string& name)
{
    // An opening tag with attributes does not match, so such an element counts as absent.
    const std::string open = "<" + name + ">";
    size_t start = xml.find(open);
    if (start == std::string::npos)
        return "<none>";
    start += open.size();
    size_t end = xml.find("</" + name + ">", start);
    return xml.substr(start, end - start);
}

std::string ElementAt(const std::string& xml, const std::string& path)
{
    std::string text = xml;
    // Each step searches only inside the text found by the step before. For
    // "Podmiot2/Adres/KodKraju" the names start at 0, 9 and 15; after the last, from is 24, past
    // the size of 23, and the loop ends.
    for (size_t from = 0; from <= path.size() && text != "<none>";) {
        const size_t slash = std::min(path.find('/', from), path.size());
        text = ElementText(text, path.substr(from, slash - from));
        from = slash + 1;
    }
    return text;
}

std::string WithoutIndent(const std::string& xml)
{
    std::string out;
    for (size_t i = 0; i < xml.size(); i++) {
        if (xml[i] == '\n') {
            // Only spaces right after a line break go, so spaces within a text stay: "<a>\n  <b>
            // x" becomes "<a><b> x".
            while (i + 1 < xml.size() && xml[i + 1] == ' ')
                i++;
            continue;
        }
        out += xml[i];
    }
    return out;
}

KsefSeller TestSeller()
{
    return {"Sklep \"Żółw\" & Syn <Łódź> 'A'", "ul. Świętokrzyska 5/7", "00-950", "Łódź",
            "779-000-00-08", "Bank Śląski", "44 1020 3040 5060 7080 9010 1112"};
}

KsefInvoice TestInvoice(std::vector<KsefLine> lines)
{
    KsefInvoice invoice;
    invoice.id = 1;
    invoice.numer = "0007/2026";
    invoice.data_wystawienia = "2026-04-02";
    invoice.data_sprzedazy = "2026-04-01";
    invoice.miejsce_wystawienia = "Gdańsk";
    invoice.forma_platnosci = "1";
    invoice.nabywca_nazwa = "Firma \"Ósemka\" & <Spółka> 'B'";
    invoice.nabywca_adres = "ul. Długa 1";
    invoice.nabywca_kod = "80-001";
    invoice.nabywca_miasto = "Gdańsk";
    invoice.nabywca_nip = "5213012343";
    invoice.termin = "2";
    invoice.dueDate = "2026-04-16";
    invoice.lines = std::move(lines);
    return invoice;
}

Fa3Builder::Options TestOptions(const std::string& zwBasis)
{
    Fa3Builder::Options options;
    options.zwBasis = zwBasis;
    options.createdAt = "2026-12-21T10:00:00Z";
    return options;
}
