#pragma once

#include <QMessageBox>

// The calculator's message box: its caption, plain text, one OK that is the
// default, no icon, modal to the application. It is wide enough for a title bar
// to show the whole caption beside the frame's buttons, and it opens centred on
// its window.
class CalculatorMessageBox : public QMessageBox {
    Q_OBJECT

public:
    CalculatorMessageBox(const QString &caption, QWidget *parent);

    // Shows this message, and has a screen reader speak it with the box.
    void SetMessage(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
};
