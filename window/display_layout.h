#pragma once

#include <QAbstractTextDocumentLayout>
#include <QSizeF>

class QTextBlock;

// The display box's text layout. It places the lines of the box's plain text
// where Qt's own document layout places them, but lays the text out from its
// start down to kMaxLines lines only: the box shows two, and what lies deeper
// stays in the document, whole and unseen. Qt's layout lays out every line of a
// pasted document, in time and memory that grow with its length, and from
// 8388607 pixels of lines on (about 7 million digits in the box) it loops for
// ever. A paragraph holding a word far longer than a line wraps anywhere: Qt
// takes time that grows with the word's length for each line of such a word
// when it looks for a word boundary first.
class DisplayLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
    // Set by the text box from its style.
    Q_PROPERTY(int cursorWidth MEMBER cursorWidth_)
public:
    static constexpr int kMaxLines = 200;

    explicit DisplayLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return size_; }
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool IsLaidOut(const QTextBlock &block) const;
    int LayOutBlock(const QTextBlock &block, qreal &y, int maxLines) const;

    int cursorWidth_ = 1;
    int laidOutEnd_ = 0; // the document position after the last block laid out
    bool cut_ = false;   // the lines stop before the end of the text
    QSizeF size_;
};
