/*
 * Decides whether a stored invoice may be issued offline and produces the record that is kept of
 * it. Refusal is the check with no side effects; Freeze repeats it, has Build make the file, its
 * hash and both links, then adds the deadline and stores the record. FreezeCorrection takes the
 * same path through Build for an invoice already opened for correction, starting from its earlier
 * record. Build needs the record's environment set beforehand, and Freeze reads the issue date
 * that Build fills in.
 */
#include "ksef/KsefOfflineIssue.h"

#include "ksef/Fa3Builder.h"
#include "ksef/KsefReader.h"
#include "ksef/Nip.h"
#include "ksef/api/KsefCrypto.h"
#include "ksef/api/KsefEnvironment.h"
#include "ksef/cert/KsefCertificateCode.h"
#include "ksef/cert/KsefCredential.h"
#include "store/DateRules.h"
#include "store/KsefRegister.h"
#include "store/dbSQL.h"

namespace {

// What the register says of invoice id in environment that keeps it from going offline.
std::string InKsef(KsefRegister& ksef, int64 id, const std::string& environment, const std::string& what)
{
    KsefRecord record;
    std::string error;
    // A failed Find hands back whatever it put in error: an empty text means nothing stands in the
    // way, a read failure becomes the refusal.
    if (!ksef.Find(id, environment, &record, &error))
        return error;
    if (record.status == "accepted")
        return what + " jest już przyjęta w KSeF (numer " + record.ksefNumber + ")";
    if (record.status == "sent")
        return what + " została już wysłana do KSeF; jej stan sprawdzi następne wysłanie";
    // Any other status does not keep the invoice from going offline.
    return std::string();
}

} // namespace

std::string KsefOfflineIssue::Refusal(int64 id)
{
    KsefRegister ksef(fDb);
    OfflineRegister offline(fDb);
    KsefSettings settings;
    std::string error;
    if (!ksef.HasRegister() || !offline.HasTables())
        return "plik danych nie ma miejsca na faktury offline (nie dało się go uzupełnić przy starcie programu)";
    if (!ksef.ReadSettings(&settings, &error))
        return error;
    OfflineRecord issued;
    // A record in another state than frozen gets no refusal and skips the checks below; Freeze
    // turns it away itself, as it belongs to FreezeCorrection.
    if (offline.Find(id, &issued, &error))
        return issued.state == "frozen"
                   ? "faktura jest już wystawiona offline (" + issued.mode + ", wyślij do " + issued.deadline + ")"
                   : std::string();
    // Find returns false both for no record and for a failed read; only the second leaves an
    // error.
    if (!error.empty())
        return error;
    const std::string refused = InKsef(ksef, id, settings.environment, "faktura");
    if (!refused.empty())
        return refused;
    KsefSeller seller;
    KsefInvoice invoice;
    KsefReader reader(fDb);
    // Must precede ReadOne: it decides in which environment the corrected invoice's KSeF number is
    // looked up.
    reader.SetKsefEnvironment(settings.environment);
    if (!reader.ReadOne(id, &seller, &invoice, &error))
        return error;
    if (!invoice.isCorrection)
        return std::string();
    // A correction names the KSeF number of its invoice: one still on its way has none yet.
    const int64 corrected = invoice.correction.correctedId;
    OfflineRecord correctedOffline;
    const std::string name = "faktura korygowana " + invoice.correction.correctedNumber;
    if (offline.Find(corrected, &correctedOffline, &error) && invoice.correction.correctedKsefNumber.empty())
        return name + " jest wystawiona offline i nie ma jeszcze numeru KSeF: korektę wystawia się po jej przyjęciu";
    KsefRecord record;
    // Covers an original sent online but not accepted. One with no record in either register has
    // nothing to wait for, so its correction may be issued.
    if (ksef.Find(corrected, settings.environment, &record, &error) && record.status != "accepted")
        return name + " nie ma jeszcze numeru KSeF: korektę wystawia się po jej przyjęciu";
    return std::string();
}

