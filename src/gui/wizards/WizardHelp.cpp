#include "gui/wizards/WizardHelp.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWizard>

namespace quorvalen::gui {

void offerWizardHelp(QWizard& wizard, const HelpOpener& help)
{
    if (!help) {
        return;
    }
    wizard.setOption(QWizard::HaveHelpButton);
    QObject::connect(&wizard, &QWizard::helpRequested, &wizard, [help] { help(help::IcalWizards); });
    auto* key = new QShortcut(QKeySequence::HelpContents, &wizard);
    QObject::connect(key, &QShortcut::activated, &wizard, [help] { help(help::IcalWizards); });
}

} // namespace quorvalen::gui
