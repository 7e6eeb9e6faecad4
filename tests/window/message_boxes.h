#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <utility>
#include <vector>

// Answers every modal message box that the window opens: records what it looked
// like and presses its OK button a moment later, so that no test blocks on a
// box. A test takes the boxes it expected; any box left over at its end was
// unexpected.
class MessageBoxes : public QObject {
public:
    struct Seen {
        QString text;
        QString caption;
        int buttons;
        bool okIsDefault;
        QMessageBox::Icon icon;
        Qt::WindowModality modality;
        Qt::TextFormat format;
        bool transientForWindow; // names the calculator's window as its parent
        QString description;     // what a screen reader finds as the box's description
    };

    MessageBoxes()
    {
        connect(&poll_, &QTimer::timeout, this, &MessageBoxes::Answer);
        poll_.start(10);
    }

    std::vector<Seen> seen;

    // The boxes seen so far, which the test thereby expected.
    std::vector<Seen> Take() { return std::exchange(seen, {}); }

    QStringList Texts() const
    {
        QStringList texts;
        for (const Seen &box : seen)
            texts << box.text;
        return texts;
    }

private:
    // Records a box when it first sees it, and presses OK the next time round:
    // the box stays open while the events waiting when it opened are handled.
    void Answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            open_ = nullptr;
            return;
        }
        if (box != open_) {
            open_ = box;
            // A box shown anew to come back in front of its window
            // (platform/box_in_front.h) is the one recorded already: the
            // same run of it.
            const int run = box->property("boxRun").toInt();
            if (box != recorded_ || run != recordedRun_ || run == 0)
                Record(box);
            recorded_ = box;
            recordedRun_ = run;
            return;
        }
        open_ = nullptr;
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    void Record(QMessageBox *box)
    {
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        seen.push_back({box->text(), box->windowTitle(), static_cast<int>(box->buttons().size()),
            ok && box->defaultButton() == ok, box->icon(), box->windowModality(), box->textFormat(),
            box->windowHandle() && box->parentWidget()
                && box->windowHandle()->transientParent() == box->parentWidget()->windowHandle(),
            QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description)});
    }

    QMessageBox *open_ = nullptr; // seen, not yet answered
    QMessageBox *recorded_ = nullptr;
    int recordedRun_ = 0;
    QTimer poll_;
};
