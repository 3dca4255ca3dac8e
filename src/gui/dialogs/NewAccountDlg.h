#pragma once

#include "gui/dialogs/NamePromptDlg.h"

namespace quorvalen::gui {

// Asks for the name of a new account; OK stays disabled while the name is empty.
class CNewAccountDlg final : public CNamePromptDlg
{
    Q_OBJECT

public:
    explicit CNewAccountDlg(QWidget* parent = nullptr);
};

} // namespace quorvalen::gui
