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
class UpdateRequests : public QObject {
    Q_OBJECT

public:
    int seen = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (++seen == 1)
            static_cast<QWindow *>(watched)->requestUpdate();
        return true;
    }
};

} // namespace

#include "last_frame.moc"

void AwaitLastFrame(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle || !handle->isExposed() || !QGuiApplication::platformName().startsWith("wayland"))
        return;
    const bool updates = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    UpdateRequests requests;
    handle->installEventFilter(&requests);
    handle->requestUpdate();
    // A compositor answers within a frame or two; one that stopped answering
    // has left the window unexposed, and Qt then expects no answer.
    const QDeadlineTimer deadline(1000);
    while (requests.seen < 2 && !deadline.hasExpired() && handle->isExposed())
        QCoreApplication::processEvents(
            QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 10);
    handle->removeEventFilter(&requests);
    // Only marks the window for drawing; the caller hides it first.
    window->setUpdatesEnabled(updates);
}
#else
void AwaitLastFrame(QWidget *) { }
#endif
