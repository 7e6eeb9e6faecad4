// What a screen reader finds in the window: the keys by their spoken names,
// their tooltips as descriptions, and the display box by its name and text.

#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QTest>

#include <functional>

class AccessibilityTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;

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
    void init() { window.Open(); }
    void cleanup() { window.Close(); }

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
};

QTEST_MAIN(AccessibilityTests)
#include "accessibility_tests.moc"
