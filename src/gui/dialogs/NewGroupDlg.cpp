/*
 * Sets up the shared name prompt for groups; the length 0 leaves the field at QLineEdit's own
 * limit.
 */
#include "gui/dialogs/NewGroupDlg.h"

#include <utility>

namespace quorvalen::gui {

CNewGroupDlg::CNewGroupDlg(model::UserPrompts& prompts, DuplicateCheck duplicate, QWidget* parent)
    : CNamePromptDlg(QStringLiteral("Quorvalen - New Group"),
                     QStringLiteral("&Name of the new group:"),
                     0,
                     prompts,
                     std::move(duplicate),
                     parent)
{}

} // namespace quorvalen::gui
