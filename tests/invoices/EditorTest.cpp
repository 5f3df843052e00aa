// The invoice editor's header, look-ups and line items, driven through its real controls.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "invoices/NewDocumentWindow.h"
#include "platform/columnlist/ColumnListView.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BMenu.h"
#include "platform/interface/BMenuField.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"

namespace {

using Texts = std::vector<std::string>;

class EditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        SeedCatalogue();
    }

    std::string Label(const char* button) const { return Button(button)->Label(); }
    bool Enabled(const char* button) const { return Button(button)->IsEnabled(); }
};

TEST_F(EditorTest, NewInvoiceIsPrefilled)
{
    fData.Exec("INSERT INTO documents (id, numer) VALUES (1, '0007/2005')");
    Open();

    EXPECT_EQ(Shown("numer"), "0008");
    EXPECT_EQ(Shown("seria"), "2005");
    EXPECT_EQ(Shown("miejsce"), "Łódź");
    EXPECT_EQ(Shown("DataW"), kToday);
    EXPECT_EQ(Shown("DataS"), kToday);
    EXPECT_EQ(Marked("fzaplata"), "Przelew");
    EXPECT_EQ(kt::Find<BMenuField>(fEditor, "fzaplata")->ButtonLabel(), std::string("Przelew"));
    EXPECT_EQ(Marked("termin"), "14 dni");
    EXPECT_EQ(Shown("dataT"), "2024-02-08") << "today plus the second term, once running";
    EXPECT_EQ(Shown("nabywca"), "");
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura 0008 / 2005");
    EXPECT_TRUE(Enabled("save"));
    EXPECT_FALSE(Enabled("add"));
    EXPECT_FALSE(Enabled("del"));
    EXPECT_EQ(Total(), "Do zapłaty: 0.00zł");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(EditorTest, MenusListTheDatabaseRows)
{
    Open();
    const auto labels = [this](const char* field) {
        Texts texts;
        BMenu* menu = Menu(field);
        for (int32 i = 0; menu && i < menu->CountItems(); i++)
            texts.push_back(menu->ItemAt(i)->Label());
        return texts;
    };
    EXPECT_EQ(labels("fzaplata"), (Texts{"Gotówka", "Przelew"}));
    EXPECT_EQ(labels("termin"), (Texts{"7 dni", "14 dni", "21 dni", "30 dni", "60 dni"}));
    EXPECT_EQ(labels("fnabywca"), (Texts{"Alfa", "Alfa", "Kowalski i S-ka"}));
    EXPECT_EQ(labels("fkod"), (Texts{"SR1", "US1", "NK"}));
}

TEST_F(EditorTest, StoredInvoiceIsLoadedWithItsOwnDates)
{
    SeedStoredInvoice();
    Open("5");

    EXPECT_EQ(Shown("numer"), "0007");
    EXPECT_EQ(Shown("seria"), "2005");
    EXPECT_EQ(Shown("miejsce"), "Radom");
    EXPECT_EQ(Shown("DataW"), "2006-12-25");
    EXPECT_EQ(Shown("DataS"), "2006-12-20") << "not today";
    EXPECT_EQ(Marked("fzaplata"), "Gotówka");
    EXPECT_EQ(Marked("termin"), "21 dni");
    EXPECT_EQ(Shown("dataT"), "2007-01-15");
    EXPECT_EQ(Shown("nabywca"), "Alfa");
    EXPECT_EQ(Shown("adres"), "Polna 1");
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura 0007 / 2005");
    EXPECT_EQ(Lines(), (std::vector<Texts>{
                           {"Śruba M6", "3", "7.50", "22%", "9.15", "25.93", "szt.", "2.50"},
                           {"Usługa montażu", "1", "10.00", "zw", "10.00", "45.21", "usł.", "10.00"},
                       }));
    EXPECT_EQ(fEditor->LineList()->ItemAt(0)->ColumnText(1), std::string("11"));
    EXPECT_EQ(Total(), "Do zapłaty: 19.15 zł");
}

TEST_F(EditorTest, UnknownIdOpensAnEmptyHeader)
{
    Open("42");
    EXPECT_EQ(Shown("numer"), "");
    EXPECT_EQ(Shown("seria"), "");
    EXPECT_EQ(Shown("miejsce"), "");
    EXPECT_EQ(Shown("DataW"), kToday);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł");
    EXPECT_FALSE(Enabled("save")) << "no number";
}

TEST_F(EditorTest, IssueDateCommitRecomputesTheDueDateSaleDateDoesNot)
{
    Open();
    Retype("DataW", "2006-12-25");
    EXPECT_EQ(Shown("dataT"), "2007-01-08");
    Retype("DataS", "2008-02-20");
    EXPECT_EQ(Shown("dataT"), "2007-01-08");
    Choose("termin", "60 dni");
    EXPECT_EQ(Shown("dataT"), "2007-02-23");
}

TEST_F(EditorTest, TypingIsFilteredAndLimited)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"numer", "12a345", "1234"},
        {"seria", "FV/2024/ABCD", "FV/2024/AB"},
        {"DataW", "2024.01-30x99", "202401-309"},
        {"ilosc", "12x3456789", "12345678"},
        {"netto", "1,5.25zł", "15.25"},
        {"vat", "2%3", "23"},
        {"pkwiu", "25.93-1a", "25.93-1"},
        {"jm", "usł.x", "usł"},
        {"nazwa_produktu", "Żółta śruba", "Żółta śruba"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        kt::ClearText(Field(c.field));
        kt::Type(Field(c.field), c.typed);
        EXPECT_EQ(Shown(c.field), c.kept);
    }
}

