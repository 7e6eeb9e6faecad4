// The face under a desktop's theme: a dark palette, set before the window is
// made or while it runs, the desktop's dark switch, and large desktop fonts.
// Read from the painted pixels.

#include "calculator_message_box.h"
#include "dark_style.h"
#include "painted_pixels.h"
#include "window_fixture.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QTest>

class ThemeTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;
    QPalette defaultPalette;
    QFont defaultFont;

    // A dark theme's palette: light text on dark backs, as desktops ship them.
    static QPalette DarkPalette()
    {
        QPalette dark(QColor(53, 53, 53), QColor(36, 36, 36));
        for (QPalette::ColorRole text :
            {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(text, QColor(238, 238, 236));
        dark.setColor(QPalette::Base, QColor(45, 45, 45));
        dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        return dark;
    }

    // The colour of the display's text, on the box's light grey.
    QColor DisplayInk() const
    {
        QTextEdit *box = window.Result();
        const QImage shown = box->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        const QRect text(box->viewport()->pos() * scale, box->viewport()->size() * scale);
        return InkColour(shown, text, QColor(192, 192, 192));
    }

    // The colour of a key's caption, on its face.
    QColor CaptionColour(const QString &caption) const
    {
        const KeyPaint paint = PaintKey(window.Key(caption));
        const QColor face = paint.blank.pixelColor(paint.blank.rect().center());
        return InkColour(paint.painted, paint.Ink(), face);
    }

    void ExpectReadableUnderDarkTheme()
    {
        const QColor text = QApplication::palette().color(QPalette::ButtonText);
        const QColor display = DisplayInk();
        const QColor shift = CaptionColour("F");
        const QColor digit = CaptionColour("7");
        QVERIFY2(Contrast(display, QColor(192, 192, 192)) >= 4.5, qPrintable(display.name()));
        QVERIFY2(Contrast(shift, QColor(255, 128, 0)) >= 4.5, qPrintable(shift.name()));
        // A dark key keeps the theme's own light caption.
        QCOMPARE(digit, text);
        QVERIFY(Contrast(digit, QColor(64, 64, 64)) >= 4.5);
    }

    // The lightness of the colour that most of a widget's pixels have: its back.
    static int BackLightness(QWidget *widget)
    {
        const QImage shown = widget->grab().toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ++counts[shown.pixel(x, y)];
        QRgb back = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count)
            if (count.value() > counts.value(back))
                back = count.key();
        return QColor(back).lightness();
    }

    // The ink of a caption drawn in this font centred on a white key.
    static QRect DrawnInk(const QPushButton *key, const QFont &font)
    {
        const qreal scale = key->devicePixelRatioF();
        QImage ink(key->size() * scale, QImage::Format_RGB32);
        ink.setDevicePixelRatio(scale);
        ink.fill(Qt::white);
        QPainter painter(&ink);
        painter.setFont(font);
        painter.drawText(key->rect(), Qt::AlignCenter | Qt::TextDontClip, key->text());
        painter.end();
        QRect drawn;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                if (ink.pixel(x, y) != qRgb(255, 255, 255))
                    drawn |= QRect(x, y, 1, 1);
        return drawn;
    }

    // Every caption lies on its key's face with a pixel of face clear of the
    // raised edge, up and held down; one that fits so at the font the key is
    // given is painted at that font.
    void ExpectCaptionsFit() const
    {
        for (QPushButton *key : window.form->centralWidget()->findChildren<QPushButton *>()) {
            if (key->text() == " ")
                continue;
            const KeyPaint up = PaintKey(key);
            const int clear = qCeil(key->devicePixelRatioF());
            const QRect face = KeyFace(key).adjusted(clear, clear, -clear, -clear);
            QVERIFY2(!up.Ink().isNull(), qPrintable(key->text()));
            QVERIFY2(face.contains(up.Ink()), qPrintable(key->text()));
            QVERIFY2(face.contains(CaptionInk(key, true)), qPrintable(key->text()));

            // Where the caption fits at the size asked for, it is drawn so;
            // where it does not, it is drawn smaller, never cut. A size
            // smaller may be as tall in pixels, but not as wide.
            QImage asked = up.blank;
            QPainter painter(&asked);
            painter.setFont(key->font());
            painter.setPen(key->palette().color(QPalette::ButtonText));
            painter.drawText(key->rect(), Qt::AlignCenter | Qt::TextDontClip, key->text());
            painter.end();
            const QRect askedInk = DrawnInk(key, key->font());
            const KeyPaint atAskedSize{asked, up.blank};
            if (face.contains(askedInk) && face.contains(askedInk.translated(1, 1))) {
                QVERIFY2(up.painted == asked, qPrintable(key->text()));
            } else {
                const QSize drawn = up.Ink().size();
                const QSize large = atAskedSize.Ink().size();
                QVERIFY2(drawn.width() <= large.width() && drawn.height() <= large.height()
                        && drawn != large,
                    qPrintable(key->text()));
            }
        }
    }

private slots:
    void initTestCase()
    {
        defaultPalette = QApplication::palette();
        defaultFont = QApplication::font();
    }

    void cleanup()
    {
        window.Close();
        QApplication::setPalette(defaultPalette);
        QApplication::setFont(defaultFont);
    }

    void darkThemeFromTheStart()
    {
        QApplication::setPalette(DarkPalette());
        window.Open();
        ExpectReadableUnderDarkTheme();
    }

    void darkThemeWhileRunning()
    {
        window.Open();
        const QImage before = window.form->grab().toImage();
        QApplication::setPalette(DarkPalette());
        // The keys hear of the new palette through the event loop.
        QTRY_COMPARE(window.Key("7")->palette().color(QPalette::ButtonText),
            DarkPalette().color(QPalette::ButtonText));
        ExpectReadableUnderDarkTheme();
        // Back in the default theme the window looks as it did.
        QApplication::setPalette(defaultPalette);
        QTRY_COMPARE(window.form->grab().toImage(), before);
    }

    // The desktop's dark switch as Qt 6.8 reports it: the menu bar, its menus
    // and the message box turn dark, the face reads as under a dark theme, and
    // the switch back gives the window back as it was.
    void darkSwitchReachesMenusAndBoxes()
    {
        window.Open();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        QSKIP("Qt before 6.8 reports no dark switch");
#else
        const QImage before = window.form->grab().toImage();
        auto *picture = window.form->findChild<QLabel *>("Image1");
        const QImage face = picture->grab().toImage();
        QMenuBar *bar = window.form->menuBar();
        QVERIFY(BackLightness(bar) > 127);

        ApplyColorScheme(Qt::ColorScheme::Dark);
        QTRY_VERIFY2(BackLightness(bar) < 80, qPrintable(QString::number(BackLightness(bar))));
        for (QMenu *menu : bar->findChildren<QMenu *>()) {
            menu->popup(window.form->mapToGlobal(QPoint()));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY2(BackLightness(menu) < 80, qPrintable(menu->title()));
            menu->close();
        }
        CalculatorMessageBox box(Form1::kTitle, window.form.get());
        box.setText("Error");
        QVERIFY(BackLightness(&box) < 80);
        ExpectReadableUnderDarkTheme();
        QCOMPARE(picture->grab().toImage(), face);

        ApplyColorScheme(Qt::ColorScheme::Light);
        QTRY_COMPARE(window.form->grab().toImage(), before);
#endif
    }

    void defaultThemeKeepsItsColours()
    {
        window.Open();
        // Black on the light faces and on the dark keys, as the theme gives.
        QCOMPARE(defaultPalette.color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(defaultPalette.color(QPalette::ButtonText), QColor(Qt::black));
        QCOMPARE(DisplayInk(), QColor(Qt::black));
        QCOMPARE(CaptionColour("F"), QColor(Qt::black));
        QCOMPARE(CaptionColour("7"), QColor(Qt::black));
        // A selection keeps the theme's colours.
        const QPalette display = window.Result()->palette();
        for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            QCOMPARE(display.color(role), defaultPalette.color(role));
    }

    // The focus shows on a dark key and on "F" at 3:1 or better against the
    // face, around the caption, in the default theme and a dark one; the
    // display box shows it all round its text.
    void focusStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default theme") << false;
        QTest::newRow("dark theme") << true;
    }

    void focusStandsOut()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(DarkPalette());
        window.Open();
        if (!WindowsCanBeActivated())
            QSKIP("The keyboard focus is in a window that is active; Wayland activates none here");
        for (const char *caption : {"7", "F"}) {
            QPushButton *key = window.Key(caption);
            window.Result()->setFocus();
            const KeyPaint unfocused = PaintKey(key);
            key->setFocus();
            const QImage focused = key->grab().toImage();
            const QColor face = unfocused.blank.pixelColor(unfocused.blank.rect().center());
            QRect ring;
            double weakest = 21;
            for (int y = 0; y < focused.height(); ++y)
                for (int x = 0; x < focused.width(); ++x)
                    if (focused.pixel(x, y) != unfocused.painted.pixel(x, y)) {
                        ring |= QRect(x, y, 1, 1);
                        weakest = std::min(weakest, Contrast(focused.pixelColor(x, y), face));
                    }
            const QString contrast = QString::number(weakest, 'f', 1);
            QVERIFY2(weakest >= 3, qPrintable(QString(caption) + ": " + contrast + ":1"));
            QVERIFY2(ring.contains(unfocused.Ink()), caption);
            QVERIFY2(KeyFace(key).contains(ring), caption);
        }

        // The box's ring lies in the margin around the text, clear of the
        // caret, which blinks.
        QTextEdit *box = window.Result();
        window.Key("7")->setFocus();
        const QImage unfocused = box->grab().toImage();
        box->setFocus();
        const QImage focused = box->grab().toImage();
        const qreal scale = focused.devicePixelRatio();
        const QRect text(box->viewport()->pos() * scale, box->viewport()->size() * scale);
        const int ring = qCeil(2 * scale);
        const QRect inside = text.adjusted(ring, ring, -ring, -ring);
        const QColor grey(192, 192, 192);
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                if (inside.contains(x, y))
                    continue;
                QCOMPARE(unfocused.pixelColor(x, y), grey);
                QVERIFY2(Contrast(focused.pixelColor(x, y), grey) >= 3,
                    qPrintable(focused.pixelColor(x, y).name()));
            }
    }

    void captionsFitLargeFonts_data()
    {
        QTest::addColumn<int>("points");
        for (int points : {12, 14, 16, 18, 24})
            QTest::addRow("%d points", points) << points;
    }

    void captionsFitLargeFonts()
    {
        QFETCH(int, points);
        QFont large = defaultFont;
        large.setPointSize(points);
        QApplication::setFont(large);
        window.Open();
        ExpectCaptionsFit();
    }

    void captionsFitWhenTheFontGrowsWhileRunning()
    {
        window.Open();
        QFont large = defaultFont;
        large.setPointSize(18);
        QApplication::setFont(large);
        // The keys hear of the new font through the event loop.
        QTRY_COMPARE(window.Key("7")->font().pointSize(), 18);
        ExpectCaptionsFit();
    }
};

WINDOW_TEST_MAIN(ThemeTests)
#include "theme_tests.moc"
