#pragma once

#include "gui/dialogs/NamePromptDlg.h"

namespace quorvalen::gui {

// Asks for the name of a new group; duplicate tells whether the name is in use.
class CNewGroupDlg final : public CNamePromptDlg
{
    Q_OBJECT

public:
    explicit CNewGroupDlg(model::UserPrompts& prompts, DuplicateCheck duplicate = {}, QWidget* parent = nullptr);
};

} // namespace quorvalen::gui
