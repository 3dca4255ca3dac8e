#pragma once

#include "gui/common/HelpOpener.h"

class QWizard;

namespace quorvalen::gui {

enum class WizardHelpButton
{
    Hidden,
    Shown,
};

// The buttons the wizards share: Help (when shown), the wizard's own action, Done. A wizard that
// lays out its buttons shows every button it lists, so Help is listed only when it is offered.
void setWizardButtons(QWizard& wizard, WizardHelpButton help);

// Gives a wizard its Help button and F1, both opening the wizards' topic; without help pages, neither.
void offerWizardHelp(QWizard& wizard, const HelpOpener& help);

} // namespace quorvalen::gui
