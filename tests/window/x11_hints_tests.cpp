// What the window and its message box tell every X11 window manager, with or
// without one running: that they can be neither resized nor maximised (the
// size hints and the Motif hints alike), and the calculator's icon, from the
// installed icon theme where it has one.

#include "window_fixture.h"
#include "x11_frames.h"

#include <QIcon>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

constexpr uint kMotifFunctions = 1U << 0; // the hints' flags: the functions are set
constexpr uint kMove = 1U << 2;
constexpr uint kMinimise = 1U << 3;
constexpr uint kClose = 1U << 5;

// The Motif functions a window grants, or -1 where its hints set none.
qint64 MotifFunctions(const QWidget &window)
{
    const QStringList fields = XProperty(WindowId(window), "_MOTIF_WM_HINTS").split(", ");
    if (fields.size() != 5 || !(fields[0].toUInt(nullptr, 16) & kMotifFunctions))
        return -1;
    return fields[1].toUInt(nullptr, 16);
}

// The window's icon of SIZE x SIZE pixels as the X server holds it
// (_NET_WM_ICON: width, height, then the pixels, for each size); null where
// it has none of that size.
QImage NetWmIcon(const QWidget &window, int size)
{
    const QString raw = XTool(
        "xprop", {"-notype", "-id", WindowId(window), "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"});
    QList<quint32> numbers;
    for (const QString &number : raw.section('=', 1).split(',', Qt::SkipEmptyParts))
        numbers << number.trimmed().toUInt();
    for (qsizetype at = 0; at + 2 <= numbers.size();) {
        const auto width = static_cast<int>(numbers[at]);
        const auto height = static_cast<int>(numbers[at + 1]);
        at += 2;
        if (width == size && height == size && at + size * size <= numbers.size()) {
            QImage image(size, size, QImage::Format_ARGB32);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    image.setPixel(x, y, numbers[at + y * size + x]);
            return image;
        }
        at += qsizetype(width) * height;
    }
    return {};
}

// Alike but for the rounding of Qt's way through premultiplied alpha.
bool Alike(const QImage &shown, const QImage &expected)
{
    if (shown.size() != expected.size())
        return false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (qAbs(qAlpha(a) - qAlpha(b)) > 2 || qAbs(qRed(a) - qRed(b)) > 2
                || qAbs(qGreen(a) - qGreen(b)) > 2 || qAbs(qBlue(a) - qBlue(b)) > 2)
                return false;
        }
    return true;
}

} // namespace

class X11HintsTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;
    QTemporaryDir themes; // icon themes of the tests' own

    // Shows the "Divide overflow" box and lets `look` see it before OK
    // closes it.
    void WithDivideOverflowBox(const std::function<void(QMessageBox &)> &look)
    {
        window.boxes.reset(); // this test answers the box itself
        bool looked = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || looked || !QTest::qWaitForWindowExposed(box))
                return;
            looked = true;
            poll.stop();
            look(*box);
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        window.Click("5 Enter 0 /");
        window.boxes = std::make_unique<MessageBoxes>();
        QVERIFY2(looked, "the box did not open");
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("The window manager's hints are X11's");
        QVERIFY(themes.isValid());
    }

    void cleanup() { window.Close(); }

    void windowAndBoxCanNeitherBeResizedNorMaximised()
    {
        window.Open();
        const SizeHints hints = NormalHints(*window.form);
        const QSize size = window.form->size() * window.form->devicePixelRatio();
        QCOMPARE(hints.minimum, size);
        QCOMPARE(hints.maximum, size);
        QCOMPARE(MotifFunctions(*window.form), qint64(kMove | kMinimise | kClose));
        WithDivideOverflowBox([](QMessageBox &box) {
            QCOMPARE(MotifFunctions(box), qint64(kMove | kMinimise | kClose));
            const SizeHints boxHints = NormalHints(box);
            QCOMPARE(boxHints.minimum, boxHints.maximum);
        });
    }

    // The built-in icon where no theme has the calculator's, the installed
    // theme's where one has it (here a plain red one, to tell them apart).
    void windowCarriesTheCalculatorsIcon_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("built in") << false;
        QTest::newRow("installed") << true;
    }
    void windowCarriesTheCalculatorsIcon()
    {
        QFETCH(bool, installed);
        const QString data = themes.filePath(installed ? "installed" : "none");
        const QString icons = data + "/icons/hicolor/32x32/apps";
        QVERIFY(QDir().mkpath(icons));
        QImage expected(":/icons/32/ostra-calculator.png");
        QVERIFY(!expected.isNull());
        if (installed) {
            expected = QImage(32, 32, QImage::Format_ARGB32);
            expected.fill(Qt::red);
            QVERIFY(expected.save(icons + "/ostra-calculator.png"));
        }
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", data.toLocal8Bit());
        window.Open();
        qputenv("XDG_DATA_DIRS", dataDirs);
        const QImage shown = NetWmIcon(*window.form, 32);
        QVERIFY2(!shown.isNull(), "the window carries no icon of 32 x 32 pixels");
        QVERIFY2(Alike(shown, expected), "the window's icon is not the calculator's");
    }
};

WINDOW_TEST_MAIN(X11HintsTests)
#include "x11_hints_tests.moc"
