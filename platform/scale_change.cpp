#include "scale_change.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
namespace {

// After a change of scale the window manager answers with sizes of either
// scale before the window settles; a window manager that never lets it settle
// gets no more than these tries until it does.
constexpr int kRefits = 8;
// Mutter may still answer a request of the old scale after the window's
// request at the new one, and leave the window at the old size with nothing
// more to tell: the request goes once more when mutter has settled.
constexpr int kSettleMs = 500;

class ScaleWatch : public QObject {
public:
    explicit ScaleWatch(QWidget *window)
        : QObject(window)
        , window_(window)
    {
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
        again_.setSingleShot(true);
        again_.setInterval(kSettleMs);
        connect(&again_, &QTimer::timeout, this, [this] { Refit(true); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == window_) {
            // Mutter resizes the window at the new scale before Qt hears of
            // the scale; then Qt takes the new scale.
            if (window_->size() == window_->minimumSize())
                refits_ = kRefits; // settled
            else if (refits_ > 0)
                QMetaObject::invokeMethod(
                    this, [this] { Refit(false); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::DevicePixelRatioChange && watched != window_) {
            refits_ = kRefits;
            // Once Qt has taken the new scale, which it does after telling it.
            QMetaObject::invokeMethod(
                this, [this] { Refit(false); }, Qt::QueuedConnection);
            again_.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Sends the fixed size again where Qt has the window at another size, or
    // always, when FORCED.
    void Refit(bool forced)
    {
        QWindow *window = window_->windowHandle();
        const QSize fixed = window_->minimumSize();
        if (refits_ == 0 || (!forced && window->size() == fixed))
            return;
        --refits_;
        // The size hints go to the X server only when they change, and then
        // in pixels of the scale of that moment: changed and set back, they
        // go at the new scale; then the size itself, of window and widget.
        window->setMinimumSize(fixed - QSize(1, 1));
        window->setMinimumSize(fixed);
        window->setMaximumSize(fixed);
        window->resize(fixed);
        window_->resize(fixed);
    }

    QWidget *window_;
    int refits_ = kRefits;
    QTimer again_;
};

} // namespace

void KeepSizeThroughScaleChanges(QWidget *window)
{
    window->winId(); // the window's QWindow exists from here on
    new ScaleWatch(window);
}

#else

void KeepSizeThroughScaleChanges(QWidget *) { }

#endif
