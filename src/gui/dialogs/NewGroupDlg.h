#pragma once

#include "gui/dialogs/NamePromptDlg.h"

namespace quorvalen::gui {

// Asks for the name of a new group.
class CNewGroupDlg final : public CNamePromptDlg
{
    Q_OBJECT

public:
    explicit CNewGroupDlg(QWidget* parent = nullptr);
};

} // namespace quorvalen::gui
