#include "gui/dialogs/NoteLookPage.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "core/model/ToDoItem.h"
#include "core/views/FontMetrics.h"
#include "gui/common/QtConvert.h"
#include "gui/dialogs/NewItemSheet.h"

namespace quorvalen::gui {

namespace {

constexpr int SwatchSize = 14;

QPixmap swatch(const QColor& colour)
{
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, SwatchSize - 1, SwatchSize - 1);
    return pixmap;
}

// A swatch and the colour's "#RRGGBB" in one row.
QWidget* colourRow(QLabel*& swatchLabel, QLabel*& textLabel)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    swatchLabel = new QLabel;
    textLabel = new QLabel;
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(swatchLabel);
    layout->addWidget(textLabel, 1);
    return row;
}

void showColour(QLabel& swatchLabel, QLabel& textLabel, Colour colour)
{
    const QColor shown = toQColor(colour);
    swatchLabel.setPixmap(swatch(shown));
    textLabel.setText(shown.name(QColor::HexRgb).toUpper());
}

} // namespace

CNoteLookPage::CNoteLookPage(QWidget* parent)
    : CToDoPropertyPage(parent)
    , m_font(new QLabel)
    , m_sample(new QLabel(QStringLiteral("The quick brown fox jumps over the lazy dog.")))
{
    QWidget* backgroundRow = colourRow(m_backgroundSwatch, m_background);
    QWidget* textRow = colourRow(m_textSwatch, m_text);
    m_background->setObjectName(QStringLiteral("backgroundColour"));
    m_text->setObjectName(QStringLiteral("textColour"));
    m_font->setObjectName(QStringLiteral("noteFont"));
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setAutoFillBackground(true);
    m_sample->setWordWrap(true);
    m_sample->setMargin(8);
    m_sample->setFrameShape(QFrame::Box);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Background colour:"), backgroundRow);
    layout->addRow(QStringLiteral("Text colour:"), textRow);
    layout->addRow(QStringLiteral("Font:"), m_font);
    layout->addRow(m_sample);
}

void CNoteLookPage::attachToSheet(CNewItemSheet& sheet)
{
    m_sheet = &sheet;
}

void CNoteLookPage::initialise()
{
    const model::CToDoItem& item = m_sheet->item();
    showColour(*m_backgroundSwatch, *m_background, item.backgroundColour);
    showColour(*m_textSwatch, *m_text, item.textColour);
    const int dpi = logicalDpiY();
    m_font->setText(
        QStringLiteral("%1, %2 pt").arg(toQString(item.noteFont.face())).arg(views::pointSize(item.noteFont, dpi)));
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, toQColor(item.backgroundColour));
    palette.setColor(QPalette::WindowText, toQColor(item.textColour));
    m_sample->setPalette(palette);
    m_sample->setFont(toQFont(item.noteFont, dpi));
}

void CNoteLookPage::apply(model::CToDoItem& /*item*/) {}

} // namespace quorvalen::gui