TEST_F(EditorTest, PlacedFromTheMainFrame)
{
    Open();
    EXPECT_EQ(fEditor->Frame().LeftTop(), BPoint(53, 40)) << "main frame (100, 50)-(700, 550)";
    EXPECT_EQ(fEditor->Frame().Width(), 595);
    EXPECT_EQ(fEditor->Frame().Height(), 470);
    EXPECT_EQ(fEditor->Type(), B_FLOATING_WINDOW);
    EXPECT_EQ(fEditor->Flags() & (B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
              uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE));
    EXPECT_NE(fEditor->FindView("newdocumentdraw"), nullptr);
}

TEST_F(EditorTest, NumberAndSeriesCommitsSetTitleAndSaveButton)
{
    Open();
    Retype("numer", "");
    EXPECT_FALSE(Enabled("save"));
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura  / ");
    Retype("numer", "0042");
    Retype("seria", "FV");
    EXPECT_TRUE(Enabled("save"));
    EXPECT_EQ(std::string(fEditor->Title()), "Faktura 0042 / FV");
}

TEST_F(EditorTest, BuyerComesFromTheFirstMatchingClient)
{
    Open();
    BMenu* clients = Menu("fnabywca");
    ASSERT_NE(clients, nullptr);
    kt::Choose(clients->ItemAt(1)); // the second "Alfa" item
    kt::RunUntilIdle();
    EXPECT_EQ(Shown("nabywca"), "Alfa");
    EXPECT_EQ(Shown("adres"), "Polna 1") << "the first row named Alfa";
    Choose("fnabywca", "Kowalski i S-ka");
    EXPECT_EQ(Shown("nabywca"), "Kowalski i S-ka");
    EXPECT_EQ(Shown("adres"), "Długa 5");
    EXPECT_FALSE(Field("nabywca")->IsEnabled());
    EXPECT_FALSE(Field("adres")->IsEnabled());
}

