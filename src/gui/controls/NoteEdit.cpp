/*
 * Adds clickable links, spelling waves, an edit menu, date insertion and focus on hover to a
 * plain-text editor. The highlighter asks a function supplied here for the misspelt words of a
 * line, and paintEvent draws waves from the formats it leaves, while linkAt works out links afresh
 * for mouse presses and moves. Keys are first claimed from window shortcuts in event() and then
 * carried out in keyPressEvent; both ask handlesKey, so they agree. The speller is held through a
 * QPointer, so callbacks that run later test it again.
 */
#include "gui/controls/NoteEdit.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include "core/views/TimeFormat.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/LinkHighlighter.h"
#include "gui/controls/SpellingWave.h"
#include "gui/spelling/Speller.h"

namespace quorvalen::gui {

namespace {

// The desktop's usual hover time.
constexpr int DefaultHoverDelay = 400;

// Modifiers must match exactly, so Ctrl+Shift+D is not Ctrl+D; only the flag Qt sets for keypad
// keys is ignored.
bool isKey(const QKeyEvent& event, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return event.key() == key && (event.modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

CNoteEdit::CNoteEdit(bool hoverFocusAllowed, std::function<bool()> hoverSetting, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_hoverFocusAllowed(hoverFocusAllowed)
    , m_hoverSetting(std::move(hoverSetting))
    , m_highlighter(new LinkHighlighter(document()))
    , m_openLink([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(DefaultHoverDelay);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CNoteEdit::onHoverTimeout);
    // Without tracking, move events come only while a button is held, and neither the hand cursor
    // nor the hover timer would work.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyLook();
}

void CNoteEdit::setBodyFont(const LogFont& font)
{
    setFont(toQFont(font, logicalDpiY()));
}

// Converts with the same vertical resolution as setBodyFont; a different one would change the size
// on the way back.
LogFont CNoteEdit::bodyFont() const
{
    return toLogFont(font(), logicalDpiY());
}

void CNoteEdit::setTextColour(Colour colour)
{
    m_textColour = colour;
    applyLook();
}

void CNoteEdit::setBackColour(Colour colour)
{
    m_backColour = colour;
    applyLook();
}

// Starts from the current palette, so roles other than text and base keep their colours. The
// setters store their colour first because it is read from the members here.
void CNoteEdit::applyLook()
{
    QPalette look = palette();
    look.setColor(QPalette::Text, toQColor(m_textColour));
    look.setColor(QPalette::Base, toQColor(m_backColour));
    setPalette(look);
}

void CNoteEdit::setTextFormatted(const QString& text)
{
    clear();
    applyLook();
    setPlainText(text);
}

std::string CNoteEdit::storedText() const
{
    return toStoredMessage(toPlainText());
}

bool CNoteEdit::showsText(const std::string& stored) const
{
    QString text = toQString(stored);
    // toPlainText() separates lines with "\n" alone, so a stored "a\r\nb" must lose its "\r"
    // before the two can match.
    text.remove(u'\r');
    return text == toPlainText();
}

void CNoteEdit::appendText(const QString& text)
{
    QString lines = text;
    // Pairs go first: replacing single "\r" characters before this would turn one "\r\n" into two
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // The break is added even to an empty document, which then begins with an empty line.
    end.insertText(u'\n' + lines);
    document()->setModified(true);
}

bool CNoteEdit::acceptTextDrop(QDropEvent& event)
{
    if (!event.mimeData()->hasText()) {
        return false;
    }
    // After a move the source may delete its text; a copy leaves it in place.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

void CNoteEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_dropAppends || !acceptTextDrop(*event)) {
        QPlainTextEdit::dragEnterEvent(event);
    }
}

void CNoteEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dropAppends || !acceptTextDrop(*event)) {
        QPlainTextEdit::dragMoveEvent(event);
    }
}

void CNoteEdit::dropEvent(QDropEvent* event)
{
    if (m_dropAppends && acceptTextDrop(*event)) {
        appendText(event->mimeData()->text());
    } else {
        QPlainTextEdit::dropEvent(event);
    }
}

void CNoteEdit::insertDateTime(Time now)
{
    textCursor().insertText(toQString(views::formatLocalTime(now, views::DueByFormat)));
}

void CNoteEdit::setSpellHandler(std::function<void()> handler)
{
    m_spellHandler = std::move(handler);
}

void CNoteEdit::setSpeller(Speller* speller)
{
    // Without this, setting the same speller twice would rehighlight twice for one change.
    if (m_speller) {
        disconnect(m_speller, nullptr, m_highlighter, nullptr);
    }
    m_speller = speller;
    if (speller == nullptr) {
        m_highlighter->setMisspeltWords({});
        // Replacing the function alone would leave the old marks until the lines are formatted
        // again.
        m_highlighter->rehighlight();
        return;
    }
    setSpellHandler([this] {
        if (m_speller) {
            m_speller->check(*this, window());
        }
    });
    // Reads m_speller at each call instead of capturing the argument: the QPointer turns null when
    // the speller is destroyed, and lines then have no misspelt words.
    m_highlighter->setMisspeltWords([this](const QString& line) {
        return m_speller ? m_speller->misspeltWords(line) : std::vector<std::pair<int, int>>{};
    });
    connect(speller, &Speller::underliningChanged, m_highlighter, &LinkHighlighter::rehighlight);
    m_highlighter->rehighlight();
}

// Works by geometry: the point is moved into the coordinates of the block's layout, matched to a
// wrapped line and turned into a character index, which is compared with the block's link ranges.
std::optional<QUrl> CNoteEdit::linkAt(QPoint viewportPos) const
{
    // Gives the nearest position even for a point beside or below the text, so the block is only a
    // candidate until the line checks below.
    const QTextBlock block = cursorForPosition(viewportPos).block();
    const QTextLayout* layout = block.layout();
    if (!block.isValid() || layout == nullptr) {
        return std::nullopt;
    }
    const QPointF inLayout =
        QPointF(viewportPos) - blockBoundingGeometry(block).translated(contentOffset()).topLeft() - layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // The line's rectangle can be wider than its text; the natural width rules out the blank
        // area to the right.
        if (!line.rect().contains(inLayout) || inLayout.x() >= line.x() + line.naturalTextWidth()) {
            continue;
        }
        // Asks for the character under the point. The nearest gap between characters would miss
        // the right half of a link's last letter.
        const int index = line.xToCursor(inLayout.x(), QTextLine::CursorOnCharacter);
        const QString text = block.text();
        for (const auto& [start, length] : linkRanges(text)) {
            // The end is exclusive: a link (4, 10) covers 4 to 13, and 14 is outside.
            if (index >= start && index < start + length) {
                return linkUrl(text.mid(start, length));
            }
        }
    }
    return std::nullopt;
}

// Adds nothing, not even a separator, unless underlining is on and the position belongs to a
// misspelt word. Read-only text gets no suggestions but keeps the two entries that leave the text
// alone.
void CNoteEdit::addSpellingEntries(QMenu& menu, const QTextCursor& at)
{
    if (!m_speller || !m_speller->underlining()) {
        return;
    }
    const QTextBlock block = at.block();
    const std::optional<std::pair<int, int>> word = m_speller->misspeltWordAt(block.text(), at.positionInBlock());
    if (!word) {
        return;
    }
    QTextCursor wordCursor(block);
    // Word ranges count from the start of the block, cursor positions from the start of the
    // document. For a block at 20 and a word (5, 4) the anchor goes to 25 and the position to 29.
    wordCursor.setPosition(block.position() + word->first);
    wordCursor.setPosition(block.position() + word->first + word->second, QTextCursor::KeepAnchor);
    const QString text = wordCursor.selectedText();
    if (!isReadOnly()) {
        const QStringList suggestions = m_speller->suggestions(text);
        for (const QString& suggestion : suggestions) {
            // The action keeps its own copy of the cursor, which Qt shifts along with edits, and
            // insertText() replaces the selected word. Handing the cursor to the edit puts the
            // caret after the correction.
            menu.addAction(suggestion, this, [this, wordCursor, suggestion]() mutable {
                wordCursor.insertText(suggestion);
                setTextCursor(wordCursor);
            });
        }
        if (suggestions.isEmpty()) {
            menu.addAction(QStringLiteral("(No Suggestions)"))->setEnabled(false);
        }
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("Add to &Dictionary"), this, [this, text] {
        if (m_speller) {
            m_speller->addToDictionary(text);
        }
    });
    menu.addAction(QStringLiteral("I&gnore All"), this, [this, text] {
        if (m_speller) {
            m_speller->ignoreAll(text);
        }
    });
    menu.addSeparator();
}

QMenu* CNoteEdit::showEditMenu(QPoint globalPos)
{
    return showEditMenu(globalPos, textCursor());
}

QMenu* CNoteEdit::showEditMenu(QPoint globalPos, const QTextCursor& at)
{
    // The QPointer is null once a closed menu has deleted itself, so only a menu that still exists
    // is deleted here.
    delete m_menu;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addSpellingEntries(*menu, at);
    const bool selection = textCursor().hasSelection();
    const bool writable = !isReadOnly();
    menu->addAction(QStringLiteral("&Cut\tCtrl+X"), this, &QPlainTextEdit::cut)->setEnabled(selection && writable);
    menu->addAction(QStringLiteral("C&opy\tCtrl+C"), this, &QPlainTextEdit::copy)->setEnabled(selection);
    menu->addAction(QStringLiteral("&Paste\tCtrl+V"), this, &QPlainTextEdit::paste)->setEnabled(canPaste());
    menu->addAction(QStringLiteral("&Undo\tCtrl+Z"), this, &QPlainTextEdit::undo)
        ->setEnabled(writable && document()->isUndoAvailable());
    menu->addSeparator();
    QAction* spelling = menu->addAction(QStringLiteral("Check &Spelling\tF7"));
    // Also read-only: the handler decides, and the check's corrections are the user's own.
    spelling->setEnabled(static_cast<bool>(m_spellHandler));
    connect(spelling, &QAction::triggered, this, [this] {
        if (m_spellHandler) {
            m_spellHandler();
        }
    });
    m_menu = menu;
    // popup() returns at once; the actions run later, which is why they test the speller and
    // handler again.
    menu->popup(globalPos);
    return menu;
}

// F7 counts only with a handler and Ctrl+D only with a clock. keyPressEvent relies on this and
// uses both without testing them again.
bool CNoteEdit::handlesKey(const QKeyEvent& key) const
{
    return (isKey(key, Qt::NoModifier, Qt::Key_F7) && m_spellHandler)
           || (isKey(key, Qt::ControlModifier, Qt::Key_D) && m_clock != nullptr)
           || isKey(key, Qt::ShiftModifier, Qt::Key_F10);
}

bool CNoteEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The control's own keys win over window shortcuts on the same keys (the main window's
        // F7 and Ctrl+D). Without a clock Ctrl+D is left to the window's command.
        if (handlesKey(*key)) {
            // An accepted override makes Qt deliver the key as an ordinary press, which reaches
            // keyPressEvent, instead of triggering a shortcut.
            key->accept();
            return true;
        }
        if (isKey(*key, Qt::ControlModifier, Qt::Key_D)) {
            // Returns without asking the base class, which could claim the key and so keep it from
            // the window's shortcut.
            key->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CNoteEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+D never reaches the text control, which may read it as "delete the next character".
    if (isKey(*event, Qt::ControlModifier, Qt::Key_D) && m_clock == nullptr) {
        event->ignore();
        return;
    }
    if (!handlesKey(*event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->key() == Qt::Key_F7) {
        m_spellHandler();
    } else if (event->key() == Qt::Key_D) {
        insertDateTime(m_clock->now());
    } else {
        // Only Shift+F10 is left at this point.
        showEditMenu(mapToGlobal(QPoint(0, 0)));
    }
}

void CNoteEdit::paintEvent(QPaintEvent* event)
{
    // The text is painted first so that the waves lie on top of it.
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 1.0));
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        // Blocks follow each other downwards, so once one starts below the area to repaint, the
        // rest do too.
        if (box.top() > event->rect().bottom()) {
            break;
        }
        if (block.isVisible()) {
            paintSpellingWaves(painter, block, box.topLeft());
        }
    }
}

void CNoteEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QUrl> url = linkAt(event->position().toPoint())) {
            // The press is consumed so the caret stays where it was.
            m_linkPressed = true;
            event->accept();
            // The flag is already set, so a release that arrives while the opener runs is
            // swallowed too.
            m_openLink(*url);
            return;
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

// Swallows the release that belongs to a press on a link, since the base class did not see that
// press.
void CNoteEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_linkPressed && event->button() == Qt::LeftButton) {
        m_linkPressed = false;
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void CNoteEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton) {
        viewport()->setCursor(linkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        // Restarted with every move: the focus follows a pointer that rests on the control.
        if (!hasFocus()) {
            m_hoverTimer.start();
        }
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void CNoteEdit::leaveEvent(QEvent* event)
{
    m_hoverTimer.stop();
    QPlainTextEdit::leaveEvent(event);
}

// The setting is asked when the delay ends, so a change made during the wait counts. A missing
// setting function means no.
void CNoteEdit::onHoverTimeout()
{
    if (!m_hoverFocusAllowed || !m_hoverSetting || !m_hoverSetting() || hasFocus()) {
        return;
    }
    // A widget gets the keyboard only in the active window, so focus alone would not be enough.
    window()->activateWindow();
    setFocus(Qt::MouseFocusReason);
}

void CNoteEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // The control's own menu does not count: the text is still being worked on.
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusLost();
    }
}

// The mouse menu offers spelling for the word under the pointer without moving the caret, so Cut
// and Copy still act on the existing selection. The keyboard menu uses the word at the caret.
void CNoteEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showEditMenu(mapToGlobal(QPoint(0, 0)));
    } else {
        showEditMenu(event->globalPos(), cursorForPosition(event->pos()));
    }
}

} // namespace quorvalen::gui
