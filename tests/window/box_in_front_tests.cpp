// A message box stays reachable: a click on the calculator's window while the
// box is up leaves the box in front with the keyboard focus, and the window
// takes no click. The click is a user's mouse through the desktop: the
// program that OSTRA_CLICK names (given the window's title and a point of its
// client area), or the X server's test extension on X11; skipped where there
// is neither (a compositor without a seat).

#include "window_fixture.h"
#include "x11_frames.h"

#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWindow>

namespace {

// Starts a click at AT, a point of the window's client area, as the pointer
// makes it.
void StartClick(QProcess &click, QWidget &window, QPoint at)
{
    const QString tool = qEnvironmentVariable("OSTRA_CLICK");
    if (!tool.isEmpty()) {
        click.start(tool, {window.windowTitle(), QString::number(at.x()), QString::number(at.y())});
        return;
    }
    const QPoint global = window.mapToGlobal(at) * window.devicePixelRatio();
    click.start("xdotool",
        {"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

bool Clicked(const QProcess &click)
{
    return click.exitStatus() == QProcess::NormalExit && click.exitCode() == 0;
}

// The titles of the program's windows from the bottom of the desktop's stack
// to its top, from the program that OSTRA_STACKING names; empty where none is
// named.
QStringList Stacking()
{
    const QString tool = qEnvironmentVariable("OSTRA_STACKING");
    if (tool.isEmpty())
        return {};
    QProcess stacking;
    stacking.start(tool, QStringList());
    if (!stacking.waitForFinished(10000) || stacking.exitCode() != 0)
        return {"(" + tool + " failed)"};
    return QString::fromUtf8(stacking.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// On X11, the window that the window manager names active, as a user sees it
// by its lit title bar; empty where none names one (no window manager).
QString ActiveWindow()
{
    if (QGuiApplication::platformName() != "xcb")
        return {};
    return QRegularExpression("window id # (0x[0-9a-f]+)")
        .match(XProperty("-root", "_NET_ACTIVE_WINDOW"))
        .captured(1);
}

bool InFrontWithTheFocus(QMessageBox &box)
{
    if (QGuiApplication::focusWindow() != box.windowHandle() || !box.isVisible())
        return false;
    // Qt keeps its own focus on the box even where the window manager has
    // made the window active.
    const QString active = ActiveWindow();
    if (!active.isEmpty() && active != WindowId(box))
        return false;
    const QStringList stack = Stacking();
    return stack.isEmpty()
        || stack.lastIndexOf(box.windowTitle()) > stack.lastIndexOf(QString("Form1"));
}

} // namespace

class BoxInFrontTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("OSTRA_CLICK") && OnWayland())
            QSKIP("No click through this compositor (OSTRA_CLICK names none)");
    }

    void init() { window.Open(); }
    void cleanup() { window.Close(); }

    // The click comes while the box runs, as a user's does: each step is
    // taken from the event loop, never from a wait inside it.
    void clickOnTheWindowLeavesTheBoxInFront()
    {
        window.boxes.reset(); // this test answers the box itself
        // A key at the face's left edge, well clear of the box in the middle.
        QPushButton *key = window.Key("eX");
        const QPoint at = key->mapTo(window.form.get(), key->rect().center());
        const QString shown = " 0";
        QProcess click;
        enum { Opening, Clicking, Done } step = Opening;
        QString failure = "the box did not open with the focus";
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !InFrontWithTheFocus(*box))
                return;
            if (step == Opening) {
                step = Clicking;
                failure = "the box is not in front with the focus after the click";
                StartClick(click, *window.form, at);
            } else if (step == Clicking && click.state() == QProcess::NotRunning) {
                step = Done;
                failure = Clicked(click) ? "" : "the click failed: " + click.readAllStandardError();
                box->button(QMessageBox::Ok)->click();
            }
        });
        QTimer giveUp; // ends a box that never comes back
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [&] {
            poll.stop();
            failure += "; the stack, bottom to top: " + Stacking().join(", ");
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        giveUp.start(20000);
        window.Click("5 Enter 0 /");
        poll.stop();
        giveUp.stop();
        window.boxes = std::make_unique<MessageBoxes>();
        QVERIFY2(step == Done && failure.isEmpty(), qPrintable(failure));
        QCOMPARE(window.Display(), shown); // the window took no click

        // Once the box is answered and gone from the screen, as a user sees
        // it, the same click reaches the key: e to the power of 0.
        QTRY_VERIFY2(!Stacking().contains(Form1::kTitle), qPrintable(Stacking().join(", ")));
        StartClick(click, *window.form, at);
        QVERIFY(QTest::qWaitFor([&click] { return click.state() == QProcess::NotRunning; }, 20000));
        QVERIFY(Clicked(click));
        QTRY_COMPARE(window.Display(), QString(" 1"));
    }
};

WINDOW_TEST_MAIN(BoxInFrontTests)
#include "box_in_front_tests.moc"
