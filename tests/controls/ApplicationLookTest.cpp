// What the widgets that Qt builds by itself (alerts, dialogs, context menus) share
// with the kit's controls: the plain system font and Polish texts.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

#include "platform/interface/BFont.h"
#include "tests/support/TestSupport.h"

namespace {

using ApplicationLookTest = kt::GuiTest;

TEST_F(ApplicationLookTest, QtsOwnWidgetsUseThePlainSystemFont)
{
    QMessageBox box(QMessageBox::Information, "Kolvex", "Juz istnieje faktura o takim numerze!");
    EXPECT_EQ(box.font().family().toStdString(), be_plain_font->Family());
    EXPECT_EQ(box.font().pixelSize(), int(be_plain_font->Size()));
}

TEST_F(ApplicationLookTest, QtsOwnDialogsShareThePanelGrey)
{
    QMessageBox box(QMessageBox::Information, "Kolvex", "Juz istnieje faktura o takim numerze!");
    const QImage picture = box.grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, picture.height() / 2), QColor(216, 216, 216));
}

TEST_F(ApplicationLookTest, QtsOwnButtonsSpeakPolish)
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(),
              "Anuluj");
}

} // namespace
