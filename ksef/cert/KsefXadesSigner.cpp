#include "ksef/cert/KsefXadesSigner.h"

#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <ctime>
#include <memory>
#include <mutex>

#include "ksef/api/KsefCrypto.h"

const char* const KsefXadesSigner::kNamespace = "http://ksef.mf.gov.pl/auth/token/2.1";

namespace {

const xmlChar* const kXadesNamespace = BAD_CAST "http://uri.etsi.org/01903/v1.3.2#";
const xmlChar* const kSignedPropertiesType = BAD_CAST "http://uri.etsi.org/01903#SignedProperties";
const xmlChar* const kSha256 = BAD_CAST "http://www.w3.org/2001/04/xmlenc#sha256";

thread_local std::string tLastError;

// xmlsec says its troubles here instead of on standard error.
void KeepError(const char*, int, const char* func, const char*, const char* subject, int, const char* msg)
{
    tLastError = std::string(func ? func : "") + ": " + (subject ? subject : "") + (msg ? std::string(" ") + msg : "");
}

bool Initialise(std::string* error)
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSecErrorsSetCallback(KeepError);
        ready = xmlSecInit() == 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) == 0 &&
                xmlSecCryptoInit() == 0;
    });
    if (!ready)
        *error = "nie można uruchomić podpisu XML (libxmlsec1)";
    return ready;
}

const xmlChar* X(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// The signer's own key for xmlsec: the private key and the certificate KeyInfo carries.
xmlSecKeyPtr SigningKey(const KsefCredential& credential)
{
    EVP_PKEY* pkey = credential.key.Handle();
    EVP_PKEY_up_ref(pkey);
    xmlSecKeyDataPtr value = xmlSecOpenSSLEvpKeyAdopt(pkey);
    if (value == nullptr) {
        EVP_PKEY_free(pkey);
        return nullptr;
    }
    xmlSecKeyPtr key = xmlSecKeyCreate();
    if (key == nullptr || xmlSecKeySetValue(key, value) != 0) {
        xmlSecKeyDataDestroy(value);
        if (key != nullptr)
            xmlSecKeyDestroy(key);
        return nullptr;
    }
    xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id);
    // References, not copies: a copy is decoded anew, which costs more than the signature.
    X509* forKey = credential.certificate.Handle();
    X509* forInfo = credential.certificate.Handle();
    X509_up_ref(forKey);
    X509_up_ref(forInfo);
    if (x509 == nullptr || xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, forKey) != 0) {
        X509_free(forKey);
        X509_free(forInfo);
        xmlSecKeyDestroy(key);
        return nullptr;
    }
    if (xmlSecOpenSSLKeyDataX509AdoptCert(x509, forInfo) != 0) {
        X509_free(forInfo);
        xmlSecKeyDestroy(key);
        return nullptr;
    }
    return key;
}

// The request itself, without its signature.
xmlNodePtr RequestRoot(xmlDocPtr doc, const KsefAuthRequest& request)
{
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "AuthTokenRequest", nullptr);
    xmlNsPtr ns = xmlNewNs(root, BAD_CAST KsefXadesSigner::kNamespace, nullptr);
    xmlSetNs(root, ns);
    xmlDocSetRootElement(doc, root);
    xmlNewTextChild(root, ns, BAD_CAST "Challenge", X(request.challenge));
    xmlNodePtr context = xmlNewChild(root, ns, BAD_CAST "ContextIdentifier", nullptr);
    xmlNewTextChild(context, ns, BAD_CAST "Nip", X(request.contextNip));
    xmlNewTextChild(root, ns, BAD_CAST "SubjectIdentifierType",
                    BAD_CAST(request.byFingerprint ? "certificateFingerprint" : "certificateSubject"));
    return root;
}

