/*
 * Fills a combo box with sorted group names and reads back which one is chosen. The text on show
 * may be shortened or converted, so the stored bytes travel beside it under NameRole, and reading
 * the choice uses those and never the visible text.
 */
#include "gui/common/GroupCombo.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include "core/base/Text.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

constexpr int NameRole = Qt::UserRole + 1;
// About this many characters show before a name is cut short.
constexpr int ShownCharacters = 28;

// Letter case decides only between names that are otherwise equal: "Work" comes before "work", as
// "W" has the lower code.
bool treeBefore(const std::string& a, const std::string& b)
{
    const QString left = toQString(a);
    const QString right = toQString(b);
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left.compare(right) < 0;
}

} // namespace

void fillGroupCombo(QComboBox& combo, std::vector<std::string> names, std::string_view chosen)
{
    std::stable_sort(names.begin(), names.end(), treeBefore);
    combo.clear();
    combo.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo.setMinimumContentsLength(ShownCharacters);
    combo.view()->setTextElideMode(Qt::ElideMiddle);
    const QFontMetrics metrics(combo.font());
    const int width = metrics.averageCharWidth() * ShownCharacters;
    int selected = -1;
    for (const std::string& name : names) {
        const QString shown = toQString(name);
        combo.addItem(metrics.elidedText(shown, Qt::ElideMiddle, width), QByteArray::fromStdString(name));
        combo.setItemData(combo.count() - 1, shown, Qt::ToolTipRole);
        combo.setItemData(combo.count() - 1, QByteArray::fromStdString(name), NameRole);
        // The first match wins when several names differ only in case.
        if (selected < 0 && equalsNoCase(name, chosen)) {
            selected = combo.count() - 1;
        }
    }
    // Needed even at -1: Qt selects the first entry added to an empty combo box, and chosenGroup
    // would then report a group nobody picked.
    combo.setCurrentIndex(selected);
}

std::optional<std::string> chosenGroup(const QComboBox& combo)
{
    const int index = combo.currentIndex();
    if (index < 0) {
        return std::nullopt;
    }
    return combo.itemData(index, NameRole).toByteArray().toStdString();
}

} // namespace quorvalen::gui
