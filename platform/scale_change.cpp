#include "scale_change.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
#include <xcb/xproto.h>

namespace {

// After a change of scale the window manager answers with sizes of either
// scale, in any order, before the window settles; one that never lets it
// settle gets no more than these tries until it does.
constexpr int kRefits = 8;

// Follows the window's size as the X server tells it (every configure notify)
// and Qt's scale: whenever the two do not give the fixed size, the fixed size
// goes again. The last word is always one of these events, so the window ends
// at its size whatever order the window manager answers in.
class ScaleWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ScaleWatch(QWidget *window)
        : QObject(window)
        , window_(window)
        , id_(window->winId())
        , size_(window->windowHandle()->size() * window->devicePixelRatio())
    {
        window->windowHandle()->installEventFilter(this);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }

    ~ScaleWatch() override
    {
        if (auto *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // Only the server's own notifies: a window manager's (sent events) tell
        // the size it thinks the window has, which after a change of scale
        // mutter can think wrongly, and so answer a request with no resize.
        if (event->response_type == XCB_CONFIGURE_NOTIFY) {
            const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
            const QSize size(configure->width, configure->height);
            if (configure->window == id_ && size != Pixels(Nudged())) {
                size_ = size;
                Check();
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DevicePixelRatioChange) {
            refits_ = kRefits;
            Check();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Once Qt has handled the event at hand, so that the scale and the size
    // hints are those it goes on with.
    void Check()
    {
        if (!pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Refit(); }, Qt::QueuedConnection);
        }
    }

    void Refit()
    {
        pending_ = false;
        QWindow *window = window_->windowHandle();
        const QSize fixed = window_->minimumSize();
        if (size_ == Pixels(fixed)) {
            refits_ = kRefits; // settled
            return;
        }
        if (refits_ == 0)
            return;
        --refits_;
        // The size hints go to the X server only when they change, and then
        // in pixels of the scale of that moment. Through a size a pixel
        // smaller, so that mutter resizes the window for real even where it
        // thinks it has the fixed size already.
        const QSize nudged = Nudged();
        window->setMinimumSize(nudged);
        window->setMaximumSize(nudged);
        window->resize(nudged);
        window->setMaximumSize(fixed);
        window->setMinimumSize(fixed);
        window->resize(fixed);
        window_->resize(fixed);
    }

    QSize Nudged() const { return window_->minimumSize() - QSize(1, 1); }
    QSize Pixels(QSize size) const { return size * window_->windowHandle()->devicePixelRatio(); }

    QWidget *window_;
    WId id_;
    QSize size_; // the window's size in the X server's pixels
    int refits_ = kRefits;
    bool pending_ = false;
};

} // namespace

void KeepSizeThroughScaleChanges(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new ScaleWatch(window);
}

#else

void KeepSizeThroughScaleChanges(QWidget *) { }

#endif
