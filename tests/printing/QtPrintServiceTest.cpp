// The print service the program ships: its page set-up dialog and its PDF spooling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "InvoiceFixture.h"
#include "platform/app/BMessage.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/QtPrintService.h"
#include "printing/PrintReviewView.h"

namespace {

namespace fs = std::filesystem;

// Runs the real service against a documents folder inside the test's own directory. The page
// set-up blocks while it is open, so the tests queue their answer to it beforehand with a timer.
class QtPrintServiceTest : public InvoiceFixture {
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        // The user's documents folder, as the desktop names it.
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        // An unset variable and an empty one are both kept as an empty string, and TearDown unsets
        // the variable in either case.
        fSavedConfig = saved != nullptr ? saved : "";
        fs::create_directories(File("config"));
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything looks up the folder.
        std::ofstream(File("config/user-dirs.dirs"))
            << "XDG_DOCUMENTS_DIR=\"" << File("Dokumenty") << "\"\n";
        // The environment belongs to the whole process; TearDown has to put it back or later tests
        // would inherit this folder.
        setenv("XDG_CONFIG_HOME", File("config").c_str(), 1);
        fId = AddInvoice(InvoiceRow(), {{"Usługa", "1", "usł.", "100.00", "23"}});
    }

    void TearDown() override
    {
        if (fSavedConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", fSavedConfig.c_str(), 1);
        InvoiceFixture::TearDown();
    }

    // Prints the page on the service with the settings, committed or not.
    void PrintWith(const PrintSettings& settings, bool commit, bool draw = true)
    {
        BMessage message;
        settings.ToMessage(&message);
        PrintReviewView view(BRect(0, 0, 616, 580), fId, true);
        std::unique_ptr<PrintSpool> spool = fService.BeginJob("Drukujemy", "", message);
        // With draw false the job gets no page at all, which is how the empty job is made.
        if (draw) {
            spool->DrawView(&view, view.PrintArea(), BPoint(0, 0));
            spool->SpoolPage();
        }
        // Without this call the spool is simply destroyed on return, and the job counts as
        // abandoned.
        if (commit)
            spool->Commit();
    }

    // Runs ConfigPage while `answer` works the dialog once it is up.
    status_t RunDialog(BMessage* settings, std::function<void(QDialog*)> answer)
    {
        // Queued before ConfigPage is entered, because that call does not return until the dialog
        // closes. The timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Without a modal dialog there is nothing to answer, so the failure is reported here
            // instead of through a null pointer in the answer.
            if (dialog == nullptr) {
                ADD_FAILURE() << "no page set-up dialog";
                return;
            }
            answer(dialog);
        });
        return fService.ConfigPage("Faktura setting...", settings);
    }

    static QComboBox* Combo(QDialog* dialog, int index)
    {
        // Picks by position among the dialog's combo boxes: 0 destination, 1 paper, 2 orientation,
        // 3 scale. An index out of range gives null, as QList::value returns a default value.
        return dialog->findChildren<QComboBox*>().value(index);
    }

    QtPrintService fService;
    std::string fSavedConfig;
    int64 fId = 0;
};

TEST_F(QtPrintServiceTest, DefaultPdfGoesToTheDocumentsFolderNamedAfterTheJob)
{
    const std::string folder = File("Dokumenty");
    EXPECT_EQ(QtPrintService::DocumentsFolder(), folder);
    PrintSettings settings;
    // Nothing has been printed yet, so the plain name is free. The same call after the first print
    // must give " (2)".
    EXPECT_EQ(QtPrintService::PdfPath("Drukujemy", settings), folder + "/Drukujemy.pdf");

    // An earlier print is never overwritten.
    PrintWith(settings, true);
    EXPECT_TRUE(fs::exists(folder + "/Drukujemy.pdf"));
    EXPECT_EQ(PdfPages(folder + "/Drukujemy.pdf"), 1);
    EXPECT_EQ(QtPrintService::PdfPath("Drukujemy", settings), folder + "/Drukujemy (2).pdf");
    // The job name is made fit for a file: the slash turns into an underscore and the trailing
    // dots go, so "a/b.." ends as "a_b.pdf".
    EXPECT_EQ(QtPrintService::PdfPath("a/b..", settings), folder + "/a_b.pdf");

    // A chosen file is used as it is.
    settings.file = File("wybrany.pdf");
    // No number is added to a path the user named, even if the file exists.
    EXPECT_EQ(QtPrintService::PdfPath("Drukujemy", settings), settings.file);
}

