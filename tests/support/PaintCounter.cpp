/*
 * Counts paint events with a Qt event filter that sits on the view's peer widget. The filter is
 * installed when the counter is made, so the view must already have a peer by then.
 */
#include "tests/support/PaintCounter.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/interface/BView.h"
#include "tests/support/TestSupport.h"

namespace kt {

class PaintCounter::Filter : public QObject {
public:
    explicit Filter(QWidget* widget) : fWidget(widget) { widget->installEventFilter(this); }
    ~Filter() override
    {
        // The QPointer turns null if the widget was destroyed before the counter.
        if (fWidget)
            fWidget->removeEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            count++;
        // Counted events are passed on, so the widget still paints.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> fWidget;
};

PaintCounter::PaintCounter(BView* view) : fFilter(std::make_unique<Filter>(PeerOf(view))) {}

// Defined here because unique_ptr needs the complete Filter type to delete it.
PaintCounter::~PaintCounter() = default;

int PaintCounter::Count() const { return fFilter->count; }

void PaintCounter::Reset() { fFilter->count = 0; }

void IdleFor(int rounds)
{
    for (int round = 0; round < rounds; round++)
        RunUntilIdle();
}

} // namespace kt
