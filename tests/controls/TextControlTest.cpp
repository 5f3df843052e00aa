// Text fields: typing filters, byte limits, paste, program-set text, commits, colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <string>

#include "platform/app/Beep.h"
#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/InitTextControl.h"
#include "tests/controls/ControlsWindow.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr uint32 kMsgCommit = 'chnf';
constexpr uint32 kMsgOther = 'chte';

// Two fields in one window, each with its own commit code. Most tests work on fField and use
// fOther as the place the focus moves to, or as a second field with other settings.
class TextControlTest : public kt::GuiTest {
protected:
    void SetUp() override
    {
        // The listener counts refusals in fBeeps. It captures this fixture, so it has to be
        // removed before the fixture is gone.
        SetBeepListenerForTests([this] { fBeeps++; });
        fWindow = new ControlsWindow();
        fField = AddField("field", kMsgCommit, BRect(10, 10, 300, 30));
        fOther = AddField("other", kMsgOther, BRect(10, 40, 300, 60));
        kt::RunUntilIdle();
    }

    BTextControl* AddField(const char* name, uint32 code, BRect frame)
    {
        auto* field = new BTextControl(frame, name, "Pole: ", "", new BMessage(code));
        fWindow->AddChild(field);
        return field;
    }

    QLineEdit* Edit(BTextControl* field)
    {
        // Gives null if the field's input widget is not a QLineEdit; the callers use the result
        // unchecked.
        return qobject_cast<QLineEdit*>(kt::InputWidget(field));
    }

    void TearDown() override
    {
        // Removed before the base class tears down, so that a beep during the teardown or in a
        // later test can't touch this fixture.
        SetBeepListenerForTests(nullptr);
        kt::GuiTest::TearDown();
    }

    ControlsWindow* fWindow = nullptr;
    BTextControl* fField = nullptr;
    BTextControl* fOther = nullptr;
    int fBeeps = 0;
};

// An empty allowed set lets ordinary characters of any kind in, and maxBytes 0 means no limit. The
// limit counts UTF-8 bytes, not characters.
struct FilterCase {
    const char* name;
    const char* allowed;
    int32 maxBytes;
    const char* typed;
    const char* expected;
    int beeps; // one for each character refused
};

class TypingFilterTest : public TextControlTest,
                         public ::testing::WithParamInterface<FilterCase> {
};

TEST_P(TypingFilterTest, KeepsOnlyWhatTheFieldAccepts)
{
    const FilterCase& c = GetParam();
    InitTextControl(fField, c.allowed, c.maxBytes);
    kt::Type(fField, c.typed);
    EXPECT_EQ(std::string(fField->Text()), c.expected);
    EXPECT_EQ(fBeeps, c.beeps);
}

// In "12a34 5" the a is refused, 1234 fills the four bytes, and the space and the 5 are refused
// too: three beeps. "Łódź" takes 2+2+1+2 = 7 bytes, so k and a no longer fit. With a limit of 6,
// "Łód" uses 5, ź would need two more and is refused, but the x after it still fits: a refusal
// does not end the input.
const FilterCase kFilterCases[] = {
    {"DigitsStopAtTheLimit", "0123456789", 4, "12a34 5", "1234", 3},
    {"RateLettersAndPercent", "0123456789zw%", 3, "zwx%1", "zw%", 2},
    {"PolishLettersRefusedInRestrictedField", "0123456789-", 6, "ąó-ł12Ś", "-12", 4},
    {"LatinOneLettersRefusedInRestrictedField", "0123456789", 0, "é1ü2ß", "12", 3},
    {"SpaceAndParenthesesWhenInTheSet", "0123456789- ()", 16, "(22) 555-12 x", "(22) 555-12 ", 1},
    {"FreeFieldTakesPolishLetters", "", 0, "Zażółć gęślą jaźń", "Zażółć gęślą jaźń", 0},
    {"LimitCountsUtf8Bytes", "", 7, "Łódźka", "Łódź", 2},
    {"TooWideLetterRefusedNarrowOneFits", "", 6, "Łódźx", "Łódx", 1},
    {"PolishLetterOfTheSetAllowedAgain", "abł", 0, "łąab", "łab", 1},
    {"DecimalPointInTheSet", "0123456789.", 12, "1.5e3", "1.53", 1},
    {"ALetterInANumberIsHeardNotHidden", "0123456789", 0, "1o0", "10", 1},
    {"PlusOfAPhoneNumber", "0123456789- ()+", 20, "+48 601 234 567", "+48 601 234 567", 0},
};

