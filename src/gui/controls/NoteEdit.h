#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "core/base/Clock.h"
#include "core/base/LogFont.h"
#include "core/base/Types.h"

class QDropEvent;
class QMenu;

namespace quorvalen::gui {

class LinkHighlighter;
class Speller;

// The plain-text body of notes, of the preview pane and of the note look sample: one font and
// one colour for all text, web links underlined and opened with a click, a small edit menu,
// spell checking, date and time insertion and, where allowed, focus on hover. Callers choose the
// vertical scroll bar with setVerticalScrollBarPolicy().
class CNoteEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    using LinkOpener = std::function<void(const QUrl&)>;

    // hoverSetting is read at each hover ("Hover over note to set focus"); without
    // hoverFocusAllowed hovering never takes the focus.
    CNoteEdit(bool hoverFocusAllowed, std::function<bool()> hoverSetting, QWidget* parent = nullptr);

    void setBodyFont(const LogFont& font);
    // The font as shown, turned back into a record: whole points, weight 700 or 400.
    [[nodiscard]] LogFont bodyFont() const;
    void setTextColour(Colour colour);
    [[nodiscard]] Colour textColour() const { return m_textColour; }
    void setBackColour(Colour colour);
    // Empties the control, applies font and colours, then sets the text.
    void setTextFormatted(const QString& text);
    // The text as items store it, with "\r\n" line breaks.
    [[nodiscard]] std::string storedText() const;
    // Whether the control shows a stored text, whatever its line breaks.
    [[nodiscard]] bool showsText(const std::string& stored) const;
    // Adds text after a line break at the end.
    void appendText(const QString& text);
    // Dropped text is appended rather than put where it was dropped (notes).
    void setDropAppends(bool appends) { m_dropAppends = appends; }
    // Accepts a drag or drop of text as a copy; false for anything else.
    static bool acceptTextDrop(QDropEvent& event);
    // Replaces the selection with the time as "%I:%M %p, %m/%d/%y".
    void insertDateTime(Time now);
    // F7 and "Check &Spelling": disabled while unset, and while the text is read-only.
    void setSpellHandler(std::function<void()> handler);
    // The application's speller: F7 checks this text with it (the dialogs over this window),
    // misspelt words are underlined while it says so, and the edit menu offers its suggestions for
    // the misspelt word it was opened on.
    void setSpeller(Speller* speller);
    // The clock Ctrl+D reads. Without one the control leaves Ctrl+D to the window's command.
    void setClock(const Clock* clock) { m_clock = clock; }
    // Opens a clicked link; the desktop's handler unless replaced (tests record instead).
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }
    // The hover delay in milliseconds before the focus is taken.
    void setHoverDelay(int milliseconds) { m_hoverTimer.setInterval(milliseconds); }

    // The address of the link under a viewport point, when there is one.
    [[nodiscard]] std::optional<QUrl> linkAt(QPoint viewportPos) const;
    // Opens the edit menu at a global position; it deletes itself when closed. Spelling entries
    // are for the word at `at`, the text cursor unless given.
    QMenu* showEditMenu(QPoint globalPos);
    QMenu* showEditMenu(QPoint globalPos, const QTextCursor& at);

signals:
    // The control lost the keyboard focus (not to its own menu).
    void focusLost();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook();
    void onHoverTimeout();
    // Suggestions, Add to Dictionary and Ignore All for a misspelt word at `at`.
    void addSpellingEntries(QMenu& menu, const QTextCursor& at);
    // Whether the control handles a key itself rather than leaving it to window shortcuts.
    [[nodiscard]] bool handlesKey(const QKeyEvent& key) const;

    bool m_hoverFocusAllowed;
    std::function<bool()> m_hoverSetting;
    QTimer m_hoverTimer;
    LinkHighlighter* m_highlighter;
    Colour m_textColour = 0;
    Colour m_backColour = rgb(255, 255, 0);
    std::function<void()> m_spellHandler;
    QPointer<Speller> m_speller;
    const Clock* m_clock = nullptr;
    LinkOpener m_openLink;
    bool m_linkPressed = false;
    bool m_dropAppends = false;
    QPointer<QMenu> m_menu;
};

} // namespace quorvalen::gui
