#include "key_button.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <qdrawutil.h>

#include <cmath>

namespace {

// The raised edge is two pixels wide; the caption is centred a pixel further
// in, and moves a pixel down and right while the key is held down. It is never
// clipped, so that a caption too large would show rather than be cut.
constexpr int kEdge = 2;
// A caption keeps at least a pixel of face between its ink and the edge: ink
// flush with the edge reads as cramped.
constexpr int kClearFace = 1;
// A caption reads left to right in a right-to-left layout too (-reverse, or
// a right-to-left language): "1/X" would otherwise show as "X/1".
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextDontClip | Qt::TextForceLeftToRight;
constexpr int kFocusWidth = 2;

QRect CaptionBox(const QRect &key, bool sunken)
{
    const int shift = sunken ? 1 : 0;
    return key.adjusted(kEdge + 1, kEdge + 1, -kEdge - 1, -kEdge - 1).translated(shift, shift);
}

// Whether the caption's ink stays on the face, a pixel clear of the raised
// edge, with the key up and down. The ink is found from the pixels of the
// caption drawn as the key draws it: font metrics only bound each glyph to a
// pixel or so.
bool Fits(const QFont &font, const QString &caption, const QSize &key, qreal scale)
{
    QImage image(key * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(CaptionBox(QRect(QPoint(0, 0), key), false), kCaptionFlags, caption);
    painter.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    }
    const int clear = qCeil((kEdge + kClearFace) * scale);
    const int shift = qCeil(scale);
    const QRect face = image.rect().adjusted(clear, clear, -clear, -clear);
    return ink.isNull() || (face.contains(ink) && face.contains(ink.translated(shift, shift)));
}

// The font itself where the caption fits; otherwise the same font in the
// largest whole size that fits.
QFont CaptionFont(QFont font, const QString &caption, const QSize &key, qreal scale)
{
    // Every attribute of the key's font counts, also those it takes from its
    // parents: drawn on an image, the font would otherwise take the
    // application's.
    font.setResolveMask(QFont::AllPropertiesResolved);
    const bool points = font.pointSizeF() > 0;
    const qreal size = points ? font.pointSizeF() : font.pixelSize();
    for (int smaller = qCeil(size) - 1; smaller >= 1; --smaller) {
        if (Fits(font, caption, key, scale))
            break;
        if (points)
            font.setPointSize(smaller);
        else
            font.setPixelSize(smaller);
    }
    return font;
}

// The focus shows as a solid ring on the face, a pixel inside the raised edge,
// in black or white, whichever stands out more from the face: at least 3:1 on
// any face, whatever the theme. The caption is drawn over it.
void PaintFocusRing(QPainter &painter, const QRect &key, const QColor &face)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](float channel) {
            return channel <= 0.03928f ? channel / 12.92f
                                       : std::pow((channel + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(colour.redF()) + 0.7152f * linear(colour.greenF())
            + 0.0722f * linear(colour.blueF());
    };
    // Against black the contrast is (L + 0.05) / 0.05, against white
    // 1.05 / (L + 0.05); they are equal where L + 0.05 is the root of 0.0525.
    const bool light = luminance(face) + 0.05f > std::sqrt(0.0525f);
    QPainterPath ring;
    ring.addRect(key.adjusted(kEdge + 1, kEdge + 1, -kEdge - 1, -kEdge - 1));
    ring.addRect(key.adjusted(kEdge + 1 + kFocusWidth, kEdge + 1 + kFocusWidth,
        -kEdge - 1 - kFocusWidth, -kEdge - 1 - kFocusWidth));
    painter.fillPath(ring, light ? Qt::black : Qt::white);
}

} // namespace

KeyButton::KeyButton(const QString &caption, const QColor &face, QWidget *parent)
    : QPushButton(caption, parent)
    , face_(face)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A light face keeps black text on every desktop, as in the default theme:
    // a dark theme's light button text would vanish on it. Set alone, the
    // colour merges with whatever palette the application has, now or later.
    if (qGray(face.rgb()) >= 128) {
        QPalette ink;
        ink.setColor(QPalette::ButtonText, Qt::black);
        setPalette(ink);
    }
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
    if (hasFocus())
        PaintFocusRing(painter, rect(), face_);

    // Fitted again whenever the key's font, caption, size or screen changes:
    // a new desktop font shows at once.
    const Fit wanted{font(), text(), size(), devicePixelRatioF()};
    if (!(fit_ == wanted)) {
        fit_ = wanted;
        captionFont_ = CaptionFont(font(), text(), size(), devicePixelRatioF());
    }
    painter.setFont(captionFont_);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(CaptionBox(rect(), sunken), kCaptionFlags, text());
}
