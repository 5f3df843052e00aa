/*
 * Holds the firm's KSeF certificates across two places that must agree: a row in the data file,
 * and a key in the keyring or in a file of its own. Import and Keep check a credential and pass it
 * to Hold, which stores the key first, commits the row next and drops the replaced key last. Open
 * goes the other way, from row to key to a checked credential. The certificate's fingerprint ties
 * the row to its keyring entry and to the password remembered for the run. Encrypted keys and
 * passwords copied into local strings are wiped after use.
 */
#include "ksef/cert/KsefCertificateStore.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "ksef/api/KsefCrypto.h"
#include "ksef/cert/KsefKeyStore.h"
#include "store/KsefCertificateTable.h"
#include "store/dbSQL.h"
#include "store/dbTransaction.h"

namespace {

long long Now()
{
    return static_cast<long long>(std::time(nullptr));
}

// Days from the local date of `from` to that of `to`.
long long CalendarDays(long long from, long long to)
{
    // Moves a time to noon of its local day. With tm_isdst at -1, mktime works out for itself
    // whether summer time applies on that day.
    auto noon = [](long long seconds) {
        const std::time_t time = static_cast<std::time_t>(seconds);
        std::tm local{};
        localtime_r(&time, &local);
        local.tm_hour = 12;
        local.tm_min = local.tm_sec = 0;
        local.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&local));
    };
    // Noons of neighbouring days can be 23 or 25 hours apart when the clocks change, so half a day
    // is added to round. 82800 + 43200 = 126000 and 90000 + 43200 = 133200 both give 1 when
    // divided by 86400. It expects to not to be before from, as ExpiryNote ensures.
    return (noon(to) - noon(from) + 43200) / 86400;
}

// Hexadecimal in small letters: narrower on screen.
std::string Lower(std::string text)
{
    // The cast matters: std::tolower is undefined for a negative char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Absolute(const std::string& path)
{
    char resolved[PATH_MAX];
    // An absolute path stays right when the program is later started from another folder. A path
    // that can't be resolved is returned as it came.
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Writes bytes to a new file (never over one), readable by its owner only.
bool WriteNew(const std::string& path, const std::string& bytes, std::string* error)
{
    // With O_EXCL an existing name makes open fail, and that return comes before the unlink below,
    // so only a file created by this call is ever deleted.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    // fsync comes before success is reported, so Keep records a key's path only after its bytes
    // were flushed.
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        *error = path + ": nie można zapisać pliku";
    }
    return ok;
}

// Rebuilds the held certificate from its row. The certificate's own fields are parsed again from
// the stored PEM, not taken from the row's copies such as owner or serial. Any keyPlace other than
// "keyring" counts as a file.
bool HeldFrom(const KsefCertificateRow& row, KsefHeldCertificate* held, std::string* error)
{
    KsefCertificateType type;
    if (!KsefCertificate::ParseType(row.type, &type) || !held->certificate.Load(row.certificate, error)) {
        *error = "zapisany certyfikat KSeF jest nieczytelny";
        return false;
    }
    held->type = type;
    held->inKeyring = row.keyPlace == "keyring";
    held->keyPath = row.keyPath;
    held->keyIsPkcs12 = row.keyForm == "pkcs12";
    held->name = row.name;
    return true;
}

} // namespace

std::string KsefHeldCertificate::KeyPlace() const
{
    // The password's state is asked for at each call, so the text for a key in a file changes once
    // its password has been given.
    if (inKeyring)
        return "klucz w pęku kluczy";
    return "klucz w pliku " + keyPath + (KsefKeyStore::HasPassword(certificate.Fingerprint())
                                             ? " (hasło podane, do końca pracy programu)"
                                             : " (hasło będzie potrzebne raz w czasie pracy programu)");
}

std::string KsefHeldCertificate::Describe() const
{
    const KsefCertificate& c = certificate;
    std::string owner = c.OwnerName();
    if (!c.Nip().empty())
        owner += " (NIP " + c.Nip() + ")";
    else if (!c.Pesel().empty())
        owner += " (PESEL " + c.Pesel() + ")";
    return std::string(KsefCertificate::TypeLabel(type)) + ": " + owner + "\nnumer seryjny " + c.SerialHex() +
           ", ważny od " + KsefCertificate::When(c.ValidFrom()) + " do " + KsefCertificate::When(c.ValidTo()) +
           "\nSHA-256: " + Lower(c.Fingerprint()) + "\n" + KeyPlace();
}

