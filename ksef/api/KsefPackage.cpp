/*
 * Collects the decrypted parts of an export package in an unlinked temporary file and reads that
 * file as a ZIP archive. AddPart() appends at the file's current offset, so parts go in by order
 * of call and before Open(), which rewinds. Open() gives libzip its own duplicate of the
 * descriptor and calls ReadMetadata(), which fills fEntries from the JSON list and then from the
 * archive's file names. ReadFile() looks an entry up by its KSeF number; it and ReadMetadata()
 * both unpack through ReadEntry(), which enforces the size cap.
 */
#include "ksef/api/KsefPackage.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "ksef/Fa3Reader.h"
#include "ksef/OutputFolder.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefNumber.h"

using nlohmann::json;

const size_t KsefPackage::kMaxFile = Fa3Reader::kMaxBytes;

namespace {

const char* const kMetadataName = "_metadata.json";
const char* const kXmlSuffix = ".xml";

// A key that is missing or holds something other than a string gives an empty string, so an odd
// field does not cost the whole entry.
std::string Text(const json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A JSON amount as "1234.56" (KSeF writes them as numbers); empty when not a number.
std::string AmountText(const json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return std::string();
    char text[64];
    // 1234.5 becomes "1234.50"; snprintf cuts a text too long for the buffer instead of
    // overrunning it.
    std::snprintf(text, sizeof text, "%.2f", found->get<double>());
    return text;
}

KsefPackage::Entry EntryOf(const json& item)
{
    KsefPackage::Entry entry;
    entry.ksefNumber = Text(item, "ksefNumber");
    entry.invoiceNumber = Text(item, "invoiceNumber");
    entry.issueDate = Text(item, "issueDate");
    entry.acquisitionDate = Text(item, "acquisitionDate");
    entry.permanentStorageDate = Text(item, "permanentStorageDate");
    entry.invoiceType = Text(item, "invoiceType");
    entry.currency = Text(item, "currency");
    entry.invoiceHash = Text(item, "invoiceHash");
    entry.net = AmountText(item, "netAmount");
    entry.vat = AmountText(item, "vatAmount");
    entry.gross = AmountText(item, "grossAmount");
    auto seller = item.find("seller");
    if (seller != item.end() && seller->is_object()) {
        entry.sellerNip = Text(*seller, "nip");
        entry.sellerName = Text(*seller, "name");
    }
    return entry;
}

} // namespace

struct KsefPackage::Archive {
    zip_t* zip = nullptr;
    ~Archive()
    {
        // Discard closes the archive without writing anything back, and frees the source and the
        // FILE it owns.
        if (zip != nullptr)
            zip_discard(zip);
    }
};

KsefPackage::KsefPackage()
{
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kolvex-paczka-XXXXXX";
    // mkstemp writes the name it chose over the X's, so pattern must be a writable string, and
    // unlink below uses the changed text.
    fFile = mkstemp(&pattern[0]);
    // Invoices of the firm's suppliers: the file goes from its folder at once, so it is
    // gone however the program ends, and no one else opens it meanwhile.
    if (fFile >= 0)
        unlink(pattern.c_str());
}

KsefPackage::~KsefPackage()
{
    // The archive reads through its own duplicate of the descriptor, so fFile still has to be
    // closed separately.
    delete fArchive;
    if (fFile >= 0)
        close(fFile);
}

bool KsefPackage::AddPart(const KsefPackagePart& part, const std::string& encrypted, const KsefExportKey& key,
                          std::string* error)
{
    const std::string name = "część " + std::to_string(part.ordinal) + " paczki";
    if (fFile < 0) {
        *error = "nie można utworzyć pliku tymczasowego na paczkę faktur: " + std::string(std::strerror(errno));
        return false;
    }
    // The size is compared first because it costs nothing; the hash is worked out only when the
    // size fits. Bytes that fail here are not decrypted.
    if (static_cast<int64_t>(encrypted.size()) != part.encryptedSize ||
        KsefCrypto::Base64(KsefCrypto::Sha256(encrypted)) != part.encryptedHash) {
        *error = name + " nie zgadza się z rozmiarem albo skrótem podanym przez KSeF (uszkodzona w drodze)";
        return false;
    }
    std::string plain;
    if (!KsefCrypto::AesCbcDecrypt(key.key, key.iv, encrypted, &plain)) {
        *error = name + " nie daje się odszyfrować kluczem eksportu";
        return false;
    }
    // Checked before writing, so a part that decrypts to the wrong bytes leaves the temporary file
    // as it was.
    if (static_cast<int64_t>(plain.size()) != part.size || KsefCrypto::Base64(KsefCrypto::Sha256(plain)) != part.hash) {
        *error = name + " po odszyfrowaniu nie zgadza się z rozmiarem albo skrótem podanym przez KSeF";
        return false;
    }
    if (!OutputFolder::WriteAll(fFile, plain)) {
        *error = "nie można zapisać paczki faktur w pliku tymczasowym: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

bool KsefPackage::Open(std::string* error)
{
    if (fFile < 0 || lseek(fFile, 0, SEEK_SET) != 0) {
        *error = "brak paczki faktur";
        return false;
    }
    // libzip closes the FILE it is given. The duplicate lets it do so while fFile stays open for
    // the destructor.
    const int copy = dup(fFile);
    FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    if (file == nullptr) {
        if (copy >= 0)
            close(copy);
        *error = "nie można odczytać paczki faktur: " + std::string(std::strerror(errno));
        return false;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Start 0 and length -1 take the file to its end. From success on the source owns the FILE; on
    // failure it is still ours to close.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &zipError);
    if (source == nullptr) {
        std::fclose(file);
        *error = std::string("paczka faktur nie jest archiwum ZIP: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    delete fArchive;
    fArchive = new Archive;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other before it opens. On
    // success the archive takes over the source; on failure the source must be freed here.
    fArchive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (fArchive->zip == nullptr) {
        zip_source_free(source);
        *error = std::string("paczka faktur nie jest poprawnym archiwum ZIP: ") + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    return ReadMetadata(error);
}

bool KsefPackage::ReadEntry(long long index, size_t cap, std::string* bytes, std::string* problem)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(fArchive->zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        *problem = "nie można odczytać pliku z paczki";
        return false;
    }
    // The declared size, when there is one, refuses a large file before unpacking starts. The loop
    // below counts the real bytes as well.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > cap) {
        *problem = "plik w paczce jest za duży (" + std::to_string(stat.size) + " B)";
        return false;
    }
    zip_file_t* entry = zip_fopen_index(fArchive->zip, static_cast<zip_uint64_t>(index), 0);
    if (entry == nullptr) {
        *problem = std::string("nie można odczytać pliku z paczki: ") + zip_strerror(fArchive->zip);
        return false;
    }
    // Never more than cap, whatever the archive says of the size: a small archive may
    // unpack to gigabytes.
    bytes->clear();
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        zip_int64_t read = zip_fread(entry, buffer, sizeof buffer);
        if (read < 0) {
            *problem = std::string("plik w paczce jest uszkodzony: ") + zip_file_strerror(entry);
            ok = false;
            break;
        }
        if (read == 0)
            break;
        // Tested before appending, so *bytes does not grow past cap: with 65,000 bytes held, a cap
        // of 100,000 and 65,536 more read, the file is refused.
        if (bytes->size() + static_cast<size_t>(read) > cap) {
            *problem = "plik w paczce jest za duży";
            ok = false;
            break;
        }
        bytes->append(buffer, static_cast<size_t>(read));
    }
    zip_fclose(entry);
    return ok;
}

bool KsefPackage::ReadMetadata(std::string* error)
{
    fEntries.clear();
    const long long count = zip_get_num_entries(fArchive->zip, 0);
    if (count < 0 || count > kMaxEntries) {
        *error = "paczka faktur ma za dużo plików (" + std::to_string(count) + ")";
        return false;
    }
    const zip_int64_t metadata = zip_name_locate(fArchive->zip, kMetadataName, 0);
    std::string text, problem;
    if (metadata < 0 || !ReadEntry(metadata, kMaxMetadata, &text, &problem)) {
        *error = "paczka faktur bez czytelnego pliku " + std::string(kMetadataName) +
                 (problem.empty() ? std::string() : ": " + problem);
        return false;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the next test.
    json list = json::parse(text, nullptr, false);
    if (!list.is_object() || !list.contains("invoices") || !list["invoices"].is_array()) {
        *error = std::string("nieczytelny plik ") + kMetadataName + " w paczce faktur";
        return false;
    }
    // The KSeF numbers seen so far, shared by both loops: the second adds a file only when the
    // list did not name it.
    std::set<std::string> known;
    for (const json& item : list["invoices"]) {
        if (!item.is_object())
            continue;
        Entry entry = EntryOf(item);
        // One invoice once, whatever the list repeats.
        if (known.insert(entry.ksefNumber).second)
            fEntries.push_back(std::move(entry));
    }
    // A file the list leaves out is still an invoice the firm received.
    for (long long index = 0; index < count; index++) {
        const char* name = zip_get_name(fArchive->zip, static_cast<zip_uint64_t>(index), 0);
        std::string file = name != nullptr ? name : "";
        const size_t suffix = std::strlen(kXmlSuffix);
        // A name that is just ".xml" is passed over too, as it leaves no number before the suffix.
        if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kXmlSuffix) != 0)
            continue;
        std::string number = file.substr(0, file.size() - suffix);
        // A valid file name has 35 characters before ".xml", 39 in all. The check comes first, so
        // _metadata.json and other names do not enter the set.
        if (KsefNumber::IsValid(number) && known.insert(number).second) {
            Entry entry;
            entry.ksefNumber = number;
            entry.listed = false;
            fEntries.push_back(std::move(entry));
        }
    }
    return true;
}

bool KsefPackage::ReadFile(size_t index, std::string* bytes, std::string* problem)
{
    bytes->clear();
    if (fArchive == nullptr || index >= fEntries.size()) {
        *problem = "brak pliku faktury";
        return false;
    }
    const std::string name = fEntries[index].ksefNumber + kXmlSuffix;
    // The number from the list serves only as a name inside the archive, not as a path on disk.
    const zip_int64_t at = zip_name_locate(fArchive->zip, name.c_str(), 0);
    if (at < 0) {
        *problem = "w paczce nie ma pliku " + name;
        return false;
    }
    return ReadEntry(at, kMaxFile, bytes, problem);
}
