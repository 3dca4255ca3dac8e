/*
 * Shows one row per group, with a check box for whether it is synced and a combo box for its
 * collection. The rows themselves hold the state: the constructor fills them from the settings,
 * offer() rebuilds the combo boxes once the server's collections are known, and applyTo() reads
 * everything back. Each combo entry carries its collection's URL as data, and an empty URL stands
 * for "Same name".
 */
#include "gui/sync/SyncGroupsView.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>

#include "core/base/Text.h"

namespace quorvalen::gui {

namespace {

// The order has to match the header labels set in the constructor.
enum Column
{
    GroupColumn,
    CollectionColumn
};

} // namespace

SyncGroupsView::SyncGroupsView(const std::vector<std::string>& groups,
                               const sync::SyncSettings& settings,
                               QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("groups"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Group"), QStringLiteral("Collection on the server")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionResizeMode(GroupColumn, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    for (const std::string& group : groups) {
        auto* row = new QTreeWidgetItem(this, {QString::fromStdString(group)});
        // Not editable, because applyTo() reads the group's name back from the row's text.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        row->setCheckState(GroupColumn, settings.skips(group) ? Qt::Unchecked : Qt::Checked);
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("collection"));
        box->setAccessibleName(QStringLiteral("Collection of ") + row->text(GroupColumn));
        const std::string* chosen = settings.chosenCollection(group);
        // Nothing has been offered yet, so the box holds "Same name" and, if the settings name a
        // collection, that one by its URL.
        fill(*box, chosen != nullptr ? QString::fromStdString(*chosen) : QString());
        setItemWidget(row, CollectionColumn, box);
    }
    if (topLevelItemCount() > 0) {
        setCurrentItem(topLevelItem(0), GroupColumn);
    }
}

QComboBox* SyncGroupsView::collectionBox(int row) const
{
    return qobject_cast<QComboBox*>(itemWidget(topLevelItem(row), CollectionColumn));
}

// m_offered is set first because fill() reads it. The current URL is copied out of each box before
// fill() clears it, and so the choice survives; one shown by its URL until now appears under its
// display name if the server offers it.
void SyncGroupsView::offer(const std::vector<sync::RemoteCollection>& collections)
{
    m_offered = collections;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QComboBox* box = collectionBox(row);
        fill(*box, box->currentData().toString());
    }
}

void SyncGroupsView::fill(QComboBox& box, const QString& chosenUrl) const
{
    box.clear();
    box.addItem(QStringLiteral("Same name"), QString());
    for (const sync::RemoteCollection& collection : m_offered) {
        const QString url = QString::fromStdString(collection.url);
        box.addItem(collection.displayName.empty() ? url : QString::fromStdString(collection.displayName), url);
        box.setItemData(box.count() - 1, url, Qt::ToolTipRole);
    }
    if (chosenUrl.isEmpty()) {
        box.setCurrentIndex(0);
        return;
    }
    // Found by its exact URL, so an address that differs only in a final slash gets an entry of
    // its own rather than being dropped.
    int index = box.findData(chosenUrl);
    if (index < 0) {
        // Not offered (yet): shown by its address.
        box.addItem(chosenUrl, chosenUrl);
        index = box.count() - 1;
    }
    box.setCurrentIndex(index);
}

// Old skip lines of the shown groups are removed, ignoring case, before the unchecked ones are
// added. With Home and Work shown, Work unchecked and "work" and "Garden" skipped before, the
// result is "Garden" and "Work".
void SyncGroupsView::applyTo(sync::SyncSettings& settings) const
{
    std::vector<std::string> shown;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        shown.push_back(topLevelItem(row)->text(GroupColumn).toStdString());
    }
    const auto isShown = [&](const std::string& group) {
        return std::any_of(
            shown.begin(), shown.end(), [&](const std::string& name) { return equalsNoCase(name, group); });
    };
    // Skip lines of names that are no group here (collections kept off this device) stay.
    std::erase_if(settings.skippedGroups, isShown);
    // Built anew from the rows, which is how choices of groups that no longer exist fall away.
    settings.chosenCollections.clear();
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->checkState(GroupColumn) != Qt::Checked) {
            settings.skippedGroups.push_back(shown[static_cast<std::size_t>(row)]);
        }
        // Read for unchecked groups too, so that a group keeps its collection while it is skipped.
        // "Same name" has an empty URL and adds no entry.
        const QString url = collectionBox(row)->currentData().toString();
        if (!url.isEmpty()) {
            settings.chosenCollections.push_back({shown[static_cast<std::size_t>(row)], url.toStdString()});
        }
    }
}

} // namespace quorvalen::gui