bool KsefOfflineIssue::Build(int64 id, const KsefCredential& offline, std::time_t now, OfflineRecord* record,
                             std::string* error)
{
    KsefRegister ksef(fDb);
    KsefSettings settings;
    if (!ksef.ReadSettings(&settings, error))
        return false;
    KsefSeller seller;
    KsefInvoice invoice;
    KsefReader reader(fDb);
    // The environment comes from the record, not from the settings, so a technical correction
    // stays in the environment it was first frozen for.
    reader.SetKsefEnvironment(record->environment);
    if (!reader.ReadOne(id, &seller, &invoice, error))
        return false;
    Fa3Builder::Options options = Fa3Builder::Options::At(now);
    options.zwBasis = settings.zwBasis;
    options.missingZwBasis = "pozycja ze stawką zw wymaga podstawy zwolnienia z VAT: wpisz ją w polu „Podstawa "
                             "zwolnienia z VAT” w oknie „Ustawienia KSeF...”";
    std::string xml;
    if (!Fa3Builder(seller, options).Build(invoice, &xml, error))
        return false;
    const KsefEnvironment* environment = KsefEnvironment::Find(record->environment);
    const std::string sellerNip = Nip::DigitsOf(seller.nip);
    // Without a context NIP in the settings the seller acts in its own context.
    const std::string contextNip = settings.contextNip.empty() ? sellerNip : Nip::DigitsOf(settings.contextNip);
    record->documentId = id;
    record->issueDate = invoice.data_wystawienia;
    record->frozenAt = KsefRegister::Now();
    record->xml = xml;
    // The hash is taken over the very text kept in record->xml, and both links below carry it;
    // changing the text afterwards would break them.
    record->xmlSha256 = KsefCrypto::Base64(KsefCrypto::Sha256(xml));
    record->certificateSerial = offline.certificate.SerialHex();
    // An unknown environment gives an empty link and so ends at the check below, before
    // environment is dereferenced for the second link.
    record->invoiceLink =
        environment != nullptr ? environment->VerificationUrl(sellerNip, record->issueDate, record->xmlSha256) : "";
    if (record->invoiceLink.empty()) {
        *error = "nie można zbudować KODU I (NIP sprzedawcy albo data wystawienia)";
        return false;
    }
    return KsefCertificateCode::Link(environment->qrBase, contextNip, sellerNip, offline, record->xmlSha256,
                                     &record->certificateLink, error);
}

bool KsefOfflineIssue::Freeze(int64 id, OfflineMode::Mode mode, const std::string& endsOn,
                              const KsefCredential& offline, std::time_t now, OfflineRecord* frozen,
                              std::string* error)
{
    *error = Refusal(id);
    if (!error->empty())
        return false;
    OfflineRecord existing;
    // Refusal lets an invoice opened for correction through, so it has to be stopped here, or it
    // would get a second first issue.
    if (OfflineRegister(fDb).Find(id, &existing, error)) {
        *error = "faktura jest otwarta do korekty technicznej: zapisz ją, a zostanie wystawiona ponownie";
        return false;
    }
    KsefSettings settings;
    if (!KsefRegister(fDb).ReadSettings(&settings, error))
        return false;
    OfflineRecord record;
    // Set before Build, which reads the invoice and makes the links for this environment.
    record.environment = settings.environment;
    record.mode = OfflineMode::Name(mode);
    if (!Build(id, offline, now, &record, error))
        return false;
    if (OfflineMode::NeedsEnd(mode)) {
        if (!IsCalendarDate(endsOn)) {
            *error = "podaj datę końca niedostępności KSeF (RRRR-MM-DD)";
            return false;
        }
        // Both are YYYY-MM-DD, so comparing the texts compares the dates: "2026-02-09" sorts
        // before "2026-02-10". An end on the issue date itself is accepted.
        if (endsOn < record.issueDate) {
            *error = "koniec niedostępności KSeF (" + endsOn + ") nie może być wcześniejszy niż data wystawienia (" +
                     record.issueDate + ")";
            return false;
        }
        record.endsOn = endsOn;
    }
    record.deadline = OfflineMode::Deadline(mode, record.issueDate, record.endsOn);
    if (record.deadline.empty()) {
        *error = "nie można policzyć terminu wysłania (data wystawienia " + record.issueDate + ")";
        return false;
    }
    // Everything up to here only reads or works in memory, so an earlier return stores nothing;
    // frozen is filled only after this succeeds.
    if (!OfflineRegister(fDb).Freeze(record, error))
        return false;
    *frozen = std::move(record);
    return true;
}

bool KsefOfflineIssue::FreezeCorrection(int64 id, const KsefCredential& offline, std::time_t now,
                                        OfflineRecord* frozen, std::string* error)
{
    OfflineRegister register_(fDb);
    OfflineRecord before;
    if (!register_.Find(id, &before, error) || before.state != "correcting") {
        if (error->empty())
            *error = "faktura nie jest otwarta do korekty technicznej";
        return false;
    }
    // Starting from a copy keeps the mode, the end date and the deadline; Build replaces the issue
    // date, time, file, hash, certificate serial and links.
    OfflineRecord record = before;
    if (!Build(id, offline, now, &record, error))
        return false;
    KsefRecord refused;
    std::string unread;
    // The reason for the refusal goes along with the correction. If it cannot be read, the fields
    // stay as constructed and the correction still proceeds.
    KsefRegister(fDb).Find(id, before.environment, &refused, &unread);
    if (!register_.FreezeCorrection(record, refused.errorCode, refused.errorText, error))
        return false;
    // Read back from the register, so the caller gets the record as it was stored.
    return register_.Find(id, frozen, error);
}
