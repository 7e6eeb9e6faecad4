#include "spoken_notice.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleWidget>

namespace {

// Qt 6.4's desktop bridge sends a changed name without the name, so a screen
// reader cannot speak that either. What Orca speaks is a notification newly
// shown inside a status bar. Two hidden widgets take these roles; the
// notification's name is the text. Without the status bar Orca says
// "notification" before each text.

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

} // namespace

#include "spoken_notice.moc"
#endif

SpokenNotice::SpokenNotice(QWidget *source, QWidget *window)
    : source_(source)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    auto *bar = new AnnouncementBar(window);
    bar->setObjectName("announcementBar");
    bar->hide();
    notice_ = new Announcement(bar);
    notice_->setObjectName("announcement");
#else
    Q_UNUSED(window);
#endif
}

void SpokenNotice::Tell(const QString &spoken)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source_, spoken);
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

void DescribeBox(QWidget *box, const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    box->setAccessibleDescription(text);
#else
    Q_UNUSED(box);
    Q_UNUSED(text);
#endif
}
