#pragma once

#include <cstddef>

#include <QDialog>

#include "core/net/ItemMessage.h"

class QCheckBox;
class QLabel;

namespace quorvalen::gui {

// Asks whether to take an item another computer sent. Accepted() when the user takes it.
class CItemReceivedDlg final : public QDialog
{
    Q_OBJECT

public:
    // peer: the address the item really came from, shown beside the names the message claims.
    CItemReceivedDlg(const net::CItemMessage& message, const QString& peer, QWidget* parent = nullptr);

    // "Don't display this dialog again." was ticked, whichever button closed the dialog.
    [[nodiscard]] bool dontAskAgain() const;
    // How many more offers wait behind this one.
    void setWaiting(std::size_t count);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_dontAsk;
    QLabel* m_waiting;
};

} // namespace quorvalen::gui
