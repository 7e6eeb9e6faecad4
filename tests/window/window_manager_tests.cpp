// The window under a real window manager, for what a window manager changes:
// the title it shows, the fixed size it keeps, and the message box's title
// and place. Read from the X server's properties and the screen's pixels, or
// on sway (natively and through its Xwayland) from sway's tree and its screen;
// skipped where no window manager runs (a bare X server, weston).

#include "sway_tree.h"
#include "window_fixture.h"
#include "x11_frames.h"

#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// The colours of one title bar on the screen, and which of its pixels are the
// caption's ink: those that stand out from the most common colour of their row
// (the bar's or its label's face, plain or shaded from top to bottom).
struct TitleBar {
    QImage image;
    QImage ink; // white where a pixel is ink

    explicit TitleBar(QImage shown)
        : image(std::move(shown))
        , ink(image.size(), QImage::Format_Grayscale8)
    {
        ink.fill(0);
        for (int y = 0; y < image.height(); ++y) {
            QHash<QRgb, int> counts;
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
            QRgb face = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(face))
                    face = it.key();
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const int distance = qAbs(qRed(pixel) - qRed(face))
                    + qAbs(qGreen(pixel) - qGreen(face)) + qAbs(qBlue(pixel) - qBlue(face));
                if (distance > kInkDistance)
                    ink.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
    }

    bool IsInk(int x, int y) const { return qGray(ink.pixel(x, y)) != 0; }

    // The bounding box of the ink between two columns.
    QRect InkBetween(int left, int right) const
    {
        QRect box;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = left; x <= right; ++x)
                if (IsInk(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Whether the ink of `area` in `other` shows somewhere in this bar, column
    // for column and pixel for pixel.
    bool Shows(const TitleBar &other, const QRect &area) const
    {
        for (int top = 0; top + area.height() <= ink.height(); ++top)
            for (int left = 0; left + area.width() <= ink.width(); ++left)
                if (SameInk(other, area, QPoint(left, top)))
                    return true;
        return false;
    }

private:
    // Smoothed edges blend ink and face; only clear ink counts.
    static constexpr int kInkDistance = 120;

    bool SameInk(const TitleBar &other, const QRect &area, QPoint at) const
    {
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (IsInk(at.x() + x, at.y() + y) != other.IsInk(area.left() + x, area.top() + y))
                    return false;
        return true;
    }
};

// The title bar of a framed window as the window manager drew it: the frame
// above the client area, read from the frame window, or from sway's screen.
TitleBar TitleBarOf(const QWidget &window)
{
    if (OnSway()) {
        const std::optional<SwayWindow> shown = SwayWindowOf(window);
        return TitleBar(shown ? SwayScreenPixels(shown->titleBar) : QImage());
    }
    const QMargins extents = FrameExtents(window);
    const FrameWindow frame = FrameWindowOf(window);
    const QRect bar = QRect(frame.client, ClientOnScreen(window).size()) + extents;
    return TitleBar(WindowPixels(frame.id, bar.adjusted(0, 0, 0, extents.top() - bar.height())));
}

// Waits until the window manager has framed a shown window and the window is
// active, as a window the user works in.
bool Framed(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    // On Wayland, where Qt tells qWaitForWindowActive no activation, the
    // window itself says when sway has activated it.
    if (OnWayland() ? !QTest::qWaitFor([&window] { return window.isActiveWindow(); })
                    : !QTest::qWaitForWindowActive(&window))
        return false;
    if (OnSway())
        return QTest::qWaitFor([&window] {
            const std::optional<SwayWindow> shown = SwayWindowOf(window);
            return shown && shown->focused && !shown->titleBar.isEmpty();
        });
    return QTest::qWaitFor([&window] { return !FrameExtents(window).isNull(); });
}

// Where the window and its frame are on the screen, as the window manager has
// them.
QRect ClientShown(const QWidget &window)
{
    if (!OnSway())
        return ClientOnScreen(window);
    const std::optional<SwayWindow> shown = SwayWindowOf(window);
    return shown ? shown->client : QRect();
}

QRect FrameShown(const QWidget &window)
{
    if (!OnSway())
        return FrameOnScreen(window);
    const std::optional<SwayWindow> shown = SwayWindowOf(window);
    return shown ? shown->frame : QRect();
}

// Waits until the window manager has handled everything sent to it before,
// which it handles in order: a request that shows in the window's state, or
// on sway, which keeps no such state for a floating window, in its title. The
// request is undone in the same way, so that the window is not left above the
// windows that open after it.
bool WindowManagerCaughtUp(QWidget &window)
{
    if (OnSway()) {
        const QString title = window.windowTitle();
        for (const QString &next : {title + " ", title}) {
            window.setWindowTitle(next);
            if (!QTest::qWaitFor([&] {
                    const std::optional<SwayWindow> shown = SwayWindowOf(window);
                    return shown && shown->title == next;
                }))
                return false;
        }
        return true;
    }
    QWindow *handle = window.windowHandle();
    for (int step = 0; step < 2; ++step) {
        const bool above = !handle->flags().testFlag(Qt::WindowStaysOnTopHint);
        handle->setFlag(Qt::WindowStaysOnTopHint, above);
        if (!QTest::qWaitFor([&window, above] {
                return XProperty(WindowId(window), "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE")
                    == above;
            }))
            return false;
    }
    return true;
}

bool Maximised(const QWidget &window)
{
    if (OnSway())
        return false; // sway has no maximised state; the window's size and place tell
    return XProperty(WindowId(window), "_NET_WM_STATE").contains("MAXIMIZED");
}

// A double click of the pointer in the middle of the window's title bar, as a
// mouse makes it: through the X server's test extension, or through the
// program that OSTRA_DOUBLE_CLICK names (given X and Y) where the window
// manager takes its pointer from elsewhere.
bool DoubleClickTitle(QWidget &window)
{
    const QRect client = ClientOnScreen(window);
    const QPoint at(client.center().x(), client.top() - FrameExtents(window).top() / 2);
    const QString x = QString::number(at.x());
    const QString y = QString::number(at.y());
    const QString tool = qEnvironmentVariable("OSTRA_DOUBLE_CLICK");
    QProcess click;
    if (!tool.isEmpty())
        click.start(tool, {x, y});
    else
        click.start("xdotool", {"mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"});
    // The program goes on answering its windows meanwhile, as a program does
    // while the user clicks: the window manager may wait for it between the
    // clicks.
    const bool clicked
        = QTest::qWaitFor([&click] { return click.state() == QProcess::NotRunning; }, 120000)
        && click.exitStatus() == QProcess::NormalExit && click.exitCode() == 0;
    if (!clicked) // says why, where the tool could not click
        qWarning("%s: %s", qPrintable(click.program()), click.readAllStandardError().constData());
    return clicked;
}

QPoint Centre(const QRect &rect)
{
    return {rect.left() + rect.width() / 2, rect.top() + rect.height() / 2};
}

} // namespace

class WindowManagerTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;

