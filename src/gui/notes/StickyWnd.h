#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/base/LogFont.h"
#include "core/base/Types.h"
#include "core/model/ItemRef.h"
#include "gui/notes/NoteTitleEditor.h"

namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::model {
class CToDoItem;
}

namespace quorvalen::gui {

class CNoteEdit;
class NoteButton;

// One item on the desktop: a frameless tool window holding the item's message in an editable body,
// under a caption strip with the bell, the title and two buttons. The window is placed and sized by
// its body's rectangle, which is what the item stores; the strip grows above it. The window only
// shows and reports: what its buttons, menu and edits mean for the item is decided by the note list.
class CStickyWnd final : public QWidget
{
    Q_OBJECT

public:
    // Outline plus the coloured sizing band around the client area.
    static constexpr int FrameWidth = 5;

    // Creates the window at the body rectangle with the item's look, text and title, and shows its
    // strip above that rectangle. It is not shown yet.
    CStickyWnd(settings::CAppSettings& settings,
               model::ItemRef item,
               const QRect& bodyRect,
               const model::CToDoItem& stored);
    ~CStickyWnd() override;

    [[nodiscard]] const model::ItemRef& item() const { return m_item; }
    void setGroupName(std::string group) { m_item.group = std::move(group); }

    // The note's working copy of the message, with the stored line breaks ("\r\n").
    [[nodiscard]] std::string storedText() const;
    // Whether the body differs from a stored message.
    [[nodiscard]] bool differsFrom(const std::string& message) const;
    // Appends dropped text after a line break.
    void appendText(const QString& text);
    [[nodiscard]] CNoteEdit& body() const { return *m_body; }

    // Re-reads what the note shows of its item: look, title, bell and, with withText, the text
    // when it differs (the caret is kept otherwise).
    void showItem(const model::CToDoItem& stored, bool withText);
    void applyLook(Colour background, Colour text, const LogFont& font);
    void setTitleFont(const QFont& font);
    [[nodiscard]] QString title() const { return m_title; }

    // The rectangle the item stores: the window less the strip while it shows.
    [[nodiscard]] QRect bodyRect() const;
    // Moves the window so that its body takes this rectangle.
    void setBodyRect(const QRect& rect);

    [[nodiscard]] bool captionShown() const { return m_captionShown; }
    // Shows or hides the strip, the body staying where it is.
    void setCaptionShown(bool shown);
    // Applies the "Show Note Caption" rule now: always shown while it is on, else while active.
    void applyCaptionRule();
    // The rule once no mouse button is held: a note that loses the focus to the window manager's
    // move (Alt+drag) keeps its strip until the drop, so the window is not resized under the move.
    void applyCaptionRuleAfterDrag();
    [[nodiscard]] int stripHeight() const;
    // The strip's height for a title font.
    [[nodiscard]] static int stripHeightFor(const QFont& titleFont);

    void setOnTop(bool onTop);
    [[nodiscard]] bool onTop() const;

    // Turns the frame red (blue on a red note) count times.
    void flash(int count);
    [[nodiscard]] bool flashing() const { return m_flashing; }
    [[nodiscard]] QColor frameColour() const { return m_frameColour; }

    // While suspended, activation only shows or hides the strip.
    void setActivationEffectsSuspended(bool suspended) { m_effectsSuspended = suspended; }

    // The hover tip's rich text, asked for when it shows.
    void setTipSource(std::function<QString()> source) { m_tipSource = std::move(source); }
    // The close button's tip: hiding or deleting.
    void setCloseTip(const QString& tip);

    // Opens the in-place title editor over the strip.
    void editTitle();
    [[nodiscard]] NoteTitleEditor* titleEditor() const { return m_titleEditor; }
    // The title being typed in the caption, while there is one that is not blank.
    [[nodiscard]] std::optional<QString> typedTitle() const;

signals:
    void activated();
    void deactivated();
    // The strip was pressed to drag the note.
    void pickedUp();
    // A move or resize by the user has ended.
    void moveFinished();
    // The window moved or changed size for any other reason.
    void placeChanged();
    void closeClicked(bool shiftHeld);
    void lookClicked();
    // The window was asked to close (Alt+F4, the window manager).
    void hideRequested();
    void menuRequested(const QPoint& globalPos);
    void titleCommitted(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize,
    };

    [[nodiscard]] QRect clientRect() const;
    [[nodiscard]] QRect stripRect() const;
    [[nodiscard]] Qt::Edges edgesAt(const QPoint& pos) const;
    void layoutChildren();
    void paintStrip(QPainter& painter);
    void onFlashOn();
    void onFlashOff();
    void showTip();
    void hideTip();
    void dragTo(const QPoint& globalPos);

    settings::CAppSettings& m_settings;
    model::ItemRef m_item;
    QString m_title;
    bool m_reminderOn = false;
    QColor m_background;
    QColor m_textColour;
    QFont m_titleFont;
    int m_stripHeight = 0;
    bool m_captionShown = false;
    CNoteEdit* m_body;
    NoteButton* m_close;
    NoteButton* m_look;
    QPointer<NoteTitleEditor> m_titleEditor;

    QColor m_frameColour;
    int m_flashesLeft = 0;
    bool m_flashing = false;
    QTimer m_flashOn;
    QTimer m_flashOff;

    QTimer m_tipTimer;
    QTimer m_captionWait; // while a button is held after the note lost the focus
    std::function<QString()> m_tipSource;

    Drag m_drag = Drag::None;
    Qt::Edges m_dragEdges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
    bool m_effectsSuspended = false;
    bool m_altAlone = false;
};

} // namespace quorvalen::gui
