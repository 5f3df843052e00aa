/*
 * Asks the user for page settings and turns them into a running print job. The settings travel in
 * the caller's BMessage: ConfigPage writes them there once the dialog is accepted, and BeginJob
 * reads them back to choose between a PDF and a printer spool. A PDF job gets its path before its
 * spool is built, because the spool opens a temporary file beside that path.
 */
#include "platform/print/QtPrintService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/app/BMessage.h"
#include "platform/print/PageSetupDialog.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/QtPrintSpool.h"

namespace {

// For example " a/b.. " becomes "a_b", while "..." shrinks to nothing and gets the fixed name.
QString FileNameOf(const std::string& documentName)
{
    QString name = QString::fromStdString(documentName).trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\0'), QLatin1Char('_'));
    // "." and ".." and names made of dots only are no file names.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("wydruk") : name;
}

} // namespace

status_t QtPrintService::ConfigPage(const char* jobName, BMessage* settings)
{
    if (settings == nullptr)
        return B_BAD_VALUE;
    const bool hadSettings = !settings->IsEmpty();
    PageSetupDialog dialog(jobName, PrintSettings::FromMessage(*settings), hadSettings);
    if (dialog.exec() != QDialog::Accepted)
        return B_CANCELED;
    // Reached only after acceptance, so a cancelled dialog leaves the caller's message as it was.
    dialog.Settings().ToMessage(settings);
    return B_OK;
}

std::unique_ptr<PrintSpool> QtPrintService::BeginJob(const char* jobName, const std::string& documentName,
                                                     const BMessage& message)
{
    const PrintSettings settings = PrintSettings::FromMessage(message);
    // One name serves as the job's title and as the base of the PDF's file name.
    const std::string name = documentName.empty() && jobName != nullptr ? jobName : documentName;
    std::unique_ptr<QtPrintSpool> spool = settings.pdf
                                              ? QtPrintSpool::ToPdf(PdfPath(name, settings), name.c_str(), settings)
                                              : QtPrintSpool::ToPrinter(name.c_str(), settings);
    // Switched on after creation on purpose: a spool that could not open its file or find its
    // printer shows its alert here. It is still returned, with CanContinue() false.
    spool->SetReportErrors(true);
    return spool;
}

std::string QtPrintService::DocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder.toStdString();
}

std::string QtPrintService::PdfPath(const std::string& documentName, const PrintSettings& settings)
{
    // A chosen file is taken as it stands, with no check for an existing one.
    if (!settings.file.empty())
        return settings.file;
    const QDir folder(QString::fromStdString(DocumentsFolder()));
    // A fresh account may have no documents folder yet.
    folder.mkpath(QStringLiteral("."));
    const QString base = FileNameOf(documentName);
    QString path = folder.filePath(base + QStringLiteral(".pdf"));
    for (int number = 2; QFileInfo::exists(path); number++)
        path = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(number));
    return path.toStdString();
}
