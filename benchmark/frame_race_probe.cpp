// Shows Qt 6.4.2's Wayland frame-callback race (platform/last_frame.h) on demand:
// opens ROUNDS windows one after another over a window of its own, each drawing
// frame after frame, and closes each a few milliseconds after it first shows,
// while the compositor may be answering its last frame. The windows are closed
// every way the calculator's windows close: the message box by OK clicked with
// the mouse, by Space on OK, by Enter, by Escape and by its title bar's close;
// a window closed; a menu closed by Escape, or hidden for the next one on a
// menu bar; a tooltip that Qt hides. With --guard the guard is on
// (GuardLastFrames()), as in the calculator. A copy that the race hits aborts
// or dies of a signal; one that lives prints "rounds=N guard=0|1" and exits 0.
// scripts/frame_race.sh runs it, also with the frame thread held up
// (frame_thread_delay.cpp) so that the race shows at once.
//
// Usage: frame_race_probe [--guard] [--way WAY] [ROUNDS]   (default 50), on Wayland
// WAY: one of the ways above, by the names in kWays; by default each in turn.

#include "calculator_message_box.h"
#include "last_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Asks for its next frame as soon as it has drawn one, so that a frame is
// nearly always waiting for the compositor's answer.
class BusyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromHsv(frames_++ * 7 % 360, 160, 220));
        update();
    }

private:
    int frames_ = 0;
};

// Has any widget draw frame after frame as BusyWindow does: the box, the menu
// and the tooltip are Qt's own.
class KeepsDrawing : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            static_cast<QWidget *>(watched)->update();
        return false;
    }
};

KeepsDrawing keepsDrawing;

// Handles events for the given milliseconds, or until the condition holds.
template <typename Condition> void Run(int milliseconds, Condition done)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Shows the window drawing, and lets it draw for a few milliseconds. False if
// it never showed, or Qt closed it meanwhile.
bool ShowDrawing(QWidget *window)
{
    const QPointer<QWidget> shown(window);
    window->installEventFilter(&keepsDrawing);
    if (!window->isVisible())
        window->show();
    const auto exposed
        = [&] { return shown && shown->windowHandle() && shown->windowHandle()->isExposed(); };
    Run(2000, exposed);
    if (!exposed())
        return false;
    window->update();
    Run(int(QRandomGenerator::global()->bounded(1, 12)), [] { return false; });
    return exposed();
}

void Key(QWidget *to, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::sendEvent(to, &release);
}

void Click(QWidget *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(
        QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
}

// Opens the calculator's message box over the window, and closes it so.
bool CloseBox(QWidget *window, const std::function<void(QMessageBox *)> &close)
{
    CalculatorMessageBox box("ProjectOstraK", window);
    box.setText("Divide overflow");
    if (!ShowDrawing(&box))
        return false;
    close(&box);
    Run(2000, [&] { return !box.isVisible(); }); // Enter presses OK a moment later
    return !box.isVisible();
}

struct Way {
    const char *name;
    std::function<bool(QWidget *window)> close; // false: it did not show or close
};

const Way kWays[] = {
    {"ok-mouse",
        [](QWidget *w) {
            return CloseBox(w, [](QMessageBox *b) { Click(b->button(QMessageBox::Ok)); });
        }},
    {"ok-space",
        [](QWidget *w) {
            return CloseBox(
                w, [](QMessageBox *b) { Key(b->button(QMessageBox::Ok), Qt::Key_Space); });
        }},
    {"enter",
        [](QWidget *w) { return CloseBox(w, [](QMessageBox *b) { Key(b, Qt::Key_Return); }); }},
    {"escape",
        [](QWidget *w) { return CloseBox(w, [](QMessageBox *b) { Key(b, Qt::Key_Escape); }); }},
    {"title-close", [](QWidget *w) { return CloseBox(w, [](QMessageBox *b) { b->close(); }); }},
    {"window-closed",
        [](QWidget *) {
            BusyWindow other;
            other.resize(160, 100);
            if (!ShowDrawing(&other))
                return false;
            other.close();
            return true;
        }},
    {"menu-left", // hidden, as a menu bar hides its open menu for the next one
        [](QWidget *w) {
            LastFrameMenu menu(w);
            menu.addAction("&About");
            menu.popup(w->mapToGlobal(QPoint(10, 10)));
            if (!ShowDrawing(&menu)) // see "menu"
                return !menu.isVisible();
            menu.hide();
            return true;
        }},
    {"menu",
        [](QWidget *w) {
            QMenu menu(w);
            menu.addAction("E&xit");
            menu.popup(w->mapToGlobal(QPoint(10, 10)));
            // KWin closes a popup at once that no click of the user opened.
            if (!ShowDrawing(&menu))
                return !menu.isVisible();
            Key(&menu, Qt::Key_Escape);
            return !menu.isVisible();
        }},
    {"tooltip",
        [](QWidget *w) {
            QToolTip::showText(w->mapToGlobal(QPoint(10, 10)), "Calculation Result", w);
            QPointer<QWidget> tip;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel"))
                    tip = top;
            if (!tip)
                return false;
            if (!ShowDrawing(tip)) // a compositor's focus change may hide it at once
                return !tip || !tip->isVisible();
            QToolTip::hideText(); // Qt hides it a moment later
            Run(2000, [&] { return !tip || !tip->isVisible(); });
            return !tip || !tip->isVisible();
        }},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    bool guard = false;
    int rounds = 50;
    const Way *only = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--guard") == 0) {
            guard = true;
        } else if (std::strcmp(argv[i], "--way") == 0 && i + 1 < argc) {
            ++i;
            for (const Way &way : kWays)
                if (std::strcmp(argv[i], way.name) == 0)
                    only = &way;
            if (!only) {
                std::fprintf(stderr, "frame_race_probe: no way %s\n", argv[i]);
                return 2;
            }
        } else {
            rounds = std::atoi(argv[i]);
        }
    }
    if (!QGuiApplication::platformName().startsWith("wayland"))
        std::fprintf(stderr, "frame_race_probe: on %s, not Wayland: there is no race to show\n",
            qPrintable(QGuiApplication::platformName()));
    if (guard)
        GuardLastFrames();

    BusyWindow window; // closed at the end, a round of its own
    window.resize(320, 200);
    if (!ShowDrawing(&window)) {
        std::fprintf(stderr, "frame_race_probe: the window never showed\n");
        return 3;
    }
    const int ways = int(std::size(kWays));
    for (int i = 0; i < rounds; ++i) {
        const Way &way = only ? *only : kWays[i % ways];
        if (!way.close(&window)) {
            std::fprintf(
                stderr, "frame_race_probe: %s: the window did not show or close\n", way.name);
            return 3;
        }
    }
    window.close();
    std::printf("rounds=%d guard=%d\n", rounds, guard ? 1 : 0);
    return 0;
}
