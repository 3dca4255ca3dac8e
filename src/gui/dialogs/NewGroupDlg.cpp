#include "gui/dialogs/NewGroupDlg.h"

namespace quorvalen::gui {

// The name goes to the account as typed: it decides whether the name is usable and unique.
CNewGroupDlg::CNewGroupDlg(QWidget* parent)
    : CNamePromptDlg(
        QStringLiteral("Quorvalen - New Group"), QStringLiteral("&Name of the new group:"), 0, false, parent)
{}

} // namespace quorvalen::gui
