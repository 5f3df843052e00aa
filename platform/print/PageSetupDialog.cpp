/*
 * Lets the user choose where and how a job is printed, and turns the choices into PrintSettings.
 * The constructor fills the fields from the given settings, with BuildDestination picking the
 * printer or PDF. DestinationChanged then keeps the file field and its button usable only for PDF.
 * Settings reads the fields back over a copy of the starting settings, so the dialog itself stores
 * and prints nothing.
 */
#include "platform/print/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/print/QtPrintService.h"

namespace {

// Item data of the PDF entry in the destination list (printers carry their name).
const char kPdfEntry[] = "";
// The line edit's frame and text margins around the widest text it must show.
constexpr int kFileFieldPadding = 16;

// PDF is always the last destination.
bool IsPdfIndex(const QComboBox* destination)
{
    // Compared by position, not by label, so a printer that is itself called PDF still counts as a
    // printer.
    return destination->currentIndex() == destination->count() - 1;
}

} // namespace

PageSetupDialog::PageSetupDialog(const char* jobName, const PrintSettings& settings,
                                 bool hadSettings, QWidget* parent)
    : QDialog(parent), fBase(settings)
{
    setWindowTitle(QString::fromUtf8(jobName));
    setModal(true);

    fDestination = new QComboBox(this);
    fFile = new QLineEdit(this);
    fFile->setPlaceholderText(
        QString::fromStdString(QtPrintService::DocumentsFolder() + "/<nazwa dokumentu>.pdf"));
    // Wide enough to show where the file goes without cutting the path short.
    fFile->setMinimumWidth(fFile->fontMetrics().horizontalAdvance(fFile->placeholderText()) +
                           kFileFieldPadding);
    fBrowse = new QPushButton(QStringLiteral("Wybierz..."), this);
    // Runs before currentIndexChanged is connected, so filling the list does not call
    // DestinationChanged.
    BuildDestination(settings, hadSettings);

    fPaper = new QComboBox(this);
    for (const char* const* paper = PrintSettings::PaperNames(); *paper != nullptr; paper++)
        fPaper->addItem(QString::fromUtf8(*paper));
    // A paper that is not in the list leaves the first entry selected, since the box is not
    // editable.
    fPaper->setCurrentText(QString::fromStdString(settings.paper));

    fOrientation = new QComboBox(this);
    // The label is only for show; the item's data is the value that Settings reads back.
    fOrientation->addItem(QStringLiteral("Pionowa"), PrintSettings::kPortrait);
    fOrientation->addItem(QStringLiteral("Pozioma"), PrintSettings::kLandscape);
    fOrientation->setCurrentIndex(fOrientation->findData(settings.orientation));

    fScale = new QComboBox(this);
    fScale->addItem(QStringLiteral("Dopasuj do szerokości papieru"),
                    PrintSettings::kScaleFitWidth);
    fScale->addItem(QStringLiteral("100 %"), 100);
    // Any other percentage gets an entry of its own: 80 adds "80 %". Without it findData would
    // return -1, no entry would be selected and the scale would read back as 0.
    if (fScale->findData(settings.scale) < 0)
        fScale->addItem(QStringLiteral("%1 %").arg(settings.scale), settings.scale);
    fScale->setCurrentIndex(fScale->findData(settings.scale));

    fMargin = new QSpinBox(this);
    // The range must be set before the value, because setValue clamps to the range in force. A
    // margin above kMaxMargin therefore opens as kMaxMargin.
    fMargin->setRange(0, PrintSettings::kMaxMargin);
    fMargin->setSuffix(QStringLiteral(" mm"));
    fMargin->setValue(settings.margin);

    // The layouts are created without a parent and adopted through addRow and addLayout, so Qt
    // deletes them with the dialog, like the widgets.
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fFile, 1);
    fileRow->addWidget(fBrowse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Drukarka:"), fDestination);
    form->addRow(QStringLiteral("Plik PDF:"), fileRow);
    form->addRow(QStringLiteral("Papier:"), fPaper);
    form->addRow(QStringLiteral("Orientacja:"), fOrientation);
    form->addRow(QStringLiteral("Skala:"), fScale);
    form->addRow(QStringLiteral("Marginesy:"), fMargin);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Plain text buttons, as on every other window of the program.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    connect(fBrowse, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(fDestination, &QComboBox::currentIndexChanged, this,
            [this](int) { DestinationChanged(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Sets the file field's first state by hand, as the destination was selected before the signal
    // was connected.
    DestinationChanged();
}

void PageSetupDialog::BuildDestination(const PrintSettings& settings, bool hadSettings)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (const QString& name : printers)
        fDestination->addItem(name, name);
    fDestination->addItem(QStringLiteral("PDF"), QString::fromUtf8(kPdfEntry));
    const int pdfIndex = fDestination->count() - 1;

    // PDF stays selected if the earlier settings chose it or if a first set-up finds no printers.
    // The branches below handle an earlier printer and a first set-up with printers.
    int current = pdfIndex;
    if (hadSettings && !settings.pdf) {
        // With two printers at 0 and 1, PDF is at 2. If the earlier printer is no longer listed,
        // findData returns -1 and the choice falls back to 2.
        const int found = fDestination->findData(QString::fromStdString(settings.printer));
        current = found >= 0 ? found : pdfIndex;
    } else if (!hadSettings && !printers.isEmpty()) {
        const int found = fDestination->findData(QPrinterInfo::defaultPrinterName());
        // A default printer whose name is not found in the list gives way to the first entry.
        current = found >= 0 ? found : 0;
    }
    fDestination->setCurrentIndex(current);
    fFile->setText(QString::fromStdString(settings.file));
}

void PageSetupDialog::DestinationChanged()
{
    const bool pdf = IsPdfIndex(fDestination);
    // Disabling keeps the text, so a file name survives a switch to a printer and back while the
    // dialog is open.
    fFile->setEnabled(pdf);
    fBrowse->setEnabled(pdf);
}

void PageSetupDialog::ChooseFile()
{
    const QString start = fFile->text().isEmpty()
                              ? QString::fromStdString(QtPrintService::DocumentsFolder())
                              : fFile->text();
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Plik PDF"), start,
                                                        QStringLiteral("PDF (*.pdf)"));
    // An empty result means the file dialog was cancelled; the field keeps what it had.
    if (chosen.isEmpty())
        return;
    // "faktura" becomes "faktura.pdf", while "faktura.PDF" is left as it is.
    fFile->setText(chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                       ? chosen
                       : chosen + QStringLiteral(".pdf"));
}

PrintSettings PageSetupDialog::Settings() const
{
    // Starting from the base carries over whatever the assignments below do not set.
    PrintSettings settings = fBase;
    settings.pdf = IsPdfIndex(fDestination);
    // Only one of printer and file can be filled: choosing a printer clears the file, choosing PDF
    // clears the printer.
    settings.printer = settings.pdf ? std::string() : fDestination->currentData().toString().toStdString();
    // Trimmed, so a field holding only blanks counts as no file name.
    settings.file = settings.pdf ? fFile->text().trimmed().toStdString() : std::string();
    settings.paper = fPaper->currentText().toStdString();
    settings.orientation = fOrientation->currentData().toInt();
    settings.scale = fScale->currentData().toInt();
    settings.margin = fMargin->value();
    // The dialog has no field for a page range, so it becomes 1 to 1 whatever the base held.
    settings.firstPage = 1;
    settings.lastPage = 1;
    return settings;
}
