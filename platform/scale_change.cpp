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
// goes again. Every request is answered by a notify, so the window ends at its
// size whatever order the window manager answers in.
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
        const auto *configure = static_cast<const xcb_configure_notify_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY || configure->window != id_)
            return false;
        // The size only from the server's own notifies: the window manager's
        // (sent events) tell the size it thinks the window has, and after a
        // change of scale mutter can think it wrongly. Either is an answer.
        answer_ = QSize(configure->width, configure->height);
        if (!(event->response_type & 0x80))
            size_ = answer_;
        Check();
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DevicePixelRatioChange) {
            refits_ = kRefits;
            aside_ = false;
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

    // Where mutter thinks the window has the fixed size already, it answers a
    // request for it with no resize; so the window goes a pixel smaller
    // first, and to its size once mutter has answered that (and not an
    // earlier request).
    void Refit()
    {
        pending_ = false;
        const QSize fixed = window_->minimumSize();
        const qreal ratio = window_->devicePixelRatio();
        if (aside_) {
            if (answer_ == (fixed - QSize(1, 1)) * ratio) {
                aside_ = false;
                Send(fixed);
                window_->resize(fixed);
            }
        } else if (size_ == fixed * ratio) {
            refits_ = kRefits; // settled
        } else if (refits_ > 0) {
            --refits_;
            aside_ = true;
            Send(fixed - QSize(1, 1));
        }
    }

    // The size hints go to the X server only when they change, and then in
    // pixels of the scale of that moment; the minimum never above the maximum.
    void Send(QSize size)
    {
        QWindow *window = window_->windowHandle();
        if (size.width() < window->minimumWidth())
            window->setMinimumSize(size);
        window->setMaximumSize(size);
        window->setMinimumSize(size);
        window->resize(size);
    }

    QWidget *window_;
    WId id_;
    QSize size_;   // the window's size in the X server's pixels
    QSize answer_; // the size the last notify told, the server's or mutter's
    int refits_ = kRefits;
    bool pending_ = false;
    bool aside_ = false; // the window was sent a pixel smaller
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