// The case name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
std::string CaseName(const ::testing::TestParamInfo<FilterCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, TypingFilterTest, ::testing::ValuesIn(kFilterCases), CaseName);

TEST_F(TextControlTest, DecimalFieldTakesTheCommaAsItsOnePoint)
{
    struct Case {
        const char* allowed;
        const char* typed;
        const char* pasted; // after typing, at the end; null for none
        const char* expected;
    };
    // In "2,5,0" the first comma goes in as the point and the second is refused, which leaves
    // 2.50. Pasting "1 234,56" drops the space and turns the comma into the point. After "12," the
    // field has its point, so the comma of the pasted "3,4" is dropped and 12.34 results.
    const Case cases[] = {
        {"0123456789.", "0,45", nullptr, "0.45"},
        {"0123456789.", "2,5,0", nullptr, "2.50"},
        {"0123456789.", "1.5,25", nullptr, "1.525"},
        {"0123456789.", "", "1 234,56", "1234.56"},
        {"0123456789.", "12,", "3,4", "12.34"},
        {"0123456789.%", "12,5%", nullptr, "12.5%"},
        {"0123456789", "2,5", nullptr, "25"}, // no point in the set: no mark at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.pasted ? std::string(" + ") + c.pasted : ""));
        InitTextControl(fField, c.allowed, 12);
        // Set again in each round, after the new set of allowed characters is in place.
        fField->TextView()->SetDecimalField(true);
        kt::ClearText(fField);
        kt::Type(fField, c.typed);
        if (c.pasted != nullptr)
            kt::Paste(fField, c.pasted);
        EXPECT_STREQ(fField->Text(), c.expected);
    }

    // The one mark may move: typed over a selection that holds it.
    InitTextControl(fField, "0123456789.", 12);
    kt::ClearText(fField);
    kt::Type(fField, "1.5");
    // Selects one character from position 1. The typed comma replaces the old point, so a point
    // that is about to go must not count as the one the field already has.
    Edit(fField)->setSelection(1, 1); // the point
    kt::Type(fField, ",");
    EXPECT_STREQ(fField->Text(), "1.5");
    // Selects "1.", which the 7 replaces, giving "75". The point is gone with it, so the comma
    // typed at the end is accepted again.
    Edit(fField)->setSelection(0, 2);
    kt::Type(fField, "7");
    kt::Press(fField, kt::Key::End);
    kt::Type(fField, ",2");
    EXPECT_STREQ(fField->Text(), "75.2");

    // A field that is not decimal keeps its commas and points as the set allows.
    InitTextControl(fOther, "0123456789.,", 12);
    // fOther was never made decimal: the comma stays a comma and a second point is allowed.
    kt::Type(fOther, "1,5.2.");
    EXPECT_STREQ(fOther->Text(), "1,5.2.");
}

// A field for a code in capitals (a foreign VAT number): small letters, typed or pasted,
// go in as capitals and are judged by the set as such.
TEST_F(TextControlTest, UpperCaseFieldTakesSmallLettersAsCapitals)
{
    struct Case {
        const char* allowed;
        int32 maxBytes;
        const char* typed;
        const char* pasted;
        const char* expected;
    };
    // "ŁÓDŹ" takes 7 of the 8 bytes, so of the pasted "ab" only the A fits. In the second case Ą
    // and the dash are outside the set and so is the pasted semicolon. In the third the 1 is
    // refused, ATU fills the three bytes and the pasted x finds no room.
    const Case cases[] = {
        {"", 8, "łódź", "ab", "ŁÓDŹA"}, // free: first, as a set once given stays
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 20, "de12ą-x", "cz7;7", "DE12XCZ77"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, "at1u", "x", "ATU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InitTextControl(fField, c.allowed, c.maxBytes);
        fField->TextView()->SetUpperCaseField(true);
        kt::ClearText(fField);
        kt::Type(fField, c.typed);
        kt::Paste(fField, c.pasted);
        EXPECT_STREQ(fField->Text(), c.expected);
    }
    fField->TextView()->SetText("de");
    EXPECT_STREQ(fField->Text(), "de") << "text set by the program is never changed";
}

