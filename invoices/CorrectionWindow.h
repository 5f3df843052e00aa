#pragma once
#include <memory>
#include <string>
#include <vector>

#include "invoices/CorrectionDraft.h"
#include "invoices/DocumentWriter.h"
#include "platform/interface/BRect.h"
#include "platform/interface/BWindow.h"

class BButton;
class BMenu;
class BStringView;
class BTextControl;
class BView;
class CDocumentView;
class ColumnListView;
class DocumentLineEntry;
class DocumentLineList;
class DocumentSums;
class dbSQL;

// Command codes of the correction window beyond those of the invoice editor's parts (and
// kMsgCorrectDocument: "Wystaw korektę" of a correction that only shows itself).
enum : uint32 {
    kMsgZeroLines = 'kzer', // "Koryguj do zera"
};

// "Faktura korygująca": a correction invoice of a stored invoice, built from the invoice
// editor's parts. It shows the corrected invoice (number, date of issue, KSeF number or
// "poza KSeF"), asks for the reason and the effect kind (TypKorekty), has a header of its
// own (its number in its own series, proposed "KOR/<year>"), the buyer after the
// correction (typed, or picked from the catalogue), the lines before it (read-only) and
// after it (changed through the line entry, or all set to zero), and the sums per rate
// before, after and their difference. Like the invoice editor it has no connection of its
// own and refills the invoice tab's list after a save.
class CorrectionWindow : public BWindow
{
public:
    // A new correction of the document `chosen`: an invoice, or a correction standing for
    // the invoice it corrects. Its "before" is the invoice's latest correction's after, or
    // the invoice itself. Not shown yet.
    static CorrectionWindow* ForNew(BRect mainFrame, CDocumentView* view, int64 chosen);
    // The stored correction `id` for change; it only shows itself once final in KSeF
    // production or built on by a later correction. Not shown yet.
    static CorrectionWindow* ForStored(BRect mainFrame, CDocumentView* view, int64 id);
    ~CorrectionWindow() override;

    // Centres the window on the main frame given at construction, then shows it.
    void Show() override;
    void MessageReceived(BMessage* message) override;

    // Writes the correction (all or nothing) and refills the invoice list. False when
    // refused (said, the field marked) or when the database failed (said); the window then
    // keeps everything typed.
    bool SaveCorrection();

    // State, for the main window and tests.
    bool IsReadOnly() const { return fReadOnly; }
    // What keeps the window from working ("" when nothing): the document could not be read.
    const std::string& LoadError() const { return fLoadError; }
    const std::string& Note() const { return fNote; }
    int64 CorrectionId() const { return fDraft.record.documentId; }
    int64 CorrectedId() const { return fDraft.record.correctedId; }
    ColumnListView* LineList() const;
    ColumnListView* BeforeList() const;
    const DocumentSums& Sums() const { return *fSums; }

private:
    CorrectionWindow(BRect mainFrame, CDocumentView* view, int64 correctionId, int64 chosen);

    void CreateGUI();
    void CreateCorrectionFields(BView* parent);
    void CreateButtons();
    void ShowNote(const std::string& text);
    void NumberChanged();
    void UpdateSums();
    bool CheckCorrection(DocumentHeader* header, std::vector<DocumentLine>* lines);
    bool CheckBuyerId();
    bool Write(const DocumentHeader& header, const std::vector<DocumentLine>& lines);
    void IssueAnother();
    dbSQL& Db() const;

    CDocumentView* fDocumentView;
    BRect fMainFrame;
    CorrectionDraft fDraft;
    std::string fLoadError;
    std::string fNote;
    bool fReadOnly = false;

    BView* fBackground = nullptr;
    BStringView* fCorrectedLine = nullptr;
    BTextControl* fReason = nullptr;
    BMenu* fEffectMenu = nullptr;
    std::unique_ptr<DocumentHeaderFields> fHeaderFields;
    std::unique_ptr<DocumentBuyerFields> fBuyerFields;
    std::unique_ptr<DocumentLineList> fBefore;
    std::unique_ptr<DocumentLineList> fLines;
    std::unique_ptr<DocumentLineEntry> fLineEntry;
    std::unique_ptr<DocumentSums> fSums;
    BButton* fZeroButton = nullptr;
    BButton* fCancelButton = nullptr;
    BButton* fSaveButton = nullptr;
    BButton* fAnotherButton = nullptr;
};
