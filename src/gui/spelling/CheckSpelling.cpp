#include "gui/spelling/CheckSpelling.h"

#include "core/spell/SpellCheckLoop.h"
#include "core/spell/SpellChecker.h"
#include "gui/spelling/SpellingDlg.h"
#include "gui/spelling/Utf16Convert.h"

namespace quorvalen::gui {

namespace {

// Where the cursor was, as numbers: a QTextCursor would be moved by the replacements.
struct SavedCursor
{
    int anchor;
    int position;

    explicit SavedCursor(const QTextCursor& cursor)
        : anchor(cursor.anchor())
        , position(cursor.position())
    {}
};

// Puts the cursor back where it was; a selection keeps its direction and covers what became of
// the checked text.
QTextCursor restoredCursor(const SavedCursor& saved, QTextDocument& document, int change)
{
    const int last = document.characterCount() - 1;
    QTextCursor cursor(&document);
    if (saved.anchor == saved.position) {
        cursor.setPosition(std::clamp(saved.position, 0, last));
        return cursor;
    }
    const bool forward = saved.anchor < saved.position;
    const int start = std::clamp(std::min(saved.anchor, saved.position), 0, last);
    const int end = std::clamp(std::max(saved.anchor, saved.position) + change, start, last);
    cursor.setPosition(forward ? start : end);
    cursor.setPosition(forward ? end : start, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

void checkSpelling(const TextTarget& target,
                   spell::SpellChecker& checker,
                   QWidget* owner,
                   const SpellingInform& inform,
                   const SpellingDialogRunner& runDialog)
{
    if (!checker.available()) {
        inform(owner, QString::fromLatin1(SpellCheckerUnavailable));
        return;
    }
    QTextDocument& document = *target.document;
    const QTextCursor current = target.cursor();
    const SavedCursor saved(current);
    QTextCursor range(&document);
    if (current.hasSelection()) {
        range.setPosition(current.selectionStart());
        range.setPosition(current.selectionEnd(), QTextCursor::KeepAnchor);
    } else {
        range.select(QTextCursor::Document);
    }
    // Paragraph ends come back as U+2029, one unit like the document's own, so offsets agree.
    const std::u16string text = toU16(range.selectedText());
    spell::SpellCheckLoop loop(checker, text);
    if (loop.current()) {
        CSpellingDlg dialog(loop, checker, target, range.selectionStart(), owner);
        if (runDialog) {
            runDialog(dialog);
        } else {
            dialog.exec();
        }
    }
    const auto change = static_cast<int>(loop.text().size()) - static_cast<int>(text.size());
    target.setCursor(restoredCursor(saved, document, change));
    inform(owner, QString::fromLatin1(SpellCheckComplete));
}

} // namespace quorvalen::gui
