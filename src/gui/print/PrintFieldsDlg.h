#pragma once

#include <vector>

#include <QDialog>

#include "core/settings/AppSettings.h"

class QListWidget;

namespace quorvalen::gui {

// Which fields a printout shows: a check list over every printable field. The title cannot be
// left out.
class CPrintFieldsDlg final : public QDialog
{
    Q_OBJECT

public:
    CPrintFieldsDlg(const std::vector<settings::PrintField>& selection, QWidget* parent);

    // The checked fields in id order, after OK.
    [[nodiscard]] const std::vector<settings::PrintField>& selection() const { return m_selection; }

    void accept() override;

private:
    QListWidget* m_list = nullptr;
    std::vector<settings::PrintField> m_selection;
};

// Every printable field in id order.
std::vector<settings::PrintField> allPrintFields();

} // namespace quorvalen::gui