std::string KsefHeldCertificate::ExpiryNote(long long now, bool brief) const
{
    const long long end = certificate.ValidTo();
    const std::string which = brief ? std::string("Certyfikat KSeF ") + KsefCertificate::TypeLabel(type)
                                    : std::string("Certyfikat KSeF ") + KsefCertificate::TypeLabel(type) + " nr " +
                                          certificate.SerialHex();
    // The first 10 characters of "2027-01-02 14:05" are the date.
    const std::string when = brief ? KsefCertificate::When(end).substr(0, 10) : KsefCertificate::When(end);
    // The last second still counts as valid: with now equal to end the note says it expires today.
    if (now > end)
        return which + " wygasł " + when +
               (brief ? " — nie jest używany" : " i nie jest używany: wczytaj nowy albo wystąp o nowy certyfikat.");
    // The limit is 30 * 86400 = 2592000 seconds; with exactly that much left the note already
    // appears.
    if (end - now > kWarningDays * 86400LL)
        return std::string();
    // Days are counted by the calendar, not by 24 hours: at 23:00 an end at 01:00 is two hours
    // off, yet gives 1 and "jutro".
    const long long days = CalendarDays(now, end);
    return which + " wygasa " + when +
           (days == 0 ? " (dziś)" : days == 1 ? " (jutro)" : " (za " + std::to_string(days) + " dni)") +
           (brief ? "" : ": wystąp o nowy certyfikat („Wystąp o certyfikat...”).");
}

std::string KsefCertificateStore::KeyFolderOf(const std::string& dataFile)
{
    // "dane/firma.db" gives "dane/certyfikaty", and a bare "firma.db" gives "./certyfikaty".
    const size_t slash = dataFile.rfind('/');
    return (slash == std::string::npos ? std::string(".") : dataFile.substr(0, slash)) + "/certyfikaty";
}

bool KsefCertificateStore::NeedsPassword(const KsefHeldCertificate& held)
{
    return !held.inKeyring && !KsefKeyStore::HasPassword(held.certificate.Fingerprint());
}

bool KsefCertificateStore::Find(KsefCertificateType type, KsefHeldCertificate* held, std::string* error)
{
    KsefCertificateRow row;
    if (!KsefCertificateTable(fDb).Find(KsefCertificate::TypeName(type), &row, error))
        return false;
    return HeldFrom(row, held, error);
}

// Shared last step of Import and Keep, which have already checked the credential. An empty keyFile
// means that the key goes into the keyring; otherwise it names the file that already holds the
// key, and only its path is recorded.
bool KsefCertificateStore::Hold(const KsefCredential& credential, const std::string& password,
                                const std::string& name, const std::string& keyFile, bool keyIsPkcs12,
                                KsefHeldCertificate* held, std::string* error)
{
    const KsefCertificate& certificate = credential.certificate;
    const std::string fingerprint = certificate.Fingerprint();
    KsefHeldCertificate before;
    std::string ignored;
    // An error here is ignored on purpose: a stored certificate that can't be read counts as none
    // and can still be replaced.
    const bool hadOne = Find(certificate.Type(), &before, &ignored);
    // When the same certificate is loaded again, old and new share one fingerprint and so one
    // keyring entry. Both removals below must then be skipped, or the certificate would lose its
    // key.
    const bool same = hadOne && before.certificate.Fingerprint() == fingerprint;

    KsefCertificateRow row;
    row.type = KsefCertificate::TypeName(certificate.Type());
    row.certificate = certificate.Pem();
    row.serial = certificate.SerialHex();
    row.fingerprint = fingerprint;
    row.owner = certificate.OwnerName();
    row.nip = certificate.Nip();
    row.pesel = certificate.Pesel();
    row.validFrom = KsefCertificate::Utc(certificate.ValidFrom());
    row.validTo = KsefCertificate::Utc(certificate.ValidTo());
    row.name = name;
    const bool keyring = keyFile.empty();
    row.keyPlace = keyring ? "keyring" : "file";
    row.keyPath = keyring ? std::string() : keyFile;
    // For a key in the keyring this only records the form of the imported file: Open ignores it
    // there and reads the PEM made by EncryptedPem.
    row.keyForm = keyIsPkcs12 ? "pkcs12" : "pkcs8";
    if (keyring) {
        std::string encrypted;
        // The key is stored before the row, so a keyring failure leaves the data file as it was.
        const bool kept = credential.key.EncryptedPem(password, &encrypted, error) &&
                          KsefKeyStore::Store(fingerprint, certificate.SerialHex(), encrypted, password, error);
        KsefCrypto::Wipe(&encrypted);
        if (!kept)
            return false;
    }
    dbTransaction transaction(fDb);
    // The row and the switch to logging in by certificate share one transaction, so the login
    // setting can't point to a certificate that was not saved. An Offline certificate leaves that
    // setting alone.
    const bool stored =
        transaction.IsActive() && KsefCertificateTable(fDb).Save(&row, error) &&
        (certificate.Type() != KsefCertificateType::kAuthentication ||
         fDb.exec("UPDATE ksef_settings SET login='cert' WHERE id=1")) &&
        transaction.Commit();
    if (!stored) {
        if (error->empty())
            *error = fDb.LastError();
        // Takes back the keyring entry made above, since no row refers to it.
        if (keyring && !same)
            KsefKeyStore::Remove(fingerprint, &ignored);
        return false;
    }
    // The password has just been used on this key, so Open needn't ask for it again in this run.
    if (!keyring)
        KsefKeyStore::RememberPassword(fingerprint, password);
    // Only after the commit may the old key go; removed earlier, it would be missing if the commit
    // failed. A failure here is ignored because the new certificate is already in place. An old
    // key in a file is not touched.
    if (hadOne && !same && before.inKeyring)
        KsefKeyStore::Remove(before.certificate.Fingerprint(), &ignored);
    return HeldFrom(row, held, error);
}

