/*
 * Paints and drives one frameless note window: a band around the edge, a caption strip with title
 * and buttons, and the text editor below. The note's place is the window without its strip, so
 * showing or hiding the strip moves the window's top edge and leaves the text where it is. A left
 * press records a start position and geometry, each move is computed from that record, and the
 * release reports one finished move, while geometry changes outside a drag are reported as they
 * come. Timers run the flashing, the tip and the wait for a held button. User actions leave as
 * signals, and showItem brings an item's look, title and text back in.
 */
#include "gui/notes/StickyWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "core/base/Text.h"
#include "core/model/ToDoItem.h"
#include "core/settings/AppSettings.h"
#include "core/views/ItemSheetRules.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteButton.h"
#include "gui/notes/NoteTitleEditor.h"
#include "platform/desktop/PointerButtons.h"

namespace quorvalen::gui {

namespace {

// Also sets the title editor's height, which stays at this value less one even when a large font
// makes the strip taller.
constexpr int MinimumStripHeight = 20;
constexpr int CaptionPollInterval = 50; // ms, while a held button keeps the strip
constexpr int CloseButtonWidth = 20;
constexpr int ButtonHeight = 18;
constexpr int LookButtonWidth = 18;
// Room kept at the strip's right for the two buttons.
constexpr int ButtonsWidth = 40;
constexpr int BellWidth = 16;
constexpr int TipDelay = 50;
constexpr int FlashPhase = 500;
// Corners grab both edges this far along the band.
constexpr int CornerGrip = 14;
// The minimum body counts neither the frame, which the constructor adds, nor the strip, which
// dragTo adds while it is shown.
constexpr int MinimumBodyWidth = 60;
constexpr int MinimumBodyHeight = 24;

// Blue stands in when the note's own background is exactly this red, where a red frame would not
// show.
const QColor FlashRed(255, 0, 0);
const QColor FlashBlue(0, 0, 255);

// Two adjoining edges give a diagonal cursor: top and left share one with bottom and right, the
// other two corners take the opposite slant. No edge at all gives the plain arrow.
Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool mainDiagonal = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal) {
        return Qt::SizeHorCursor;
    }
    return vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

} // namespace

