// One invoice page (the fixture invoice with its two lines, and one of 20 lines),
// drawn from the database as the preview and the printer draw it; and an invoice of
// 1,000 lines in the full layout, read, laid out and written to a PDF of all its pages.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchDataFile.h"
#include "bench/support/QuietStdout.h"
#include "platform/app/BApplication.h"
#include "platform/interface/DrawRecorder.h"
#include "platform/print/PagePainter.h"
#include "platform/print/PrintSettings.h"
#include "printing/PrintReviewView.h"
#include "store/AmountRules.h"
#include "store/dbSQL.h"

namespace {

// BRect edges are inclusive, so 0 to 616 spans 617 units. The frame only sizes the view and is 200
// units shorter than kPrintArea, the area the recorder and the page painter are asked to draw.
const BRect kPageFrame(0, 0, 616, 580);
const BRect kPrintArea(0, 0, 616, 780);

const int32 kLongInvoice = 3;

// A data file with the seller, a two-line invoice (id 1), a 20-line one (id 2) and one of
// 1,000 lines (id 3).
class BenchData {
public:
    BenchData()
    {
        QuietStdout quiet;
        dbSQL db(fFile.Path(), dbSQL::kReadWrite);
        db.exec("UPDATE config SET firma='Kolvex Sp. z o.o.', ulica_nr='ul. Długa 5', "
                "kod='00-950', miasto='Warszawa', nip='525-000-00-00', bank='Bank Polski', "
                "nr_konta='12 3456 7890 1234 5678 9012 3456' WHERE id=1");
        for (int lines : {2, 20, 1000}) {
            db.exec("INSERT INTO documents (numer, suma_brutto, data_wystawienia, "
                    "data_sprzedazy, miejsce_wystawienia, forma_platnosci, nabywca_nazwa, "
                    "nabywca_adres, nabywca_kod, nabywca_miasto, nabywca_nip, termin) VALUES "
                    "('0007/2024', '0.00', '2024-01-25', '2024-01-24', 'Kraków', '1', "
                    "'Żółta Łódź S.A.', 'ul. Śliska 3', '30-001', 'Kraków', '676-000-00-00', "
                    "'2')");
            const std::string id = std::to_string(db.insert_id());
            for (int i = 0; i < lines; i++) {
                // Every line's own quantity and amounts, a long name now and then.
                const int quantity = i % 37 + 1, price = 1000 + 7919 * i % 90000;
                db.exec("INSERT INTO documents_zamowienie (id_document, nazwa, ilosc, jm, "
                        "suma_netto, vat, netto) VALUES (?, ?, ?, 'godz.', ?, ?, ?)",
                        {id, "Usługa programistyczna " + std::to_string(i + 1) +
                                 (i % 5 ? "" : " dla działu księgowości, z dojazdem i materiałami"),
                         std::to_string(quantity), FormatAmount(quantity * price / 100.0), i % 2 ? "zw" : "23",
                         FormatAmount(price / 100.0)});
            }
        }
        dbSQL::SetDataFileForTests(fFile.Path());
    }
    ~BenchData() { dbSQL::SetDataFileForTests(""); }

private:
    BenchDataFile fFile{"printing"};
};

// Filled on the first call and shared after that. As a static it is destroyed after main returns,
// later than the BApplication there.
BenchData& Data()
{
    static BenchData data;
    return data;
}

// The page's calls prepared for a bare QPainter: fonts and texts converted once.
struct FloorCall {
    // For text, a is where the string is drawn and b is not read; for a line, a and b are its
    // ends.
    bool isText;
    QFont font;
    QString text;
    QPointF a, b;
};

std::vector<FloorCall> FloorCalls(PrintReviewView* view, BRect area)
{
    DrawRecorder recorder;
    recorder.Record(view, area);
    std::vector<FloorCall> calls;
    for (const DrawCall& call : recorder.Calls()) {
        if (call.kind != DrawCall::kDrawString && call.kind != DrawCall::kStrokeLine)
            continue;
        QFont font(QString::fromStdString(call.family));
        font.setPixelSize(int(call.size));
        font.setBold(call.IsBold());
        calls.push_back(FloorCall{call.kind == DrawCall::kDrawString, font,
                                  QString::fromStdString(call.text), QPointF(call.a.x, call.a.y - area.top),
                                  QPointF(call.b.x, call.b.y - area.top)});
    }
    return calls;
}

std::vector<FloorCall> FloorCalls(int32 id)
{
    QuietStdout quiet;
    PrintReviewView view(kPageFrame, id, true);
    return FloorCalls(&view, kPrintArea);
}

void DrawFloor(QPainter* painter, const std::vector<FloorCall>& calls)
{
    painter->setPen(QPen(Qt::black, 1));
    const QFont* current = nullptr;
    for (const FloorCall& call : calls) {
        if (!call.isText) {
            painter->drawLine(call.a, call.b);
            continue;
        }
        // Fonts are compared by value, so a run of strings in equal fonts sets the font once, even
        // with lines drawn between them. The null start makes the first string set its own.
        if (current == nullptr || *current != call.font) {
            painter->setFont(call.font);
            current = &call.font;
        }
        painter->drawText(call.a, call.text);
    }
}

// The PDF device as the print service sets it up: A4, 10 mm margins, fit to width.
void SetUpPdf(QPdfWriter* writer)
{
    // Has to come before a painter opens on the writer, because the first page takes its layout
    // when painting begins.
    PagePainter::ApplyLayout(writer, PrintSettings());
}

// Device pixels per page unit, as the print service scales the page to the paper's width.
double FloorUnit(const QPdfWriter& writer)
{
    return PagePainter::Scale(PrintSettings(), writer.pageLayout().paintRect(QPageLayout::Point).width(), kPrintArea,
                              BPoint(0, 0)) *
           writer.logicalDpiX() / 72.0;
}

void BM_Recorder_Page(benchmark::State& state)
{
    Data();
    QuietStdout quiet;
    PrintReviewView view(kPageFrame, int32(state.range(0)), true);
    for (auto _ : state) {
        // A new recorder for each pass keeps the calls of earlier passes out; the view is built
        // once, outside the timed loop.
        DrawRecorder recorder;
        recorder.Record(&view, kPrintArea);
        benchmark::DoNotOptimize(recorder.Calls().data());
    }
}

void BM_Recorder_QPictureFloor(benchmark::State& state)
{
    Data();
    const std::vector<FloorCall> calls = FloorCalls(int32(state.range(0)));
    for (auto _ : state) {
        QPicture picture;
        QPainter painter(&picture);
        DrawFloor(&painter, calls);
        // Ending the painter completes the picture's data, so the size is read only after it.
        painter.end();
        benchmark::DoNotOptimize(picture.size());
    }
}

void BM_Pdf_Page(benchmark::State& state)
{
    Data();
    QuietStdout quiet;
    PrintReviewView view(kPageFrame, int32(state.range(0)), true);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpPdf(&writer);
        PagePainter pages(&writer, PrintSettings());
        pages.DrawView(&view, kPrintArea, BPoint(0, 0));
        // The page is ended and the document finished inside the loop, so the time covers the
        // whole PDF and the buffer is complete when its size is read.
        pages.EndPage();
        pages.Finish();
        benchmark::DoNotOptimize(buffer.size());
    }
}