bool KsefCertificateStore::Import(const KsefCredentialFiles& files, const std::string& password,
                                  KsefCertificateType type, KsefHeldCertificate* held, std::string* error)
{
    KsefCredential credential;
    if (!KsefCredentialFile::Read(files, password, &credential, error) || !credential.Check(type, Now(), error))
        return false;
    // Without a keyring the key stays in the file the user chose, which must therefore remain at
    // that path.
    const std::string keyFile = KsefKeyStore::KeyringAvailable() ? std::string() : Absolute(files.KeyFile());
    return Hold(credential, password, std::string(), keyFile, files.IsPkcs12(), held, error);
}

bool KsefCertificateStore::Keep(const KsefCredential& credential, const std::string& password,
                                const std::string& name, const std::string& keyFolder, KsefHeldCertificate* held,
                                std::string* error)
{
    if (!credential.Check(credential.certificate.Type(), Now(), error))
        return false;
    if (KsefKeyStore::KeyringAvailable())
        return Hold(credential, password, name, std::string(), false, held, error);
    // No keyring: the key goes into a file of its own, encrypted, as a firm's key would be.
    std::string encrypted;
    if (!credential.key.EncryptedPem(password, &encrypted, error))
        return false;
    ::mkdir(keyFolder.c_str(), 0700);
    // The folder is made first because realpath resolves only what exists. Files are named by
    // serial number, so keeping the same certificate twice in one folder fails in WriteNew instead
    // of replacing the key.
    const std::string stem = Absolute(keyFolder) + "/" + credential.certificate.SerialHex();
    const bool written = WriteNew(stem + ".key", encrypted, error) &&
                         WriteNew(stem + ".crt", credential.certificate.Pem(), error);
    KsefCrypto::Wipe(&encrypted);
    return written && Hold(credential, password, name, stem + ".key", false, held, error);
}

bool KsefCertificateStore::Remove(KsefCertificateType type, std::string* error)
{
    KsefHeldCertificate held;
    // Nothing held leaves the error empty and counts as success; a failed lookup leaves a text and
    // returns false.
    if (!Find(type, &held, error))
        return error->empty();
    dbTransaction transaction(fDb);
    if (!transaction.IsActive() || !KsefCertificateTable(fDb).Remove(KsefCertificate::TypeName(type), error) ||
        !transaction.Commit()) {
        if (error->empty())
            *error = fDb.LastError();
        return false;
    }
    // The key goes after the row, so a failed commit leaves the certificate with its key still
    // usable.
    return KsefKeyStore::Remove(held.certificate.Fingerprint(), error);
}

bool KsefCertificateStore::Open(KsefCertificateType type, const std::string& password, KsefCredential* credential,
                                std::string* error)
{
    KsefHeldCertificate held;
    if (!Find(type, &held, error)) {
        if (error->empty())
            *error = std::string("nie wczytano certyfikatu KSeF typu ") + KsefCertificate::TypeLabel(type);
        return false;
    }
    const std::string fingerprint = held.certificate.Fingerprint();
    // An expired certificate is never used, so its key is not even opened.
    *error = KsefCredential::ValidityProblem(held.certificate, Now());
    // An empty text means the certificate is within its validity. The assignment also clears the
    // error, which the test after the keyring lookup relies on.
    if (!error->empty())
        return false;
    credential->certificate = held.certificate;
    std::string encrypted, secret;
    bool opened = false;
    // The keyring supplies both the encrypted key and its password, so the password argument is
    // not used here.
    if (held.inKeyring) {
        opened = KsefKeyStore::Lookup(fingerprint, &encrypted, &secret, error) &&
                 KsefPrivateKey::FromEncrypted(encrypted, secret, &credential->key, error);
        if (!opened && error->empty())
            *error = "klucza certyfikatu KSeF nr " + held.certificate.SerialHex() +
                     " nie ma w pęku kluczy; wczytaj certyfikat ponownie";
    } else {
        // A password remembered in this run wins over the argument.
        const bool remembered = KsefKeyStore::RememberedPassword(fingerprint, &secret);
        if (!remembered)
            secret = password;
        if (secret.empty()) {
            *error = "podaj hasło klucza certyfikatu KSeF nr " + held.certificate.SerialHex();
            return false;
        }
        opened = KsefCredentialFile::ReadKey(held.keyPath, held.keyIsPkcs12, secret, &credential->key, error);
        // Only a password that really opened the key is remembered. A remembered one that no
        // longer works, say because the file was replaced, is forgotten, so the next call uses its
        // argument.
        if (opened && !remembered)
            KsefKeyStore::RememberPassword(fingerprint, secret);
        if (!opened && remembered)
            KsefKeyStore::ForgetPassword(fingerprint);
    }
    KsefCrypto::Wipe(&encrypted);
    KsefCrypto::Wipe(&secret);
    // Opening the key is not enough: the pair must pass the same check for its type as on import.
    // The credential may already be partly filled when this returns false, so use it only on true.
    return opened && credential->Check(type, Now(), error);
}
