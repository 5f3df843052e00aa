/*
 * Paints the pages of one job through a PagePainter, onto either a QPdfWriter over a QSaveFile or
 * a QPrinter. A factory builds the device, lays it out and hands it to the painter; DrawView and
 * SpoolPage then follow for each page, and Commit ends the job. The first failure is kept in
 * fError, after which CanContinue() is false and drawing, spooling and committing do nothing. A
 * spool destroyed without a commit gives its job up.
 */
#include "platform/print/QtPrintSpool.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include "platform/interface/BAlert.h"
#include "platform/print/PagePainter.h"

namespace {

const char kAlertTitle[] = "Drukowanie";

} // namespace

QtPrintSpool::QtPrintSpool() = default;

QtPrintSpool::~QtPrintSpool()
{
    // Not committed: the printer drops the job, the unwritten file is discarded.
    if (!fCommitted && fPrinter != nullptr && fPainter != nullptr)
        fPrinter->abort();
    // The painter goes before the device it draws on, and before the file is cancelled, so nothing
    // it may still write reaches the final path.
    fPainter.reset();
    // Changes nothing after a successful commit, which closes the file; after an empty job it
    // discards the temporary that ToPdf opened.
    if (fFile)
        fFile->cancelWriting();
}

std::unique_ptr<QtPrintSpool> QtPrintSpool::ToPdf(const std::string& path, const char* jobName,
                                                  const PrintSettings& settings)
{
    std::unique_ptr<QtPrintSpool> spool(new QtPrintSpool);
    spool->fFile = std::make_unique<QSaveFile>(QString::fromStdString(path));
    // A file that cannot be written is found out at commit (QSaveFile opens a
    // temporary beside it now); an unknown folder fails at once.
    if (!spool->fFile->open(QIODevice::WriteOnly)) {
        // This spool has no device and no painter. The error keeps CanContinue() false, and the
        // other methods test that before they touch fPainter.
        spool->fError = "Nie można zapisać pliku " + path + ": " +
                        spool->fFile->errorString().toStdString();
        return spool;
    }
    auto writer = std::make_unique<QPdfWriter>(spool->fFile.get());
    writer->setTitle(QString::fromUtf8(jobName));
    writer->setCreator(QStringLiteral("Kolvex"));
    PagePainter::ApplyLayout(writer.get(), settings);
    spool->fPainter = std::make_unique<PagePainter>(writer.get(), settings);
    spool->fDevice = std::move(writer);
    return spool;
}

std::unique_ptr<QtPrintSpool> QtPrintSpool::ToPrinter(const char* jobName,
                                                      const PrintSettings& settings)
{
    std::unique_ptr<QtPrintSpool> spool(new QtPrintSpool);
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(settings.printer));
    if (info.isNull()) {
        spool->fError = "Nie ma drukarki " + settings.printer + ".";
        return spool;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QString::fromUtf8(jobName));
    printer->setOutputFormat(QPrinter::NativeFormat);
    PagePainter::ApplyLayout(printer.get(), settings);
    // A second, non-owning pointer to the device: abort() belongs to QPrinter, and fDevice only
    // knows the QPagedPaintDevice.
    spool->fPrinter = printer.get();
    spool->fPainter = std::make_unique<PagePainter>(printer.get(), settings);
    spool->fDevice = std::move(printer);
    return spool;
}

BRect QtPrintSpool::PrintableRect() const
{
    if (!fDevice)
        return BRect();
    // Only the size is kept, so the rectangle starts at 0, 0 inside the margins. A4 (595 x 842
    // points) with 10 mm, about 28 points, on every side gives roughly 538 x 785.
    const QSizeF size = fDevice->pageLayout().paintRect(QPageLayout::Point).size();
    return BRect(0, 0, float(size.width()), float(size.height()));
}

void QtPrintSpool::SetReportErrors(bool report)
{
    fReportErrors = report;
    if (fReportErrors && !fError.empty())
        Tell();
}

void QtPrintSpool::Tell() const
{
    // Go() destroys the alert.
    (new BAlert(kAlertTitle, fError.c_str(), "OK", nullptr, nullptr, 0, B_STOP_ALERT))->Go();
}

// Keeps the first error only, so a later consequence cannot hide the cause or raise a second
// alert.
void QtPrintSpool::Fail(const std::string& error)
{
    if (!fError.empty())
        return;
    fError = error;
    if (fReportErrors)
        Tell();
}

void QtPrintSpool::DrawView(BView* view, BRect area, BPoint where)
{
    if (CanContinue() && !fPainter->DrawView(view, area, where))
        Fail("Nie można rozpocząć wydruku.");
}

void QtPrintSpool::SpoolPage()
{
    if (CanContinue() && !fPainter->EndPage())
        Fail("Nie można rozpocząć wydruku.");
}

void QtPrintSpool::Commit()
{
    if (!CanContinue())
        return;
    // Asked now because the painter is gone by the time the answer is needed.
    const bool painted = fPainter->Started();
    if (!fPainter->Finish()) {
        Fail("Wydruk się nie powiódł.");
        return;
    }
    // The painter must be finished and released before the file is committed, since the commit
    // closes the file under the PDF writer.
    fPainter.reset();
    // From here CanContinue() is false, so a second Commit() does nothing. A failed file commit
    // takes this back, and fError then blocks further work instead.
    fCommitted = true;
    // An empty job sends nothing and writes no file.
    if (fFile && painted && !fFile->commit()) {
        fCommitted = false;
        Fail("Nie można zapisać pliku " + fFile->fileName().toStdString() + ": " +
             fFile->errorString().toStdString());
        return;
    }
    if (fFile && painted)
        fWrote = fFile->fileName().toStdString();
    fHandedOver = painted;
}
