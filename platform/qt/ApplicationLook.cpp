#include "platform/qt/ApplicationLook.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QTranslator>

#include "platform/interface/BFont.h"
#include "platform/qt/QtKit.h"
#include "platform/qt/ScrollingMenuStyle.h"

namespace {

// The background of every view and dialog.
constexpr int kPanelGrey = 216;

// Qt's own Polish texts (Debian qt6-translations-l10n).
const char kQtTranslation[] = "qtbase_pl";

void InstallQtTranslation()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app->findChild<QTranslator*>(QLatin1String(kQtTranslation)) != nullptr)
        return;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(kQtTranslation));
    if (!translator->load(QLatin1String(kQtTranslation),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator; // without the file Qt's texts stay English; nothing else changes
        return;
    }
    QCoreApplication::installTranslator(translator);
}

} // namespace

void InstallApplicationLook()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (dynamic_cast<ScrollingMenuStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new ScrollingMenuStyle(QApplication::style()->name()));
    QApplication::setFont(ToQFont(*be_plain_font));
    // Views and dialogs share one panel grey, also those Qt builds by itself.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(kPanelGrey, kPanelGrey, kPanelGrey));
    QApplication::setPalette(palette);
    InstallQtTranslation();
}
