// The window's face: places, sizes, colours, fonts, tooltips, tab order, menus.

#include "painted_pixels.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTextDocument>

class LayoutTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;

    // Captions by place, as the face shows them; "_" is a blank key and "|"
    // the lower half of "Enter".
    const QStringList rows = {
        "sqrtX eX 10X yX 1/X CHS 7 8 9 /",
        "_ _ SIN COS TAN _ 4 5 6 X",
        "_ SST R! X<>Y CLX Enter 1 2 3 -",
        "OFF F _ _ _ | 0 . _ +",
    };
    const QList<int> columnLefts = {56, 112, 168, 232, 288, 344, 408, 464, 520, 584};
    const QList<int> rowTops = {160, 224, 288, 352};

    // The colour painted at a point given in the window's logical pixels; the
    // grabbed image has the screen's device pixels, more of them when scaled.
    static QColor PixelAt(const QImage &image, QPoint logical)
    {
        return image.pixelColor((QPointF(logical) * image.devicePixelRatio()).toPoint());
    }

private slots:
    void init() { window.Open(); }
    void cleanup()
    {
        window.Close();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void windowHasItsCaptionAndAFixedClientArea()
    {
        Form1 &form = *window.form;
        QCOMPARE(form.windowTitle(), QString("Form1"));
        QWidget *client = form.centralWidget();
        QCOMPARE(client->size(), QSize(674, 440));
        QCOMPARE(client->geometry().top(), form.menuBar()->geometry().bottom() + 1);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // At a fractional scale Qt takes each edge of the window to the nearest
        // device pixel, so the height it reads back may be one more, as the
        // window manager's placement falls.
        const int height = form.menuBar()->height() + 440;
        const bool fractional = form.devicePixelRatio() != qRound(form.devicePixelRatio());
        QVERIFY2(form.height() == height || (fractional && form.height() == height + 1),
            qPrintable(QString("%1 for %2").arg(form.height()).arg(height)));
        QCOMPARE(form.windowState(), Qt::WindowNoState);
    }

    void pictureLiesUnscaledUnderEverything()
    {
        QWidget *client = window.form->centralWidget();
        auto *image = client->findChild<QLabel *>("Image1");
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(0, 0, 685, 440));
        QCOMPARE(image->pixmap().size(), QSize(685, 440));
        QVERIFY(!image->hasScaledContents());
        QCOMPARE(client->children().first(), image); // lowest in the stacking order
    }

    void displayBoxSettings()
    {
        QTextEdit *result = window.Result();
        QCOMPARE(result->geometry(), QRect(56, 40, 513, 81));
        QCOMPARE(result->toolTip(), QString("Calculation Result"));
        QCOMPARE(result->palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(result->font().family(), QString("Times New Roman"));
        QCOMPARE(result->font().pointSize(), 24);
        QVERIFY(result->font().bold());
        // fontconfig gives the metric twin of the asked-for family.
        QCOMPARE(QFontInfo(result->font()).family(), QString("Liberation Serif"));
        QCOMPARE(result->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(result->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!result->isReadOnly());
        QCOMPARE(result->toPlainText(), QString("Tobal's Ostra Calculator\n"));
        QCOMPARE(result->lineWrapMode(), QTextEdit::WidgetWidth);
    }

    // The box lays out its text itself; what it shows must be what a text box
    // with Qt's own layout shows, pixel for pixel, selection included, and a
    // click and the cursor must find the same places.
    void displayShowsItsTextAsQtLaysItOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTextOption::WrapMode>("qtWrap");
        const auto wordOrAnywhere = QTextOption::WrapAtWordBoundaryOrAnywhere;
        QTest::newRow("banner") << "Tobal's Ostra Calculator\n" << wordOrAnywhere;
        QTest::newRow("number") << " 5" << wordOrAnywhere;
        QTest::newRow("exponent") << "-1.5E-07" << wordOrAnywhere;
        QTest::newRow("listing")
            << "X=-123456789.123 Y=-123456789.123 Z=-123456789.123 =-123456789.123 F= 0"
            << wordOrAnywhere;
        QTest::newRow("typed digits") << QString("1234567890").repeated(8) << wordOrAnywhere;
        QTest::newRow("lines") << "12.5\n\n3 4\n" << wordOrAnywhere;
        QTest::newRow("right to left") << "\u05e9\u05dc\u05d5\u05dd 12" << wordOrAnywhere;
        // A word far longer than a line wraps anywhere, also before it.
        QTest::newRow("long word") << "7 8 " + QString(1500, '9') << QTextOption::WrapAnywhere;
    }

    void displayShowsItsTextAsQtLaysItOut()
    {
        QFETCH(QString, text);
        QFETCH(QTextOption::WrapMode, qtWrap);
        QTextEdit *result = window.Result();
        // A twin in the same window, so that both have the same active colours.
        auto *twin = new QTextEdit(result->parentWidget());
        twin->setGeometry(result->geometry());
        twin->stackUnder(result);
        twin->setFont(result->font());
        twin->setPalette(result->palette());
        twin->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        twin->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        twin->setAcceptRichText(false);
        twin->setWordWrapMode(qtWrap);
        twin->show();
        for (QTextEdit *box : {result, twin}) {
            box->setPlainText(text);
            QTextCursor selection(box->document());
            selection.setPosition(1);
            selection.setPosition(int(qMin<qsizetype>(5, text.size())), QTextCursor::KeepAnchor);
            box->setTextCursor(selection);
        }
        QCoreApplication::processEvents();
        QCOMPARE(result->document()->size(), twin->document()->size());
        QVERIFY(result->grab().toImage() == twin->grab().toImage());
        // A click puts the cursor where it does in the twin, and the cursor
        // stands where it does there.
        for (int y = -5; y < result->height() + 5; y += 7)
            for (int x = -5; x < result->width() + 5; x += 11)
                QCOMPARE(result->cursorForPosition({x, y}).position(),
                    twin->cursorForPosition({x, y}).position());
        for (int position = 0; position <= text.size(); ++position) {
            QTextCursor at(result->document());
            at.setPosition(position);
            QTextCursor twinAt(twin->document());
            twinAt.setPosition(position);
            QCOMPARE(result->cursorRect(at), twin->cursorRect(twinAt));
        }
        delete twin;
    }

    void keysStandInTheirPlaces()
    {
        const QList<QPushButton *> keys
            = window.form->centralWidget()->findChildren<QPushButton *>();
        QCOMPARE(keys.size(), 39);
        int placed = 0;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList captions = rows[r].split(' ');
            QCOMPARE(captions.size(), 10);
            for (int c = 0; c < 10; ++c) {
                if (captions[c] == "|")
                    continue;
                const QPoint centre(columnLefts[c] + 24, rowTops[r] + 20);
                auto *key
                    = qobject_cast<QPushButton *>(window.form->centralWidget()->childAt(centre));
                QVERIFY2(
                    key, qPrintable(QString("no key at row %1 column %2").arg(r + 1).arg(c + 1)));
                const bool tall = captions[c] == "Enter";
                QCOMPARE(key->text(), captions[c] == "_" ? QString(" ") : captions[c]);
                QCOMPARE(key->geometry(), QRect(columnLefts[c], rowTops[r], 49, tall ? 105 : 41));
                QVERIFY(key->isVisible() && key->isEnabled());
                ++placed;
            }
        }
        QCOMPARE(placed, 39);
    }

    void facesArePaintedInTheirOwnColour()
    {
        const QImage face = window.form->centralWidget()->grab().toImage();
        for (QPushButton *key : window.form->centralWidget()->findChildren<QPushButton *>()) {
            const QColor expected = key->text() == "F" ? QColor(255, 128, 0) : QColor(64, 64, 64);
            // Beside the caption, halfway down, inside the raised edge.
            const QPoint probe = key->geometry().topLeft() + QPoint(6, key->height() / 2);
            QCOMPARE(PixelAt(face, probe), expected);
            if (key->text() == " ")
                QCOMPARE(PixelAt(face, key->geometry().center()), expected);
        }
        const QRect box = window.Result()->geometry();
        QCOMPARE(PixelAt(face, box.bottomRight() - QPoint(10, 10)), QColor(192, 192, 192));
    }

    void shiftKeyKeepsItsFaceInBothStates()
    {
        window.Click("F");
        QCOMPARE(window.form->F, 1);
        const QImage face = window.form->centralWidget()->grab().toImage();
        const QRect f = window.Key("F")->geometry();
        QCOMPARE(PixelAt(face, f.topLeft() + QPoint(6, 20)), QColor(255, 128, 0));
    }

    void captionFontsAndTooltips()
    {
        const QFont windowFont = window.form->font();
        for (QPushButton *key : window.form->centralWidget()->findChildren<QPushButton *>()) {
            if (key->text() == ".") {
                QCOMPARE(key->font().family(), QString("MS Sans Serif"));
                QCOMPARE(key->font().pointSize(), 24);
                QVERIFY(key->font().bold());
            } else {
                QCOMPARE(key->font(), windowFont);
            }
            const QMap<QString, QString> tooltips = {
                {"SST", "Show Stack"},
                {"R!", "Rotate Stack"},
                {"OFF", "To Switch off Calculator (Quit Program)"},
            };
            QCOMPARE(key->toolTip(), tooltips.value(key->text()));
            QCOMPARE(key->focusPolicy(), Qt::StrongFocus);
        }
    }

    void captionsFitTheirKeys()
    {
        // Each caption's ink, as the key paints it up and held down, keeps off
        // the key's two-pixel raised edge. At the default fonts every caption
        // fits, and is painted just as its font and colour draw it centred.
        for (QPushButton *key : window.form->centralWidget()->findChildren<QPushButton *>()) {
            const KeyPaint up = PaintKey(key);
            const QRect down = CaptionInk(key, true);
            if (key->text() == " ") {
                QVERIFY(up.Ink().isNull() && down.isNull());
                continue;
            }
            QVERIFY2(KeyFace(key).contains(up.Ink()), qPrintable(key->text()));
            QVERIFY2(KeyFace(key).contains(down), qPrintable(key->text()));
            QImage expected = up.blank;
            QPainter painter(&expected);
            painter.setFont(key->font());
            painter.setPen(key->palette().color(QPalette::ButtonText));
            painter.drawText(key->rect(), Qt::AlignCenter, key->text());
            painter.end();
            QVERIFY2(up.painted == expected, qPrintable(key->text()));
        }
    }

    void captionsReadLeftToRightInAReversedLayout()
    {
        // Qt's -reverse, or a right-to-left language, mirrors the menus; a
        // caption such as "1/X" or "R!" must not turn into "X/1" or "!R".
        QMap<QString, QImage> leftToRight;
        for (const char *caption : {"1/X", "R!", "X<>Y", "10X"})
            leftToRight[caption] = window.Key(caption)->grab().toImage();
        QApplication::setLayoutDirection(Qt::RightToLeft);
        for (auto it = leftToRight.cbegin(); it != leftToRight.cend(); ++it) {
            QPushButton *key = window.Key(it.key());
            QCOMPARE(key->layoutDirection(), Qt::RightToLeft);
            QVERIFY2(key->grab().toImage() == it.value(), qPrintable(it.key()));
        }
    }

    void tabOrderAndStartFocus()
    {
        if (!WindowsCanBeActivated())
            QSKIP("The keyboard focus is in a window that is active; Wayland activates none here");
        const QStringList order = {
            "CommandB1",
            "Commandb2",
            "Commandb3",
            "Commandb4",
            "Commandb5",
            "Commandb6",
            "Commandb7",
            "Commandb8",
            "Commandb9",
            "Commandbdiv",
            "Commandbmult",
            "Commandbminus",
            "Commandbplus",
            "Commandb0",
            "Commandbdec",
            "Commandbenter",
            "CommandbOn",
            "Result",
            "CommandbChs",
            "Commandbinv",
            "Commandbyx",
            "Commandb10x",
            "Commandbex",
            "Commandbsqrtx",
            "Commandbsin",
            "Commandbcos",
            "Commandbtan",
            "Commandbclx",
            "Commandbf",
            "Commandbsst",
            "Commandbxy",
            "Command1",
            "Command2",
            "Command3",
            "Command4",
            "Command5",
            "Command6",
            "Command7",
            "Command8",
            "Command9",
        };
        QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
        // Tab walks the order, through the display box, and comes round again.
        for (int i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i % order.size()]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
    }

    void menuBarEntries()
    {
        const QList<QAction *> menus = window.form->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString("&File"));
        QCOMPARE(menus[1]->text(), QString("&Help"));
        const QList<QAction *> file = menus[0]->menu()->actions();
        const QList<QAction *> help = menus[1]->menu()->actions();
        QCOMPARE(file.size(), 1);
        QCOMPARE(file[0]->text(), QString("E&xit"));
        QCOMPARE(help.size(), 2);
        QCOMPARE(help[0]->text(), QString("Help"));
        QCOMPARE(help[1]->text(), QString("&About"));
        for (QAction *entry : {file[0], help[0], help[1]}) {
            QVERIFY(entry->shortcut().isEmpty());
            QVERIFY(entry->isEnabled() && entry->isVisible() && !entry->isCheckable());
        }
    }
};

WINDOW_TEST_MAIN(LayoutTests)
#include "layout_tests.moc"
