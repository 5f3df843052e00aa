/*
 * Draws views onto the pages of a Qt device, converting view units to points and points to device
 * pixels. DrawView and EndPage both go through StartPage, which opens a page only when none is
 * open, so several drawings can share one. A failure to start is kept in fFailed: later drawing
 * calls return false and Finish reports it.
 */
#include "platform/print/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>

#include "platform/interface/BView.h"
#include "platform/print/PageAreaContext.h"
#include "platform/qt/PainterContext.h"

namespace {

constexpr double kPointsPerInch = 72.0;

QPageSize::PageSizeId PaperId(const std::string& name)
{
    static const struct {
        const char* name;
        QPageSize::PageSizeId id;
    } kPapers[] = {
        {"A4", QPageSize::A4},         {"A5", QPageSize::A5},
        {"A3", QPageSize::A3},         {"B5", QPageSize::B5},
        {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
    };
    for (const auto& paper : kPapers) {
        if (name == paper.name)
            return paper.id;
    }
    // A name that is not in the table gets A4, so a layout can be built from any settings.
    return QPageSize::A4;
}

QPageLayout LayoutOf(const PrintSettings& settings)
{
    const double margin = settings.margin;
    QPageLayout layout(QPageSize(PaperId(settings.paper)),
                       settings.orientation == PrintSettings::kLandscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
    // A printer may not reach the paper's edge: its minimum margins win.
    layout.setMode(QPageLayout::StandardMode);
    return layout;
}

} // namespace

PagePainter::PagePainter(QPagedPaintDevice* device, const PrintSettings& settings)
    : fDevice(device), fSettings(settings)
{
}

PagePainter::~PagePainter()
{
    if (fPainter.isActive())
        fPainter.end();
}

void PagePainter::ApplyLayout(QPagedPaintDevice* device, const PrintSettings& settings)
{
    device->setPageLayout(LayoutOf(settings));
}

QSizeF PagePainter::PrintableSize(const PrintSettings& settings)
{
    return LayoutOf(settings).paintRect(QPageLayout::Point).size();
}

double PagePainter::Scale(const PrintSettings& settings, double printableWidth, BRect area,
                          BPoint where)
{
    if (settings.scale != PrintSettings::kScaleFitWidth)
        return settings.scale / 100.0;
    // An area 1000 units wide at x 0 on 500 printable points gives 0.5 points per unit. The offset
    // counts too: at x 250 the same area needs 1250 units and gets 0.4.
    const double needed = where.x + area.Width();
    return needed > 0 ? printableWidth / needed : 1.0;
}

bool PagePainter::StartPage()
{
    if (fFailed)
        return false;
    if (fPageOpen)
        return true;
    // begin() already provides the first page, so newPage() is called only for later ones; calling
    // it for the first as well would put a blank page in front.
    if (!fPainter.isActive()) {
        if (!fPainter.begin(fDevice)) {
            fFailed = true;
            return false;
        }
    } else if (!fDevice->newPage()) {
        fFailed = true;
        return false;
    }
    fPageOpen = true;
    return true;
}

bool PagePainter::DrawView(BView* view, BRect area, BPoint where)
{
    if (!StartPage())
        return false;
    const QRectF printable = fDevice->pageLayout().paintRect(QPageLayout::Point);
    // At 0.5 points per unit on a 1200 dpi device, one unit is 0.5 * 1200 / 72, about 8.33 pixels.
    // The horizontal resolution serves both axes.
    const double unit = Scale(fSettings, printable.width(), area, where) *
                        fDevice->logicalDpiX() / kPointsPerInch;
    fPainter.save();
    // The painter's origin is the printable area's corner; one unit is `unit` device pixels.
    fPainter.resetTransform();
    fPainter.scale(unit, unit);
    // Applied after the scale, so the offsets are in view units: the area's left edge lands at
    // where.x.
    fPainter.translate(where.x - area.left, where.y - area.top);
    // The area is inclusive: (0, 0)-(616, 780) covers 617 x 781 units.
    fPainter.setClipRect(QRectF(area.left, area.top, area.Width() + 1, area.Height() + 1));
    PainterContext painter(&fPainter);
    PageAreaContext context(&painter, area);
    view->DrawInto(&context, area);
    // Drops the transform and the clip, which would otherwise cut the next drawing on this page.
    fPainter.restore();
    return true;
}

bool PagePainter::EndPage()
{
    // Opens a page if nothing was drawn, which is how a blank page gets into the output.
    if (!StartPage())
        return false;
    // The next page is not opened until something needs it, so the last EndPage leaves no empty
    // page behind.
    fPageOpen = false;
    fPages++;
    return true;
}

bool PagePainter::Finish()
{
    // If no page was ever started there is nothing to end, and the result is true.
    if (fPainter.isActive() && !fPainter.end())
        fFailed = true;
    return !fFailed;
}
