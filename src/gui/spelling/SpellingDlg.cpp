/*
 * Runs the questions and answers of a spelling check. showCurrent() selects the loop's current
 * word in the document and fills the widgets; a button passes its answer to the loop, and
 * afterAnswer() makes the resulting edits in the document, then shows the next word or closes.
 * Offsets from the loop count from the start of the checked text, so m_rangeStart is added before
 * they are used in the document. The constructor already shows a word, so the loop must have a
 * current one when the dialog is made. Each new word, and the first moves after showing, also lead
 * to a check that the window does not cover the word.
 */
#include "gui/spelling/SpellingDlg.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "core/spell/SpellCheckLoop.h"
#include "core/spell/SpellChecker.h"
#include "gui/spelling/Utf16Convert.h"

namespace quorvalen::gui {

namespace {

// How much of the word's line shows on either side of it.
constexpr int ContextChars = 40;
constexpr int MaxSuggestions = 12;
// Rows the list has height for; further ones, up to MaxSuggestions, are reached by scrolling.
constexpr int VisibleSuggestions = 6;

} // namespace

CSpellingDlg::CSpellingDlg(
    spell::SpellCheckLoop& loop, const spell::SpellChecker& checker, TextTarget target, int rangeStart, QWidget* parent)
    : QDialog(parent)
    , m_loop(loop)
    , m_checker(checker)
    , m_target(std::move(target))
    , m_rangeStart(rangeStart)
    , m_context(new QLabel(this))
    , m_changeTo(new QLineEdit(this))
    , m_suggestions(new QListWidget(this))
    , m_buttons(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Check Spelling"));
    m_context->setTextFormat(Qt::RichText);
    m_context->setWordWrap(true);
    m_context->setFrameShape(QFrame::StyledPanel);
    m_context->setMinimumWidth(m_context->fontMetrics().averageCharWidth() * ContextChars);
    // Room for a handful of suggestions; the dialog stays small beside the text it checks.
    m_suggestions->setMaximumHeight(m_suggestions->fontMetrics().lineSpacing() * VisibleSuggestions
                                    + 2 * m_suggestions->frameWidth());
    auto* changeLabel = new QLabel(QStringLiteral("Change &to:"), this);
    changeLabel->setBuddy(m_changeTo);
    auto* suggestionsLabel = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    suggestionsLabel->setBuddy(m_suggestions);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(m_context, 0, 1);
    grid->addWidget(changeLabel, 1, 0);
    grid->addWidget(m_changeTo, 1, 1);
    grid->addWidget(suggestionsLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(m_suggestions, 2, 1);
    grid->addWidget(m_buttons, 0, 2, 3, 1);
    // The layout has to exist before the first addButton(), which fetches it from m_buttons.
    auto* column = new QVBoxLayout(m_buttons);
    column->setContentsMargins(0, 0, 0, 0);
    addButton(QStringLiteral("&Ignore"), &CSpellingDlg::onIgnore);
    addButton(QStringLiteral("I&gnore All"), &CSpellingDlg::onIgnoreAll);
    addButton(QStringLiteral("&Change"), &CSpellingDlg::onChange);
    addButton(QStringLiteral("Change A&ll"), &CSpellingDlg::onChangeAll);
    addButton(QStringLiteral("&Add"), &CSpellingDlg::onAdd);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), m_buttons);
    column->addWidget(cancel);
    column->addStretch();
    connect(cancel, &QPushButton::clicked, this, &CSpellingDlg::reject);
    // button() compares the whole text, ampersand included, so this string must stay the same as
    // the one given to addButton() above. As the default button, it answers Return in the line
    // edit.
    button(QStringLiteral("&Change"))->setDefault(true);
    // Connected before showCurrent() runs, because that relies on it: making a row current is what
    // fills the line edit.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemActivated, this, &CSpellingDlg::onChange);
    showCurrent();
}

void CSpellingDlg::addButton(const QString& text, void (CSpellingDlg::*answer)())
{
    auto* button = new QPushButton(text, m_buttons);
    // Otherwise a button that gets the focus would take over from Change as the default.
    button->setAutoDefault(false);
    m_buttons->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, answer);
}

