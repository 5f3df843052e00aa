/*
 * Decides whether a received UPO may be kept as the receipt of one sent invoice. Check runs from
 * the cheapest test to the most specific: size, XML parsing, absence of a DTD, schema validation,
 * then the invoice number and file hash. The first failure ends it with a Polish reason in why.
 * Only the parsed tree is ever altered, never the caller's text, and the parsed schema is shared
 * by all calls.
 */
#include "ksef/api/KsefUpo.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <mutex>

#include "UpoSchemaText.h"
#include "ksef/api/KsefText.h"

namespace {

const char kUpoNamespace[] = "http://upo.schematy.mf.gov.pl/KSeF/v4-3";

// The first schema error, for the message; libxml2 says nothing on standard error.
void KeepFirst(void* target, xmlErrorPtr error)
{
    auto* first = static_cast<std::string*>(target);
    if (first->empty() && error != nullptr && error->message != nullptr)
        *first = error->message;
}

// One deleter type for the libxml2 objects held in unique_ptr. The schema itself is not among
// them, as it stays for the life of the process.
struct Freer {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
    void operator()(xmlSchemaParserCtxt* context) const { xmlSchemaFreeParserCtxt(context); }
    void operator()(xmlSchemaValidCtxt* context) const { xmlSchemaFreeValidCtxt(context); }
};

// The text of the first element called name in the UPO's namespace, depth first.
std::string TextOf(xmlNode* node, const char* name)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (node->ns != nullptr && xmlStrcmp(node->ns->href, BAD_CAST kUpoNamespace) == 0 &&
            xmlStrcmp(node->name, BAD_CAST name) == 0) {
            xmlChar* content = xmlNodeGetContent(node);
            // The content is libxml2's own allocation, so it is copied before being freed.
            std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
            xmlFree(content);
            return text;
        }
        std::string inside = TextOf(node->children, name);
        // An empty element found deeper down looks the same as none, so the search then goes on to
        // the following siblings.
        if (!inside.empty())
            return inside;
    }
    return std::string();
}

// The receiver's name as the schema fixes it, where a test environment adds its own.
void ReceiverAsFixed(xmlNode* root)
{
    static const char kFixed[] = "Ministerstwo Finansów";
    static const char kEnvironment[] = "Ministerstwo Finansów - środowisko ";
    // Looks at the direct children of the root only and stops at the first element with this name,
    // whether or not it was changed.
    for (xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "NazwaPodmiotuPrzyjmujacego") != 0)
            continue;
        xmlChar* content = xmlNodeGetContent(node);
        // Compares just the prefix, without its terminating zero, so whatever environment name
        // follows is accepted. Other text is left for the schema to judge.
        const bool named = content != nullptr &&
                           xmlStrncmp(content, BAD_CAST kEnvironment, static_cast<int>(sizeof kEnvironment - 1)) == 0;
        xmlFree(content);
        if (named)
            xmlNodeSetContent(node, BAD_CAST kFixed);
        return;
    }
}

// The schema, parsed once for the process: validation contexts of many threads may share
// it, each of its own.
xmlSchema* Schema(std::string* problem)
{
    static std::string parseProblem;
    // The static initialiser runs once even when threads arrive together. A failure is remembered
    // too: the null schema and its message are then given to every later call. The string above
    // must be declared first, since the parser writes into it.
    static xmlSchema* schema = [] {
        std::unique_ptr<xmlSchemaParserCtxt, Freer> parser(
            xmlSchemaNewMemParserCtxt(kUpoSchemaText, static_cast<int>(sizeof kUpoSchemaText - 1)));
        if (!parser)
            return static_cast<xmlSchema*>(nullptr);
        xmlSchemaSetParserStructuredErrors(parser.get(), KeepFirst, &parseProblem);
        return xmlSchemaParse(parser.get());
    }();
    *problem = parseProblem;
    return schema;
}

bool Valid(xmlDoc* doc, std::string* why)
{
    std::string first;
    xmlSchema* schema = Schema(&first);
    std::unique_ptr<xmlSchemaValidCtxt, Freer> validator(schema ? xmlSchemaNewValidCtxt(schema) : nullptr);
    if (!validator) {
        *why = "nie można wczytać schematu UPO (" + first + ")";
        return false;
    }
    // Anything left from loading the schema would keep KeepFirst from storing the validation
    // error.
    first.clear();
    xmlSchemaSetValidStructuredErrors(validator.get(), KeepFirst, &first);
    // Zero alone means valid; a positive result is a schema violation and a negative one an
    // internal failure, and both refuse the document.
    if (xmlSchemaValidateDoc(validator.get(), doc) != 0) {
        *why = "UPO niezgodne ze schematem upo-v4-3.xsd (" + KsefText::Printable(first, 200) + ")";
        return false;
    }
    return true;
}

} // namespace

bool KsefUpo::Check(const std::string& upo, const std::string& ksefNumber, const std::string& sha256,
                    const std::string& environment, std::string* why)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    // Tested before parsing, which also keeps the size within the int that libxml2 takes.
    if (upo.size() > kMaxBytes) {
        *why = "UPO jest za duże (" + std::to_string(upo.size()) + " bajtów, dopuszczalne " +
               std::to_string(kMaxBytes) + ")";
        return false;
    }
    std::unique_ptr<xmlParserCtxt, Freer> context(xmlNewParserCtxt());
    // No network, no entities substituted, no DTD loaded, nothing said on standard error.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, Freer> doc(
        context ? xmlCtxtReadMemory(context.get(), upo.data(), static_cast<int>(upo.size()), "upo.xml", nullptr,
                                    options)
                : nullptr);
    if (!doc) {
        *why = "UPO nie jest poprawnym dokumentem XML";
        return false;
    }
    // A DOCTYPE alone gives the document an internal subset, so it is refused even when it
    // declares no entity.
    if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
        *why = "UPO zawiera deklarację DTD, której UPO KSeF nie ma";
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // Must come before validation, which would otherwise refuse the longer name. Any environment
    // other than exactly "prod" gets this allowance.
    if (environment != "prod")
        ReceiverAsFixed(root);
    if (!Valid(doc.get(), why))
        return false;
    if (TextOf(root, "NumerKSeFDokumentu") != ksefNumber) {
        *why = "UPO dotyczy innej faktury (numer KSeF " + KsefText::Printable(TextOf(root, "NumerKSeFDokumentu"), 40) +
               ", a nie " + ksefNumber + ")";
        return false;
    }
    // An exact comparison of text: the same hash in another notation, such as hex, does not match.
    if (TextOf(root, "SkrotDokumentu") != sha256) {
        *why = "UPO podaje inny skrót SHA-256 niż skrót wysłanego pliku faktury";
        return false;
    }
    return true;
}
