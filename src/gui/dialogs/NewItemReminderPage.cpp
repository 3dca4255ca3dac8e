/*
 * Edits how an item reminds its user and whether the reminder repeats. The due time it depends on
 * is not held here but asked of the sheet: pageShown() caches whether there is one in m_hasDue for
 * the enabling of the controls, while apply() asks again. initialise() loads the item or the
 * reminder defaults and records the minutes and address as shown, so that apply() can tell an edit
 * from an untouched field. The mail address is an application setting, not part of the item, so
 * changing it here changes it for the whole program.
 */
#include "gui/dialogs/NewItemReminderPage.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model/AccountPorts.h"
#include "core/model/ToDoItem.h"
#include "core/settings/AppSettings.h"
#include "core/views/ItemSheetRules.h"
#include "gui/common/QtConvert.h"
#include "gui/dialogs/NewItemSheet.h"
#include "gui/dialogs/SheetPictures.h"

namespace quorvalen::gui {

namespace {

constexpr auto NoRecipientWarning =
    "You have requested that E-Mail be sent to remind you, but you haven't specified an E-Mail recipient.\n"
    "To do so, select Account->Preferences and enter a mail recipient under the Mail tab in the Preferences dialog.";

} // namespace

CNewItemReminderPage::CNewItemReminderPage(QWidget* parent)
    : CToDoPropertyPage(parent)
{
    m_reminderTime = new QLabel;
    m_reminderTime->setObjectName(QStringLiteral("reminderTime"));
    m_reminderTime->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_remind = namedCheck(QStringLiteral("&Remind Me When Due"), QStringLiteral("remind"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reminderTime);
    layout->addLayout(pictureRow(reminderPicture(), m_remind));
    // Made in the order they are shown, which is the order Tab walks.
    layout->addWidget(makeActionsBox());
    layout->addWidget(makeRepeatBox());
    layout->addStretch(1);
    m_setDefault = addSetAsDefaultRow(*layout, QStringLiteral("setReminderDefaults"));

    // These three boxes decide which other controls are enabled; the remaining ones have nothing
    // depending on them.
    for (QCheckBox* check : {m_remind, m_email, m_repeat}) {
        connect(check, &QCheckBox::toggled, this, &CNewItemReminderPage::updateEnabling);
    }
    connect(m_minutes, &QLineEdit::textChanged, this, &CNewItemReminderPage::onMinutesChanged);
    connect(m_setDefault, &QPushButton::clicked, this, &CNewItemReminderPage::storeDefaults);
}

QWidget* CNewItemReminderPage::makeActionsBox()
{
    m_playSound = namedCheck(QStringLiteral("&Play a sound to remind me"), QStringLiteral("playSound"));
    m_messageBox = namedCheck(QStringLiteral("&Display message box to remind me"), QStringLiteral("messageBox"));
    m_showNote =
        namedCheck(QStringLiteral("Re&mind me by displaying the item's note."), QStringLiteral("remindWithNote"));
    m_email = namedCheck(QStringLiteral("Remind me with &E-Mail > "), QStringLiteral("email"));
    m_address = new QLineEdit;
    m_address->setObjectName(QStringLiteral("emailAddress"));
    m_minutes = new QLineEdit;
    m_minutes->setObjectName(QStringLiteral("minutes"));
    m_minutesLabel = new QLabel(QStringLiteral("Minutes &before the due time:"));
    m_minutesLabel->setBuddy(m_minutes);

    auto* box = new QGroupBox(QStringLiteral("When the reminder comes"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(m_playSound, 0, 0, 1, 2);
    grid->addWidget(m_messageBox, 1, 0, 1, 2);
    grid->addWidget(m_showNote, 2, 0, 1, 2);
    grid->addWidget(m_email, 3, 0);
    grid->addWidget(m_address, 3, 1);
    grid->addWidget(m_minutesLabel, 4, 0);
    grid->addWidget(m_minutes, 4, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* CNewItemReminderPage::makeRepeatBox()
{
    m_repeat = namedCheck(QStringLiteral("Remind &me at the same time every..."), QStringLiteral("repeat"));
    // Exclusive, yet starting with none checked: "no radio" is a valid state of a repeating item.
    m_repeatKinds = new QButtonGroup(this);
    auto* radios = new QHBoxLayout;
    const std::array<std::pair<const char*, const char*>, 4> kinds{
        {{"D&ay", "repeatDay"}, {"&Week", "repeatWeek"}, {"M&onth", "repeatMonth"}, {"&Year", "repeatYear"}}};
    // The ids run from 0 for Day to 3 for Year. They are exchanged with repeatChoiceFor() and
    // repeatKindFor(), so reordering the radios would change which repeat is loaded and stored.
    int id = 0;
    for (const auto& [text, name] : kinds) {
        auto* radio = new QRadioButton(QString::fromLatin1(text));
        radio->setObjectName(QString::fromLatin1(name));
        m_repeatKinds->addButton(radio, id++);
        radios->addWidget(radio);
    }
    radios->addStretch(1);

    auto* box = new QGroupBox(QStringLiteral("Repeat"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_repeat);
    layout->addLayout(radios);
    return box;
}

void CNewItemReminderPage::attachToSheet(CNewItemSheet& sheet)
{
    m_sheet = &sheet;
}

void CNewItemReminderPage::initialise()
{
    m_reminderTime->setFont(emphasisFont());
    if (m_sheet->existingItem()) {
        initialiseFromItem();
    } else {
        initialiseFromDefaults();
    }
    // Recorded after the field is filled, because onMinutesChanged() may already have replaced the
    // text. Taking it from the field compares later edits with what was really shown.
    m_shownMinutes = m_minutes->text();
    // The address comes from the settings for new and existing items alike.
    m_shownAddress = toQString(m_sheet->context().settings.get<settings::Setting::MailTo>());
    m_address->setText(m_shownAddress);
}

void CNewItemReminderPage::initialiseFromItem()
{
    const model::CReminderSpec& reminder = m_sheet->item().reminder;
    m_remind->setChecked(reminder.enabled);
    m_messageBox->setChecked(reminder.displayMessage);
    m_playSound->setChecked(reminder.playSound);
    m_email->setChecked(reminder.email);
    m_showNote->setChecked(reminder.showNote);
    const views::RepeatChoice repeat = views::repeatChoiceFor(reminder.repeat);
    m_repeat->setChecked(repeat.repeat);
    // button() returns null for an id outside the group, so a repeat with no matching radio leaves
    // all four unchecked.
    if (QAbstractButton* radio = m_repeatKinds->button(repeat.radio)) {
        radio->setChecked(true);
    }
    m_minutes->setText(toQString(views::minutesText(reminder.lead)));
}

void CNewItemReminderPage::initialiseFromDefaults()
{
    const settings::ReminderDefaults defaults = m_sheet->context().settings.reminderDefaults();
    // A new item starts with the reminder ticked only if the defaults ask for it and the sheet
    // already reports a due time.
    m_remind->setChecked(defaults.remind && m_sheet->currentDueTime().has_value());
    m_messageBox->setChecked(defaults.displayMessage);
    m_playSound->setChecked(defaults.playSound);
    m_email->setChecked(defaults.eMail);
    m_showNote->setChecked(defaults.remindWithNote);
    m_minutes->setText(QString::number(defaults.minutesPrior));
}

void CNewItemReminderPage::pageShown()
{
    // The due time may have changed on another page since this one was last shown, so the text,
    // the Remind Me box and everything below it are brought up to date here. Disabling the box
    // does not clear its tick, so the choice comes back if a due time is set again.
    const std::optional<Time> due = m_sheet->currentDueTime();
    m_hasDue = due.has_value();
    m_remind->setEnabled(m_hasDue);
    m_reminderTime->setText(toQString(views::reminderTimeText(due)));
    updateEnabling();
}

bool CNewItemReminderPage::remindOn() const
{
    return views::reminderOn(m_remind->isChecked(), m_hasDue);
}

void CNewItemReminderPage::updateEnabling()
{
    const bool remind = remindOn();
    // m_remind is left out on purpose: greyed by its own state, it could never be ticked again.
    // pageShown() enables it from the due time alone.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_playSound, m_messageBox, m_showNote, m_email, m_repeat, m_minutes, m_minutesLabel}) {
        control->setEnabled(remind);
    }
    // The address and the radios hang on a second box as well. With the reminder on but E-Mail
    // off, for instance, the E-Mail box can be used while the address stays grey.
    m_address->setEnabled(remind && m_email->isChecked());
    for (QAbstractButton* radio : m_repeatKinds->buttons()) {
        radio->setEnabled(remind && m_repeat->isChecked());
    }
}

void CNewItemReminderPage::onMinutesChanged(const QString& text)
{
    if (const std::optional<std::string> replacement = views::minutesTextReplacement(toStdString(text))) {
        // Setting the text sends textChanged again, so this method runs once more on the
        // replacement. It settles when no further replacement is offered or the text no longer
        // changes.
        m_minutes->setText(toQString(*replacement));
    }
}

void CNewItemReminderPage::apply(model::CToDoItem& item)
{
    model::CReminderSpec& reminder = item.reminder;
    // Asks the sheet and not m_hasDue, which dates from the last pageShown() and may be out of
    // date if the due time was edited since.
    reminder.enabled = views::reminderOn(m_remind->isChecked(), m_sheet->currentDueTime().has_value());
    reminder.displayMessage = m_messageBox->isChecked();
    reminder.playSound = m_playSound->isChecked();
    reminder.email = m_email->isChecked();
    reminder.showNote = m_showNote->isChecked();
    // An existing item with untouched minutes keeps its stored lead, so nothing is lost by turning
    // it into text and back. A new item has no lead of its own to keep and takes the field's
    // value.
    if (!m_sheet->existingItem() || m_minutes->text() != m_shownMinutes) {
        reminder.lead = views::leadFromMinutesText(toStdString(m_minutes->text()));
    }
    // checkedId() is -1 when no radio is checked, which can happen even with the repeat box
    // ticked.
    reminder.repeat = views::repeatKindFor({m_repeat->isChecked(), m_repeatKinds->checkedId()});

    settings::CAppSettings& settings = m_sheet->context().settings;
    // The address must be stored before the check below, which reads the setting back: an address
    // typed just now then counts, and clearing the field brings up the warning.
    if (m_address->text() != m_shownAddress) {
        settings.set<settings::Setting::MailTo>(toStdString(m_address->text()));
    }
    // This only informs: the item keeps its e-mail flag, and the rest has already been written. It
    // is limited to reminders that are switched on, since others send nothing.
    if (reminder.email && reminder.enabled && settings.get<settings::Setting::MailTo>().empty()) {
        m_sheet->context().prompts.inform(NoRecipientWarning, model::MessageIcon::Warning);
    }
}

void CNewItemReminderPage::storeDefaults()
{
    // The values go by position, and five of the six are bool, so a swapped pair would compile
    // unnoticed. The Remind Me tick is stored as it stands, even while the item has no due time;
    // initialiseFromDefaults() weighs it against the new item's due time. The repeat and the
    // address are not among these defaults.
    m_sheet->context().settings.setReminderDefaults({m_remind->isChecked(),
                                                     m_messageBox->isChecked(),
                                                     m_playSound->isChecked(),
                                                     m_email->isChecked(),
                                                     views::minutesFromText(toStdString(m_minutes->text())),
                                                     m_showNote->isChecked()});
}

} // namespace quorvalen::gui
