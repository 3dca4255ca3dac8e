#pragma once

#include "gui/dialogs/NamePromptDlg.h"

namespace quorvalen::gui {

// Asks for the name of a new account. An existing account's name is let through: the account
// then offers to open it.
class CNewAccountDlg final : public CNamePromptDlg
{
    Q_OBJECT

public:
    explicit CNewAccountDlg(model::UserPrompts& prompts, DuplicateCheck duplicate = {}, QWidget* parent = nullptr);
};

} // namespace quorvalen::gui
