#include "gui/dialogs/NewAccountDlg.h"

namespace quorvalen::gui {

namespace {
constexpr int MaxNameLength = 256;
}

CNewAccountDlg::CNewAccountDlg(QWidget* parent)
    : CNamePromptDlg(QStringLiteral("Quorvalen - New Account"),
                     QStringLiteral("&Name of the new account:"),
                     MaxNameLength,
                     true,
                     parent)
{}

} // namespace quorvalen::gui