TEST_F(TextControlTest, EditingKeysWorkWhenEveryCodeIsRefused)
{
    InitTextControl(fField, "0123456789", 4);
    kt::Type(fField, "1234");
    // The field holds its four bytes and the set has only digits, yet Backspace must work: the
    // filter may judge inserted text only, not editing keys.
    kt::Press(fField, kt::Key::Backspace); // at the limit
    EXPECT_STREQ(fField->Text(), "123");
    kt::Press(fField, kt::Key::Left);
    kt::Press(fField, kt::Key::Left);
    // Two steps left from the end of "123" put the cursor after the 1, so the 9 makes 1923.
    kt::Type(fField, "9");
    EXPECT_STREQ(fField->Text(), "1923");
    kt::Press(fField, kt::Key::Home);
    kt::Press(fField, kt::Key::Delete);
    EXPECT_STREQ(fField->Text(), "923");
    kt::Press(fField, kt::Key::End);
    kt::Type(fField, "7");
    EXPECT_STREQ(fField->Text(), "9237");
    kt::Press(fField, kt::Key::Tab);
    EXPECT_TRUE(Edit(fOther)->hasFocus()) << "tab moves on";
}

TEST_F(TextControlTest, PasteIsCutToTheSetAndTheByteLimit)
{
    InitTextControl(fField, "0123456789-", 6);
    // The letters and the line break are not in the set and drop out; "12-34" and the 5 then fill
    // the six bytes and the rest is cut.
    kt::Paste(fField, "12ab-34\n56789");
    EXPECT_STREQ(fField->Text(), "12-345");

    InitTextControl(fOther, "", 7);
    // "Łódź" already takes all 7 bytes, so the cut falls right after it and no letter is split.
    kt::Paste(fOther, "Łódź Kaliska");
    EXPECT_STREQ(fOther->Text(), "Łódź");
}

TEST_F(TextControlTest, PasteReplacesTheSelectionWithinTheLimit)
{
    InitTextControl(fField, "0123456789", 4);
    kt::Type(fField, "1234");
    Edit(fField)->selectAll();
    // All four bytes are in use, so the paste fits only if the selected text is taken off the
    // count first.
    kt::Paste(fField, "98");
    EXPECT_STREQ(fField->Text(), "98");

    Edit(fField)->selectAll();
    // Nothing of "abc" passes the filter, and inserting the empty rest would erase the selection.
    kt::Paste(fField, "abc");
    EXPECT_STREQ(fField->Text(), "98") << "nothing allowed: the selection stays";
}

// These ways in send no key press for the characters, so a filter that sat only on typing would
// miss them. Each must give the same result as typing.
TEST_F(TextControlTest, ContextMenuPasteDropAndInputMethodAreFilteredToo)
{
    InitTextControl(fField, "0123456789-", 6);
    QLineEdit* edit = Edit(fField);
    kt::Focus(fField);

    QGuiApplication::clipboard()->setText("ab12-3456");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    QAction* paste = nullptr;
    // Collects the action texts only to show them if the paste action isn't found.
    QStringList texts;
    for (QMenu* menu : edit->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            texts << action->text() + "|" + action->objectName();
            // Only the beginning is compared, since Qt may add the shortcut after the text of the
            // action.
            if (action->text().startsWith("&Wklej"))
                paste = action;
        }
    }
    ASSERT_NE(paste, nullptr) << "the menu speaks Polish: " << texts.join(", ").toStdString();
    paste->trigger();
    EXPECT_STREQ(fField->Text(), "12-345");

    edit->clear();
    QMimeData dropped;
    // Only the 9 and the 8 are in the set; the x and ł drop out.
    dropped.setText("x9ł8");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(edit)->event(&drop); // no drag runs: past the drag manager
    EXPECT_STREQ(fField->Text(), "98");

    QInputMethodEvent composed;
    // The field holds "98" with the cursor at its end, so the one digit that passes makes 987.
    composed.setCommitString("ą7z");
    QApplication::sendEvent(edit, &composed);
    EXPECT_STREQ(fField->Text(), "987");
}

