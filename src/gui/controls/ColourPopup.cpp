/*
 * Shows a grid of table colours with an optional default entry above and custom entry below, and
 * reports one choice. layOut computes the rectangles that painting and hit testing share, and a
 * null rectangle means the entry is absent. Mouse and arrow keys move m_highlighted through
 * highlight, which announces each change; confirm and cancel both end in finish, which hides the
 * popup and emits the result once. Since hiding also triggers hideEvent, the flags m_finished and
 * m_choosingCustom tell it whether the popup was closed from outside.
 */
#include "gui/controls/ColourPopup.h"

#include <algorithm>
#include <cmath>

#include <QColorDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

#include "core/views/NoteColours.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

// Sizes at 96 dots per inch; they grow with the logical resolution, and Qt draws them with the
// screen's device pixel ratio, so doubled screens get the same layout in finer pixels.
constexpr double BaseDpi = 96.0;
constexpr int CellSize = 18;
constexpr int Margin = 6;
constexpr int EntryPadding = 4;
constexpr int EntryGap = 4;
constexpr int TextPadding = 12;

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Black on light swatches, white on dark ones.
QColor markColour(const QColor& swatch)
{
    // Green weighs most and blue least: yellow comes to 0.886 and gets a black mark, pure red to
    // 0.299 and gets a white one.
    const double luminance = 0.299 * swatch.redF() + 0.587 * swatch.greenF() + 0.114 * swatch.blueF();
    return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

const views::NamedColour& tableEntry(int index)
{
    return views::ColourTable[static_cast<std::size_t>(index)];
}

// An empty result means the key is no arrow, and keyPressEvent goes on to its other keys.
std::optional<views::StepDirection> stepOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return views::StepDirection::Up;
    case Qt::Key_Down:
        return views::StepDirection::Down;
    case Qt::Key_Left:
        return views::StepDirection::Left;
    case Qt::Key_Right:
        return views::StepDirection::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

CColourPopup::CColourPopup(Colour initial, const QString& defaultText, const QString& customText, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_initial(initial)
    , m_defaultText(defaultText)
    , m_customText(customText)
    , m_chooser(systemColourChooser())
    , m_highlighted(views::initialChoice(initial, !defaultText.isEmpty()))
{
    // A click outside closes the popup and must not go on to reopen it from the picker.
    setAttribute(Qt::WA_NoMouseReplay);
    // Without tracking, moves would arrive only while a button is held and hovering would not
    // highlight.
    setMouseTracking(true);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &CColourPopup::onApplicationStateChanged);
    layOut();
}

CColourPopup::ColourChooser CColourPopup::systemColourChooser()
{
    return [](Colour initial, QWidget* parent) -> std::optional<Colour> {
        // On the heap and watched: the dialog goes with its parent should that close meanwhile.
        QPointer<QColorDialog> dialog = new QColorDialog(toQColor(initial), parent);
        const int result = dialog->exec();
        // The parent was destroyed during exec and took the dialog with it, so there is nothing
        // left to read or delete.
        if (dialog.isNull()) {
            return std::nullopt;
        }
        const QColor chosen = dialog->selectedColor();
        delete dialog;
        if (result != QDialog::Accepted || !chosen.isValid()) {
            return std::nullopt;
        }
        return toColour(chosen);
    };
}

void CColourPopup::layOut()
{
    // At 144 dots per inch the scale is 1.5, making a cell 27 and the margin 9; below 96 it stays
    // at 1.
    const double scale = std::max(1.0, logicalDpiY() / BaseDpi);
    const auto scaled = [scale](int size) {
        return static_cast<int>(std::lround(size * scale));
    };
    m_cellSize = scaled(CellSize);
    const QFontMetrics metrics = fontMetrics();
    const int margin = scaled(Margin);
    const int entryHeight = metrics.height() + 2 * scaled(EntryPadding);
    const int textWidth = std::max(metrics.horizontalAdvance(m_defaultText), metrics.horizontalAdvance(m_customText));
    const int gridWidth = views::ColourColumns * m_cellSize;
    // The wider of grid and padded text decides. With both texts empty the padding is left out
    // too, and the grid alone sets the width.
    const int width = std::max(gridWidth, textWidth > 0 ? textWidth + 2 * scaled(TextPadding) : 0);

    int y = margin;
    m_defaultEntry = QRect();
    if (!m_defaultText.isEmpty()) {
        m_defaultEntry = QRect(margin, y, width, entryHeight);
        y += entryHeight + scaled(EntryGap);
    }
    // Centred when the entries are wider: a grid of 144 in a width of 180 with margin 6 starts at
    // 6 + 18 = 24.
    m_grid = QRect(margin + (width - gridWidth) / 2, y, gridWidth, views::ColourRows * m_cellSize);
    y += m_grid.height();
    m_customEntry = QRect();
    if (!m_customText.isEmpty()) {
        y += scaled(EntryGap);
        m_customEntry = QRect(margin, y, width, entryHeight);
        y += entryHeight;
    }
    m_size = QSize(width + 2 * margin, y + margin);
    resize(m_size);
}

QSize CColourPopup::sizeHint() const
{
    return m_size;
}

QRect CColourPopup::choiceRect(int index) const
{
    if (index == views::choice::DefaultEntry) {
        return m_defaultEntry;
    }
    if (index == views::choice::CustomEntry) {
        return m_customEntry;
    }
    // An index that is neither an entry nor a cell gives an empty rectangle, and updating that
    // repaints nothing.
    if (index < 0 || index >= views::ColourCount) {
        return {};
    }
    const int row = index / views::ColourColumns;
    const int column = index % views::ColourColumns;
    return {m_grid.left() + column * m_cellSize, m_grid.top() + row * m_cellSize, m_cellSize, m_cellSize};
}

// The inverse of choiceRect. The margin and the gaps between entries and grid belong to no choice.
int CColourPopup::choiceAt(QPoint pos) const
{
    if (m_defaultEntry.contains(pos)) {
        return views::choice::DefaultEntry;
    }
    if (m_customEntry.contains(pos)) {
        return views::choice::CustomEntry;
    }
    if (!m_grid.contains(pos)) {
        return views::choice::None;
    }
    const QPoint inGrid = pos - m_grid.topLeft();
    // Whole division gives row and column: with cells of 18, the point (40, 20) is row 1, column
    // 2. Each position in the grid yields an index, so the table must fill all rows and columns.
    return inGrid.y() / m_cellSize * views::ColourColumns + inGrid.x() / m_cellSize;
}

// The anchor is in global coordinates. The popup goes below it, or above when the space below is
// too short, and is then shifted sideways to fit the screen's available area.
void CColourPopup::popUp(const QRect& anchor)
{
    // Measured again because font or resolution may have changed since construction, and the
    // placement below depends on m_size.
    layOut();
    QScreen* screen = QGuiApplication::screenAt(anchor.bottomLeft());
    if (screen == nullptr) {
        screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(anchor.bottomLeft(), m_size);
    QPoint pos(anchor.left(), anchor.bottom() + 1);
    // bottom() is the last row inside, hence the + 1. On a screen ending at 1080, an anchor from
    // 1000 to 1023 puts a popup 200 high at 1024; it would reach 1224, so it moves up to 1000 -
    // 200 = 800.
    if (pos.y() + m_size.height() > area.bottom() + 1) {
        pos.setY(std::max(area.top(), anchor.top() - m_size.height()));
    }
    // The left limit is applied last, so a popup wider than the screen still shows its left edge.
    pos.setX(std::max(area.left(), std::min(pos.x(), area.right() + 1 - m_size.width())));
    move(pos);
    show();
}

// Changes only the mark and tells listeners; nothing is chosen until confirm. Staying on the same
// choice emits nothing, and only the old and new places are repainted.
void CColourPopup::highlight(int index)
{
    if (index == m_highlighted) {
        return;
    }
    update(choiceRect(m_highlighted));
    m_highlighted = index;
    update(choiceRect(m_highlighted));
    emit selectionChanged(views::colourOfChoice(index, m_initial));
}

bool CColourPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = choiceAt(help->pos());
        // Just the cells have names. The test relies on the default, custom and empty choices
        // being negative, as the index goes straight into the colour table.
        if (index >= 0) {
            const std::string_view name = tableEntry(index).name;
            QToolTip::showText(help->globalPos(),
                               QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                               this,
                               choiceRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CColourPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int index = choiceAt(event->position().toPoint());
    // Over a gap or outside, the last highlight stays, so there is still a choice to confirm.
    if (index != views::choice::None) {
        highlight(index);
    }
}

void CColourPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A release on the margin or a gap also confirms what is highlighted. One outside, after
    // dragging out of the popup, cancels.
    if (rect().contains(event->position().toPoint())) {
        confirm();
    } else {
        cancel();
    }
}

void CColourPopup::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<views::StepDirection> step = stepOf(event->key())) {
        // The two flags tell the step which entries exist, so the highlight need not land on one
        // that is absent.
        highlight(views::colourPopupStep(m_highlighted, *step, !m_defaultEntry.isNull(), !m_customEntry.isNull()));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        confirm();
        return;
    case Qt::Key_Escape:
        cancel();
        return;
    default:
        event->ignore();
    }
}

void CColourPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed from outside: a click elsewhere or the window system.
    if (!m_finished && !m_choosingCustom) {
        cancel();
    }
}

void CColourPopup::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Switching to another application cancels an open popup. One waiting for the colour dialog is
    // left alone, so its result still comes from confirm.
    if (state != Qt::ApplicationActive && isVisible() && !m_choosingCustom) {
        cancel();
    }
}

void CColourPopup::confirm()
{
    if (m_highlighted != views::choice::CustomEntry) {
        finish(true, views::colourOfChoice(m_highlighted, m_initial));
        return;
    }
    // The dialog runs its own loop: the popup steps aside first, and may be gone after it.
    m_choosingCustom = true;
    // The flag above must be set before this call: otherwise hideEvent would cancel, and the
    // colour chosen later would be dropped because m_finished is already set.
    hide();
    const QPointer<CColourPopup> self(this);
    const ColourChooser chooser = m_chooser; // a copy: it must outlive this popup while it runs
    const std::optional<Colour> chosen = chooser ? chooser(m_initial, parentWidget()) : std::nullopt;
    // Once the popup is gone no member may be touched and no signal sent.
    if (self.isNull()) {
        return;
    }
    m_choosingCustom = false;
    // Declining the dialog, or having no chooser, ends as a cancel with the initial colour.
    finish(chosen.has_value(), chosen.value_or(m_initial));
}

