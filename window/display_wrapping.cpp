#include "display_wrapping.h"

#include <QTextDocument>
#include <QTextEdit>

namespace {

// Far longer than a line of the box, and short enough to lay out at once.
constexpr qsizetype kLongWord = 1000;

bool HasLongWord(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongWord)
            return true;
    }
    return false;
}

} // namespace

void WrapLongWordsAnywhere(QTextEdit &box)
{
    // The document tells of a change before it lays the text out again.
    QObject::connect(box.document(), &QTextDocument::contentsChange, &box, [&box] {
        const auto mode = HasLongWord(box.document()->toPlainText())
            ? QTextOption::WrapAnywhere
            : QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (box.wordWrapMode() != mode)
            box.setWordWrapMode(mode);
    });
}