// What nobody can see and KSeF refuses never goes in, typed, pasted or composed: C1
// controls, noncharacters, and a surrogate without its other half (which only a broken
// clipboard text holds). Characters beyond the basic plane go in whole.
TEST_F(TextControlTest, CharactersKsefRefusesAreDropped)
{
    QLineEdit* edit = Edit(fField);
    // The lone surrogates are put in as single QChars, because valid UTF-8 has no form for them.
    // The text kept is compared as UTF-8.
    const struct {
        QString given;
        const char* kept;
    } cases[] = {
        {QString::fromUtf8("Ka\u0096bel\u0085"), "Kabel"},
        {QString::fromUtf8("a\uFDD0b\uFDEFc\uFFFE\uFFFF"), "abc"},
        {QString::fromUcs4(U"x\U0001FFFEy\U0010FFFFz"), "xyz"},
        {QString(u'A') + QChar(0xD800) + u'B' + QChar(0xDC00), "AB"},
        {QString::fromUcs4(U"\U0001F642 \U0001D11E"), "\xF0\x9F\x99\x82 \xF0\x9D\x84\x9E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // This field was given no set and no limit, so what drops out here is refused in a free
        // field too.
        edit->clear();
        QGuiApplication::clipboard()->setText(c.given);
        kt::Focus(fField);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_STREQ(fField->Text(), c.kept) << "pasted";
        edit->clear();
        // One key per character; a lone half of a pair is a key of its own.
        for (qsizetype i = 0; i < c.given.size(); i++) {
            const bool pair = c.given[i].isHighSurrogate() && i + 1 < c.given.size() &&
                              c.given[i + 1].isLowSurrogate();
            // The key is unknown and only the text matters. A pair goes in one event, because its
            // halves sent singly would look like two broken characters.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.given.mid(i, pair ? 2 : 1));
            QApplication::sendEvent(edit, &key);
            // Skips the second half of a pair; the loop's own step moves past the first.
            i += pair ? 1 : 0;
        }
        EXPECT_STREQ(fField->Text(), c.kept) << "typed";
        edit->clear();
        QInputMethodEvent composed;
        composed.setCommitString(c.given);
        QApplication::sendEvent(edit, &composed);
        EXPECT_STREQ(fField->Text(), c.kept) << "composed";
    }
}

TEST_F(TextControlTest, LineBreaksOfAPasteBecomeSpaces)
{
    // The carriage return and line feed count as one break, so a single space stands between the
    // words.
    kt::Paste(fField, "Firma\r\nSp. z o.o.");
    EXPECT_STREQ(fField->Text(), "Firma Sp. z o.o.");
}

TEST_F(TextControlTest, ProgramSetTextIsNeverFiltered)
{
    InitTextControl(fField, "0123456789", 2);
    fField->SetText("22% zł");
    EXPECT_STREQ(fField->Text(), "22% zł");
    // The length is in bytes: six characters, of which ł takes two.
    EXPECT_EQ(fField->TextView()->TextLength(), 7);
    // Moves the cursor to the end without selecting, so the typed 1 can't get in by replacing a
    // selection.
    Edit(fField)->end(false);
    kt::Type(fField, "1");
    EXPECT_STREQ(fField->Text(), "22% zł") << "over the limit: typing adds nothing";
    // Removes the whole ł, both its bytes, even though the text is still over the limit.
    kt::Press(fField, kt::Key::Backspace);
    EXPECT_STREQ(fField->Text(), "22% z");
    // Insert called by the program passes the filter by as SetText does: ą is not a digit and the
    // limit of 2 is long exceeded.
    fField->TextView()->Insert("ą");
    EXPECT_STREQ(fField->Text(), "22% zą");
}

TEST_F(TextControlTest, CommitOnEnterAndOnLeavingAfterAChange)
{
    kt::Type(fField, "12");
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty()) << "typing alone commits nothing";

    kt::Press(fField, kt::Key::Enter);
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgCommit});

    kt::Focus(fOther); // committed already: leaving posts nothing more
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty());

    // A new change after the commit makes the field post again when the focus leaves it.
    kt::Type(fField, "3");
    kt::Focus(fOther);
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), std::vector<uint32>{kMsgCommit});
}

TEST_F(TextControlTest, LeavingAnUnchangedFieldPostsNothing)
{
    // Text set by the program is no change by the user, and neither is moving the cursor, so there
    // is nothing to commit.
    fField->SetText("0007");
    kt::Focus(fField);
    kt::Press(fField, kt::Key::Left);
    kt::Focus(fOther);
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty());
}