void CColourPopup::cancel()
{
    finish(false, m_initial);
}

// The single way out for every choice and cancel. m_finished is never reset, so a popup serves one
// choice and the next one needs a new popup.
void CColourPopup::finish(bool confirmedChoice, Colour colour)
{
    if (m_finished) {
        return;
    }
    // Set before hiding, because hide leads to hideEvent, which would otherwise cancel and emit a
    // second result.
    m_finished = true;
    hide();
    if (confirmedChoice) {
        emit confirmed(colour);
    } else {
        emit cancelled(colour);
    }
}

void CColourPopup::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.setPen(withAlpha(colours.color(QPalette::WindowText), 90));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (!m_defaultEntry.isNull()) {
        paintEntry(painter, views::choice::DefaultEntry, m_defaultText);
    }
    for (int i = 0; i < views::ColourCount; ++i) {
        paintCell(painter, i);
    }
    if (!m_customEntry.isNull()) {
        paintEntry(painter, views::choice::CustomEntry, m_customText);
    }
}

void CColourPopup::paintCell(QPainter& painter, int index) const
{
    const QRectF cell = choiceRect(index);
    // Drawing sizes are for a cell of 18 and follow the real one: a cell of 27 gives a unit of 1.5
    // and a swatch inset of 3.75.
    const double unit = m_cellSize / static_cast<double>(CellSize);
    const double radius = 2.5 * unit;
    const QColor colour = toQColor(tableEntry(index).colour);
    const QRectF swatch = cell.adjusted(2.5 * unit, 2.5 * unit, -2.5 * unit, -2.5 * unit);
    // A thin outline in the text colour, faint, so white shows on light themes and black on dark.
    painter.setPen(QPen(withAlpha(palette().color(QPalette::WindowText), 80), 1.0));
    painter.setBrush(colour);
    painter.drawRoundedRect(swatch, radius, radius);
    // Compared by value with the colour the popup opened with, so the check does not follow the
    // highlight, and no cell has one when that colour is not in the table.
    if (tableEntry(index).colour == m_initial) {
        // The colour the picker has now: a small check in a colour that shows on the swatch.
        QPainterPath check;
        const QPointF c = swatch.center();
        check.moveTo(c + QPointF(-3.5, 0.0) * unit);
        check.lineTo(c + QPointF(-1.0, 2.5) * unit);
        check.lineTo(c + QPointF(3.5, -2.5) * unit);
        painter.setPen(QPen(markColour(colour), 1.6 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
    if (index == m_highlighted) {
        const double width = 2.0 * unit;
        painter.setPen(QPen(palette().color(QPalette::Highlight), width));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width keeps the frame inside the cell.
        // highlight repaints just that rectangle, and anything drawn beyond it could be left
        // behind.
        const double inset = width / 2;
        painter.drawRoundedRect(cell.adjusted(inset, inset, -inset, -inset), radius + 1, radius + 1);
    }
}

void CColourPopup::paintEntry(QPainter& painter, int index, const QString& text) const
{
    const QPalette& colours = palette();
    const QRectF box = QRectF(choiceRect(index)).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = 3.0 * m_cellSize / CellSize;
    // Unlike a cell, which gets a frame, a highlighted entry is filled, so its text changes colour
    // as well.
    const bool lit = index == m_highlighted;
    painter.setPen(lit ? QPen(colours.color(QPalette::Highlight), 1.0)
                       : QPen(withAlpha(colours.color(QPalette::WindowText), 60), 1.0));
    painter.setBrush(lit ? colours.color(QPalette::Highlight) : colours.color(QPalette::Button));
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(lit ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::ButtonText));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace quorvalen::gui
