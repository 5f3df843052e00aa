#include "platform/storage/BFilePanel.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <mutex>

#include "platform/app/BMessage.h"

namespace {

std::mutex sResponderLock;
BFilePanel::Responder sResponder;

} // namespace

struct BFilePanel::Dialog {
    QPointer<QFileDialog> dialog;
    ~Dialog() { delete dialog.data(); }
};

BFilePanel::BFilePanel(BMessenger target, BMessage* message, const char* title, const char* filter)
    : fTarget(target), fMessage(message), fTitle(title ? title : ""), fFilter(filter ? filter : ""),
      fDialog(std::make_unique<Dialog>())
{
}

BFilePanel::~BFilePanel() = default;

void BFilePanel::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(sResponderLock);
    sResponder = std::move(responder);
}

void BFilePanel::Chosen(const std::string& path) const
{
    if (path.empty() || !fMessage)
        return;
    BMessage copy(*fMessage);
    copy.AddString("path", path);
    fTarget.SendMessage(&copy);
}

void BFilePanel::Show()
{
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(sResponderLock);
        responder = sResponder;
    }
    if (responder) {
        Chosen(responder(Shown{fTitle, fFilter}));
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
    QObject::connect(dialog, &QFileDialog::fileSelected,
                     [this](const QString& file) { Chosen(file.toStdString()); });
    fDialog->dialog = dialog;
    dialog->open();
}
