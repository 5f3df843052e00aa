#pragma once
#include <string>

#include "platform/app/SupportDefs.h"

class BView;
class BWindow;

// Whether the user changed anything in an editor since it was filled: what every text
// field, menu field, check box and list under a view held then, against what it holds
// now. An editor takes it once its fields hold the record, and again after it saved.
class ChangeGuard {
public:
    // What an editor posts itself once its fields hold the record (after the messages
    // its construction posted): on it, Take.
    static constexpr uint32 kMsgTake = 'cgtk';

    void Take(const BView* root);
    // True when something differs from what Take saw (always false before Take).
    bool Changed(const BView* root) const;

    // "Porzucić zmiany?" with "Porzuć" and "Wróć", Wróć the answer of Enter, Escape and
    // the close box. True for "Porzuć".
    static bool AskDiscard();
    // Whether `window` may close now: its own close (the close box, or a quit it posted
    // itself: "Anuluj", Escape) asks AskDiscard when root changed or `unsaved` (work not
    // stored at all); the program's end never asks.
    bool AllowsClose(const BWindow* window, const BView* root, bool unsaved = false) const;

private:
    static std::string StateOf(const BView* root);

    bool fTaken = false;
    std::string fState;
};
