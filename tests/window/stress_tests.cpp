// The real window under a long run of random clicks, with random texts typed
// and pasted into the display box between them, and every message box answered.

#include "window_fixture.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QTest>

#include <cmath>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes of heap in use: the heap itself, not the pages the allocator keeps.
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Qt's Wayland client before Qt 6.6 keeps every text put on the clipboard
// (its data sources never free what they are given; Qt 6.6 frees the last
// one when the next comes), so the heap cannot settle where texts go through
// it there.
bool ClipboardFreesItsTexts()
{
    return !OnWayland() || QLibraryInfo::version() >= QVersionNumber(6, 6);
}

} // namespace

class StressTests : public QObject {
    Q_OBJECT

public:
    static void initMain() { PinQtsOwnLook(); }

private:
    Window window;
    std::mt19937 random{20261222};

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Texts that a user types or pastes: numbers, near-numbers, huge and tiny
    // exponents, line breaks, letters of other scripts, and long runs of any of them.
    QString RandomText()
    {
        static const QStringList pieces
            = {"0", "7", "12.5", "-", ".", "e", "E+", "e-", "1e308", "1e999", "-1e-999",
                "2.4703282292062328e-324", "1.7976931348623157e308", " ", "\t", "\n", "\r\n", "abc",
                "inf", "nan", "+5", "ä", "€", "日本", "😀", "\u0301", "\u200f", "ß", ",", "1,5"};
        QString text;
        const int count = Below(4) == 0 ? 2000 : 1 + Below(8);
        for (int i = 0; i < count; ++i)
            text += pieces[Below(int(pieces.size()))];
        return text;
    }

    // Types a text key by key, as a keyboard or an input method delivers it.
    static void Type(QWidget *widget, const QString &text)
    {
        for (const char32_t codePoint : text.toUcs4()) {
            const QString character = QString::fromUcs4(&codePoint, 1);
            if (character == "\n") {
                QTest::keyClick(widget, Qt::Key_Return);
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    // Puts a text into the box the ways a user does: typed key by key, pasted
    // over the selection, or pasted from the clipboard.
    void PutText(const QString &text)
    {
        QTextEdit *result = window.Result();
        result->setFocus();
        if (Below(2) == 0)
            result->selectAll();
        if (text.size() < 40 && Below(2) == 0) {
            Type(result, text);
        } else if (Below(2) == 0) {
            result->insertPlainText(text);
        } else if (HasClipboard() && ClipboardFreesItsTexts()) {
            QApplication::clipboard()->setText(text);
            result->paste();
        } else {
            result->insertPlainText(text); // no clipboard, or one that keeps every text
        }
    }

    // Brings the window to a state that holds no typed text, so the heap can
    // be compared between rounds.
    size_t SettledHeap()
    {
        window.Click("CLX");
        window.boxes->Take(); // the record of the boxes answered
        if (HasClipboard())
            QApplication::clipboard()->clear();
        QCoreApplication::processEvents();
        return HeapInUse();
    }

private slots:
    void init() { window.Open(); }
    void cleanup() { window.Close(); }

    void boxesAndWindowsGoRightAfterTheirLastFrame()
    {
        // Each box is answered, and each window closed, while the compositor
        // may still be answering the frame just drawn; neither may take the
        // program down. Only a Wayland compositor answers frames.
        if (!OnWayland())
            QSKIP("X11 has no frames for a compositor to answer");
        for (int i = 0; i < 100; ++i) {
            window.Click("5 Enter 0 /");
            QCOMPARE(window.boxes->Texts(), QStringList{"Divide overflow"});
            window.boxes->Take();
            window.Close();
            window.Open();
        }
        window.Click("CLX 2 Enter 3 +");
        QCOMPARE(window.Display(), QString(" 5"));
    }

    void tenThousandRandomKeys()
    {
        QList<QPushButton *> keys;
        for (QPushButton *key : window.form->centralWidget()->findChildren<QPushButton *>())
            if (key->text() != "OFF") // it ends the application, which other tests show
                keys << key;
        QCOMPARE(keys.size(), 38);
        const QString megabyte(1 << 20, '9');

        constexpr int kRounds = 10;
        constexpr int kKeysPerRound = 1000;
        QList<size_t> heap;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kKeysPerRound; ++i) {
                if (i == kKeysPerRound / 2 && round % 3 == 0)
                    PutText(megabyte);
                else if (Below(8) == 0)
                    PutText(RandomText());
                QTest::mouseClick(keys[Below(int(keys.size()))], Qt::LeftButton);
                QCoreApplication::processEvents(); // paints what the key changed
                const Form1 &form = *window.form;
                for (double r : {form.W, form.X, form.Y, form.Z, form.T})
                    QVERIFY(std::isfinite(r));
                QVERIFY((form.F == 0 || form.F == 1)
                    && (form.ResultShown == 0 || form.ResultShown == 1));
            }
            heap << SettledHeap();
        }
        window.boxes->Take();

        // The first round fills the caches; from then on the heap grows no
        // further: no round ends above the second's, nor the last above the
        // least, by more than 256 kB. Qt may let go of a cache meanwhile (Qt
        // 6.8 on Wayland gave back 400 kB once), which is no growth.
        const size_t settled = heap[1];
        const size_t most = *std::max_element(heap.begin() + 1, heap.end());
        const size_t least = *std::min_element(heap.begin() + 1, heap.end());
        QVERIFY2(most - settled < 256 * 1024 && heap.back() - least < 256 * 1024,
            qPrintable(QString("heap in use after each round: %1").arg([&] {
                QStringList sizes;
                for (size_t bytes : heap)
                    sizes << QString::number(bytes);
                return sizes.join(' ');
            }())));

        // And the calculator still computes.
        window.Click("CLX 2 Enter 3 +");
        QCOMPARE(window.Display(), QString(" 5"));
    }
};

WINDOW_TEST_MAIN(StressTests)
#include "stress_tests.moc"
