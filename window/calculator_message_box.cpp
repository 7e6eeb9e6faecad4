#include "calculator_message_box.h"

#include "fixed_frame.h"
#include "spoken_notice.h"
#include "title_bar.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QShowEvent>

CalculatorMessageBox::CalculatorMessageBox(const QString &caption, QWidget *parent)
    : QMessageBox(parent)
{
    setWindowTitle(caption);
    setTextFormat(Qt::PlainText);
    setIcon(QMessageBox::NoIcon);
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    setWindowModality(Qt::ApplicationModal);
    SayFixedInMotifHints(this);
    // Text that the mouse can select is laid out by a text editor inside the
    // label, whose every change Qt 6.8 passes to a screen reader as a text
    // event of the label, which has no text to read: five warnings on stderr
    // as the box opens. The message is one short line; nothing is lost.
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The box sizes itself to its text when shown, and to its caption in too
    // little room for a title bar's buttons. QMessageBox documents no way to
    // widen it: this relies on how Qt 6 builds it, a layout that spans the box
    // with one QDialogButtonBox, a child of its own, across it, so that the
    // row of buttons' least width is the box's least width. Should a Qt build
    // it otherwise, the box keeps its own width, and says so.
    auto *buttons = findChild<QDialogButtonBox *>();
    if (buttons == nullptr || layout() == nullptr) {
        qWarning("CalculatorMessageBox: this Qt's QMessageBox has no button box to widen");
        return;
    }
    const QMargins margins = layout()->contentsMargins();
    buttons->setMinimumWidth(TitleBarWidth(caption) - margins.left() - margins.right());
}

void CalculatorMessageBox::SetMessage(const QString &text)
{
    setText(text);
    DescribeBox(this, text);
}

void CalculatorMessageBox::showEvent(QShowEvent *event)
{
    // Qt places a dialog by taking an estimate of the window manager's frame
    // off the position, but a dialog not yet framed takes that position for
    // its client area: under a window manager the box would open a title
    // bar's height too high. Centring the client areas centres the frames,
    // which are alike.
    QMessageBox::showEvent(event); // sizes the box to its text, and places it
    if (event->spontaneous() || !parentWidget())
        return;
    const QRect window = parentWidget()->window()->geometry();
    move(pos() + window.center() - geometry().center());
}