TEST_F(TextControlTest, RefusedCharacterIsNoChange)
{
    // The only key typed is refused, so the text stays as it was and leaving the field must not
    // commit.
    InitTextControl(fField, "0123456789", 4);
    kt::Type(fField, "x");
    kt::Focus(fOther);
    kt::RunUntilIdle();
    EXPECT_TRUE(fWindow->TakeCodes().empty());
}

// A paste that loses characters is heard; one that only changes their form is not, and
// editing keys never are.
TEST_F(TextControlTest, APasteCutByTheFilterIsHeard)
{
    InitTextControl(fField, "0123456789", 0);
    kt::Paste(fField, "1o0");
    EXPECT_EQ(std::string(fField->Text()), "10");
    EXPECT_EQ(fBeeps, 1);
    kt::Press(fField, kt::Key::Backspace);
    kt::Press(fField, kt::Key::Left);
    EXPECT_EQ(fBeeps, 1);

    // Here the decimal mark is set before the set of allowed characters, so it has to survive
    // InitTextControl.
    fOther->TextView()->SetDecimalField(true);
    InitTextControl(fOther, "0123456789.", 12);
    kt::Paste(fOther, "2,50");
    kt::Type(fOther, ",");
    EXPECT_EQ(std::string(fOther->Text()), "2.50");
    EXPECT_EQ(fBeeps, 2) << "the comma pasted is the point; the second point typed is refused";
}

TEST_F(TextControlTest, ModificationMessageOnEveryUserChange)
{
    fField->SetModificationMessage(new BMessage('modi'));
    // Setting "a" from the program posts nothing; the two typed letters post one message each.
    fField->SetText("a");
    kt::Type(fField, "bc");
    kt::RunUntilIdle();
    EXPECT_EQ(fWindow->TakeCodes(), (std::vector<uint32>{'modi', 'modi'}));
}

TEST_F(TextControlTest, HighColourMarksTheTextAndTheLabel)
{
    QLabel* label = kt::PeerOf(fField)->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // Kept to check later that the label gets this very colour back when the marking ends.
    const QColor normal = label->palette().color(QPalette::Active, QPalette::WindowText);
    // If the label were red to begin with, the checks below would pass without any marking.
    ASSERT_NE(normal, QColor(255, 0, 0));
    fField->SetText("0007");
    fField->SetHighColor(255, 0, 0);
    fField->Invalidate();
    kt::PeerOf(fField)->grab(); // paints
    EXPECT_EQ(Edit(fField)->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    // The label shows the marking also when the field is empty or disabled.
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 0));
    fField->SetEnabled(false);
    EXPECT_EQ(label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(255, 0, 0));
    fField->SetEnabled(true);

    // Black ends the marking: the text turns black and the label returns to the colour it had at
    // first.
    fField->SetHighColor(0, 0, 0);
    fField->Invalidate();
    kt::PeerOf(fField)->grab();
    EXPECT_EQ(Edit(fField)->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), normal);

    // The colour set on the text view, not on the control, must reach the editor as well.
    fField->TextView()->SetHighColor(255, 0, 0);
    fField->TextView()->Invalidate();
    Edit(fField)->grab();
    EXPECT_EQ(Edit(fField)->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
}

TEST_F(TextControlTest, DisabledFieldTakesNoTyping)
{
    fField->SetText("Firma");
    fField->SetEnabled(false);
    kt::Type(fField, "x");
    EXPECT_STREQ(fField->Text(), "Firma");
    EXPECT_FALSE(kt::IsEnabled(fField));
}

// The darkest grey level of a part of a widget's picture.
int DarkestIn(QWidget* widget, QRect part)
{
    const QImage picture = widget->grab().toImage();
    int darkest = 255;
    // Cuts the part to the picture so that no pixel outside it is read. An empty part gives 255,
    // as if all were white.
    part = part.intersected(picture.rect());
    for (int y = part.top(); y <= part.bottom(); y++) {
        for (int x = part.left(); x <= part.right(); x++)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    }
    return darkest;
}

