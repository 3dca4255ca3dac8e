/*
 * Small helpers for the wizards' bold step headings and their result messages.
 */
#include "gui/wizards/WizardTexts.h"

#include <QLabel>

namespace quorvalen::gui::wizard {

QLabel* stepLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString withCount(const char* text, qsizetype count)
{
    // "%i items" with a count of 3 becomes "3 items"; a text without "%i" comes back unchanged.
    return QString::fromUtf8(text).replace(QStringLiteral("%i"), QString::number(count));
}

} // namespace quorvalen::gui::wizard
