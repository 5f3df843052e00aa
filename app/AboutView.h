#pragma once
#include <memory>

#include "platform/interface/BView.h"

class BBitmap;

// The About window's content: the program's name, version, logo and credit lines.
class AboutView : public BView {
public:
    // Loads the logo ('BBMP' resource "logo"); without a usable one the view draws
    // everything else and says on standard error what was wrong.
    explicit AboutView(BRect frame);
    ~AboutView() override;

    void Draw(BRect updateRect) override;

    // Whether the logo was loaded (for tests).
    bool HasLogo() const { return fLogo != nullptr; }

private:
    void LoadLogo();

    std::unique_ptr<BBitmap> fLogo;
};
