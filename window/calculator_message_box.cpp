#include "calculator_message_box.h"

#include "last_frame.h"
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
    // The box sizes itself to its text when shown, and to its caption in too
    // little room for a title bar's buttons; the row of buttons spans the box,
    // so its least width is the box's least width.
    const QMargins margins = layout()->contentsMargins();
    findChild<QDialogButtonBox *>()->setMinimumWidth(
        TitleBarWidth(caption) - margins.left() - margins.right());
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

void CalculatorMessageBox::done(int result)
{
    AwaitLastFrame(this); // the box hides now
    QMessageBox::done(result);
}
