#include "platform/storage/BFilePanel.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <mutex>

namespace {

std::mutex sResponderLock;
BFilePanel::Responder sResponder;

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

void BFilePanel::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(sResponderLock);
    sResponder = std::move(responder);
}

std::string BFilePanel::SaveFile(const char* title, const std::string& folder, const std::string& name,
                                 const char* filter)
{
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(sResponderLock);
        responder = sResponder;
    }
    const QString start = folder.empty() ? DocumentsFolder() : QString::fromStdString(folder);
    if (responder)
        return responder(Shown{title ? title : "", start.toStdString(), name});
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QString::fromUtf8(title ? title : ""),
                                                        QDir(start).filePath(QString::fromStdString(name)),
                                                        QString::fromUtf8(filter ? filter : ""));
    return chosen.toStdString();
}
