#include "display_layout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// Far longer than a line of the box, and short enough to lay out at once.
constexpr qsizetype kLongWord = 1000;

bool HasLongWord(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongWord)
            return true;
    }
    return false;
}

// Left and right swap in a right-to-left paragraph, as in Qt's own layout.
Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft)
            alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

} // namespace

DisplayLayout::DisplayLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{ }

bool DisplayLayout::IsLaidOut(const QTextBlock &block) const
{
    return block.isValid() && block.position() < laidOutEnd_;
}

void DisplayLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // A change below the last line laid out changes nothing that can be seen.
    QTextDocument *doc = document();
    if ((cut_ && from >= laidOutEnd_) || doc->pageSize().isNull())
        return;

    const qreal margin = doc->documentMargin();
    qreal y = margin;
    int lines = 0;
    QTextBlock block = doc->begin();
    for (; block.isValid() && lines < kMaxLines; block = block.next())
        lines += LayOutBlock(block, y, kMaxLines - lines);
    // The paragraphs that were laid out, or changed, and now lie below the last
    // line lose their lines.
    const int staleEnd = qMax(laidOutEnd_ - charsRemoved + charsAdded, from + charsAdded);
    laidOutEnd_ = block.isValid() ? block.position() : doc->characterCount();
    cut_ = block.isValid() || lines >= kMaxLines;
    for (; block.isValid() && block.position() < staleEnd; block = block.next())
        block.clearLayout();

    const QSizeF size(doc->pageSize().width(), y + margin);
    if (size != size_) {
        size_ = size;
        emit documentSizeChanged(size_);
    }
    emit update(QRectF(0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

int DisplayLayout::LayOutBlock(const QTextBlock &block, qreal &y, int maxLines) const
{
    const QTextDocument *doc = document();
    QTextOption option = doc->defaultTextOption();
    const Qt::LayoutDirection direction = block.textDirection();
    option.setTextDirection(direction);
    option.setAlignment(VisualAlignment(direction, option.alignment()));
    const qreal width = doc->pageSize().width() - 2 * doc->documentMargin();
    if (doc->pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);
    else if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere
        && HasLongWord(block.text()))
        option.setWrapMode(QTextOption::WrapAnywhere);

    QTextLayout *layout = block.layout();
    layout->setTextOption(option);
    // Kept after the layout: else the cursor and each painting would go over the
    // whole of a long paragraph again.
    layout->setCacheEnabled(true);
    layout->setPosition(QPointF(doc->documentMargin(), y));
    layout->beginLayout();
    qreal lineTop = 0;
    qreal bottom = 0;
    int count = 0;
    for (; count < maxLines; ++count) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(qMax<qreal>(0, width));
        line.setPosition(QPointF(0, lineTop));
        bottom = lineTop + line.height();
        // Each line takes its height rounded up to whole pixels, as in Qt's layout.
        lineTop += std::ceil(line.ascent() + line.descent() + line.leading());
    }
    layout->endLayout();
    y += qMax(lineTop, bottom);
    return count;
}

void DisplayLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QPen oldPen = painter->pen();
    for (QTextBlock block = document()->begin(); IsLaidOut(block); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QRectF rect = blockBoundingRect(block);
        if (context.clip.isValid()
            && (rect.bottom() < context.clip.top() || rect.top() > context.clip.bottom()))
            continue;

        const int start = block.position();
        const int length = block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const int from = selection.cursor.selectionStart() - start;
            const int to = selection.cursor.selectionEnd() - start;
            if (from < length && to > 0 && to > from)
                selections.append({from, to - from, selection.format});
        }
        painter->setPen(context.palette.color(QPalette::Text));
        layout->draw(painter, QPointF(), selections, context.clip);

        int cursor = context.cursorPosition;
        if (cursor < -1 && !layout->preeditAreaText().isEmpty())
            cursor = layout->preeditAreaPosition() - (cursor + 2);
        else if (cursor >= start && cursor < start + length)
            cursor -= start;
        else
            continue;
        layout->drawCursor(painter, QPointF(), cursor, cursorWidth_);
    }
    painter->setPen(oldPen);
}

int DisplayLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    // Above the text is its start and below it its end, as in Qt's layout;
    // between, the place in the line at the point's height.
    const int outside = accuracy == Qt::ExactHit ? -1 : 0;
    QTextBlock block = document()->begin();
    if (!IsLaidOut(block) || point.y() < block.layout()->position().y())
        return outside;
    int end = 0;
    for (; IsLaidOut(block); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF local = point - layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (local.y() < line.y() + line.height()) {
                if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(local))
                    return -1;
                return block.position() + line.xToCursor(local.x());
            }
            end = block.position() + line.textStart() + line.textLength();
        }
    }
    if (accuracy == Qt::ExactHit)
        return -1;
    return cut_ ? end : document()->characterCount() - 1;
}

QRectF DisplayLayout::frameBoundingRect(QTextFrame *frame) const
{
    return frame == document()->rootFrame() ? QRectF(QPointF(), size_) : QRectF();
}

QRectF DisplayLayout::blockBoundingRect(const QTextBlock &block) const
{
    // A paragraph below the last line has no place.
    if (!IsLaidOut(block))
        return {};
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position());
    return rect;
}
