/*
 * Edits how notes behave and look, along two separate paths. The five check boxes are filled by
 * initialise(), mark the page modified when clicked, and reach the settings through write(). The
 * two buttons open dialogs of their own and store the result at once, so Cancel on the sheet does
 * not take it back. Both dialogs run a nested event loop, after which the code checks that its
 * objects still exist before it touches them.
 */
#include "gui/preferences/PrefStickyPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/ToDoItem.h"
#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"
#include "gui/preferences/NoteLookDlg.h"

namespace quorvalen::gui {

using settings::Setting;

CPrefStickyPage::CPrefStickyPage(settings::CAppSettings& settings, QWidget* parent)
    : CPrefPage(settings, help::NotePreferences, parent)
    , m_fontChooser(systemFontChooser(QStringLiteral("Note Title Font")))
{
    setWindowTitle(QStringLiteral("Note"));
    m_hover = namedCheck(QStringLiteral("&Hover over note to set focus."), QStringLiteral("hover"));
    m_border =
        namedCheck(QStringLiteral("&Display border on note when it doesn't have focus."), QStringLiteral("border"));
    m_xHides = namedCheck(QStringLiteral("&Pressing 'X' hides the note instead of deleting the item"),
                          QStringLiteral("xHides"));
    m_caption = namedCheck(QStringLiteral("&Always show the title of the item in the note"), QStringLiteral("caption"));
    m_snap = namedCheck(QStringLiteral("Notes s&nap to other windows' edges."), QStringLiteral("snap"));
    m_look = pageButton(QStringLiteral("Note &Colors and Font..."), QStringLiteral("noteLook"));
    m_titleFont = pageButton(QStringLiteral("S&et Title Font..."), QStringLiteral("titleFont"));

    auto* behaviour = new QGroupBox(QStringLiteral("Behavior"));
    auto* behaviourLayout = new QVBoxLayout(behaviour);
    behaviourLayout->addWidget(m_hover);
    behaviourLayout->addWidget(m_xHides);
    behaviourLayout->addWidget(m_snap);

    auto* look = new QGroupBox(QStringLiteral("Appearance"));
    auto* lookLayout = new QVBoxLayout(look);
    lookLayout->addWidget(m_border);
    lookLayout->addWidget(m_caption);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_look);
    buttons->addWidget(m_titleFont);
    buttons->addStretch(1);
    lookLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(behaviour);
    layout->addWidget(look);
    layout->addStretch(1);

    // The two buttons are left out: what they change is already stored and leaves nothing for
    // Apply.
    for (QCheckBox* check : {m_hover, m_border, m_xHides, m_caption, m_snap}) {
        watch(check);
    }
    connect(m_look, &QPushButton::clicked, this, &CPrefStickyPage::editNoteLook);
    connect(m_titleFont, &QPushButton::clicked, this, &CPrefStickyPage::chooseTitleFont);
}

void CPrefStickyPage::initialise()
{
    m_hover->setChecked(settings().get<Setting::HoverNote>());
    // The setting has the opposite sense of the box: BorderlessNote true shows as a cleared box,
    // and write() turns it round again.
    m_border->setChecked(!settings().get<Setting::BorderlessNote>());
    m_xHides->setChecked(settings().get<Setting::XHides>());
    m_caption->setChecked(settings().get<Setting::ShowNoteCaption>());
    m_snap->setChecked(settings().get<Setting::NoteSnap>());
}

bool CPrefStickyPage::write()
{
    // Open notes follow these settings as they change.
    settings().set<Setting::HoverNote>(m_hover->isChecked());
    settings().set<Setting::NoteSnap>(m_snap->isChecked());
    settings().set<Setting::BorderlessNote>(!m_border->isChecked());
    settings().set<Setting::XHides>(m_xHides->isChecked());
    settings().set<Setting::ShowNoteCaption>(m_caption->isChecked());
    return true;
}

void CPrefStickyPage::editNoteLook()
{
    // On the heap and watched: the dialog goes with the page should that close meanwhile.
    QPointer<CNoteLookDlg> dialog = new CNoteLookDlg(settings(), this);
    dialog->setLook(model::noteDefaultsFrom(settings()));
    const int result = dialog->exec();
    // Deleting the page deletes the dialog as its child, and then neither of them may be used.
    if (dialog.isNull()) {
        return;
    }
    const model::NoteDefaults look = dialog->look();
    // The look is copied out first. Deleting here, before the result is tested, frees the dialog
    // on Cancel too, instead of leaving it with the page until that goes.
    delete dialog;
    if (result != QDialog::Accepted) {
        return;
    }
    // New notes take these; the notes already open keep their own look.
    settings().setNoteColours({look.background, look.text});
    settings().set<Setting::NoteFont>(look.font);
}

void CPrefStickyPage::chooseTitleFont()
{
    // The dialog runs its own loop: the page may be gone after it, so it runs from a copy.
    const QPointer<CPrefStickyPage> self(this);
    const FontChooser chooser = m_fontChooser;
    // Read once, so that the stored font and the chosen one are converted at the same resolution
    // even if the page moves to another screen meanwhile.
    const int dpi = logicalDpiY();
    const std::optional<QFont> chosen =
        chooser ? chooser(toQFont(settings().get<Setting::NoteTitleFont>(), dpi), this) : std::nullopt;
    // self comes first: nothing of this page may be read once it is gone. A cancelled dialog and
    // an empty chooser both give no font and leave the setting alone.
    if (self.isNull() || !chosen) {
        return;
    }
    // Open notes take it from the setting.
    settings().set<Setting::NoteTitleFont>(toLogFont(*chosen, dpi));
}

} // namespace quorvalen::gui