// The whole road of a long invoice: read through the FA(3) decision, laid out, every page
// to the PDF.
void BM_Pdf_FullLayout1000Lines(benchmark::State& state)
{
    Data();
    QuietStdout quiet;
    for (auto _ : state) {
        PrintReviewView view(kPageFrame, kLongInvoice, true, InvoiceLayout::kFull);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpPdf(&writer);
        PagePainter pages(&writer, PrintSettings());
        for (int32 page = 0; page < view.CountPages(); page++) {
            pages.DrawView(&view, view.PageArea(page), BPoint(0, 0));
            pages.EndPage();
        }
        pages.Finish();
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["pages"] = PrintReviewView(kPageFrame, kLongInvoice, true, InvoiceLayout::kFull).CountPages();
}

// The floor: the same texts and lines of every page, converted beforehand, drawn with a
// bare QPainter into the same PDF device, page after page.
void BM_Pdf_FullLayout1000LinesFloor(benchmark::State& state)
{
    Data();
    std::vector<std::vector<FloorCall>> pages;
    {
        QuietStdout quiet;
        PrintReviewView view(kPageFrame, kLongInvoice, true, InvoiceLayout::kFull);
        for (int32 page = 0; page < view.CountPages(); page++)
            pages.push_back(FloorCalls(&view, view.PageArea(page)));
    }
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpPdf(&writer);
        QPainter painter(&writer);
        const double unit = FloorUnit(writer);
        for (size_t page = 0; page < pages.size(); page++) {
            if (page > 0)
                writer.newPage();
            painter.resetTransform();
            painter.scale(unit, unit);
            DrawFloor(&painter, pages[page]);
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}

void BM_Pdf_QPainterFloor(benchmark::State& state)
{
    Data();
    const std::vector<FloorCall> calls = FloorCalls(int32(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpPdf(&writer);
        QPainter painter(&writer);
        const double unit = FloorUnit(writer);
        painter.scale(unit, unit);
        painter.setClipRect(QRectF(0, 0, 617, 781));
        DrawFloor(&painter, calls);
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}

} // namespace

// Argument: the invoice id (1: two lines, 2: twenty lines).
BENCHMARK(BM_Recorder_Page)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recorder_QPictureFloor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pdf_Page)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pdf_QPainterFloor)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pdf_FullLayout1000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf_FullLayout1000LinesFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Fonts and views need the GUI platform; nothing is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Made after the platform variable is set, since Qt reads it at start-up; the 0 passed to
    // setenv lets a value already in the environment win.
    BApplication app("application/x-vnd.open.kolvex-bench-printing");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Fills the data file before any benchmark starts.
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
