#pragma once

#include "main_window.h"
#include "message_boxes.h"
#include "platform_choice.h"
#include "wayland_exit.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

// The tests read colours, fonts and sizes that a developer's desktop would
// otherwise choose: a GNOME session's GTK platform theme brings its own style,
// palette (dark under a dark GTK theme) and fonts. Every window test pins Qt's
// own look before its application exists (Qt Test calls a test class's
// initMain() then), whatever XDG_CURRENT_DESKTOP, QT_QPA_PLATFORMTHEME or
// QT_STYLE_OVERRIDE say; the platform is the one the program itself would
// choose (below).
inline void PinQtsOwnLook()
{
    QGuiApplication::setDesktopSettingsAware(false); // no theme from the desktop's name
    qunsetenv("QT_QPA_PLATFORMTHEME");               // nor one asked for by name
    qputenv("QT_STYLE_OVERRIDE", "Fusion");
    qunsetenv("QT_FONT_DPI");
}

// As QTEST_MAIN, but a window test ends as the program does: its teardown
// watched on Wayland (platform/wayland_exit.h), where Qt could hang after the
// last test.
#define WINDOW_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestObject::initMain();                                                                    \
        TeardownWatchdog teardown;                                                                 \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return teardown.Watch(QTest::qExec(&test, argc, argv));                                    \
    }

// The platform is chosen as the program chooses it, before the test's
// application object exists.
inline const bool kPlatformChosen = [] {
    ChoosePlatform(0, nullptr);
    return true;
}();

inline bool OnWayland()
{
    return QGuiApplication::platformName().startsWith("wayland");
}

// Wayland lets no client activate its own window, and a headless compositor has
// no seat to give one the keyboard focus.
inline bool WindowsCanBeActivated()
{
    return !OnWayland();
}

// The clipboard belongs to a seat (a keyboard and a pointer). The headless
// compositor of tests/desktops/run_window_tests.sh has none, and says so: there
// Qt's clipboard drops, and leaks, what it is given.
inline bool HasClipboard()
{
    return !qEnvironmentVariableIsSet("OSTRA_NO_SEAT");
}

// A fresh calculator window, shown (and active where the platform lets it be),
// with its message boxes answered.
struct Window {
    std::unique_ptr<Form1> form;
    std::unique_ptr<MessageBoxes> boxes;
    mutable std::unique_ptr<QPushButton> missingKey; // stands in for a key the face lacks

    void Open()
    {
        boxes = std::make_unique<MessageBoxes>();
        form = std::make_unique<Form1>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (WindowsCanBeActivated())
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // sway (tests/desktops/run_window_tests.sh gives its seat a keyboard)
        // activates each new window itself, a moment after it shows, and Qt
        // gives a key the focus a moment after that; Qt 6.8 tells no
        // platform's activation to qWaitForWindowActive there.
        else if (qEnvironmentVariableIsSet("SWAYSOCK"))
            QVERIFY(QTest::qWaitFor([this] {
                return form->isActiveWindow() && QApplication::focusWidget() != nullptr;
            }));
    }

    void Close()
    {
        if (form)
            form->close(); // waits for its last frame where Qt needs it, as a deleted window cannot
        form.reset();
        const QStringList unexpected = boxes->Texts();
        boxes.reset();
        QVERIFY2(
            unexpected.isEmpty(), qPrintable("unexpected message boxes: " + unexpected.join(", ")));
    }

    // The key with this caption. A caption the face lacks fails the test that
    // asked for it, which goes on with a key of no window; the suite's other
    // tests still run.
    QPushButton *Key(const QString &caption) const
    {
        for (QPushButton *button : form->findChildren<QPushButton *>())
            if (button->text() == caption && button->parent() != nullptr
                && !qobject_cast<QMessageBox *>(button->window()))
                return button;
        QTest::qFail(qPrintable("no key " + caption), __FILE__, __LINE__);
        missingKey = std::make_unique<QPushButton>(caption);
        return missingKey.get();
    }

    QTextEdit *Result() const { return form->findChild<QTextEdit *>("Result"); }

    QString Display() const { return Result()->toPlainText(); }

    // Clicks the keys named by their captions, separated by blanks.
    void Click(const QString &keys) const
    {
        for (const QString &caption : keys.split(' ', Qt::SkipEmptyParts))
            QTest::mouseClick(Key(caption), Qt::LeftButton);
    }
};
