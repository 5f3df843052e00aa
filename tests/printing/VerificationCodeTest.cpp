// The verification code (KOD I) on the page of an invoice KSeF accepted: where it
// stands, that it keeps clear of everything else on the page, and that a decoder reads
// it back as the link; a page that was never accepted draws no code.
#include <gtest/gtest.h>

#include <algorithm>

#include "InvoiceFixture.h"
#include "platform/interface/BFont.h"
#include "platform/print/ScriptedPrintService.h"
#include "printing/PrintReviewView.h"
#include "store/KsefRegister.h"

namespace {

const char kKsefNumber[] = "5265877635-20240125-0100001AF629-AF";
const char kHash[] = "UtQp9Gpc51y+u3xApZjIjgkpZ01js+J8KflSPW8WzIE=";
const char kTestLink[] =
    "https://qr-test.ksef.mf.gov.pl/invoice/5250000000/25-01-2024/UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE";

class VerificationCodeTest : public InvoiceFixture {
protected:
    // Records invoice id as accepted in environment, as the sender leaves it.
    void Accept(int64 id, const std::string& environment, const std::string& status = "accepted")
    {
        KsefRecord record;
        record.documentId = id;
        record.environment = environment;
        record.status = status;
        record.sellerNip = "5250000000";
        record.issueDate = "2024-01-25";
        record.xmlSha256 = kHash;
        record.ksefNumber = kKsefNumber;
        std::string error;
        ASSERT_TRUE(KsefRegister(*fDb).Save(&record, &error)) << error;
    }
    void SetEnvironment(const std::string& environment)
    {
        KsefSettings settings;
        settings.environment = environment;
        std::string error;
        ASSERT_TRUE(KsefRegister(*fDb).WriteSettings(settings, &error)) << error;
    }
    static std::vector<LineRow> Rows(int count, const std::string& net = "100.00")
    {
        std::vector<LineRow> rows;
        for (int i = 0; i < count; i++)
            rows.push_back({"Usługa " + std::to_string(i + 1), "1", "usł.", net, "23"});
        return rows;
    }
};

// The box of the code's dark modules.
BRect CodeBox(const DrawRecorder& page)
{
    BRect box(1e9f, 1e9f, -1e9f, -1e9f);
    for (const DrawCall& call : page.CallsOf(DrawCall::kFillRect))
        box = BRect(std::min(box.left, call.rect.left), std::min(box.top, call.rect.top),
                    std::max(box.right, call.rect.right), std::max(box.bottom, call.rect.bottom));
    return box;
}

// Where a drawn text's ink can be: its width in its font, its ascent and descent.
BRect TextBox(const DrawCall& call)
{
    BFont font;
    font.SetFamily(call.family.c_str());
    font.SetSize(call.size);
    font.SetFace(call.face);
    font_height height;
    font.GetHeight(&height);
    return BRect(call.a.x, call.a.y - height.ascent, call.a.x + font.StringWidth(call.text.c_str()),
                 call.a.y + height.descent);
}

bool Overlap(BRect a, BRect b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Every text and line of the page stays out of the code and its quiet zone (four
// modules), the code's own label included; the code stays on the page.
void ExpectClear(const DrawRecorder& page, const std::string& label, int modules)
{
    const BRect code = CodeBox(page);
    ASSERT_LT(code.left, code.right) << "no code drawn";
    // Inclusive rectangles: the last module ends one unit past the box.
    const float quietZone = 4 * (code.right + 1 - code.left) / float(modules);
    const BRect quiet(code.left - quietZone, code.top - quietZone, code.right + 1 + quietZone,
                      code.bottom + 1 + quietZone);
    EXPECT_LE(code.right, 600);
    for (const DrawCall& call : page.Calls()) {
        if (call.kind == DrawCall::kDrawString) {
            EXPECT_FALSE(Overlap(TextBox(call), quiet))
                << "text \"" << call.text << "\" at " << call.a.x << "," << call.a.y;
        }
        if (call.kind == DrawCall::kStrokeLine) {
            const BRect line(std::min(call.a.x, call.b.x), std::min(call.a.y, call.b.y),
                             std::max(call.a.x, call.b.x), std::max(call.a.y, call.b.y));
            EXPECT_FALSE(Overlap(line, quiet)) << "line at " << call.a.x << "," << call.a.y;
        }
    }
    const DrawCall* under = page.FindString(label);
    ASSERT_NE(under, nullptr) << "the KSeF number under the code";
    EXPECT_GT(under->a.y, code.bottom);
    EXPECT_LE(TextBox(*under).top - quiet.bottom, 2) << "the label right under the quiet zone";
    EXPECT_LE(TextBox(*under).right, 600);
}

TEST_F(VerificationCodeTest, NeverAcceptedPagesDrawNoCode)
{
    const int64 id = AddInvoice(InvoiceRow(), Rows(2));
    Accept(id, "test", "sent");
    const int64 rejected = AddInvoice(InvoiceRow(), Rows(1));
    Accept(rejected, "test", "rejected");
    for (int64 shown : {id, rejected, AddInvoice(InvoiceRow(), Rows(1))}) {
        PrintReviewView view(BRect(0, 0, 616, 580), shown, true);
        EXPECT_EQ(view.Code(), nullptr);
        EXPECT_TRUE(kt::Record(&view).CallsOf(DrawCall::kFillRect).empty());
    }
}

// Production's acceptance is always the one shown; another environment's only while
// invoices go there.
TEST_F(VerificationCodeTest, TheAcceptanceShownFollowsTheEnvironment)
{
    struct Case {
        const char* acceptedIn;
        const char* settings;
        const char* linkStart; // null: no code
    };
    const Case cases[] = {
        {"test", "test", "https://qr-test.ksef.mf.gov.pl/invoice/"},
        {"demo", "demo", "https://qr-demo.ksef.mf.gov.pl/invoice/"},
        {"test", "prod", nullptr},
        {"prod", "test", "https://qr.ksef.mf.gov.pl/invoice/"},
    };
    for (const Case& c : cases) {
        const int64 id = AddInvoice(InvoiceRow(), Rows(1));
        Accept(id, c.acceptedIn);
        SetEnvironment(c.settings);
        PrintReviewView view(BRect(0, 0, 616, 580), id, true);
        if (c.linkStart == nullptr) {
            EXPECT_EQ(view.Code(), nullptr) << c.acceptedIn << " under " << c.settings;
            continue;
        }
        ASSERT_NE(view.Code(), nullptr) << c.acceptedIn << " under " << c.settings;
        EXPECT_EQ(view.Code()->link.rfind(c.linkStart, 0), 0u) << view.Code()->link;
        EXPECT_EQ(view.Code()->link.substr(view.Code()->link.find("/invoice/") + 9),
                  std::string(kTestLink).substr(std::string(kTestLink).find("/invoice/") + 9));
    }
}

// Right of the amount due and its words where they leave room; between the words and
// the signatures when the words run long; with many rows, moved down with them.
TEST_F(VerificationCodeTest, TheCodeKeepsClearOfTheWholePage)
{
    struct Case {
        const char* name;
        int rows;
        std::string net;
        float topAfterRows; // the code's top, below the last row's baseline
    };
    const Case cases[] = {
        {"two rows", 2, "100.00", 38},
        {"twenty rows", 20, "100.00", 38},
        {"an eight-digit total", 1, "12345678.90", 38},
        {"the longest total FA(3) takes", 1, "9999999999999999.99", 111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceRow invoice;
        const int64 id = AddInvoice(invoice, Rows(c.rows, c.net));
        Accept(id, "test");
        PrintReviewView view(BRect(0, 0, 616, 580), id, true);
        const DrawRecorder page = kt::Record(&view);
        ExpectClear(page, kKsefNumber, view.Code()->symbol.width);
        // Table top 175 with the payment block; rows 15 apart from 195.
        const float lastRow = 175 + 20 + 15 * float(c.rows);
        EXPECT_FLOAT_EQ(CodeBox(page).top, lastRow + c.topAfterRows);
    }
}

TEST_F(VerificationCodeTest, ThePrintedCodeReadsBackAsTheLink)
{
    ScriptedPrintService service;
    service.Install();
    service.CapturePdfIn(fFolder);
    const int64 id = AddInvoice(InvoiceRow(), Rows(3));
    Accept(id, "test");
    PrintReviewView(BRect(0, 0, 616, 580), id, true).Print();
    ASSERT_EQ(service.Jobs().size(), 1u);
    const std::string pdf = service.Jobs()[0].pdf;
    ASSERT_FALSE(pdf.empty());
    RunCommand("pdftoppm -r 150 -png -singlefile '" + pdf + "' '" + File("page") + "'");
    const std::string read = RunCommand("zbarimg --quiet --raw '" + File("page.png") + "' 2>/dev/null");
    EXPECT_EQ(read, std::string(kTestLink) + "\n");
    EXPECT_NE(PdfText(pdf).find(kKsefNumber), std::string::npos);
}

} // namespace