// Gives null when no button has exactly this text.
QPushButton* CSpellingDlg::button(const QString& text) const
{
    for (QPushButton* candidate : m_buttons->findChildren<QPushButton*>()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

void CSpellingDlg::showCurrent()
{
    // Dereferenced untested: callers make sure that the loop still has a current word.
    const spell::Misspelling& word = *m_loop.current();
    const int start = m_rangeStart + static_cast<int>(word.start);
    const int length = static_cast<int>(word.word.size());
    QTextCursor cursor(m_target.document);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    // Done before anything is placed, since keepWordInSight() asks the edit where its cursor is.
    // With a range starting at 10 and a word at 4 of length 3, the selection runs from 14 to 17.
    m_target.setCursor(cursor);

    // The word in its line, cut down to a few words either side.
    const QTextBlock block = m_target.document->findBlock(start);
    const QString line = block.text();
    const int inLine = start - block.position();
    // In a line of 200 characters, a word of 5 at 100 shows 60 to 145 with an ellipsis at both
    // ends; a word at 10 starts from 0 and has none in front.
    const int from = std::max(0, inLine - ContextChars);
    const int to = std::min(static_cast<int>(line.size()), inLine + length + ContextChars);
    const QString before = (from > 0 ? QStringLiteral("\u2026") : QString()) + line.mid(from, inLine - from);
    const QString after =
        line.mid(inLine + length, to - inLine - length) + (to < line.size() ? QStringLiteral("\u2026") : QString());
    // The label shows rich text, so each piece of the document is escaped; a "<" in the line would
    // otherwise be read as markup.
    m_context->setText(before.toHtmlEscaped() + u"<b><font color=\"#c00000\">" + fromU16(word.word).toHtmlEscaped()
                       + u"</font></b>" + after.toHtmlEscaped());

    m_suggestions->clear();
    const std::string utf8 = fromU16(word.word).toStdString();
    for (const std::string& suggestion : m_checker.suggestions(utf8)) {
        if (m_suggestions->count() == MaxSuggestions) {
            break;
        }
        m_suggestions->addItem(QString::fromStdString(suggestion));
    }
    // Making the first row current puts its text in the line edit. Without suggestions the
    // misspelt word itself goes there, ready to be corrected by hand.
    if (m_suggestions->count() > 0) {
        m_suggestions->setCurrentRow(0);
    } else {
        m_changeTo->setText(fromU16(word.word));
    }
    m_changeTo->setFocus();
    m_changeTo->selectAll();
    keepWordInSight();
}

void CSpellingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once more when the window manager has framed the window: the frame (its title bar) makes it
    // taller than it was placed for, which can push its bottom off the screen.
    m_framingMoves = 3;
    // Runs when control is back in the event loop, not in the middle of showing.
    QTimer::singleShot(0, this, &CSpellingDlg::keepWordInSight);
}

void CSpellingDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The count goes down before the call, because placing the window may itself cause a move
    // event. After three moves while visible it is 0, and the user can drag the dialog anywhere
    // without its being pulled back.
    if (m_framingMoves > 0 && isVisible()) {
        --m_framingMoves;
        keepWordInSight();
    }
}

void CSpellingDlg::keepWordInSight()
{
    // A target without cursorOnScreen leaves the dialog where it is.
    if (!m_target.cursorOnScreen || screen() == nullptr) {
        return;
    }
    // Four pixels of air on each side: a cursor of 2 by 16 becomes a rectangle of 10 by 24 to keep
    // clear of.
    const QRect word = m_target.cursorOnScreen().adjusted(-4, -4, 4, 4);
    // Before the first show the frame is not known yet: the window's size stands in for it.
    if (!isVisible()) {
        adjustSize();
    }
    const QRect frame = isVisible() ? frameGeometry() : QRect(pos(), size());
    const QRect room = screen()->availableGeometry();
    if (isVisible() && !frame.intersects(word) && room.contains(frame)) {
        return; // where it is, it does not hide the word; it does not jump about
    }
    // Beside the window being checked (a note), else below or above the word.
    const QRect owner = parentWidget() != nullptr ? parentWidget()->window()->frameGeometry() : word;
    // With a screen from 0 to 999 and a dialog 300 high, a word at 900 gives a top of 699. The
    // inner max is for a dialog taller than the screen: the upper limit would fall below the lower
    // one, which std::clamp does not allow.
    const int top = std::clamp(word.top(), room.top(), std::max(room.top(), room.bottom() - frame.height()));
    const int left = std::clamp(word.left(), room.left(), std::max(room.left(), room.right() - frame.width()));
    // In order of preference; the first that fits is taken.
    const QPoint candidates[] = {
        {owner.right() + 1, top},
        {owner.left() - frame.width(), top},
        {left, word.bottom() + 1},
        {left, word.top() - frame.height()},
    };
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
        const QRect placed(candidates[i], frame.size());
        const bool besideOwner = i < 2;
        // Places beside the owner must clear both owner and word. Those below and above the word
        // may cover the owner, as long as the word stays visible.
        if (room.contains(placed) && !placed.intersects(word) && !(besideOwner && placed.intersects(owner))) {
            move(candidates[i]);
            return;
        }
    }
    // Nowhere clear of the word: the whole dialog on the screen at least, with its buttons.
    move(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())),
         std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
}

void CSpellingDlg::afterAnswer()
{
    // The edits go in before showCurrent(), which reads the next word's line from the document.
    // insertText() replaces the selected stretch.
    for (const spell::TextEdit& edit : m_loop.takeEdits()) {
        QTextCursor cursor(m_target.document);
        cursor.setPosition(m_rangeStart + static_cast<int>(edit.start));
        cursor.setPosition(m_rangeStart + static_cast<int>(edit.start + edit.length), QTextCursor::KeepAnchor);
        cursor.insertText(fromU16(edit.replacement));
    }
    if (m_loop.current()) {
        showCurrent();
    } else {
        // Closes without passing through reject(), so a check that ran to its end is not
        // cancelled.
        accept();
    }
}

void CSpellingDlg::onChange()
{
    // Takes the line edit as it stands, whether typed or filled from the list.
    m_loop.change(toU16(m_changeTo->text()));
    afterAnswer();
}

void CSpellingDlg::onChangeAll()
{
    m_loop.changeAll(toU16(m_changeTo->text()));
    afterAnswer();
}

void CSpellingDlg::onIgnore()
{
    m_loop.ignore();
    afterAnswer();
}

void CSpellingDlg::onIgnoreAll()
{
    m_loop.ignoreAll();
    afterAnswer();
}

void CSpellingDlg::onAdd()
{
    m_loop.addToDictionary();
    afterAnswer();
}

// Escape and closing the window come here as well as the Cancel button. The loop is told before
// the dialog closes; replacements already made stay in the document, as nothing here undoes them.
void CSpellingDlg::reject()
{
    m_loop.cancel();
    QDialog::reject();
}

} // namespace quorvalen::gui
