#pragma once

#include <functional>

#include <QDialog>

#include "core/net/ItemMessage.h"

class QPushButton;

namespace quorvalen::model {
class UserPrompts;
}

namespace quorvalen::gui {

// Tells the user how another computer answered an item they sent, and offers to delete their own
// copy of it.
class CNetworkNotifyDlg final : public QDialog
{
    Q_OBJECT

public:
    // deleteItem removes the local copy; false when it could not. Without a local copy
    // (itemExists false) the delete button is not offered.
    CNetworkNotifyDlg(const net::CItemMessage& answer,
                      const QString& peer,
                      bool itemExists,
                      std::function<bool()> deleteItem,
                      model::UserPrompts& prompts,
                      QWidget* parent = nullptr);

private:
    void deleteItem();

    std::function<bool()> m_deleteItem;
    model::UserPrompts& m_prompts;
    QPushButton* m_delete;
};

} // namespace quorvalen::gui
