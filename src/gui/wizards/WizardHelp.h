#pragma once

#include "gui/common/HelpOpener.h"

class QWizard;

namespace quorvalen::gui {

// The help topic of the iCalendar wizards.
inline constexpr int IcalWizardHelpTopic = 25;

// Gives a wizard its Help button and F1, both opening the wizards' topic; without help pages, neither.
void offerWizardHelp(QWizard& wizard, const HelpOpener& help);

} // namespace quorvalen::gui