TEST_F(TextControlTest, DisabledFieldStaysReadable)
{
    // The buyer fields of an invoice are disabled and show what the client menu chose.
    for (BTextControl* field : {fField, fOther}) {
        // Both fields get the same text and divider, so their pictures differ only by the disabled
        // state and the areas measured on one fit the other.
        field->SetText("Przedsiębiorstwo „Żuraw”");
        field->SetDivider(60);
    }
    fOther->SetEnabled(false);
    const QRect label(0, 0, 60, kt::PeerOf(fField)->height());
    const QRect text = Edit(fField)->geometry();
    const int enabledLabel = DarkestIn(kt::PeerOf(fField), label);
    const int enabledText = DarkestIn(kt::PeerOf(fField), text);
    // First makes sure that the enabled text is really painted dark, or the comparisons below
    // would mean little.
    EXPECT_LT(enabledText, 80);
    // The disabled field may be at most 30 grey levels lighter: with 20 for the enabled label, up
    // to 50 passes.
    EXPECT_LE(DarkestIn(kt::PeerOf(fOther), label), enabledLabel + 30) << "the label";
    EXPECT_LE(DarkestIn(kt::PeerOf(fOther), text), enabledText + 30) << "the text";

    fOther->SetEnabled(true);
    fOther->SetHighColor(255, 0, 0);
    // The colour is set while the field is enabled and must carry over into the disabled state.
    fOther->SetEnabled(false);
    Edit(fOther)->grab();
    EXPECT_EQ(Edit(fOther)->palette().color(QPalette::Disabled, QPalette::Text), QColor(255, 0, 0))
        << "a marking shows also while disabled";
}

// The lowest row of a part of a widget's picture that holds a dark pixel, or -1.
int LowestDarkRow(QWidget* widget, QRect part)
{
    const QImage picture = widget->grab().toImage();
    part = part.intersected(picture.rect());
    // Goes from the bottom up, so the first dark pixel found is on the lowest row. Rows count from
    // the top of the whole picture, which lets two parts of one widget be compared.
    for (int y = part.bottom(); y >= part.top(); y--) {
        for (int x = part.left(); x <= part.right(); x++) {
            if (qGray(picture.pixel(x, y)) < 100)
                return y;
        }
    }
    return -1;
}

TEST_F(TextControlTest, LabelAndTextShareOneBaseline)
{
    // Digits and "NIP:" have no descenders: their lowest rows are the baselines.
    for (float height : {10.0f, 20.0f, 21.0f, 24.0f}) {
        // The frames run from lower than a line of text to higher, with odd and even heights,
        // where centring could round the label and the text differently.
        auto* field = new BTextControl(BRect(10, 70, 200, 70 + height), "nip", "NIP: ",
                                       "676123", nullptr);
        field->SetDivider(40);
        fWindow->AddChild(field);
        QWidget* peer = kt::PeerOf(field);
        const QRect label(0, 0, 40, peer->height());
        // Inside the editor's frame, left of nothing but the digits.
        const QRect text = Edit(field)->geometry().adjusted(3, 3, -3, -3);
        EXPECT_EQ(LowestDarkRow(peer, label), LowestDarkRow(peer, text)) << "frame " << height;
        // Deleted in each round, as the next field is put at the same place.
        delete field;
    }
}

TEST_F(TextControlTest, DividerSplitsLabelAndText)
{
    fField->SetDivider(100);
    QWidget* edit = Edit(fField);
    EXPECT_EQ(edit->mapTo(kt::PeerOf(fField), QPoint(0, 0)).x(), 100);
    // BRect counts both edges, so a frame from 10 to 300 is 291 pixels wide, and the label takes
    // 100 of them.
    EXPECT_EQ(edit->width(), 291 - 100);
    EXPECT_EQ(fField->Frame(), BRect(10, 10, 300, 30)) << "the frame stays the program's";

    fField->SetDivider(0);
    EXPECT_EQ(edit->mapTo(kt::PeerOf(fField), QPoint(0, 0)).x(), 0);
}

TEST_F(TextControlTest, LowFrameTakesTheNaturalHeight)
{
    // The frame from 70 to 80 is too low for a line edit. The widget must grow to at least the
    // editor's own height while its top stays at 70.
    auto* low = new BTextControl(BRect(10, 70, 200, 80), "low", "vat: ", "", nullptr);
    fWindow->AddChild(low);
    EXPECT_GE(kt::PeerOf(low)->height(), Edit(low)->sizeHint().height());
    EXPECT_EQ(kt::PeerOf(low)->y(), 70);
}

} // namespace
