#pragma once
// Kit internal: draws views onto the pages of a Qt paged device (a printer or a
// PDF writer) at the scale of the page set-up.
#include <QPainter>
#include <QSizeF>

#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"
#include "platform/print/PrintSettings.h"

class BView;
class QPagedPaintDevice;

class PagePainter {
public:
    // The device stays the caller's and must outlive the painter.
    PagePainter(QPagedPaintDevice* device, const PrintSettings& settings);
    ~PagePainter();

    // Paper, orientation and margins of the settings, applied to a device before painting.
    static void ApplyLayout(QPagedPaintDevice* device, const PrintSettings& settings);
    // The printable size in points of a page laid out so (a printer may take more margin).
    static QSizeF PrintableSize(const PrintSettings& settings);
    // Points per view unit for an area drawn at where: the settings' percentage, or
    // (fit) the printable width over the width the area needs.
    static double Scale(const PrintSettings& settings, double printableWidth, BRect area,
                        BPoint where);

    // Renders view's drawing of area on the current page (starting the device on the
    // first page); nothing outside the area is drawn. False when the device failed.
    bool DrawView(BView* view, BRect area, BPoint where);
    // Ends the current page (a page with nothing drawn stays blank).
    bool EndPage();
    // Finishes the device (writes or sends the pages). False when it failed.
    bool Finish();
    int32 Pages() const { return fPages; }
    // True once anything was drawn or a page ended.
    bool Started() const { return fPainter.isActive() || fPages > 0; }

private:
    bool StartPage();

    QPagedPaintDevice* fDevice;
    PrintSettings fSettings;
    QPainter fPainter;
    bool fPageOpen = false;
    bool fFailed = false;
    int32 fPages = 0;
};
