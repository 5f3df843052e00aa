// The question before a deletion, on the real alert a user meets: a slip of the Enter
// key (or Escape, or the close box) keeps the record; only "Usuń" deletes.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>

#include "app/DeleteConfirmation.h"
#include "tests/support/TestSupport.h"

namespace {

using DeleteConfirmationTest = kt::GuiTest;

// One way to answer the alert, with the result Ask must return for it.
struct Answer {
    const char* name;
    std::function<void(QWidget* alert)> act;
    bool deletes;
};

TEST_F(DeleteConfirmationTest, OnlyUsunOnTheRealAlertDeletes)
{
    const Answer answers[] = {
        {"Enter", [](QWidget* a) { kt::Press(kt::FocusIn(a), kt::Key::Enter); }, false},
        {"Escape", [](QWidget* a) { kt::Press(kt::FocusIn(a), kt::Key::Escape); }, false},
        {"close box", [](QWidget* a) { a->close(); }, false},
        {"Anuluj", [](QWidget* a) { kt::Click(kt::ButtonLabelled(a, "Anuluj")); }, false},
        {"Usuń", [](QWidget* a) { kt::Click(kt::ButtonLabelled(a, "Usuń")); }, true},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        std::string shown, focused;
        // Set up before Ask is called, because Ask returns the answer itself and so the alert must
        // be dealt with during that call. The locals are captured by reference and checked once
        // Ask has returned.
        kt::OnNextAlert([&](QWidget* alert) {
            auto* box = qobject_cast<QMessageBox*>(alert);
            // Title, text and focus are read before the answer is given, while the alert is still
            // open. An alert of another class leaves the string empty, which fails the comparison
            // below.
            shown = box ? box->windowTitle().toStdString() + "|" + box->text().toStdString() : "";
            focused = kt::Text(kt::FocusIn(alert));
            answer.act(alert);
        });
        EXPECT_EQ(DeleteConfirmation::Ask(DeleteConfirmation::kInvoice, "0008/2024"),
                  answer.deletes);
        EXPECT_EQ(shown, "Kolvex|" +
                             DeleteConfirmation::Question(DeleteConfirmation::kInvoice,
                                                          "0008/2024"));
        // This is why Enter is expected to keep the record: the key goes to the focused button,
        // "Anuluj".
        EXPECT_EQ(focused, "Anuluj") << "the focus starts on the safe answer";
    }
}

// With an empty name the "nr" and the quotation marks must go too, leaving "Usunąć fakturę?" and
// not "Usunąć fakturę nr ?".
TEST(DeleteQuestionTest, NamesTheRecordAndLeavesOutAnEmptyName)
{
    const struct {
        DeleteConfirmation::Kind kind;
        const char* name;
        const char* firstLine;
    } cases[] = {
        {DeleteConfirmation::kInvoice, "0008/2024", "Usunąć fakturę nr 0008/2024?"},
        {DeleteConfirmation::kClient, "Zakład Łąka", "Usunąć kontrahenta „Zakład Łąka”?"},
        {DeleteConfirmation::kProduct, "Śruba M6", "Usunąć produkt / usługę „Śruba M6”?"},
        {DeleteConfirmation::kClient, "", "Usunąć kontrahenta?"},
        {DeleteConfirmation::kInvoice, "", "Usunąć fakturę?"},
    };
    for (const auto& c : cases) {
        const std::string question = DeleteConfirmation::Question(c.kind, c.name);
        // Compares the text up to the first line break; without a break, find gives npos and
        // substr returns the whole question.
        EXPECT_EQ(question.substr(0, question.find('\n')), c.firstLine);
    }
}

} // namespace
