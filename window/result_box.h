#pragma once

#include <QTextEdit>

// The display box: a text box that shows that it has the keyboard focus by a
// black ring inside its frame, around the text, besides its caret. The ring
// stands out from the box's light grey in every theme.
class ResultBox : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
