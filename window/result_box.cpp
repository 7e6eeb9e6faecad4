#include "result_box.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Inside the text's margin, so that the ring never covers the text.
constexpr int kRingWidth = 2;

} // namespace

void ResultBox::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    QPainterPath ring;
    ring.addRect(area);
    ring.addRect(area.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
    painter.fillPath(ring, Qt::black);
}

// The text box repaints only its caret when the focus comes or goes.
void ResultBox::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    viewport()->update();
}

void ResultBox::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    viewport()->update();
}