    // On a loaded machine a window manager kept waiting may take a double
    // click for two single ones: a resizable window may need up to this many
    // double clicks on its title bar to maximise, and the windows that must
    // not change are given as many.
    static constexpr int kDoubleClicks = 3;

    // Double clicks on the title bar of a resizable window maximise it.
    static void DoubleClickMaximisesAResizableWindow(const char *when)
    {
        QWidget resizable;
        resizable.setWindowTitle("resizable");
        resizable.resize(400, 300);
        resizable.show();
        QVERIFY(Framed(resizable));
        bool maximised = false;
        for (int tries = 0; tries < kDoubleClicks && !maximised; ++tries) {
            QVERIFY(DoubleClickTitle(resizable));
            maximised = QTest::qWaitFor([&resizable] { return Maximised(resizable); });
        }
        const QString message("%1 double clicks did not maximise a resizable window %2");
        QVERIFY2(maximised, qPrintable(message.arg(kDoubleClicks).arg(when)));
    }

    // Double clicks on the title bar of a window that must not change leave
    // it where it is, at its size.
    static void DoubleClicksLeave(QWidget &window)
    {
        const QRect before = FrameOnScreen(window);
        for (int tries = 0; tries < kDoubleClicks; ++tries) {
            QVERIFY(DoubleClickTitle(window));
            QVERIFY(WindowManagerCaughtUp(window));
            QVERIFY2(!Maximised(window), qPrintable(XProperty(WindowId(window), "_NET_WM_STATE")));
            QCOMPARE(FrameOnScreen(window), before);
        }
    }

    // The caption's ink in the title bar of a wide window with that title, as
    // this window manager draws it for an active window.
    static std::pair<TitleBar, QRect> CaptionInk(const QString &caption)
    {
        QWidget reference;
        reference.setWindowTitle(caption);
        reference.resize(900, 100);
        reference.show();
        if (!Framed(reference) || !WindowManagerCaughtUp(reference))
            return {TitleBar(QImage()), QRect()};
        // Far from the icon and the buttons at the bar's ends. A window manager
        // may draw the frame a little after it has framed the window, and
        // again once it shows the window active: the ink counts once two
        // looks a moment apart agree.
        TitleBar bar(QImage{});
        QRect ink;
        (void)QTest::qWaitFor([&] {
            const QImage before = bar.image;
            QTest::qWait(100);
            bar = TitleBarOf(reference);
            // sway's bars hold the caption alone, at their left.
            const int margin = OnSway() ? 0 : 200;
            ink = bar.InkBetween(margin, bar.image.width() - 1 - margin);
            return !ink.isEmpty() && bar.image == before;
        });
        return {bar, ink};
    }

    // Shows the "Divide overflow" box and lets `look` see it, framed and
    // active, before its OK closes it.
    void WithDivideOverflowBox(const std::function<void(QMessageBox &)> &look)
    {
        window.boxes.reset(); // this test answers the box itself
        bool seen = false;
        bool looked = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || seen)
                return;
            seen = true;
            poll.stop();
            if (Framed(*box)) {
                look(*box);
                looked = true;
            }
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        window.Click("5 Enter 0 /");
        window.boxes = std::make_unique<MessageBoxes>();
        QVERIFY2(looked, "the box did not open framed and active");
    }

