#pragma once

#include <QImage>
#include <QPushButton>
#include <QtMath>

#include <algorithm>
#include <cmath>

// What the window paints, read back from its pixels: where a key's caption
// lies, and how well a text stands out from what is behind it.

// A key as it paints itself, up or held down, and the same key painted
// without its caption.
struct KeyPaint {
    QImage painted;
    QImage blank;

    // The pixels that the caption paints, in device pixels.
    QRect Ink() const
    {
        QRect ink;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (painted.pixel(x, y) != blank.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }
};

inline KeyPaint PaintKey(QPushButton *key, bool down = false)
{
    key->setDown(down);
    KeyPaint paint;
    paint.painted = key->grab().toImage();
    const QString caption = key->text();
    key->setText(QString());
    paint.blank = key->grab().toImage();
    key->setText(caption);
    key->setDown(false);
    return paint;
}

inline QRect CaptionInk(QPushButton *key, bool down = false)
{
    return PaintKey(key, down).Ink();
}

// A key's face inside its two-pixel raised edge, in device pixels.
inline QRect KeyFace(const QPushButton *key)
{
    const qreal scale = key->devicePixelRatioF();
    const int edge = qCeil(2 * scale);
    return QRect(QPoint(0, 0), key->size() * scale).adjusted(edge, edge, -edge, -edge);
}

// The relative luminance of a colour on the screen, as WCAG defines it.
inline double Luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double Contrast(const QColor &a, const QColor &b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour of a text drawn on a plain back: of all the pixels in the area,
// the one that stands out most from the back. Smoothed edges blend the two,
// so it is the text's own colour where the text is at least a stroke wide.
inline QColor InkColour(const QImage &image, const QRect &area, const QColor &back)
{
    QColor ink = back;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Contrast(image.pixelColor(x, y), back) > Contrast(ink, back))
                ink = image.pixelColor(x, y);
    return ink;
}
