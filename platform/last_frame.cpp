#include "last_frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_VERSION < QT_VERSION_CHECK(6, 4, 3)
namespace {

// Holds back the window's update requests and counts them. Qt delivers a
// requested update only once no frame is waiting for the compositor, and
// delivers the second only after its frame thread has let go of the window.
// It also holds back the widget's deletion: the close that is waiting has
// yet to reach the widget.
class FrameWait : public QObject {
    Q_OBJECT

public:
    int updates = 0;
    bool deleteLater = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete && watched->isWidgetType()) {
            deleteLater = true;
            return true;
        }
        if (event->type() != QEvent::UpdateRequest || !watched->isWindowType())
            return false;
        if (++updates == 1)
            static_cast<QWindow *>(watched)->requestUpdate();
        return true;
    }
};

// Every window of Qt Widgets is sent Close before it hides, however it
// closes: a message box answered any way (Qt 6.3 and later close a dialog
// when it is done), a menu, a tooltip, a window closed from its title bar or
// by quitting.
class LastFrameGuard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            AwaitLastFrame(static_cast<QWidget *>(watched));
        return false;
    }
};

bool guarded = false; // on Wayland, once GuardLastFrames() has run

} // namespace

void AwaitLastFrame(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!guarded || !handle || !handle->isExposed())
        return;
    const bool updates = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    FrameWait wait;
    window->installEventFilter(&wait);
    handle->installEventFilter(&wait);
    handle->requestUpdate();
    // A compositor answers within a frame or two: weston took 6 ms, and with
    // every core busy 15 ms, under 40 ms in 99 closes of 100, at most 114 ms.
    // One that draws the window no more answers nothing: it has left the
    // window unexposed, and Qt then expects no answer, or it has minimised it,
    // which Qt 6.4.2 forgets at the compositor's next configure. The deadline
    // bounds that wait, with room over the slowest answer (a deadline of 100
    // ms let the race through on a loaded machine now and then). Timers and
    // input wait: nothing of the program runs while its window closes.
    const QDeadlineTimer deadline(250);
    while (wait.updates < 2 && !deadline.hasExpired() && handle->isExposed())
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    handle->removeEventFilter(&wait);
    window->removeEventFilter(&wait);
    // Only marks the window for drawing; it hides first.
    window->setUpdatesEnabled(updates);
    if (wait.deleteLater) // a tooltip that Qt closed and let go meanwhile
        window->deleteLater();
}

void GuardLastFrames()
{
    if (guarded || !QGuiApplication::platformName().startsWith("wayland"))
        return;
    guarded = true;
    QCoreApplication::instance()->installEventFilter(
        new LastFrameGuard(QCoreApplication::instance()));
}

void LastFrameMenu::setVisible(bool visible)
{
    if (!visible && isVisible())
        AwaitLastFrame(this);
    QMenu::setVisible(visible);
}

#include "last_frame.moc"
#else
void GuardLastFrames() { }

void AwaitLastFrame(QWidget *) { }

void LastFrameMenu::setVisible(bool visible)
{
    QMenu::setVisible(visible);
}
#endif
