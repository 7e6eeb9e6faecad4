// What a screen reader finds in the window: the keys by their spoken names,
// their tooltips as descriptions, and the display box by its name and text;
// and what it is told after each key: the display's new text, once.

#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// What the window tells a screen reader of its own accord, as the desktop's
// bridge would receive it: a result, where it came from, and what else held.
QStringList told;

void Hear(QAccessibleEvent *event)
{
    QAccessibleInterface *from = event->accessibleInterface();
    QString text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() != QAccessible::Announcement)
        return;
    text = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
    if (from->object()->objectName() != "Result")
        text += " (not from the display)";
#else
    // A notification shown inside a status bar, itself never on the screen.
    if (event->type() != QAccessible::ObjectShow || from->role() != QAccessible::Notification)
        return;
    text = from->text(QAccessible::Name);
    if (!from->parent() || from->parent()->role() != QAccessible::StatusBar)
        text += " (outside a status bar)";
    if (static_cast<QWidget *>(from->object())->isVisible())
        text += " (visible)";
#endif
    // From the moment a box begins to show: Qt may handle events before it is modal.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(),
            [](QWidget *w) { return qobject_cast<QMessageBox *>(w) && w->isVisible(); }))
        text += " (while a box is open)";
    told << text;
}

} // namespace

class AccessibilityTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;

    // Presses the key from the keyboard, as a screen reader's user does.
    void Press(const QString &caption) const
    {
        QPushButton *key = window.Key(caption);
        key->setFocus();
        QTest::keyClick(key, Qt::Key_Space);
    }

    // What was told since the last call, once the events waiting are handled.
    static QStringList Told()
    {
        QTest::qWait(50);
        return std::exchange(told, {});
    }

    // Every element under the window, as a screen reader walks the tree.
    static void Walk(
        QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit)
    {
        visit(node);
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface *child = node->child(i))
                Walk(child, visit);
    }

    QList<QAccessibleInterface *> Buttons() const
    {
        QList<QAccessibleInterface *> buttons;
        Walk(
            QAccessible::queryAccessibleInterface(window.form.get()), [&](QAccessibleInterface *n) {
                if (n->role() == QAccessible::Button)
                    buttons << n;
            });
        return buttons;
    }

    QAccessibleInterface *ButtonNamed(const QString &name) const
    {
        for (QAccessibleInterface *button : Buttons())
            if (button->text(QAccessible::Name) == name)
                return button;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Qt passes accessibility events on while a screen reader's bus is
        // there; the update handler then takes them all.
        QTRY_VERIFY2(QAccessible::isActive(), "run through tests/window/on_accessibility_bus.sh");
    }

    void init()
    {
        window.Open();
        told.clear();
        QAccessible::installUpdateHandler(Hear);
    }

    void cleanup()
    {
        QAccessible::installUpdateHandler(nullptr);
        window.Close();
    }

    void keysHaveSpokenNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const struct {
            const char *caption, *name, *description;
        } rows[] = {
            {"Enter", "Enter", ""},
            {"sqrtX", "Square root", ""},
            {"CHS", "Change sign", ""},
            {"1/X", "Reciprocal", ""},
            {"X<>Y", "Swap X and Y", ""},
            {"X", "Multiply", ""},
            {"F", "Shift", ""},
            {".", "Decimal point", ""},
            {"7", "7", ""},
            {"SST", "Show stack", "Show Stack"},
            {"R!", "Roll up", "Rotate Stack"},
            {"OFF", "Off", "To Switch off Calculator (Quit Program)"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.caption) << row.caption << row.name << row.description;
    }

    void keysHaveSpokenNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QAccessibleInterface *key = QAccessible::queryAccessibleInterface(window.Key(caption));
        QCOMPARE(key->role(), QAccessible::Button);
        QCOMPARE(key->text(QAccessible::Name), name);
        QCOMPARE(key->text(QAccessible::Description), description);
    }

    void everyKeyIsFoundByItsOwnName()
    {
        const QList<QAccessibleInterface *> buttons = Buttons();
        QCOMPARE(buttons.size(), 39);
        QStringList names;
        int blank = 0;
        for (QAccessibleInterface *button : buttons) {
            const QString name = button->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(button->object()->objectName()));
            auto *key = qobject_cast<QPushButton *>(button->object());
            QCOMPARE(button->text(QAccessible::Description), key->toolTip());
            if (name == "blank") {
                QCOMPARE(key->text(), QString(" "));
                ++blank;
            } else {
                QVERIFY2(!names.contains(name), qPrintable(name));
                names << name;
            }
        }
        QCOMPARE(blank, 8);
    }

    void keysArePressedThroughTheirAction()
    {
        for (const char *name : {"1", "Decimal point", "5", "Enter", "Square root"}) {
            QAccessibleInterface *key = ButtonNamed(name);
            QVERIFY2(key && key->actionInterface(), name);
            // A pressed key shows down for a moment, then clicks.
            key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(!qobject_cast<QPushButton *>(key->object())->isDown());
        }
        QCOMPARE(window.Display(), QString(" 1.22474487139159"));
    }

    void displayBoxIsNamedAndReadable()
    {
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(window.Result());
        QCOMPARE(box->role(), QAccessible::EditableText);
        QCOMPARE(box->text(QAccessible::Name), QString("Calculation Result"));
        window.Click("4 2 Enter");
        QAccessibleTextInterface *text = box->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QString(" 42"));
    }

    // Each key that writes the display tells its new text once, and the
    // keyboard focus stays on the key.
    void eachResultIsToldOnceWithTheFocusKept()
    {
        const struct {
            const char *key, *spoken;
        } steps[] = {
            {"1", "1"},
            {"2", "12"},
            {".", "12."},
            {"5", "12.5"},
            {"Enter", "12.5"},
            {"3", "3"},
            {"X", "37.5"},
            {"CHS", "-37.5"},
            {"SST", "X=-37.5 Y= 0 Z= 37.5 = 37.5 F= 0"},
        };
        for (const auto &step : steps) {
            Press(step.key);
            QCOMPARE(Told(), QStringList{step.spoken});
            if (WindowsCanBeActivated())
                QCOMPARE(QApplication::focusWidget(), window.Key(step.key));
        }
        QCOMPARE(window.Key("X")->toolTip(), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(window.Key("X"))->text(QAccessible::Name),
            QString("Multiply"));
    }

    // Keys handled before the window comes round to telling: only the last
    // result is heard, and stale ones never.
    void quickRunTellsItsLastResult()
    {
        window.Click("4 2 Enter 8 +");
        QCOMPARE(Told(), QStringList{"50"});
    }

    void sameResultIsToldAgain()
    {
        Press("CLX");
        Press("CLX");
        QCOMPARE(Told(), QStringList{"blank"});
        Press("CLX");
        QCOMPARE(Told(), QStringList{"blank"});
        window.Click("7 Enter");
        QCOMPARE(Told(), QStringList{"7"});
        window.Click("Enter");
        QCOMPARE(Told(), QStringList{"7"});
    }

    // A key that leaves the display alone tells nothing. Nothing is told while
    // a box is open: a result still to be told when a key's error opens the
    // box is told once the box is closed.
    void onlyWrittenResultsAreTold()
    {
        window.Click("5");
        Told();
        Press("F");
        Press(" ");
        QCOMPARE(Told(), QStringList());
        // Clicked with no event handled between them: the box opens with "0"
        // still to be told, and the box's own loop comes round first.
        for (const char *key : {"Enter", "0", "/"})
            window.Key(key)->click();
        QCOMPARE(Told(), QStringList{"0"});
        QCOMPARE(window.boxes->Texts(), QStringList{"Divide overflow"});
        window.boxes->Take();
    }

    // Orca 48, which comes with Qt 6.8, reads an alert's description and skips
    // a label of one or two words; Orca 43, with Qt 6.4, reads the label and
    // would add a description.
    void boxTextIsSpokenOnce()
    {
        window.Click("5 Enter 0 / CLX");
        window.Result()->setPlainText("1e999");
        window.Click("Enter");
        const std::vector<MessageBoxes::Seen> boxes = window.boxes->Take();
        QCOMPARE(boxes.size(), size_t(2));
        for (const MessageBoxes::Seen &box : boxes)
            QCOMPARE(
                box.description, QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? box.text : QString());
        QCOMPARE(boxes[1].text, QString("Overflow"));
    }
};

WINDOW_TEST_MAIN(AccessibilityTests)
#include "accessibility_tests.moc"
