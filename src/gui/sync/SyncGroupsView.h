#pragma once

#include <string>
#include <vector>

#include <QTreeWidget>

#include "core/sync/CalendarServer.h"
#include "core/sync/SyncSettings.h"

class QComboBox;

namespace quorvalen::gui {

// The groups of the Sync dialog: per group whether it is kept in step (its check box) and with
// which collection, "Same name" or one the server offers (known once the connection was tested).
class SyncGroupsView final : public QTreeWidget
{
    Q_OBJECT

public:
    SyncGroupsView(const std::vector<std::string>& groups, const sync::SyncSettings& settings, QWidget* parent);

    // The collections the server offers, for the choice of every group; the choices made stay.
    void offer(const std::vector<sync::RemoteCollection>& collections);
    // Sets the skip lines and chosen collections of the groups shown; those of other names are
    // left, except chosen collections of groups that are gone.
    void applyTo(sync::SyncSettings& settings) const;
    [[nodiscard]] QComboBox* collectionBox(int row) const;

private:
    void fill(QComboBox& box, const QString& chosenUrl) const;

    std::vector<sync::RemoteCollection> m_offered;
};

} // namespace quorvalen::gui
