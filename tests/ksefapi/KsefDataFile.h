#pragma once
#include <string>
#include <vector>

// A data file in its own temporary folder (removed at the end) with a seller that KSeF
// would take (NIP 7790000008) and invoices written with raw SQLite.
class KsefDataFile {
public:
    static const char* const kSellerNip;

    KsefDataFile();
    ~KsefDataFile();
    KsefDataFile(const KsefDataFile&) = delete;
    KsefDataFile& operator=(const KsefDataFile&) = delete;

    const std::string& Path() const { return fPath; }
    const std::string& Folder() const { return fFolder; }

    // Invoice `id` numbered "<id>/2026" (or `number`), issued 2026-05-04, with two lines.
    void AddInvoice(int id, const std::string& number = std::string());
    // Correction `id` of invoice `corrected`, numbered "<id>/KOR/2026", issued 2026-05-05: the
    // flour down from 10 kg to 8 kg (its "before" is the invoice as stored).
    void AddCorrection(int id, int corrected);
    // Runs statements; false with the engine's text in error.
    bool Sql(const std::string& statements, std::string* error = nullptr) const;
    // The rows of a query, each cell as text ("" for NULL).
    std::vector<std::vector<std::string>> Rows(const std::string& query) const;
    // The one value of a one-row, one-column query, or "<none>".
    std::string Value(const std::string& query) const;
    // Every byte of the file and its WAL, for looking for what must not be there.
    std::string Bytes() const;

private:
    std::string fFolder, fPath;
};
