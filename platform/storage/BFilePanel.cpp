/*
 * Asks for a file through Qt's dialogs, or through an installed responder that answers in their
 * place. SaveFile blocks and returns the path, while Show only puts a dialog up, and the pick
 * arrives later through Chosen as a message to the target. Both look the responder up anew on each
 * call; it is shared by the whole process, so a mutex guards it.
 */
#include "platform/storage/BFilePanel.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include <mutex>

#include "platform/app/BMessage.h"

namespace {

std::mutex sResponderLock;
BFilePanel::Responder sResponder;

// Hands out a copy, so the lock is released before the responder runs and a responder may itself
// call SetResponder without a deadlock.
BFilePanel::Responder CurrentResponder()
{
    std::lock_guard<std::mutex> lock(sResponderLock);
    return sResponder;
}

QString DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // A fresh account may have no documents folder yet.
    QDir(folder).mkpath(QStringLiteral("."));
    return folder;
}

} // namespace

struct BFilePanel::Dialog {
    // Closing the dialog deletes it (WA_DeleteOnClose) and the QPointer then turns null, so the
    // destructor deletes only a dialog still alive.
    QPointer<QFileDialog> dialog;
    ~Dialog() { delete dialog.data(); }
};

void BFilePanel::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(sResponderLock);
    sResponder = std::move(responder);
}

std::string BFilePanel::SaveFile(const char* title, const std::string& folder, const std::string& name,
                                 const char* filter)
{
    const Responder responder = CurrentResponder();
    const QString start = folder.empty() ? DocumentsFolder() : QString::fromStdString(folder);
    if (responder)
        return responder(Shown{title ? title : "", start.toStdString(), name, filter ? filter : "", true});
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QString::fromUtf8(title ? title : ""),
                                                        QDir(start).filePath(QString::fromStdString(name)),
                                                        QString::fromUtf8(filter ? filter : ""));
    return chosen.toStdString();
}

BFilePanel::BFilePanel(BMessenger target, BMessage* message, const char* title, const char* filter)
    : fTarget(target), fMessage(message), fTitle(title ? title : ""), fFilter(filter ? filter : ""),
      fDialog(std::make_unique<Dialog>())
{
}

BFilePanel::~BFilePanel() = default;

void BFilePanel::Chosen(const std::string& path) const
{
    if (path.empty() || !fMessage)
        return;
    // The kept message must stay without a path: were it filled in directly, a panel used twice
    // would send the first file's path along with the second's.
    BMessage copy(*fMessage);
    copy.AddString("path", path);
    fTarget.SendMessage(&copy);
}

void BFilePanel::Show()
{
    if (const Responder responder = CurrentResponder()) {
        Chosen(responder(Shown{fTitle, std::string(), std::string(), fFilter, false}));
        return;
    }
    if (fDialog->dialog) {
        fDialog->dialog->raise();
        fDialog->dialog->activateWindow();
        return;
    }
    // Qt's own panel, not the desktop's: it speaks Polish and looks like the program.
    QFileDialog* dialog = new QFileDialog(nullptr, QString::fromStdString(fTitle), QDir::homePath(),
                                          QString::fromStdString(fFilter));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda holds a bare this; the connection ends with the dialog, which cannot outlive the
    // panel because fDialog deletes it.
    QObject::connect(dialog, &QFileDialog::fileSelected,
                     [this](const QString& file) { Chosen(file.toStdString()); });
    fDialog->dialog = dialog;
    dialog->open();
}
