#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

// A key of the calculator: a push button whose whole face is painted in its own
// back colour, with a raised edge and the caption centred on it. The default
// style would shade the face instead. A caption too large for the face at the
// key's font is drawn in the largest size of that font that fits.
class KeyButton : public QPushButton {
    Q_OBJECT
public:
    KeyButton(const QString &caption, const QColor &face, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the caption's font was fitted to, and the font found.
    struct Fit {
        QFont asked;
        QString caption;
        QSize size;
        qreal scale = 0;
        bool operator==(const Fit &) const = default;
    };

    QColor face_;
    Fit fit_;
    QFont captionFont_;
};
