/*
 * Draws a button with a colour swatch and arrow, and runs one popup at a time to change that
 * colour. A click, F4 or Alt+Down leads to dropDown, which makes a new popup and listens to it;
 * its end comes back through onPopupFinished, which stores the colour and emits the closing
 * signals. m_popup doubles as the open state: it blocks a second popup and gives the button its
 * pressed look.
 */
#include "gui/controls/ColourPicker.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "core/views/NoteColours.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

constexpr int SwatchInset = 3;
constexpr int SwatchRadius = 2;

} // namespace

CColourPicker::CColourPicker(QWidget* parent)
    : QPushButton(parent)
    , m_defaultText(QStringLiteral("Automatic"))
    , m_customText(QStringLiteral("More Colors..."))
{
    setAutoDefault(false); // Enter stays with the dialog's default button
    connect(this, &QPushButton::clicked, this, &CColourPicker::dropDown);
}

// Emits no signal, and a popup that is already open keeps the colour it was made with.
void CColourPicker::setColour(Colour colour)
{
    m_colour = colour;
    update();
}

void CColourPicker::setColourChooser(CColourPopup::ColourChooser chooser)
{
    m_chooser = std::move(chooser);
}

void CColourPicker::dropDown()
{
    if (isDroppedDown() || !isEnabled()) {
        return;
    }
    auto* popup = new CColourPopup(m_colour, m_defaultText, m_customText, this);
    if (m_chooser) {
        popup->setColourChooser(m_chooser);
    }
    connect(popup, &CColourPopup::selectionChanged, this, &CColourPicker::selectionChanged);
    connect(popup, &CColourPopup::confirmed, this, [this](Colour colour) { onPopupFinished(true, colour); });
    connect(popup, &CColourPopup::cancelled, this, [this](Colour colour) { onPopupFinished(false, colour); });
    // Set before the repaint and before the popup shows, since isDroppedDown reads it.
    m_popup = popup;
    update();
    popup->popUp(QRect(mapToGlobal(QPoint(0, 0)), size()));
    emit droppedDown(m_colour);
}

// Runs inside a signal the popup is still emitting, so the popup may only be deleted later, not at
// once. On a cancel the colour is the one the popup was opened with.
void CColourPicker::onPopupFinished(bool confirmedChoice, Colour colour)
{
    if (m_popup) {
        m_popup->deleteLater();
    }
    // Cleared before the signals go out, so a slot already sees the picker closed and could open
    // it again.
    m_popup = nullptr;
    setColour(colour);
    emit closedUp(colour);
    if (confirmedChoice) {
        emit confirmed(colour);
    } else {
        emit cancelled(colour);
    }
}

void CColourPicker::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) != 0;
    // F4 counts only without modifiers, which leaves Alt+F4 to the base class.
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        dropDown();
        return;
    }
    QPushButton::keyPressEvent(event);
}

int CColourPicker::arrowWidth() const
{
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this) + 4;
}

QSize CColourPicker::sizeHint() const
{
    const QSize button = QPushButton::sizeHint();
    const int swatchWidth = fontMetrics().height() * 3;
    // With a text height of 16 and an arrow width of 16 the swatch part asks for 48 + 16 + 12 = 76
    // pixels.
    return {std::max(button.width(), swatchWidth + arrowWidth() + 4 * SwatchInset), button.height()};
}

void CColourPicker::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are taken out so that the style draws only the button; the text is painted
    // over the swatch further down.
    option.text.clear();
    option.icon = QIcon();
    if (isDroppedDown()) {
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    }
    // The style's own button: its face, its pressed look and its focus mark.
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int arrow = arrowWidth();
    // A content 80 wide with an arrow of 16 leaves 80 - 3 - 16 - 3 = 58 for the swatch.
    const QRect swatch = content.adjusted(SwatchInset, SwatchInset, -arrow - SwatchInset, -SwatchInset);
    const bool showsColour = isEnabled() && m_colour != views::DefaultColourValue;
    painter.setRenderHint(QPainter::Antialiasing);
    // Sunken: a darker rim round the swatch, as an inset well rather than a raised face.
    QColor rim = palette().color(QPalette::WindowText);
    rim.setAlpha(isEnabled() ? 120 : 60);
    painter.setPen(QPen(rim, 1.0));
    painter.setBrush(showsColour ? toQColor(m_colour) : palette().color(QPalette::Button));
    // The half pixel puts the one-pixel pen on pixel centres; on whole coordinates antialiasing
    // would spread it over two.
    painter.drawRoundedRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5), SwatchRadius, SwatchRadius);
    if (!text().isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(swatch, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }

    QStyleOption arrowOption;
    arrowOption.initFrom(this);
    arrowOption.rect = QRect(swatch.right() + 1, content.top(), arrow, content.height());
    if (isDroppedDown()) {
        arrowOption.rect.translate(1, 1); // pressed in with the button while the popup is open
    }
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrowOption);
}

} // namespace quorvalen::gui
