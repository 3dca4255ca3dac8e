#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "core/settings/AppSettings.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quorvalen::gui {

// What a printout covers.
enum class PrintScope
{
    Item = 0,
    Group = 1,
    All = 2,
};

// What is selected when the options open: the item's title and the group's name, if any.
struct PrintOptionsContext
{
    std::optional<std::string> itemTitle;
    std::optional<std::string> groupName;
};

// Before a printout: the scope, a header text, the sort field and, through CPrintFieldsDlg, the
// fields. OK stores the fields and the sort field in the settings; Cancel stores nothing.
class CPrintOptionsDlg final : public QDialog
{
    Q_OBJECT

public:
    CPrintOptionsDlg(settings::CAppSettings& settings, const PrintOptionsContext& context, QWidget* parent);

    [[nodiscard]] PrintScope scope() const { return m_scope; }
    [[nodiscard]] std::int32_t sortField() const { return m_selection.sortBy; }
    [[nodiscard]] std::string header() const { return m_header; }

    void accept() override;

private:
    void selectFields();
    void fillSortBox();

    settings::CAppSettings& m_settings;
    settings::PrintSelection m_selection;
    PrintScope m_scope = PrintScope::All;
    std::string m_header;
    QButtonGroup* m_scopes = nullptr;
    QLineEdit* m_headerEdit = nullptr;
    QComboBox* m_sortBox = nullptr;
};

} // namespace quorvalen::gui