CStickyWnd::CStickyWnd(settings::CAppSettings& settings,
                       model::ItemRef item,
                       const QRect& bodyRect,
                       const model::CToDoItem& stored)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_settings(settings)
    , m_item(std::move(item))
    , m_body(new CNoteEdit(
          true, [&settings] { return settings.get<settings::Setting::HoverNote>(); }, this))
    , m_close(new NoteButton(NoteGlyph::Close, this))
    , m_look(new NoteButton(NoteGlyph::Look, this))
    , m_frameColour(palette().color(QPalette::Button))
{
    setObjectName(QStringLiteral("Sticky"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setAcceptDrops(true);
    setMinimumSize(2 * FrameWidth + MinimumBodyWidth, 2 * FrameWidth + MinimumBodyHeight);
    // The rectangle is the body's, without a strip. Showing the caption further down goes through
    // setCaptionShown, which keeps that body in place and extends the window upwards.
    setGeometry(bodyRect);

    m_body->setObjectName(QStringLiteral("noteBody"));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setVerticalScrollBarPolicy(
        settings.get<settings::Setting::PreviewPaneScrollBar>() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_body->setDropAppends(true);
    // The body holds the keyboard focus, so the window sees F10 and Alt only through this filter.
    m_body->installEventFilter(this);
    setFocusProxy(m_body);

    m_close->setObjectName(QStringLiteral("closeButton"));
    m_look->setObjectName(QStringLiteral("lookButton"));
    m_look->setToolTip(QStringLiteral("Modify this sticky's look"));
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        emit closeClicked(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    connect(m_look, &QAbstractButton::clicked, this, &CStickyWnd::lookClicked);

    // Font and strip height must be known before the caption is shown, because setCaptionShown
    // moves the window's top by that height.
    m_titleFont = toQFont(settings.get<settings::Setting::NoteTitleFont>(), logicalDpiY());
    m_stripHeight = stripHeightFor(m_titleFont);
    showItem(stored, true);
    setCaptionShown(true);

    // The two flash timers each run once and start one another, so a flash ends by itself when the
    // count is used up.
    m_flashOn.setSingleShot(true);
    m_flashOff.setSingleShot(true);
    connect(&m_flashOn, &QTimer::timeout, this, &CStickyWnd::onFlashOn);
    connect(&m_flashOff, &QTimer::timeout, this, &CStickyWnd::onFlashOff);
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(TipDelay);
    connect(&m_tipTimer, &QTimer::timeout, this, &CStickyWnd::showTip);
    // Left repeating, unlike the other timers: it polls until applyCaptionRuleAfterDrag finds the
    // button released and stops it.
    m_captionWait.setInterval(CaptionPollInterval);
    connect(&m_captionWait, &QTimer::timeout, this, &CStickyWnd::applyCaptionRuleAfterDrag);
}

CStickyWnd::~CStickyWnd() = default;

std::string CStickyWnd::storedText() const
{
    return m_body->storedText();
}

bool CStickyWnd::differsFrom(const std::string& message) const
{
    return !m_body->showsText(message);
}

void CStickyWnd::appendText(const QString& text)
{
    m_body->appendText(text);
}

// With withText false, the body keeps what the user has typed while look, title and bell follow
// the item. Text that already matches is not set again. An open title editor keeps its own text,
// since only m_title changes here.
void CStickyWnd::showItem(const model::CToDoItem& stored, bool withText)
{
    applyLook(stored.backgroundColour, stored.textColour, stored.noteFont);
    if (withText && differsFrom(stored.message)) {
        m_body->setTextFormatted(toQString(stored.message));
        // Text that came from the item does not count as an edit by the user.
        m_body->document()->setModified(false);
    }
    m_title = toQString(stored.title);
    setWindowTitle(m_title.isEmpty() ? QStringLiteral("Sticky") : m_title);
    m_reminderOn = views::reminderOn(stored.reminder.enabled, stored.hasDueDate());
    update();
}

void CStickyWnd::applyLook(Colour background, Colour text, const LogFont& font)
{
    m_background = toQColor(background);
    m_textColour = toQColor(text);
    m_body->setBodyFont(font);
    m_body->setTextColour(text);
    m_body->setBackColour(background);
    m_close->setColours(m_background, m_textColour);
    m_look->setColours(m_background, m_textColour);
    // The editor copies the body's palette, so this has to come after the body has its colours.
    if (m_titleEditor) {
        m_titleEditor->setPalette(m_body->palette());
    }
    update();
}

void CStickyWnd::setTitleFont(const QFont& font)
{
    const bool shown = m_captionShown;
    // The strip's height follows the font; the body stays where it is.
    setCaptionShown(false);
    m_titleFont = font;
    m_stripHeight = stripHeightFor(m_titleFont);
    setCaptionShown(shown);
    layoutChildren();
    update();
}

// A font 17 pixels high would need 18 and gets the minimum of 20; one 24 pixels high gets 25.
int CStickyWnd::stripHeightFor(const QFont& titleFont)
{
    return qMax(MinimumStripHeight, QFontMetrics(titleFont).height() + 1);
}

int CStickyWnd::stripHeight() const
{
    return m_stripHeight;
}

QRect CStickyWnd::clientRect() const
{
    return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
}

// Empty while the caption is hidden. An empty rectangle contains no point, so the hit tests on the
// strip need no check of their own.
QRect CStickyWnd::stripRect() const
{
    const QRect client = clientRect();
    return m_captionShown ? QRect(client.left(), client.top(), client.width(), stripHeight()) : QRect();
}

// Body here means the window less its strip, with the frame still included, and not the text
// editor's own geometry. A window from 80 down with a strip of 20 gives a body from 100 down; the
// bottom stays the same.
QRect CStickyWnd::bodyRect() const
{
    QRect body = geometry();
    if (m_captionShown) {
        body.setTop(body.top() + stripHeight());
    }
    return body;
}

// The inverse of bodyRect for the present caption state: with a strip of 20, a body top of 100
// puts the window's top at 80.
void CStickyWnd::setBodyRect(const QRect& rect)
{
    QRect window = rect;
    if (m_captionShown) {
        window.setTop(window.top() - stripHeight());
    }
    setGeometry(window);
}

void CStickyWnd::setCaptionShown(bool shown)
{
    if (shown == m_captionShown) {
        return;
    }
    // The body is read under the old caption state and set again under the new one. Changing the
    // flag first would make both calls use the same state, and the window would not change its
    // height.
    const QRect body = bodyRect();
    m_captionShown = shown;
    setBodyRect(body);
    layoutChildren();
    update();
}

// The active note has its caption whatever the setting says; the setting decides for the others.
void CStickyWnd::applyCaptionRule()
{
    setCaptionShown(isActiveWindow() || m_settings.get<settings::Setting::ShowNoteCaption>());
}

// Hiding the strip changes the window's geometry, which would disturb a drag still under way.
// While the note is inactive with its strip shown and a button is down, the change waits for a
// later poll; otherwise it is made at once.
void CStickyWnd::applyCaptionRuleAfterDrag()
{
    if (!isActiveWindow() && m_captionShown && platform::pointerButtonHeld()) {
        m_captionWait.start();
        return;
    }
    m_captionWait.stop();
    applyCaptionRule();
}

// Places the children by hand from the client area and the caption state, so it must run after a
// change to either. The right edge gets 1 added because QRect::right() is the last pixel inside.
// The close button is flush right and the look button starts 40 from the right, which leaves 2
// pixels between them. In a strip of 26 the buttons sit 4 below its top.
void CStickyWnd::layoutChildren()
{
    const QRect client = clientRect();
    const int strip = m_captionShown ? stripHeight() : 0;
    m_body->setGeometry(client.left(), client.top() + strip, client.width(), qMax(0, client.height() - strip));
    const int buttonTop = client.top() + (strip - ButtonHeight) / 2;
    m_close->setGeometry(client.right() + 1 - CloseButtonWidth, buttonTop, CloseButtonWidth, ButtonHeight);
    m_look->setGeometry(client.right() + 1 - ButtonsWidth, buttonTop, LookButtonWidth, ButtonHeight);
    m_close->setVisible(m_captionShown);
    m_look->setVisible(m_captionShown);
    if (m_titleEditor) {
        m_titleEditor->setGeometry(
            client.left() + 1, client.top(), client.width() - ButtonsWidth - 1, MinimumStripHeight - 1);
    }
}

void CStickyWnd::setOnTop(bool onTop)
{
    if (onTop == this->onTop()) {
        return;
    }
    // Changed on the native window, so the note is neither hidden nor shown again; the window
    // manager turns it into its "above" state.
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    // This call changes only the widget's record of its flags, so an existing native window has to
    // be told separately. Without one, the recorded flags apply when it is created.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) {
        window->setFlags(flags);
    }
}

bool CStickyWnd::onTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A count of 3 colours the frame three times for 500 ms with pauses of 500 ms, about 2.5 seconds
// in all. A new call replaces a run in progress, and zero or less leaves such a run alone.
void CStickyWnd::flash(int count)
{
    if (count <= 0) {
        return;
    }
    m_flashesLeft = count - 1;
    m_flashing = true;
    // A pending switch-off from an earlier run would otherwise cut the first flash short and use
    // up one of the new count.
    m_flashOff.stop();
    m_flashOn.start(1);
}

void CStickyWnd::onFlashOn()
{
    m_frameColour = m_background == FlashRed ? FlashBlue : FlashRed;
    update();
    m_flashOff.start(FlashPhase);
}

// m_flashing stays true through the pauses and drops after the last flash, so a borderless note
// shows the plain frame colour between flashes and its background again at the end.
void CStickyWnd::onFlashOff()
{
    m_frameColour = palette().color(QPalette::Button);
    if (m_flashesLeft > 0) {
        --m_flashesLeft;
        m_flashOn.start(FlashPhase);
    } else {
        m_flashing = false;
    }
    update();
}

void CStickyWnd::setCloseTip(const QString& tip)
{
    m_close->setToolTip(tip);
}

void CStickyWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect outer = rect();
    const bool borderless = m_settings.get<settings::Setting::BorderlessNote>();
    // Flashing overrides the borderless setting, or such a note would have no frame to flash.
    const QColor band = m_flashing || !borderless ? m_frameColour : m_background;
    painter.fillRect(outer, band);
    // The outline as four filled strips, so it meets the window's edge at every scale.
    for (const QRect& side : {QRect(0, 0, outer.width(), 1),
                              QRect(0, outer.height() - 1, outer.width(), 1),
                              QRect(0, 0, 1, outer.height()),
                              QRect(outer.width() - 1, 0, 1, outer.height())}) {
        painter.fillRect(side, Qt::black);
    }
    if (m_captionShown) {
        paintStrip(painter);
    }
}

void CStickyWnd::paintStrip(QPainter& painter)
{
    const QRect strip = stripRect();
    painter.fillRect(strip, m_background);
    // The line that parts the caption from the text.
    painter.fillRect(QRect(strip.left() + 1, strip.bottom() - 1, strip.width() - 2, 2), m_textColour);
    int titleLeft = 2;
    if (m_reminderOn) {
        paintNoteGlyph(painter,
                       NoteGlyph::Bell,
                       QRectF(strip.left(), strip.top() + (strip.height() - 2 - BellWidth) / 2.0, BellWidth, BellWidth),
                       m_textColour);
        titleLeft = BellWidth + 1;
    }
    // In a strip 200 wide with the bell shown, the title starts at 17 and gets 200 - 40 - 17 = 143
    // pixels; without the bell it starts at 2 and gets 158.
    const QRect titleBox(
        strip.left() + titleLeft, strip.top(), strip.width() - ButtonsWidth - titleLeft, strip.height() - 2);
    if (titleBox.width() <= 0) {
        return;
    }
    painter.setFont(m_titleFont);
    painter.setPen(m_textColour);
    const QString shown = QFontMetrics(m_titleFont).elidedText(m_title, Qt::ElideRight, titleBox.width());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CStickyWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    // During a drag the place is not reported at each step; mouseReleaseEvent emits moveFinished
    // once instead.
    if (m_drag == Drag::None) {
        emit placeChanged();
    }
}

void CStickyWnd::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    hideTip();
    // Alt held while the note moves is the window manager's Alt+drag, not Alt alone for the menu.
    m_altAlone = false;
    if (m_drag == Drag::None) {
        emit placeChanged();
    }
}

void CStickyWnd::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Every top-level window hears activation changes, hidden ones too.
    if (event->type() != QEvent::ActivationChange || !isVisible()) {
        return;
    }
    // The caption follows the activation even while effects are suspended; only the two signals
    // are held back.
    applyCaptionRuleAfterDrag();
    if (m_effectsSuspended) {
        return;
    }
    if (isActiveWindow()) {
        emit activated();
    } else {
        emit deactivated();
    }
}