private slots:
    void initTestCase()
    {
        if (OnSway()) {
            qInfo("window manager: sway, on %s", qPrintable(QGuiApplication::platformName()));
            return;
        }
        const QString name = WindowManagerName();
        if (name.isEmpty() && qEnvironmentVariableIsSet("OSTRA_WINDOW_MANAGER"))
            QFAIL("OSTRA_WINDOW_MANAGER is set, but xprop finds no window manager");
        if (name.isEmpty())
            QSKIP("No window manager runs on this display");
        qInfo("window manager: %s", qPrintable(name));
    }

    void init()
    {
        window.Open();
        QVERIFY(Framed(*window.form));
    }
    void cleanup() { window.Close(); }

    void frameShowsTheTitle()
    {
        if (OnSway()) {
            const std::optional<SwayWindow> shown = SwayWindowOf(*window.form);
            QVERIFY(shown);
            QCOMPARE(shown->title, QString("Form1"));
            QVERIFY2(shown->frame.top() < shown->client.top(), "no title bar above the window");
        }
        if (QGuiApplication::platformName() == "xcb") {
            const QString id = WindowId(*window.form);
            QCOMPARE(XProperty(id, "_NET_WM_NAME"), QString("\"Form1\""));
            QCOMPARE(XProperty(id, "WM_NAME"), QString("\"Form1\""));
        }
        if (!OnSway()) {
            const QMargins frame = FrameExtents(*window.form);
            QVERIFY2(frame.top() > frame.bottom(), "no title bar above the window");
        }
        const auto [reference, ink] = CaptionInk("Form1");
        QVERIFY(!ink.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return TitleBarOf(*window.form).Shows(reference, ink); }));
    }

    void windowCannotBeResizedOrMaximised()
    {
        Form1 &form = *window.form;
        const QRect before = ClientShown(form);
        QCOMPARE(before.size(), form.size() * form.devicePixelRatio());
        if (QGuiApplication::platformName() == "xcb") {
            const SizeHints hints = NormalHints(form);
            QCOMPARE(hints.minimum, before.size());
            QCOMPARE(hints.maximum, before.size());
        }

        if (OnSway()) {
            // sway floats a window of fixed size at its size, and tells no
            // X11 program the actions it allows.
            QVERIFY2(SwayWindowOf(form)->floating, "sway tiles the window");
        } else {
            const QString actions = XProperty(WindowId(form), "_NET_WM_ALLOWED_ACTIONS");
            QVERIFY2(actions.contains("_NET_WM_ACTION_MOVE"), qPrintable(actions));
            for (const char *action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                     "_NET_WM_ACTION_MAXIMIZE_VERT"})
                QVERIFY2(!actions.contains(action), action);
        }

        // Asks the window manager to maximise the window; then, once it has
        // handled a later request too, the window has kept its size and place.
        form.showMaximized();
        QVERIFY(WindowManagerCaughtUp(form));
        QVERIFY2(!Maximised(form), qPrintable(XProperty(WindowId(form), "_NET_WM_STATE")));
        QCOMPARE(ClientShown(form), before);
    }

    // Double clicks on the title bar, the pointer's way to maximise, leave
    // the window and the box where they are, at their size. The same double
    // clicks maximise a window that may be resized, before them and after
    // them, so that double clicks lost on the way (taken for single clicks,
    // say) cannot pass for ones that changed nothing.
    void titleDoubleClickLeavesWindowAndBox()
    {
        if (OnSway())
            QSKIP("sway maximises no window, and a double click on its title bars does nothing");
        DoubleClickMaximisesAResizableWindow("before the calculator's");
        if (QTest::currentTestFailed())
            return;

        QVERIFY(Framed(*window.form));
        DoubleClicksLeave(*window.form);
        if (QTest::currentTestFailed())
            return;
        WithDivideOverflowBox([](QMessageBox &box) { DoubleClicksLeave(box); });
        if (QTest::currentTestFailed())
            return;

        DoubleClickMaximisesAResizableWindow("after the calculator's and the box's");
    }

    void boxTitleShowsTheWholeCaption()
    {
        const auto [reference, ink] = CaptionInk(Form1::kTitle);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.width() > 50, qPrintable(QString::number(ink.width())));
        bool shown = false;
        WithDivideOverflowBox([&](QMessageBox &box) {
            QCOMPARE(box.windowTitle(), QString(Form1::kTitle));
            shown = QTest::qWaitFor([&] { return TitleBarOf(box).Shows(reference, ink); });
        });
        QVERIFY2(shown, "the box's title bar cuts its caption");
    }

    void boxIsCentredOnTheWindow()
    {
        const QRect form = FrameShown(*window.form);
        QRect box;
        WithDivideOverflowBox([&](QMessageBox &shown) { box = FrameShown(shown); });
        const QPoint off = Centre(box) - Centre(form);
        const QString message = QString("the box is %1, %2 pixels off the window's centre");
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
            qPrintable(message.arg(off.x()).arg(off.y())));
    }
};

WINDOW_TEST_MAIN(WindowManagerTests)
#include "window_manager_tests.moc"
