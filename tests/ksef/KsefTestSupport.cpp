/*
 * Helpers for the KSeF tests: they make temporary folders, check a document by running xmllint,
 * and pick text out of XML by plain string search. Problems come back as strings, so a test can
 * compare and print them.
 */
#include "KsefTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

std::string MakeTempFolder()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/kolvex-ksef-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

std::string ValidateFa3(const std::string& xml)
{
    const std::string schemas = std::string(KOLVEX_SOURCE_DIR) + "/ksef/schema";
    // Without this check a missing schema would look like an invalid invoice.
    if (access((schemas + "/catalog.xml").c_str(), R_OK) != 0)
        return "schema folder missing: " + schemas;
    const std::string dir = MakeTempFolder();
    const std::string file = dir + "/invoice.xml";
    std::ofstream(file) << xml;
    // --nonet forbids downloads, so schema imports must resolve through the local catalog. 2>&1
    // brings xmllint's complaints into the pipe.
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
    return status == 0 ? "" : output;
}

std::string ElementText(const std::string& xml, const std::string& name)
{
    // Only a tag without attributes matches.
    const std::string open = "<" + name + ">";
    size_t start = xml.find(open);
    if (start == std::string::npos)
        return "<none>";
    start += open.size();
    size_t end = xml.find("</" + name + ">", start);
    return xml.substr(start, end - start);
}

std::string WithoutIndent(const std::string& xml)
{
    std::string out;
    for (size_t i = 0; i < xml.size(); i++) {
        if (xml[i] == '\n') {
            // Only spaces that follow a line break go; those inside text stay.
            while (i + 1 < xml.size() && xml[i + 1] == ' ')
                i++;
            continue;
        }
        out += xml[i];
    }
    return out;
}
