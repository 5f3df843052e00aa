#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An export of invoices (POST /invoices/exports): the invoices in which the context is the
// buyer, by the date KSeF stored them for good, from `from` up to `to` (empty: as far as
// KSeF's high water mark), KSeF's times in ISO 8601 as it writes them.
struct KsefExportQuery {
    std::string subject = "Subject2";
    std::string from, to;
};

// The AES-256 key and IV an export's parts are encrypted with: in memory only, wiped when
// it goes.
struct KsefExportKey {
    std::string key, iv;
    KsefExportKey() = default;
    KsefExportKey(const KsefExportKey&) = delete;
    KsefExportKey& operator=(const KsefExportKey&) = delete;
    ~KsefExportKey();
};

// One part of an export's package, as the export's status describes it.
struct KsefPackagePart {
    int ordinal = 0;
    std::string name, url;
    int64_t size = 0, encryptedSize = 0;
    std::string hash, encryptedHash; // SHA-256, Base64
};

// What GET /invoices/exports/{reference} says.
struct KsefExportStatus {
    int code = 0; // 100: in progress; 200: ready; 210 expired; 415, 420, 500, 550: failed
    std::string description;
    std::vector<std::string> details;
    bool hasPackage = false;
    int64_t invoiceCount = 0;
    std::vector<KsefPackagePart> parts;
    bool truncated = false;
    std::string lastStored; // lastPermanentStorageDate (a truncated package)
    std::string highWater;  // permanentStorageHwmDate

    bool InProgress() const { return code < 200; }
    // "kod 420: Zakres filtrowania ... (details)".
    std::string Describe() const;
};