void CStickyWnd::closeEvent(QCloseEvent* event)
{
    // Closing a note hides it; the window itself goes when the note list lets it go.
    event->ignore();
    emit hideRequested();
}

// The client area gives no edges, so resizing starts from the band alone. Along the band, a point
// within 14 pixels of a corner reaches further in the other direction: (0, 10) yields left and top
// together. Left is tested before right and top before bottom, so opposite edges are never
// returned together.
Qt::Edges CStickyWnd::edgesAt(const QPoint& pos) const
{
    if (clientRect().contains(pos)) {
        return {};
    }
    // Near a corner the band takes both of its edges.
    const int reachX = FrameWidth + (pos.y() < CornerGrip || pos.y() >= height() - CornerGrip ? CornerGrip : 0);
    const int reachY = FrameWidth + (pos.x() < CornerGrip || pos.x() >= width() - CornerGrip ? CornerGrip : 0);
    Qt::Edges edges;
    if (pos.x() < reachX) {
        edges |= Qt::LeftEdge;
    } else if (pos.x() >= width() - reachX) {
        edges |= Qt::RightEdge;
    }
    if (pos.y() < reachY) {
        edges |= Qt::TopEdge;
    } else if (pos.y() >= height() - reachY) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

void CStickyWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    hideTip();
    // Position and geometry at the press are the fixed base for dragTo. Working from them, not
    // from the last step, keeps rounding and clamping from adding up.
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    m_dragEdges = edgesAt(event->position().toPoint());
    if (m_dragEdges) {
        m_drag = Drag::Resize;
        return;
    }
    if (stripRect().contains(event->position().toPoint())) {
        m_drag = Drag::Move;
        setCursor(Qt::ClosedHandCursor);
        emit pickedUp();
    }
}