TEST_F(EditorTest, ProductCodeFillsTheProductFields)
{
    struct Case {
        const char* code;
        Texts fields; // name, quantity, unit price, VAT, PKWiU, unit
    };
    const Case cases[] = {
        {"SR1", {"Śruba M6", "1", "2.50", "22%", "25.93", "szt."}},
        {"US1", {"Usługa montażu", "1", "10.00", "zw", "45.21", "usł."}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Choose("fkod", c.code);
        EXPECT_EQ((Texts{Shown("nazwa_produktu"), Shown("ilosc"), Shown("netto"), Shown("vat"),
                         Shown("pkwiu"), Shown("jm")}),
                  c.fields);
        EXPECT_TRUE(Enabled("add"));
    }
}

TEST_F(EditorTest, LineAmountsAndTotal)
{
    struct Case {
        const char* code;
        const char* quantity;
        Texts line;
        const char* total;
    };
    const Case cases[] = {
        {"SR1", "3", {"Śruba M6", "3", "7.50", "22%", "9.15", "25.93", "szt.", "2.50"},
         "Do zapłaty: 9.15 zł"},
        {"US1", "2", {"Usługa montażu", "2", "20.00", "zw", "20.00", "45.21", "usł.", "10.00"},
         "Do zapłaty: 29.15 zł"},
        {"NK", "", {"Nakrętka", "0", "0.00", "7%", "0.00", "25.94", "szt.", "0.40"},
         "Do zapłaty: 29.15 zł"},
    };
    Open();
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AddProduct(c.code, c.quantity);
        ASSERT_EQ(Lines().size(), ++count);
        EXPECT_EQ(Lines().back(), c.line);
        EXPECT_EQ(fEditor->LineList()->ItemAt(count - 1)->ColumnText(1), std::string("id"));
        EXPECT_EQ(Total(), c.total);
        EXPECT_EQ(Shown("nazwa_produktu"), "") << "the product fields are emptied";
        EXPECT_EQ(Shown("vat"), "");
        EXPECT_FALSE(Enabled("add"));
    }

    AddTyped("Podkładka", "10", "0.05", "22", "25.94", "szt.");
    EXPECT_EQ(Lines().back(), (Texts{"Podkładka", "10", "0.50", "22", "0.61", "25.94", "szt.", "0.05"}))
        << "a typed rate is shown as typed";
    EXPECT_EQ(Total(), "Do zapłaty: 29.76 zł");
}

TEST_F(EditorTest, LineWithoutRatePkwiuOrUnitIsRefused)
{
    Open();
    for (const char* emptied : {"vat", "pkwiu", "jm"}) {
        SCOPED_TRACE(emptied);
        Choose("fkod", "SR1");
        kt::ClearText(Field(emptied));
        Press("add");
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(Shown("nazwa_produktu"), "Śruba M6") << "the fields keep their text";
        EXPECT_TRUE(Enabled("add"));
    }
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł") << "recomputed even when refused";
}

TEST_F(EditorTest, ProductNameAlreadyOnTheInvoiceIsRefused)
{
    Open();
    AddProduct("SR1", "2");
    Choose("fkod", "SR1");
    EXPECT_FALSE(Enabled("add")) << "its name is a line already";
    fEditor->PostMessage(kMsgAddLine);
    kt::RunUntilIdle();
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Shown("nazwa_produktu"), "Śruba M6");

    Retype("nazwa_produktu", "Śruba M8");
    EXPECT_TRUE(Enabled("add"));
    Retype("nazwa_produktu", "śruba m6");
    EXPECT_TRUE(Enabled("add")) << "case matters";
    Retype("nazwa_produktu", "Śruba M6");
    EXPECT_FALSE(Enabled("add"));
}

