#include "result_announcer.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleWidget>
#endif

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 has no announcement, and its desktop bridge sends a changed name
// without the name, so a screen reader cannot speak that either. What Orca
// speaks is a notification newly shown inside a status bar. Two hidden widgets
// take these roles; the notification's name is the text, and it is shown to
// the screen reader alone. Without the status bar Orca says "notification"
// before each text.

// The factory knows them by class name, hence Q_OBJECT.
class AnnouncementBar : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class Announcement : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

QAccessibleInterface *AnnouncementFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(AnnouncementBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
    if (className == QLatin1String(Announcement::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

// Before any widget exists: a widget's accessible interface is made once, at
// the first event about it, and kept.
void InstallAnnouncementFactory()
{
    QAccessible::installFactory(AnnouncementFactory);
}
Q_COREAPP_STARTUP_FUNCTION(InstallAnnouncementFactory)
#endif

} // namespace

ResultAnnouncer::ResultAnnouncer(QWidget *display, QWidget *window)
    : QObject(window)
    , display_(display)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    auto *bar = new AnnouncementBar(window);
    bar->setObjectName("announcementBar");
    bar->hide();
    notice_ = new Announcement(bar);
    notice_->setObjectName("announcement");
#endif
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ResultAnnouncer::Tell);
}

QString ResultAnnouncer::Spoken(const QString &text)
{
    // The blank in the sign place is not read; a cleared display is a blank.
    const QString spoken = text.trimmed();
    return spoken.isEmpty() ? QStringLiteral("blank") : spoken;
}

void ResultAnnouncer::Written(const QString &text)
{
    written_ = text;
    pending_ = true;
}

void ResultAnnouncer::KeyHandled()
{
    // Told once the keys already waiting are handled too: only the last text
    // of a quick run is heard.
    if (pending_)
        timer_.start();
}

void ResultAnnouncer::Tell()
{
    pending_ = false;
    const QString spoken = Spoken(written_);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(display_, spoken);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    // The new name goes out with its change event: a screen reader that keeps
    // the names it has read would speak the earlier text.
    notice_->setAccessibleName(spoken);
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include "result_announcer.moc"
#endif
