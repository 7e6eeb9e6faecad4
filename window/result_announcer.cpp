#include "result_announcer.h"

#include <QWidget>

ResultAnnouncer::ResultAnnouncer(QWidget *display, QWidget *window)
    : QObject(window)
    , notice_(display, window)
{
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

void ResultAnnouncer::BoxOpened()
{
    ++boxesOpen_;
}

void ResultAnnouncer::BoxClosed()
{
    if (--boxesOpen_ == 0)
        KeyHandled();
}

void ResultAnnouncer::Tell()
{
    // A screen reader would speak it over the box, and the box's loop runs
    // the timer of keys handled just before it opened.
    if (boxesOpen_ > 0)
        return;
    pending_ = false;
    notice_.Tell(Spoken(written_));
}