// An invoice (or a correction) printed to PDF with no file named goes to the documents
// folder under its number, never over an earlier file; the view says where it went.
TEST_F(QtPrintServiceTest, AnInvoicesPdfIsNamedAfterItAndSaysWhereItWent)
{
    const std::string folder = File("Dokumenty");
    // A correction of the invoice: its one line taken back.
    InvoiceRow correctionRow;
    // The number has two slashes, and both must become dashes in the file name.
    correctionRow.numer = "0001/KOR/2027";
    const int64 correction = AddInvoice(correctionRow, {{"Usługa", "0", "usł.", "0.00", "23"}});
    // Links the correction to the invoice and copies the buyer from it. The first placeholder is
    // the correction, the second the invoice, whose id fills both corrected_id and based_on_id.
    Exec("INSERT INTO document_corrections (document_id, corrected_id, based_on_id, reason, effect, buyer_nazwa, "
         "buyer_adres, buyer_kod, buyer_miasto, buyer_nip) SELECT ?, id, id, 'Pomyłka', '2', nabywca_nazwa, "
         "nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip FROM documents WHERE id=?",
         {std::to_string(correction), std::to_string(fId)});
    // The line as it stood before, one unit for 100.00. The correction's own line has quantity 0,
    // so the difference takes the whole amount back.
    Exec("INSERT INTO document_correction_lines (document_id, nazwa, ilosc, jm, suma_netto, vat, pkwiu, netto) "
         "VALUES (?, 'Usługa', '1', 'usł.', '100.00', '23', '', '100.00')",
         {std::to_string(correction)});
    struct Case {
        int64 id;
        std::vector<bool> marks;
        const char* file;
        const char* said;
    };
    // The order counts: the first case leaves "Faktura 0007-2024.pdf" behind, so the second, with
    // original and copy in one file, gets " (2)". A copy alone has its own name and needs no
    // number.
    const Case cases[] = {
        {fId, {true}, "/Faktura 0007-2024.pdf", "Fakturę zapisano w pliku "},
        {fId, {true, false}, "/Faktura 0007-2024 (2).pdf", "Fakturę (oryginał i kopię) zapisano w pliku "},
        {fId, {false}, "/Faktura 0007-2024 (kopia).pdf", "Kopię faktury zapisano w pliku "},
        {correction, {true}, "/Faktura korygująca 0001-KOR-2027.pdf", "Fakturę korygującą zapisano w pliku "},
        {correction, {false}, "/Faktura korygująca 0001-KOR-2027 (kopia).pdf",
         "Kopię faktury korygującej zapisano w pliku "},
    };
    for (const Case& c : cases) {
        PrintReviewView view(BRect(0, 0, 616, 580), c.id, true, InvoiceLayout::kFull);
        // The set-up opens inside view.Print below, so its answer is queued first.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QComboBox* destination = Combo(dialog, 0);
            // PDF is the last entry, after any printers, so this finds it whether or not the
            // machine has some.
            destination->setCurrentIndex(destination->count() - 1); // PDF, no file named
            dialog->accept();
        });
        view.Print(c.marks);
        // The message ends in the full path actually used, including a number added to avoid an
        // earlier file.
        EXPECT_EQ(view.Printed(), c.said + folder + c.file);
        // One page for each mark, all in the same file.
        EXPECT_EQ(PdfPages(folder + c.file), int(c.marks.size())) << c.file;
    }
}

TEST_F(QtPrintServiceTest, OnlyACommittedJobWritesItsFile)
{
    PrintSettings settings;
    settings.file = File("faktura.pdf");
    // The page is drawn and spooled but not committed, so no file may appear.
    PrintWith(settings, false);
    EXPECT_FALSE(fs::exists(settings.file)) << "abandoned job";
    // Committed, but without a page: this must not leave an empty PDF either.
    PrintWith(settings, true, false);
    EXPECT_FALSE(fs::exists(settings.file)) << "empty job";

    // A committed job replaces the file only once it is complete.
    std::ofstream(settings.file) << "earlier";
    PrintWith(settings, false);
    // "earlier" is seven bytes long; the same size after an abandoned job shows that the old file
    // was left alone.
    EXPECT_EQ(fs::file_size(settings.file), 7u);
    PrintWith(settings, true);
    EXPECT_EQ(PdfPages(settings.file), 1);
    // PrintWith uses the view's default layout, whose classic heading is in capitals.
    EXPECT_NE(PdfText(settings.file).find("FAKTURA VAT"), std::string::npos);
    EXPECT_TRUE(fAlerts->Shown().empty());
}

TEST_F(QtPrintServiceTest, AFileThatCannotBeWrittenIsToldAndNothingElseHappens)
{
    PrintSettings settings;
    // The folder in this path does not exist, so the file cannot be created.
    settings.file = File("nie-ma/faktura.pdf");
    PrintWith(settings, true);
    ASSERT_EQ(fAlerts->Count(), 1u);
    EXPECT_NE(fAlerts->Last().text.find(settings.file), std::string::npos) << fAlerts->Last().text;
    // The service must not create the missing folder to get round the failure.
    EXPECT_FALSE(fs::exists(File("nie-ma")));
}

