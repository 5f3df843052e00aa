#pragma once
#include <string>

class BMenu;
class BTextControl;
class BView;
class CDocumentView;
class DateTextControl;
class DocumentWriter;
struct DocumentHeader;

// The header of an invoice editor: number and series, place, issue and sale dates, the
// payment form and term menus and the due date computed from them. Its fields send
// 'chnf' (number, series), 'chte' (issue date, each term) and 'fzch' (a payment form) to
// the window.
class DocumentHeaderFields {
public:
    // The texts the fields are built with.
    struct Texts {
        std::string number, series, place, issued, sold, due;
        std::string paymentPosition = "1"; // position in the payment-form menu
        std::string termPosition = "2";    // 1-based position in the term menu
    };

    // Builds the fields on parent at their places; view gives the connection and the
    // date rule of the due date.
    DocumentHeaderFields(BView* parent, CDocumentView& view, const Texts& texts);

    // Fills the term menu from the `dni` table.
    void LoadDniFromDatabase();
    // The due date: issue date plus the days of the marked term; no term, no change.
    void ObliczTermin();

    const char* Number() const;
    // True while "Gotówka" is the form of payment chosen.
    bool Cash() const;
    const char* Issued() const;
    const char* Series() const;
    BTextControl* NumberField() const { return fNumber; }
    // Says what a save of the invoice under this header came to (Outcome of DocumentWriter):
    // the number marked taken, or black again once the check found it free; a failure in an
    // alert. True when the invoice was stored.
    bool ShowSaveOutcome(const DocumentWriter& writer, int outcome, bool isNew);

    // Before a save reads the header: the dates in their stored form, the marks of series
    // and dates taken away.
    void PrepareRead();
    // False when the number or the series is empty (said, marked and focused).
    bool CheckNumber();
    // False when the issue or sale date names no day that exists (said, marked, focused).
    bool CheckDates();
    // Number, dates, place, payment form and term as they are saved.
    void Read(DocumentHeader* header) const;

private:
    void CreateMenus(BView* parent, const Texts& texts);

    CDocumentView& fView;
    BTextControl* fNumber = nullptr;
    BTextControl* fSeries = nullptr;
    BTextControl* fPlace = nullptr;
    DateTextControl* fIssued = nullptr;
    DateTextControl* fSold = nullptr;
    BTextControl* fDue = nullptr;
    BMenu* fPaymentMenu = nullptr;
    BMenu* fTermMenu = nullptr;
};
