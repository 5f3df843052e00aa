#include "platform/storage/BFilePanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

BFilePanel::Responder& TestResponder()
{
    static BFilePanel::Responder responder;
    return responder;
}

std::string DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder.toStdString();
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode) {}


BFilePanel::~BFilePanel() = default;

void BFilePanel::SetFilter(const char* description, const char* extension)
{
    fFilter = description ? description : "";
    fExtension = extension ? extension : "";
}

void BFilePanel::SetResponder(Responder responder) { TestResponder() = std::move(responder); }

status_t BFilePanel::Go(std::string* path)
{
    const std::string folder = fFolder.empty() ? DocumentsFolder() : fFolder;
    if (TestResponder())
        return TestResponder()({fTitle, folder, fName}, path);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(fTitle),
                       QString::fromStdString(folder), QString::fromStdString(fFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The extension goes onto a name typed without it before the panel asks about a file
    // of that name already there.
    if (!fExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(fExtension).remove(0, fExtension[0] == '.' ? 1 : 0));
    dialog.selectFile(QString::fromStdString(fName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return B_CANCELED;
    *path = dialog.selectedFiles().first().toStdString();
    return B_OK;
}
