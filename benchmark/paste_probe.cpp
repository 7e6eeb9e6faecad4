// Pastes one large text into the display box of a real calculator window and
// times what a user waits for:
//   paste_ms  from the paste until the window has drawn it and has no event left;
//   type_ms   a key typed at the end of the text, until drawn;
//   answer_ms a click on "X<>Y", until handled and drawn (the
//             window answers again; the key leaves the display as it is);
//   enter_ms  a click on "Enter" that reads the pasted number, until drawn;
//   rss_kb    the peak resident memory of the process (VmHWM) at the end.
// The text is "0." and then digits up to its length (one word, which "Enter"
// reads as 1), or with --lines lines of words like a log file (which reads as 2026).
// It prints one line "chars=... paste_ms=... type_ms=... answer_ms=... enter_ms=...
// rss_kb=... x=..." and exits 1 if the box lost some of the text or "Enter" read
// another number than the text begins with.
//
// Usage: paste_probe CHARACTERS [--lines]

#include "main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

QString Text(qsizetype length, bool lines)
{
    if (!lines)
        return "0." + QString(length - 2, '9');
    const QString line = "2026-12-22 10:15:07 info request served in 12 ms by worker 3\n";
    QString text;
    text.reserve(length);
    while (text.size() + line.size() <= length)
        text += line;
    return text + QString(length - text.size(), 'x');
}

// Drains every pending event, the paint of what changed among them.
double Settle(QWidget &window, QElapsedTimer &clock)
{
    window.repaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: paste_probe CHARACTERS [--lines]\n");
        return 2;
    }
    const qsizetype length = std::strtoll(argv[1], nullptr, 10);
    const bool lines = argc > 2 && std::string(argv[2]) == "--lines";

    Form1 form;
    form.show();
    QElapsedTimer clock;
    clock.start();
    while (!form.isVisible() || clock.elapsed() < 200) // mapped and drawn
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    auto *result = form.findChild<QTextEdit *>("Result");
    auto *exchange = form.findChild<QPushButton *>("Commandbxy");
    auto *enter = form.findChild<QPushButton *>("Commandbenter");
    if (!result || !exchange || !enter) {
        std::fprintf(stderr, "paste_probe: no display box or Enter key\n");
        return 1;
    }
    QApplication::clipboard()->setText(Text(length, lines));
    QCoreApplication::processEvents();

    result->setFocus();
    result->selectAll();
    clock.restart();
    result->paste();
    const double pasteMs = Settle(form, clock);
    const bool whole = result->toPlainText().size() == length;

    // A key typed at the end of the text, as a user goes on typing.
    clock.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(result, &press);
    const double typeMs = Settle(form, clock);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(result, &backspace);
    Settle(form, clock);

    clock.restart();
    exchange->click();
    const double answerMs = Settle(form, clock);

    clock.restart();
    enter->click();
    const double enterMs = Settle(form, clock);

    const double expected = lines ? 2026 : 1;
    std::printf("chars=%lld paste_ms=%.1f type_ms=%.1f answer_ms=%.1f enter_ms=%.1f rss_kb=%ld "
                "x=%.15g%s\n",
        static_cast<long long>(length), pasteMs, typeMs, answerMs, enterMs, PeakRssKb(), form.X,
        whole ? "" : " (text cut)");
    return form.X == expected && whole ? 0 : 1;
}
