#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ksef/api/KsefExport.h"

// One export package of received invoices. Its parts are checked (size and SHA-256, before
// and after decryption) and decrypted into a temporary file no one else can open (removed
// from its folder at once), then read as a ZIP: _metadata.json, the list of its invoices,
// and the file of each, "<KSeF number>.xml". Packages come from the network: every size is
// capped, and nothing is written anywhere but that temporary file.
//
//   KsefPackage package;
//   for (each part) package.AddPart(part, downloaded, key, &error);
//   package.Open(&error);
//   for (size_t i = 0; i < package.Entries().size(); i++) package.ReadFile(i, &xml, &problem);
class KsefPackage {
public:
    // What _metadata.json says of one invoice (KSeF's InvoiceMetadata).
    struct Entry {
        std::string ksefNumber, invoiceNumber, issueDate, acquisitionDate, permanentStorageDate;
        std::string sellerNip, sellerName, invoiceType, currency, invoiceHash;
        std::string net, vat, gross; // "1234.56", empty when not given
        bool listed = true;          // false: a file in the package the list leaves out
    };

    // The largest invoice file read (larger ones are said, never read).
    static const size_t kMaxFile;
    // The largest _metadata.json read.
    static constexpr size_t kMaxMetadata = 64 << 20;
    // The most files a package may hold (KSeF puts at most 10,000 invoices in one).
    static constexpr long long kMaxEntries = 20001;

    KsefPackage();
    ~KsefPackage();
    KsefPackage(const KsefPackage&) = delete;
    KsefPackage& operator=(const KsefPackage&) = delete;

    // Checks one part's bytes against its size and hash, decrypts them with key, checks the
    // result the same way and appends it. Parts must come in order. False with a reason.
    bool AddPart(const KsefPackagePart& part, const std::string& encrypted, const KsefExportKey& key,
                 std::string* error);
    // Opens the ZIP the parts make and reads its list. False with a reason.
    bool Open(std::string* error);
    const std::vector<Entry>& Entries() const { return fEntries; }
    // The file of Entries()[index]; false with a reason when it is missing or too large.
    bool ReadFile(size_t index, std::string* bytes, std::string* problem);

private:
    bool ReadMetadata(std::string* error);
    bool ReadEntry(long long index, size_t cap, std::string* bytes, std::string* problem);

    int fFile = -1;
    struct Archive;
    Archive* fArchive = nullptr;
    std::vector<Entry> fEntries;
};