// xades:QualifyingProperties in the signature's ds:Object: what the signer signs about
// the signing (when, with which certificate).
bool AddSignedProperties(xmlDocPtr doc, xmlNodePtr signature, const std::string& signatureId,
                         const std::string& propertiesId, const KsefAuthRequest& request,
                         const KsefCertificate& certificate)
{
    xmlNodePtr object = xmlSecTmplSignatureAddObject(signature, nullptr, nullptr, nullptr);
    xmlNsPtr ds = xmlSearchNsByHref(doc, signature, xmlSecDSigNs);
    if (object == nullptr || ds == nullptr)
        return false;
    xmlNodePtr qualifying = xmlNewChild(object, nullptr, BAD_CAST "QualifyingProperties", nullptr);
    xmlNsPtr xades = xmlNewNs(qualifying, kXadesNamespace, BAD_CAST "xades");
    xmlSetNs(qualifying, xades);
    xmlNewProp(qualifying, BAD_CAST "Target", X("#" + signatureId));
    xmlNodePtr properties = xmlNewChild(qualifying, xades, BAD_CAST "SignedProperties", nullptr);
    xmlAttrPtr id = xmlNewProp(properties, BAD_CAST "Id", X(propertiesId));
    // The reference finds the properties by this Id.
    if (xmlAddID(nullptr, doc, X(propertiesId), id) == nullptr)
        return false;
    xmlNodePtr signatureProperties = xmlNewChild(properties, xades, BAD_CAST "SignedSignatureProperties", nullptr);
    xmlNewTextChild(signatureProperties, xades, BAD_CAST "SigningTime", X(KsefCertificate::Utc(request.signingTime)));
    xmlNodePtr signing = xmlNewChild(signatureProperties, xades, BAD_CAST "SigningCertificate", nullptr);
    xmlNodePtr cert = xmlNewChild(signing, xades, BAD_CAST "Cert", nullptr);
    xmlNodePtr digest = xmlNewChild(cert, xades, BAD_CAST "CertDigest", nullptr);
    xmlNodePtr method = xmlNewChild(digest, ds, BAD_CAST "DigestMethod", nullptr);
    xmlNewProp(method, BAD_CAST "Algorithm", kSha256);
    xmlNewTextChild(digest, ds, BAD_CAST "DigestValue",
                    X(KsefCrypto::Base64(KsefCrypto::Sha256(certificate.Der()))));
    xmlNodePtr issuer = xmlNewChild(cert, xades, BAD_CAST "IssuerSerial", nullptr);
    xmlNewTextChild(issuer, ds, BAD_CAST "X509IssuerName", X(certificate.IssuerName()));
    xmlNewTextChild(issuer, ds, BAD_CAST "X509SerialNumber", X(certificate.SerialDecimal()));
    return true;
}

xmlNodePtr SignatureTemplate(xmlDocPtr doc, xmlNodePtr root, bool rsa, const std::string& signatureId,
                             const std::string& propertiesId)
{
    xmlNodePtr signature =
        xmlSecTmplSignatureCreateNsPref(doc, xmlSecTransformExclC14NId,
                                        rsa ? xmlSecTransformRsaSha256Id : xmlSecTransformEcdsaSha256Id,
                                        X(signatureId), BAD_CAST "ds");
    if (signature == nullptr)
        return nullptr;
    xmlAddChild(root, signature);
    xmlNodePtr whole = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr, BAD_CAST "", nullptr);
    xmlNodePtr props = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr,
                                                       X("#" + propertiesId), kSignedPropertiesType);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    xmlNodePtr x509 = keyInfo != nullptr ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
    if (whole == nullptr || props == nullptr || x509 == nullptr ||
        xmlSecTmplReferenceAddTransform(whole, xmlSecTransformEnvelopedId) == nullptr ||
        xmlSecTmplReferenceAddTransform(whole, xmlSecTransformExclC14NId) == nullptr ||
        xmlSecTmplReferenceAddTransform(props, xmlSecTransformExclC14NId) == nullptr ||
        xmlSecTmplX509DataAddCertificate(x509) == nullptr)
        return nullptr;
    return signature;
}

} // namespace

bool KsefXadesSigner::SignAuthRequest(const KsefAuthRequest& request, const KsefCredential& credential,
                                      std::string* xml, std::string* error)
{
    if (!Initialise(error))
        return false;
    if (!credential.IsLoaded()) {
        *error = "brak certyfikatu z kluczem do podpisu";
        return false;
    }
    std::string nonce;
    KsefCrypto::Random(8, &nonce);
    const std::string suffix = KsefCrypto::Hex(nonce);
    const std::string signatureId = "Signature-" + suffix, propertiesId = "SignedProperties-" + suffix;

    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
    xmlNodePtr root = RequestRoot(doc.get(), request);
    xmlNodePtr signature = SignatureTemplate(doc.get(), root, credential.key.IsRsa(), signatureId, propertiesId);
    if (signature == nullptr ||
        !AddSignedProperties(doc.get(), signature, signatureId, propertiesId, request, credential.certificate)) {
        *error = "nie można zbudować podpisu XAdES";
        return false;
    }
    std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> context(xmlSecDSigCtxCreate(nullptr),
                                                                            xmlSecDSigCtxDestroy);
    if (!context || (context->signKey = SigningKey(credential)) == nullptr) {
        *error = "nie można przygotować klucza do podpisu";
        return false;
    }
    tLastError.clear();
    if (xmlSecDSigCtxSign(context.get(), signature) != 0) {
        *error = "podpis XAdES nieudany" + (tLastError.empty() ? std::string() : " (" + tLastError + ")");
        return false;
    }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &text, &size, "UTF-8");
    if (text == nullptr || size <= 0) {
        *error = "nie można zapisać podpisanego dokumentu";
        return false;
    }
    xml->assign(reinterpret_cast<char*>(text), static_cast<size_t>(size));
    xmlFree(text);
    return true;
}
