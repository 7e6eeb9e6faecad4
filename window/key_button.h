#pragma once

#include <QColor>
#include <QPushButton>

// A key of the calculator: a push button whose whole face is painted in its own
// back colour, with a raised edge and the caption centred on it. The default
// style would shade the face instead.
class KeyButton : public QPushButton {
    Q_OBJECT
public:
    KeyButton(const QString &caption, const QColor &face, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor face_;
};
