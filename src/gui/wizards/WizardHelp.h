#pragma once

#include "gui/common/HelpOpener.h"

class QWizard;

namespace quorvalen::gui {

// Gives a wizard its Help button and F1, both opening the wizards' topic; without help pages, neither.
void offerWizardHelp(QWizard& wizard, const HelpOpener& help);

} // namespace quorvalen::gui
