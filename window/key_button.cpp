#include "key_button.h"

#include <QPainter>
#include <qdrawutil.h>

KeyButton::KeyButton(const QString &caption, const QColor &face, QWidget *parent)
    : QPushButton(caption, parent)
    , face_(face)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool sunken = isDown();
    // The edge takes its light and dark from the face, so every key looks alike.
    QPalette edge(face_);
    edge.setColor(QPalette::Light, face_.lighter(170));
    edge.setColor(QPalette::Midlight, face_.lighter(130));
    edge.setColor(QPalette::Dark, face_.darker(170));
    edge.setColor(QPalette::Mid, face_.darker(130));
    edge.setColor(QPalette::Shadow, Qt::black);
    const QBrush fill(face_);
    qDrawWinButton(&painter, rect(), edge, sunken, &fill);

    const QRect text = rect().adjusted(3, 3, -3, -3).translated(sunken ? 1 : 0, sunken ? 1 : 0);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(text, Qt::AlignCenter, this->text());

    if (hasFocus()) {
        // A dotted frame in the caption's colour shows on any face colour.
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}
