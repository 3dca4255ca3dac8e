/*
 * Lays out the wizards' buttons and, given a help opener, connects the Help button and a shortcut
 * to it.
 */
#include "gui/wizards/WizardHelp.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWizard>

namespace quorvalen::gui {

void setWizardButtons(QWizard& wizard, WizardHelpButton help)
{
    QList<QWizard::WizardButton> buttons{QWizard::Stretch, QWizard::CustomButton1, QWizard::FinishButton};
    if (help == WizardHelpButton::Shown) {
        // Standing before the stretch, Help is set apart from the action buttons after it.
        buttons.prepend(QWizard::HelpButton);
    }
    wizard.setButtonLayout(buttons);
}

void offerWizardHelp(QWizard& wizard, const HelpOpener& help)
{
    if (!help) {
        return;
    }
    wizard.setOption(QWizard::HaveHelpButton);
    setWizardButtons(wizard, WizardHelpButton::Shown);
    // The lambda holds its own copy of the opener, as the caller's may be gone by then.
    QObject::connect(&wizard, &QWizard::helpRequested, &wizard, [help] { help(help::IcalWizards); });
    auto* key = new QShortcut(QKeySequence::HelpContents, &wizard);
    QObject::connect(key, &QShortcut::activated, &wizard, [help] { help(help::IcalWizards); });
}

} // namespace quorvalen::gui