TEST_F(EditorTest, ChangingALineWhileOthersExist)
{
    Open();
    AddProduct("SR1", "1");
    AddProduct("US1", "1");
    AddProduct("NK", "1");

    SelectLine(1, true);
    EXPECT_EQ(fEditor->ChangePosition(), 1);
    EXPECT_EQ(Label("add"), "Zmień dane");
    EXPECT_TRUE(Enabled("add"));
    EXPECT_TRUE(Enabled("del"));
    EXPECT_EQ((Texts{Shown("nazwa_produktu"), Shown("ilosc"), Shown("netto"), Shown("vat"),
                     Shown("pkwiu"), Shown("jm")}),
              (Texts{"Usługa montażu", "1", "10.00", "zw", "45.21", "usł."}));

    // A single click elsewhere keeps the opened line; a name of another line is accepted.
    SelectLine(2);
    EXPECT_EQ(fEditor->ChangePosition(), 1);
    Retype("nazwa_produktu", "Nakrętka");
    EXPECT_TRUE(Enabled("add"));
    Retype("ilosc", "4");
    Press("add");

    EXPECT_EQ(Lines()[0][0], "Śruba M6");
    EXPECT_EQ(Lines()[1], (Texts{"Nakrętka", "4", "40.00", "zw", "40.00", "45.21", "usł.", "10.00"}));
    EXPECT_EQ(Lines()[2][0], "Nakrętka");
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_EQ(Label("add"), "Dodaj pozycję");
    EXPECT_FALSE(Enabled("add"));
    EXPECT_EQ(Total(), "Do zapłaty: 43.48 zł");
}

TEST_F(EditorTest, TheOpenedLineStaysOpenWhenLinesBeforeItAreRemoved)
{
    Open();
    AddProduct("SR1", "1");
    AddProduct("US1", "1");
    AddProduct("NK", "1");
    SelectLine(2, true);
    ASSERT_EQ(fEditor->ChangePosition(), 2);

    SelectLine(0);
    Press("del");
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(fEditor->ChangePosition(), 1) << "follows the opened line";
    EXPECT_EQ(Label("add"), "Zmień dane");
    EXPECT_EQ(Shown("nazwa_produktu"), "Nakrętka");
    EXPECT_FALSE(Enabled("del"));
    EXPECT_EQ(Total(), "Do zapłaty: 10.43 zł");

    Retype("ilosc", "10");
    Press("add");
    EXPECT_EQ(Lines()[0][0], "Usługa montażu");
    EXPECT_EQ(Lines()[0][1], "1") << "the other line is untouched";
    EXPECT_EQ(Lines()[1], (Texts{"Nakrętka", "10", "4.00", "7%", "4.28", "25.94", "szt.", "0.40"}));
}

TEST_F(EditorTest, RemovingTheOpenedLineLeavesChanging)
{
    Open();
    AddProduct("SR1", "1");
    AddProduct("US1", "1");
    SelectLine(0, true);
    Press("del");

    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_EQ(Label("add"), "Dodaj pozycję");
    EXPECT_FALSE(Enabled("add"));
    EXPECT_EQ(Shown("nazwa_produktu"), "");

    fEditor->PostMessage(kMsgAddLine);
    kt::RunUntilIdle();
    EXPECT_EQ(Lines().size(), 1u) << "nothing left to overwrite";
    EXPECT_EQ(Lines()[0][0], "Usługa montażu");
    EXPECT_EQ(Total(), "Do zapłaty: 10.00 zł");
}

TEST_F(EditorTest, DeselectingEndsChanging)
{
    Open();
    AddProduct("SR1", "1");
    SelectLine(0, true);
    SelectLine(-1);
    EXPECT_EQ(fEditor->ChangePosition(), -1);
    EXPECT_EQ(Label("add"), "Dodaj pozycję");
    EXPECT_FALSE(Enabled("add"));
    EXPECT_FALSE(Enabled("del"));
    EXPECT_EQ(Shown("nazwa_produktu"), "") << "the opened line's texts are dropped";

    // Without an opened line a deselection keeps what was typed.
    Choose("fkod", "US1");
    SelectLine(0);
    EXPECT_TRUE(Enabled("del"));
    SelectLine(-1);
    EXPECT_EQ(Shown("nazwa_produktu"), "Usługa montażu");
    EXPECT_FALSE(Enabled("add"));
}

TEST_F(EditorTest, RemovingTheLastLineShowsZeroWithASpace)
{
    Open();
    AddProduct("SR1", "3");
    SelectLine(0);
    Press("del");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Total(), "Do zapłaty: 0.00 zł");
}

} // namespace
