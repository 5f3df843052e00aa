#pragma once
#include <string>

#include "platform/interface/BView.h"

class QLabel;
class QProgressBar;

// A progress bar with a line of text above it: the label and the text on the left,
// the trailing text and the trailing label on the right. The bar fills as the value
// goes from 0 to the maximum (100 unless set).
class BStatusBar : public BView {
public:
    BStatusBar(BRect frame, const char* name, const char* label = nullptr,
               const char* trailingLabel = nullptr);
    ~BStatusBar() override;

    void SetMaxValue(float max);
    float MaxValue() const { return fMax; }
    float CurrentValue() const { return fValue; }
    // Adds delta to the value (kept within 0 and the maximum) and, when given, replaces
    // the text and the trailing text.
    void Update(float delta, const char* text = nullptr, const char* trailingText = nullptr);
    // Sets the value outright, and the texts as Update does.
    void SetTo(float value, const char* text = nullptr, const char* trailingText = nullptr);
    // Back to 0, with new labels and empty texts.
    void Reset(const char* label = nullptr, const char* trailingLabel = nullptr);

    const char* Label() const { return fLabel.c_str(); }
    const char* Text() const { return fText.c_str(); }
    const char* TrailingText() const { return fTrailingText.c_str(); }
    const char* TrailingLabel() const { return fTrailingLabel.c_str(); }

private:
    void Refresh();

    QLabel* fLeft;
    QLabel* fRight;
    QProgressBar* fBar;
    std::string fLabel, fText, fTrailingText, fTrailingLabel;
    float fMax = 100;
    float fValue = 0;
};