void CStickyWnd::dragTo(const QPoint& globalPos)
{
    const QPoint delta = globalPos - m_pressGlobal;
    if (m_drag == Drag::Move) {
        move(m_pressGeometry.topLeft() + delta);
        return;
    }
    QRect target = m_pressGeometry;
    const int minWidth = minimumWidth();
    // The widget's minimum height covers frame and body, so a shown strip is added to keep the
    // body from shrinking below its own minimum.
    const int minHeight = minimumHeight() + (m_captionShown ? stripHeight() : 0);
    if (m_dragEdges & Qt::LeftEdge) {
        // The opposite edge stays put when the minimum is reached. With the right edge at 299 and
        // a minimum width of 70, the left edge stops at 230, so the note does not get pushed
        // along.
        target.setLeft(qMin(target.left() + delta.x(), target.right() + 1 - minWidth));
    } else if (m_dragEdges & Qt::RightEdge) {
        target.setRight(qMax(target.right() + delta.x(), target.left() + minWidth - 1));
    }
    if (m_dragEdges & Qt::TopEdge) {
        target.setTop(qMin(target.top() + delta.y(), target.bottom() + 1 - minHeight));
    } else if (m_dragEdges & Qt::BottomEdge) {
        target.setBottom(qMax(target.bottom() + delta.y(), target.top() + minHeight - 1));
    }
    setGeometry(target);
}

void CStickyWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag != Drag::None) {
        event->accept();
        dragTo(event->globalPosition().toPoint());
        return;
    }
    const QPoint pos = event->position().toPoint();
    setCursor(cursorFor(edgesAt(pos)));
    if (stripRect().contains(pos) && edgesAt(pos) == Qt::Edges()) {
        // A running timer is not restarted, so the tip's delay counts from the first move over the
        // strip and steady movement does not put it off.
        if (!QToolTip::isVisible() && !m_tipTimer.isActive()) {
            m_tipTimer.start();
        }
    } else {
        hideTip();
    }
    QWidget::mouseMoveEvent(event);
}

void CStickyWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A click that leaves the geometry as it was reports no move.
    const bool moved = geometry() != m_pressGeometry;
    // Cleared before the signal, so a slot that moves the note again has that change reported
    // through placeChanged.
    m_drag = Drag::None;
    setCursor(cursorFor(edgesAt(event->position().toPoint())));
    if (moved) {
        emit moveFinished();
    }
}

void CStickyWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && stripRect().contains(event->position().toPoint())
        && edgesAt(event->position().toPoint()) == Qt::Edges()) {
        event->accept();
        // With no drag set, the release that ends the double click is not taken for the end of a
        // move.
        m_drag = Drag::None;
        unsetCursor();
        editTitle();
        return;
    }
    // QWidget hands a double click on to mousePressEvent, so one on the band starts a resize like
    // a single press.
    QWidget::mouseDoubleClickEvent(event);
}