TEST_F(QtPrintServiceTest, PageSetupOpensOnTheDefaultPrinterOrPdfA4FitToWidth)
{
    // With no printer (as on the test machines) PDF is the default destination.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // The expected destination follows the machine: PDF without printers, otherwise the default
    // printer if it is listed, otherwise the first one.
    const QString destination =
        printers.isEmpty() ? QStringLiteral("PDF")
        : printers.contains(QPrinterInfo::defaultPrinterName()) ? QPrinterInfo::defaultPrinterName()
                                                                 : printers.first();
    BMessage settings;
    std::string shown;
    const status_t status = RunDialog(&settings, [&shown, &destination](QDialog* dialog) {
        shown = dialog->windowTitle().toStdString();
        // Destination, paper, orientation, scale.
        EXPECT_EQ(Combo(dialog, 0)->currentText(), destination);
        EXPECT_EQ(Combo(dialog, 1)->currentText(), QStringLiteral("A4"));
        EXPECT_EQ(Combo(dialog, 2)->currentText(), QStringLiteral("Pionowa"));
        EXPECT_EQ(Combo(dialog, 3)->currentData().toInt(), PrintSettings::kScaleFitWidth);
        // Clicks the real button instead of calling accept, so its connection to the dialog is
        // tested too.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(status, B_OK);
    EXPECT_EQ(shown, "Faktura setting...");
    const PrintSettings chosen = PrintSettings::FromMessage(settings);
    EXPECT_EQ(chosen.pdf, printers.isEmpty());
    // An empty file means that none was chosen; the path is then made from the document's name.
    EXPECT_EQ(chosen.file, "");
    EXPECT_EQ(chosen.paper, "A4");
    EXPECT_EQ(chosen.orientation, PrintSettings::kPortrait);
    EXPECT_EQ(chosen.scale, PrintSettings::kScaleFitWidth);
    EXPECT_EQ(chosen.firstPage, 1);
    EXPECT_EQ(chosen.lastPage, 1);
}

TEST_F(QtPrintServiceTest, PageSetupShowsTheWholePdfPathAndPlainButtons)
{
    BMessage settings;
    RunDialog(&settings, [](QDialog* dialog) {
        // Gives the dialog its natural size first, since the width measured below depends on the
        // layout.
        dialog->adjustSize();
        auto* file = dialog->findChild<QLineEdit*>();
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->placeholderText().endsWith("/<nazwa dokumentu>.pdf"));
        // The frame and the text margins take four pixels on each side.
        const int needed = file->fontMetrics().horizontalAdvance(file->placeholderText()) + 8;
        EXPECT_GE(file->width(), needed) << "the path is not cut short";
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
        // The dialog must be closed by the answer, or ConfigPage would not return.
        dialog->reject();
    });
}

TEST_F(QtPrintServiceTest, PageSetupReturnsTheChoicesAndReopensWithThem)
{
    BMessage settings;
    ASSERT_EQ(RunDialog(&settings,
                        [this](QDialog* dialog) {
                            QComboBox* destination = Combo(dialog, 0);
                            destination->setCurrentIndex(destination->count() - 1); // PDF
                            // A named file, so the path must come back exactly as typed.
                            dialog->findChild<QLineEdit*>()->setText(
                                QString::fromStdString(File("moja.pdf")));
                            Combo(dialog, 1)->setCurrentText(QStringLiteral("A5"));
                            // The second entry is landscape; the second scale entry on the next
                            // line is 100 percent.
                            Combo(dialog, 2)->setCurrentIndex(1);
                            Combo(dialog, 3)->setCurrentIndex(1);
                            dialog->findChild<QSpinBox*>()->setValue(5);
                            dialog->accept();
                        }),
              B_OK);
    PrintSettings chosen = PrintSettings::FromMessage(settings);
    EXPECT_TRUE(chosen.pdf);
    EXPECT_EQ(chosen.file, File("moja.pdf"));
    EXPECT_EQ(chosen.paper, "A5");
    EXPECT_EQ(chosen.orientation, PrintSettings::kLandscape);
    EXPECT_EQ(chosen.scale, 100);
    EXPECT_EQ(chosen.margin, 5);

    // Cancelled: the settings stay as they were; the dialog showed them.
    const BMessage before = settings;
    QString shownPaper;
    EXPECT_EQ(RunDialog(&settings,
                        [&shownPaper](QDialog* dialog) {
                            shownPaper = Combo(dialog, 1)->currentText();
                            // Changes the paper before rejecting, so a dialog that wrote its
                            // choices back regardless would be caught.
                            Combo(dialog, 1)->setCurrentText(QStringLiteral("A3"));
                            dialog->reject();
                        }),
              B_CANCELED);
    EXPECT_EQ(shownPaper, QStringLiteral("A5"));
    // Comparing the flattened bytes covers all the fields, not just the paper that was changed.
    EXPECT_EQ(settings.Flatten(), before.Flatten());
}

} // namespace
