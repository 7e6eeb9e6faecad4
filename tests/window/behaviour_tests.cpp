// The calculator driven through its window: clicks on the real keys, the
// display box, the menus, the message boxes and the three ways to end.

#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// Works the calculator as a user does, by clicks, key presses, menu entries and text put into the
// display box, and compares the display, the stack fields of Form1 and the recorded message boxes
// with what is expected. The one window member is shared: init() opens it before a test or data
// row and cleanup() closes it after, so no row builds on another's stack. A slot ending in _data
// fills the rows that the slot of the same name fetches by column. Tests that end the program go
// through Quits(), which runs a real event loop and reads its exit code.
class BehaviourTests : public QObject {
    Q_OBJECT

public:
    // By Qt Test's convention a static initMain() runs before the application object is made. It
    // is no slot, so it is not run as a test.
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;

    // Both numbers count from 0 and nothing checks them: (0, 0) is the File menu's exit entry and
    // (1, 1) is About. Adding or moving an entry shifts them.
    QAction *MenuEntry(int menu, int entry) const
    {
        return window.form->menuBar()->actions()[menu]->menu()->actions()[entry];
    }

    // Runs the event loop until the application is asked to quit; fails
    // after a few seconds if it never is. Both timers end with the call, so
    // neither can reach into a later test.
    static bool Quits(const std::function<void()> &trigger)
    {
        QTimer start;
        start.setSingleShot(true);
        // The trigger waits for a zero timer so that it runs inside exec(): in Qt a quit asked for
        // before the loop runs does nothing, and the call would then wait out its five seconds.
        QObject::connect(&start, &QTimer::timeout, trigger);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // A nonzero code makes the comparison at the end false; a plain quit ends exec() with 0.
        QObject::connect(&giveUp, &QTimer::timeout, [] { QApplication::exit(99); });
        start.start(0);
        giveUp.start(5000);
        return QApplication::exec() == 0;
    }

private slots:
    void init() { window.Open(); }
    void cleanup() { window.Close(); }

