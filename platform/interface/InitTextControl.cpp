/*
 * Sets an optional byte limit and an optional set of typable characters on a control's text view.
 */
#include "platform/interface/InitTextControl.h"

#include <QList>
#include <QString>

#include "platform/interface/BTextControl.h"
#include "platform/interface/BTextView.h"

void InitTextControl(BTextControl* control, const char* allowed, int32 maxBytes)
{
    if (control == nullptr)
        return;
    BTextView* view = control->TextView();
    if (maxBytes > 0)
        view->SetMaxBytes(maxBytes);
    if (allowed == nullptr || *allowed == '\0')
        return;
    // The refusals must come before the AllowChar loop: in the other order they would ban the
    // set's own characters again.
    for (uint32 code = 0; code < 255; code++)
        view->DisallowChar(code);
    for (char32_t c : QString::fromUtf8(allowed).toUcs4())
        view->AllowChar(c);
}
