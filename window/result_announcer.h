#pragma once

#include "spoken_notice.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// Tells a screen reader the display's new text after a key has written it, as
// a polite announcement: the keyboard focus stays on the key and nothing on
// the window changes. A screen reader speaks text changes only of the object
// that has the focus, so without it a pressed key would say nothing of its
// result. Keys handled before the event loop comes round again are told once,
// with the last text; the same text written again is told again. A message
// box holds back what is told until it is closed.
class ResultAnnouncer : public QObject {
    Q_OBJECT
public:
    // display: the object the text belongs to; window: holds what the
    // announcement needs.
    ResultAnnouncer(QWidget *display, QWidget *window);

    // The display now shows this text.
    void Written(const QString &text);
    // A key's handler has run to its end (a message box it showed is closed).
    void KeyHandled();
    // A message box opens: nothing is told while it is open, not even a text
    // of keys handled before it.
    void BoxOpened();
    // The box is closed: a text still to be told is told now, as it is now.
    void BoxClosed();

    // What is said for a display text.
    static QString Spoken(const QString &text);

private:
    void Tell();

    SpokenNotice notice_;
    QString written_;
    bool pending_ = false;
    int boxesOpen_ = 0;
    QTimer timer_;
};