// Gives the text of an open title editor before it is committed. No editor and a blank text both
// give nothing, so a caller cannot store an empty title from here.
std::optional<QString> CStickyWnd::typedTitle() const
{
    if (!m_titleEditor || isBlank(toStdString(m_titleEditor->text()))) {
        return std::nullopt;
    }
    return m_titleEditor->text();
}

void CStickyWnd::editTitle()
{
    if (m_titleEditor) {
        return;
    }
    hideTip();
    auto* editor = new NoteTitleEditor(m_title, this);
    editor->setFont(m_titleFont);
    editor->setPalette(m_body->palette());
    // Set before layoutChildren, which gives the editor its geometry through this member.
    m_titleEditor = editor;
    layoutChildren();
    connect(editor, &NoteTitleEditor::committed, this, [this](const QString& title) {
        // A blank title is no title change.
        if (!isBlank(toStdString(title))) {
            emit titleCommitted(title);
        }
        // Moving the focus makes the editor lose it, but the editor marks itself finished before
        // it emits, so no second commit follows.
        m_body->setFocus(Qt::OtherFocusReason);
    });
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void CStickyWnd::leaveEvent(QEvent* event)
{
    hideTip();
    // A fast drag can leave the window for a moment; the drag's cursor is kept until the release.
    if (m_drag == Drag::None) {
        unsetCursor();
    }
    QWidget::leaveEvent(event);
}

void CStickyWnd::showTip()
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // Checked again because the pointer may have left the strip, or the note may have been hidden,
    // during the delay. The text is asked for only now, so it is current when shown.
    if (!m_tipSource || !stripRect().contains(cursor) || !isVisible()) {
        return;
    }
    QToolTip::showText(QCursor::pos(), m_tipSource(), this, stripRect());
}

void CStickyWnd::hideTip()
{
    // Stopping the timer as well keeps a tip that is still waiting from appearing after the action
    // that hid it.
    m_tipTimer.stop();
    if (QToolTip::isVisible()) {
        QToolTip::hideText();
    }
}

void CStickyWnd::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    hideTip();
    emit menuRequested(event->globalPos());
}

void CStickyWnd::dragEnterEvent(QDragEnterEvent* event)
{
    CNoteEdit::acceptTextDrop(*event);
}

void CStickyWnd::dropEvent(QDropEvent* event)
{
    if (CNoteEdit::acceptTextDrop(*event)) {
        appendText(event->mimeData()->text());
    }
}

bool CStickyWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_body) {
        return QWidget::eventFilter(watched, event);
    }
    // F10, or Alt pressed and released alone, opens the note's menu at the top left of its text.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any other key clears the flag, so Alt followed by X opens no menu on release. An
        // auto-repeated Alt clears it too, so holding the key long enough to repeat cancels the
        // menu.
        m_altAlone = key->key() == Qt::Key_Alt && !key->isAutoRepeat();
        // The keypad modifier is masked out because it does not make F10 a key combination.
        // Returning true below keeps the key from reaching the body.
        if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            hideTip();
            emit menuRequested(mapToGlobal(clientRect().topLeft()));
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && m_altAlone && !key->isAutoRepeat()) {
            m_altAlone = false;
            hideTip();
            emit menuRequested(mapToGlobal(clientRect().topLeft()));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress) {
        // A click or a change of focus while Alt is down means it was not pressed alone, as when
        // switching windows with the keyboard.
        m_altAlone = false;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvalen::gui
