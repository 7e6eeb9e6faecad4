#include "centred_message_box.h"

#include <QShowEvent>

void CentredMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event); // sizes the box to its text, and places it
    if (event->spontaneous() || !parentWidget())
        return;
    const QRect window = parentWidget()->window()->geometry();
    move(pos() + window.center() - geometry().center());
}
