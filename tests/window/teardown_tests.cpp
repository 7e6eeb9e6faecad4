// How the program ends: through Qt's teardown on every platform, its status
// kept, and on Wayland within the watchdog's deadline where the teardown hangs
// (platform/wayland_exit.h). Each case runs this program again, ending as the
// calculator's main() does once a window has shown.

#include "platform_choice.h"
#include "wayland_exit.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int kStatus = 3; // what the event loop returns

// Says so once the application object is gone.
struct SaysWhenTornDown {
    ~SaysWhenTornDown()
    {
        std::puts("torn down");
        std::fflush(stdout);
    }
};

// A destructor that never returns, on Wayland alone: elsewhere no watchdog
// would end it.
struct HangsOnWayland {
    bool hang = false;

    ~HangsOnWayland()
    {
        while (hang)
            pause();
    }
};

// Shows a window, ends the event loop with kStatus, and tears down as
// app/main.cpp does; with HANG, the teardown hangs where it can on Wayland.
int EndAsTheProgramDoes(int argc, char **argv, bool hang)
{
    ChoosePlatform(argc, argv);
    TeardownWatchdog teardown;
    SaysWhenTornDown said;
    QApplication application(argc, argv);
    HangsOnWayland hangs;
    hangs.hang = hang && QGuiApplication::platformName().startsWith("wayland");
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    QWidget window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(kStatus); });
    return teardown.Watch(QApplication::exec());
}

struct Ended {
    int status;
    QString out;
    QString err;
};

Ended Run(const char *how)
{
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), {"--end", how});
    // Bounds a hang that nothing ended: the watchdog's deadline is 5 s.
    if (!program.waitForFinished(120000))
        program.kill();
    program.waitForFinished();
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardOutput()),
        QString::fromLocal8Bit(program.readAllStandardError())};
}

} // namespace

class TeardownTests : public QObject {
    Q_OBJECT

private slots:
    void theTeardownRunsAndTheStatusIsKept()
    {
        const Ended ended = Run("torn");
        QVERIFY2(ended.out.contains("torn down"), qPrintable(ended.out + ended.err));
        QVERIFY2(!ended.err.contains("teardown has not ended"), qPrintable(ended.err));
        QCOMPARE(ended.status, kStatus);
    }

    void aHungTeardownEndsWithTheStatusAndSaysWhy()
    {
        const Ended ended = Run("hung");
        if (!ended.out.contains("platform wayland"))
            QSKIP("only on Wayland does the watchdog watch the teardown");
        QVERIFY2(!ended.out.contains("torn down"), qPrintable(ended.out));
        QVERIFY2(ended.err.contains("Qt's Wayland teardown has not ended within 5 s"),
            qPrintable(ended.err));
        QCOMPARE(ended.status, kStatus);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--end") == 0)
        return EndAsTheProgramDoes(1, argv, std::strcmp(argv[2], "hung") == 0);
    QCoreApplication application(argc, argv);
    TeardownTests test;
    return QTest::qExec(&test, argc, argv);
}

#include "teardown_tests.moc"
