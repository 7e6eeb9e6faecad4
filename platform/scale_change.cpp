#include "scale_change.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// After a change of scale the window manager answers with sizes of either
// scale, in any order, before the window settles; one that never lets it
// settle gets no more than these tries until it does.
constexpr int kRefits = 8;

// A manager answers the step a pixel smaller at once (openbox in about 10 ms,
// on a loaded machine too); one that answers with another size, or not at
// all, has the window sent back to its size after this, or its size hints
// would stay a pixel small until the next change. Thirty times what openbox
// needs, and short enough that the window is seldom seen a pixel small.
constexpr int kStepAnswerMs = 300;

// Follows the window's size as the X server has it (at every configure notify)
// and Qt's scale: whenever the two do not give the fixed size, the fixed size
// goes again. Every request is answered by a notify, so the window ends at its
// size whatever order the window manager answers in.
class ScaleWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ScaleWatch(QWidget *window)
        : QObject(window)
        , window_(window)
        , id_(window->winId())
    {
        window->windowHandle()->installEventFilter(this);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        stepAnswer_.setSingleShot(true);
        stepAnswer_.setInterval(kStepAnswerMs);
        connect(&stepAnswer_, &QTimer::timeout, this, [this] {
            if (aside_)
                Back();
        });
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
        // The server's own notify or the window manager's (a sent event):
        // either is an answer.
        answer_ = QSize(configure->width, configure->height);
        Check();
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DevicePixelRatioChange) {
            refits_ = kRefits;
            aside_ = false;
            stepAnswer_.stop();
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
            const auto refit = [this] { Refit(); };
            QMetaObject::invokeMethod(this, refit, Qt::QueuedConnection);
        }
    }

    // Where mutter thinks the window has the fixed size already, it answers a
    // request for it with no resize; so the window goes a pixel smaller
    // first, and to its size once mutter has answered that (and not an
    // earlier request), or once it has not in time.
    void Refit()
    {
        pending_ = false;
        const QSize fixed = window_->minimumSize();
        const qreal ratio = window_->devicePixelRatio();
        if (aside_) {
            if (answer_ == (fixed - QSize(1, 1)) * ratio)
                Back();
        } else if (ServerSize() == fixed * ratio) {
            refits_ = kRefits; // settled
        } else if (refits_ > 0) {
            --refits_;
            aside_ = true;
            Send(fixed - QSize(1, 1));
            stepAnswer_.start();
        }
    }

    // The window's size, asked of the X server. Not from the notifies: a
    // manager's sent notify tells the size it thinks the window has, which
    // mutter can think wrongly after a change of scale, and of a run of
    // notifies Qt passes on only the last (openbox follows each resize of its
    // own with a sent notify).
    QSize ServerSize() const
    {
        xcb_connection_t *connection = X11Connection();
        if (!connection)
            return {};
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(
                connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(id_)), nullptr),
            &std::free);
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }

    static xcb_connection_t *X11Connection()
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }

    void Back()
    {
        aside_ = false;
        stepAnswer_.stop();
        Send(window_->minimumSize());
        window_->resize(window_->minimumSize());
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
        // Qt sends its requests to the X server as it next reads from it;
        // after a manager that did not answer, nothing may come to read.
        if (xcb_connection_t *connection = X11Connection())
            xcb_flush(connection);
    }

    QWidget *window_;
    WId id_;
    QSize answer_; // the size the last notify told, the server's or the manager's
    int refits_ = kRefits;
    bool pending_ = false;
    bool aside_ = false; // the window was sent a pixel smaller
    QTimer stepAnswer_;  // how long the step's answer may take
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
