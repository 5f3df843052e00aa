/*
 * Copies the stored XML of a received invoice out to a file. Save looks the invoice up by id, asks
 * for a path and passes the bytes unchanged to Write, which splits the path for OutputFolder. The
 * alerts come from Save alone; Write reports only through its result and the error text.
 */
#include "purchases/PurchaseXml.h"

#include "ksef/OutputFolder.h"
#include "platform/interface/BAlert.h"
#include "platform/storage/BFilePanel.h"
#include "store/ReceivedRegister.h"

namespace {

void Say(const std::string& text)
{
    (new BAlert("Kolvex", text.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
}

} // namespace

bool PurchaseXml::Write(const std::string& path, const std::string& bytes, std::string* error)
{
    // The last slash divides folder from name: "/a.xml" gives "/" and "a.xml", a bare "a.xml" gets
    // "." as its folder.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        *error = "nie podano nazwy pliku";
        return false;
    }
    return OutputFolder(folder).Write(name, bytes, error);
}

bool PurchaseXml::Save(dbSQL& db, int64 id)
{
    ReceivedInvoice invoice;
    std::string error;
    if (!ReceivedRegister(db).Find(id, &invoice, &error)) {
        Say("Nie można odczytać faktury zakupu z pliku danych" + (error.empty() ? std::string(".") : ": " + error));
        return false;
    }
    const std::string path =
        BFilePanel::SaveFile("Zapisz XML faktury zakupu", "", invoice.ksefNumber + ".xml", "XML (*.xml)");
    if (path.empty())
        return false;
    if (!Write(path, invoice.xml, &error)) {
        Say("Nie zapisano pliku " + path + ": " + error);
        return false;
    }
    return true;
}
