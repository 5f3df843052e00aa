#pragma once
// Kit internal: the application's style, with one change. A menu too long for the screen
// (the countries of the client editor) scrolls, as a list does, instead of spreading over
// the screen in columns.
#include <QProxyStyle>

class ScrollingMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