    // The four numbers are X, Y, Z and T after the row's last key. Digits leave them alone. Enter
    // pushes them down and loses T: 3, 3, 12.5, 0 becomes 1.2, 3, 3, 12.5, and the next Enter
    // drops the 12.5. Enter takes the number the display begins with, so " 1.2.3" enters 1.2, and
    // the blank left by CLX enters 0.
    void enteringKeyByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<double>>("stack");
        const struct {
            const char *key, *shown;
            QList<double> stack;
        } rows[] = {
            {"1", "1", {0, 0, 0, 0}},
            {"2", "12", {0, 0, 0, 0}},
            {".", "12.", {0, 0, 0, 0}},
            {"5", "12.5", {0, 0, 0, 0}},
            {"Enter", " 12.5", {12.5, 0, 0, 0}},
            {"3", " 3", {12.5, 0, 0, 0}},
            {"Enter", " 3", {3, 12.5, 0, 0}},
            {"Enter", " 3", {3, 3, 12.5, 0}},
            {"1", " 1", {3, 3, 12.5, 0}},
            {".", " 1.", {3, 3, 12.5, 0}},
            {"2", " 1.2", {3, 3, 12.5, 0}},
            {".", " 1.2.", {3, 3, 12.5, 0}},
            {"3", " 1.2.3", {3, 3, 12.5, 0}},
            {"Enter", " 1.2", {1.2, 3, 3, 12.5}},
            {"4", " 4", {1.2, 3, 3, 12.5}},
            {"5", " 45", {1.2, 3, 3, 12.5}},
            {"CLX", " ", {1.2, 3, 3, 12.5}},
            {"6", " 6", {1.2, 3, 3, 12.5}},
            {"Enter", " 6", {6, 1.2, 3, 3}},
            {"CLX", " ", {6, 1.2, 3, 3}},
            {"Enter", " 0", {0, 6, 1.2, 3}},
        };
        QString keys;
        for (const auto &row : rows) {
            // The blank parts the captions for Click(). The third row is "1 2 . ", which is also
            // its name in the test's output.
            keys += QString(row.key) + " ";
            QTest::newRow(qPrintable(keys)) << keys << QString(row.shown) << row.stack;
        }
    }

    // Each row keys the whole sequence so far from a fresh window.
    void enteringKeyByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QList<double>, stack);
        window.Click(key);
        QCOMPARE(window.Display(), shown);
        const Form1 &form = *window.form;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<double>{form.X, form.Y, form.Z, form.T}), stack);
    }

    // The keys find X=3, Y=10, Z=20, T=30 and 4 on the display. X is the left operand: 3 - 4 is -1
    // and 3 / 4 is 0.75. The first four expect the result in X, Z and T with Y still 10; yX, 3 to
    // the 4th, expects the stack pushed down instead: 81, 3, 10, 20.
    void twoNumberKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<double>>("stack");
        QTest::newRow("+") << "+"
                           << " 7" << QList<double>{7, 10, 7, 7};
        QTest::newRow("-") << "-"
                           << "-1" << QList<double>{-1, 10, -1, -1};
        QTest::newRow("X") << "X"
                           << " 12" << QList<double>{12, 10, 12, 12};
        QTest::newRow("/") << "/"
                           << " 0.75" << QList<double>{0.75, 10, 0.75, 0.75};
        QTest::newRow("yX") << "yX"
                            << " 81" << QList<double>{81, 3, 10, 20};
    }

    void twoNumberKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QList<double>, stack);
        // The numbers all differ, so a value that lands in the wrong place shows.
        window.Click("3 0 Enter 2 0 Enter 1 0 Enter 3 Enter 4");
        window.Click(key);
        QCOMPARE(window.Display(), shown);
        const Form1 &form = *window.form;
        QCOMPARE((QList<double>{form.X, form.Y, form.Z, form.T}), stack);
    }

    // One click lands near the top of the tall key and one far down. A single run would leave 7,
    // 0, 0 and a third would bring a 7 into Z, so 7, 7, 0 means that each click ran Enter once.
    void bothHalvesOfEnterRunIt()
    {
        QPushButton *enter = window.Key("Enter");
        window.Click("7");
        QTest::mouseClick(enter, Qt::LeftButton, {}, QPoint(24, 10));
        QTest::mouseClick(enter, Qt::LeftButton, {}, QPoint(24, 95));
        const Form1 &form = *window.form;
        QCOMPARE((QList<double>{form.X, form.Y, form.Z}), (QList<double>{7, 7, 0}));
    }

    void blankKeysAndPictureDoNothing()
    {
        // An unfinished entry and a shift left on: a blank key that ended the one or cleared the
        // other would show in the checks below.
        window.Click("4 Enter 5 F");
        for (const char *blank : {"Command2", "Command3", "Command4", "Command5", "Command6",
                 "Command7", "Command8", "Command9"}) {
            auto *key = window.form->findChild<QPushButton *>(blank);
            QTest::mouseClick(key, Qt::LeftButton);
            if (WindowsCanBeActivated())
                QCOMPARE(QApplication::focusWidget(), key);
        }
        QTest::mouseClick(window.form->centralWidget(), Qt::LeftButton, {}, QPoint(20, 430));
        const Form1 &form = *window.form;
        QCOMPARE(window.Display(), QString(" 5"));
        QCOMPARE((QList<double>{form.X, form.Y, form.W}), (QList<double>{4, 0, 4}));
        QCOMPARE(form.F, 1);
        QCOMPARE(form.ResultShown, 0);
    }

    void typedTextIsEnteredAndReplaced()
    {
        QTextEdit *result = window.Result();
        result->setFocus();
        // Selects what the box holds, so that the typed text replaces it.
        QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(result, "-2.5e3 apples");
        window.Click("Enter");
        QCOMPARE(window.form->X, -2500.0);
        QCOMPARE(window.Display(), QString("-2500"));
        // Typed into the box behind the keys' back, after Enter has shown a result; the next digit
        // key starts a new number and replaces it all.
        QTest::keyClicks(result, "99");
        window.Click("1");
        QCOMPARE(window.Display(), QString(" 1"));
    }

    void firstEnterReadsTheBanner()
    {
        window.Click("Enter");
        QCOMPARE(window.Display(), QString(" 0"));
        QCOMPARE(window.form->X, 0.0);
    }

    void focusedKeyPressesFromTheKeyboard()
    {
        if (!WindowsCanBeActivated())
            QSKIP("The keyboard focus is in a window that is active; Wayland activates none here");
        // No click came before this: the window opens with the focus on "1", and a space presses
        // the focused button.
        QCOMPARE(QApplication::focusWidget(), window.Key("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(window.Display(), QString("1"));
    }

    void stackListingWrapsInsideTheBox()
    {
        // Dividing by 1 keeps the number and puts it in Z and T as well, so all four numbers are
        // 14 characters long and the listing needs more than one line.
        window.Click("1 2 3 4 5 6 7 8 9 . 1 2 3 Enter CHS Enter 1 / SST");
        QCOMPARE(window.Display(),
            QString("X=-123456789.123 Y=-123456789.123 Z=-123456789.123 =-123456789.123 F= 0"));
        QTextEdit *result = window.Result();
        const QTextLayout *layout = result->document()->firstBlock().layout();
        QVERIFY(layout->lineCount() > 1);
        QVERIFY(result->document()->size().width() <= result->viewport()->width());
        // Lines break at the blanks between the entries, not inside a number.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // The blank at a break counts as part of the line it ends. The last line is left out
            // of the loop because it ends with the text.
            QCOMPARE(window.Display().at(line.textStart() + line.textLength() - 1), QChar(' '));
        }
    }

    // A pasted document of millions of characters stays whole in the box, the
    // window goes on answering, and "Enter" reads the number it begins with.
    void pastedDocumentIsEnteredAndTheWindowAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("shown");
        // So many nines differ from 1 by far less than a double can hold, so they read as exactly
        // 1.
        QTest::newRow("a megabyte of digits") << "0." + QString(1 << 20, '9') << 1.0 << " 1";
        // Laid out whole, these lines would be taller than the 8388607 pixels
        // past which Qt's own text layout never ends.
        QTest::newRow("8 million digits") << "0." + QString(8'000'000, '9') << 1.0 << " 1";
        // The line is 44 characters long, so 181818 copies make 7,999,992. The number ends at the
        // first hyphen: 2026.
        QTest::newRow("8 million characters of a log")
            << QString("2026-12-22 10:15:07 request served in 12 ms\n").repeated(8'000'000 / 44)
            << 2026.0 << " 2026";
    }

    void pastedDocumentIsEnteredAndTheWindowAnswers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(QString, shown);
        QTextEdit *result = window.Result();
        result->selectAll();
        if (HasClipboard()) {
            QApplication::clipboard()->setText(text);
            result->paste();
            // paste() has inserted the text by now, so the clipboard need not keep the megabytes.
            QApplication::clipboard()->clear();
        } else {
            result->insertPlainText(text); // what a paste inserts, where no seat holds a clipboard
        }
        QVERIFY(window.Display() == text);

        // It paints, moves the cursor through the lines laid out and the text
        // below them, takes a key typed at the end of the text and a click on a
        // key that leaves the display as it is.
        QVERIFY(!result->grab().isNull());
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageDown})
            QTest::keyClick(result, key);
        QTest::keyClick(result, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(result->textCursor().position(), 0);
        QTest::keyClick(result, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(result->textCursor().position(), text.size());
        QTest::keyClick(result, Qt::Key_5);
        QCOMPARE(window.Display().size(), text.size() + 1);
        QCOMPARE(window.Display().back(), QChar('5'));
        // Takes the 5 away again, so that the checks below meet the pasted text itself.
        QTest::keyClick(result, Qt::Key_Backspace);
        window.Click("X<>Y");
        QVERIFY(window.Display() == text);

        window.Click("Enter");
        QCOMPARE(window.Display(), shown);
        QCOMPARE(window.form->X, number);
    }

    void successiveMessagesShowTheirOwnTexts()
    {
        window.Click("0 Enter / CLX");
        // Beyond the largest double, about 1.8e308, so reading it overflows.
        window.Result()->setPlainText("1e999");
        window.Click("Enter");
        window.form->mnuHelpAbout_Click(4);
        // Texts() leaves the records in place for the Take() that follows.
        QCOMPARE(window.boxes->Texts(),
            (QStringList{"Divide overflow", "Overflow", "Program By Parlow"}));
        for (const MessageBoxes::Seen &box : window.boxes->Take()) {
            QCOMPARE(box.caption, QString("ProjectOstraK"));
            QCOMPARE(box.buttons, 1);
            QVERIFY(box.okIsDefault);
        }
    }

    void divideOverflowBox()
    {
        window.Click("5 Enter 0 /");
        QCOMPARE(window.boxes->Texts(), QStringList{"Divide overflow"});
        const MessageBoxes::Seen box = window.boxes->Take()[0];
        QCOMPARE(box.caption, QString("ProjectOstraK"));
        QCOMPARE(box.buttons, 1);
        QVERIFY(box.okIsDefault);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.format, Qt::PlainText);
        QVERIFY(box.transientForWindow);
        const Form1 &form = *window.form;
        // The 0 was entered before the division failed: it is in X and W, and the 5 has moved to
        // Y.
        QCOMPARE((QList<double>{form.X, form.Y, form.Z, form.T, form.W}),
            (QList<double>{0, 5, 0, 0, 0}));
        QCOMPARE(window.Display(), QString(" 0"));
        // The 0 counts as a finished number, so the digit replaces it and does not make " 07".
        window.Click("7");
        QCOMPARE(window.Display(), QString(" 7"));
    }

    void overflowBoxLeavesTheStack()
    {
        window.Click("2 Enter CLX");
        window.Result()->setPlainText("1e999");
        window.Click("+");
        QCOMPARE(window.boxes->Texts(), QStringList{"Overflow"});
        QCOMPARE(window.boxes->Take()[0].caption, QString("ProjectOstraK"));
        const Form1 &form = *window.form;
        // Here the failure comes as the display is read, before the stack moves: X and W keep the
        // 2 and the text stays, unlike a division by zero, which has pushed the stack by then.
        QCOMPARE((QList<double>{form.X, form.Y, form.W}), (QList<double>{2, 0, 2}));
        QCOMPARE(window.Display(), QString("1e999"));
    }

    void helpEntriesShowTheirTextsAndChangeNothing_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Help") << 0 << "Help Menu will be added here";
        QTest::newRow("About") << 1 << "Program By Parlow";
    }

    void helpEntriesShowTheirTextsAndChangeNothing()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        window.Click("3 Enter 4 F");
        MenuEntry(1, entry)->trigger();
        QCOMPARE(window.boxes->Texts(), QStringList{text});
        const MessageBoxes::Seen box = window.boxes->Take()[0];
        QCOMPARE(box.caption, QString("ProjectOstraK"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, 1);
        // The 5 joins the 4 to make 45, and the shift turns the root into a square: 2025. A lost
        // shift would give a root, and an ended entry would give 25.
        window.Click("5 sqrtX"); // the entry and the shift survived the box
        QCOMPARE(window.form->X, 45.0 * 45.0);
    }

    void menuMnemonicsOpenAbout()
    {
        if (!WindowsCanBeActivated())
            QSKIP(
                "A menu mnemonic is a shortcut of the active window; Wayland activates none here");
        QTest::keyClick(window.form.get(), Qt::Key_H, Qt::AltModifier);
        QMenu *help = window.form->menuBar()->actions()[1]->menu();
        // The menu has to be up before it can take the next key.
        QTRY_VERIFY(help->isVisible());
        QTest::keyClick(help, Qt::Key_A);
        QTRY_COMPARE(window.boxes->Texts(), QStringList{"Program By Parlow"});
        window.boxes->Take();
    }

    void offEndsTheApplication()
    {
        window.Click("4 2");
        QVERIFY(Quits([this] { window.Click("OFF"); }));
    }

    void fileExitEndsTheApplication()
    {
        QVERIFY(Quits([this] { MenuEntry(0, 0)->trigger(); }));
    }

    void fileExitByItsMnemonics()
    {
        if (!WindowsCanBeActivated())
            QSKIP(
                "A menu mnemonic is a shortcut of the active window; Wayland activates none here");
        QVERIFY(Quits([this] {
            QTest::keyClick(window.form.get(), Qt::Key_F, Qt::AltModifier);
            QMenu *file = window.form->menuBar()->actions()[0]->menu();
            // A failed check here leaves only the lambda; the loop then runs until the give-up
            // timer ends it, and Quits() returns false.
            QTRY_VERIFY(file->isVisible());
            QTest::keyClick(file, Qt::Key_X);
        }));
    }

    void closingTheWindowEndsTheApplication()
    {
        // cleanup() still runs after this and calls Close() on a window that is already closed.
        QVERIFY(Quits([this] { window.form->close(); }));
    }
};

WINDOW_TEST_MAIN(BehaviourTests)
#include "behaviour_tests.moc"
