#include "gui/dialogs/NewAccountDlg.h"

#include <utility>

namespace quorvalen::gui {

namespace {
constexpr int MaxNameLength = 256;
}

CNewAccountDlg::CNewAccountDlg(model::UserPrompts& prompts, DuplicateCheck duplicate, QWidget* parent)
    : CNamePromptDlg(QStringLiteral("Quorvalen - New Account"),
                     QStringLiteral("&Name of the new account:"),
                     MaxNameLength,
                     prompts,
                     std::move(duplicate),
                     parent)
{}

} // namespace quorvalen::gui
