#pragma once

#include <QString>

class QWidget;

// Hands a screen reader a text to speak politely, with the keyboard focus left
// where it is and nothing on the window changed. Qt 6.8 and later send it as an
// announcement of the object the text belongs to. Qt before 6.8 (Debian 12's
// 6.4) has no announcement: there the text is the name of a notification shown
// to the screen reader alone. That stand-in can go once Qt 6.8 is the oldest
// Qt supported.
class SpokenNotice {
public:
    // source: the object the text belongs to; window: holds what the notice
    // needs before Qt 6.8.
    SpokenNotice(QWidget *source, QWidget *window);

    void Tell(const QString &spoken);

private:
    QWidget *source_;
    QWidget *notice_ = nullptr; // where the text is told, before Qt 6.8
};

// Has a screen reader speak a message box's text with the box, once. Orca 48
// (Debian 13, with Qt 6.8) reads an alert's description, or else only its
// labels of three words or more: "Divide overflow" went unheard. Orca 43
// (Debian 12, with Qt 6.4) reads the labels of any length and then the
// description too, which would say the text twice. So the box is described
// from Qt 6.8 on. It can go once a screen reader reads an alert's short
// labels again.
void DescribeBox(QWidget *box, const QString &text);
