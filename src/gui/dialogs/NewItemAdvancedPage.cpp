/*
 * Edits an item's due time, priority, note and QuickList flags, and can store the current choices
 * as defaults for new items. attachToSheet() must come first, because it sets the sheet pointer
 * that initialise() and storeDefaults() use, loads the defaults and gives the pickers a starting
 * time. initialise() then fills the controls from the existing item or from those defaults, and
 * apply() writes them to the item. dueTime() reads the live controls, so it follows unsaved edits.
 */
#include "gui/dialogs/NewItemAdvancedPage.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/model/ToDoItem.h"
#include "core/views/ItemSheetRules.h"
#include "gui/controls/TimeEdit.h"
#include "gui/dialogs/NewItemSheet.h"
#include "gui/dialogs/SheetPictures.h"

namespace quorvalen::gui {

namespace {

QDate toQDate(const views::LocalDateTime& local)
{
    return {local.year, local.month, local.day};
}

QTime toQTime(const views::LocalDateTime& local)
{
    return {local.hour, local.minute, local.second};
}

} // namespace

CNewItemAdvancedPage::CNewItemAdvancedPage(QWidget* parent)
    : CToDoPropertyPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeDueBox());
    layout->addWidget(makeOptionsBox());
    layout->addStretch(1);
    m_setDefault = addSetAsDefaultRow(*layout, QStringLiteral("setItemDefaults"));

    // The two box builders create the controls, so the connections can be made only after both
    // have run.
    connect(m_hasDueBy, &QCheckBox::toggled, this, &CNewItemAdvancedPage::updateEnabling);
    connect(m_specifyTime, &QCheckBox::toggled, this, &CNewItemAdvancedPage::onSpecifyTimeToggled);
    connect(m_setDefault, &QPushButton::clicked, this, &CNewItemAdvancedPage::storeDefaults);
}

QWidget* CNewItemAdvancedPage::makeDueBox()
{
    m_hasDueBy = namedCheck(QStringLiteral("&Has Due By Time"), QStringLiteral("hasDueBy"));
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setCalendarPopup(true);
    // Due times are stored as unsigned 32-bit seconds; a day spare at either end keeps every zone inside.
    m_date->setDateRange(QDate(1970, 1, 2), QDate(2106, 2, 5));
    m_dateLabel = new QLabel(QStringLiteral("&Date:"));
    m_dateLabel->setBuddy(m_date);
    m_specifyTime = namedCheck(QStringLiteral("Sp&ecify Time: "), QStringLiteral("specifyTime"));
    m_time = new TimeEdit;
    m_time->setObjectName(QStringLiteral("time"));
    // Seconds are shown so that a stored time keeps them.
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));

    auto* box = new QGroupBox(QStringLiteral("Due By"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(m_hasDueBy, 0, 0, 1, 2);
    grid->addWidget(m_dateLabel, 1, 0);
    grid->addWidget(m_date, 1, 1);
    grid->addWidget(m_specifyTime, 2, 0);
    grid->addWidget(m_time, 2, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* CNewItemAdvancedPage::makeOptionsBox()
{
    m_priority = new QComboBox;
    m_priority->setObjectName(QStringLiteral("priority"));
    m_priority->setIconSize(QSize(PriorityIconSize, PriorityIconSize));
    // The order of the rows matters: priorityComboIndex() and priorityFromComboIndex() work by row
    // number, with Low at 0, Normal at 1 and High at 2.
    m_priority->addItem(priorityIcon(1), QStringLiteral("Low"));
    m_priority->addItem(priorityIcon(2), QStringLiteral("Normal"));
    m_priority->addItem(priorityIcon(3), QStringLiteral("High"));
    m_showNote = namedCheck(QStringLiteral("Sh&ow Note"), QStringLiteral("showNote"));
    m_quickList = namedCheck(QStringLiteral("&Display in QuickList"), QStringLiteral("quickList"));

    auto* box = new QGroupBox(QStringLiteral("Options"));
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("&Priority:"), m_priority);
    form->addRow(pictureRow(notePicture(), m_showNote));
    form->addRow(pictureRow(quickListPicture(), m_quickList));
    return box;
}

void CNewItemAdvancedPage::attachToSheet(CNewItemSheet& sheet)
{
    m_sheet = &sheet;
    m_defaults = sheet.context().settings.itemDefaults();
    // The pickers start from the current clock with no time specified. initialise() replaces this
    // for an item with a due date or a sheet with a preset; otherwise it is what the user sees on
    // ticking Has Due By Time.
    showDueTime(views::dueTimeFrom(views::toLocalDateTime(sheet.context().clock.now()), false));
}

void CNewItemAdvancedPage::initialise()
{
    const model::CToDoItem& item = m_sheet->item();
    // The default priority serves new items; an existing item's own value replaces it below.
    int priority = m_defaults.priority;
    if (m_sheet->existingItem()) {
        priority = item.priority;
        m_hasDueBy->setChecked(item.hasDueDate());
        if (item.hasDueDate()) {
            // Kept apart from the pickers, because dueTime() later hands the stored value to
            // dueTimeFrom() together with what they show.
            m_storedDue = item.reminder.dueTime;
            showDueTime(m_storedDue);
            // Ticking the box leaves the time just shown alone, since onSpecifyTimeToggled()
            // resets the picker only when the box goes off.
            m_specifyTime->setChecked(views::hasTimeOfDay(m_storedDue));
        }
        m_showNote->setChecked(item.noteShown);
        m_quickList->setChecked(item.inQuickList);
    } else {
        m_hasDueBy->setChecked(m_defaults.hasDoBy);
        m_showNote->setChecked(m_defaults.showNote);
        m_quickList->setChecked(m_defaults.quickList);
        // The preset supplies just the date. The time picker gets the present time of day, ready
        // for the moment the user ticks Specify Time.
        if (const std::optional<Time> preset = m_sheet->presetDue()) {
            m_date->setDate(toQDate(views::toLocalDateTime(*preset)));
            m_time->setTime(toQTime(views::toLocalDateTime(m_sheet->context().clock.now())));
        }
    }
    m_priority->setCurrentIndex(views::priorityComboIndex(priority));
    // A check box sends toggled only when its state changes, so a box set to the state it already
    // had would leave the pickers with stale enabling without this call.
    updateEnabling();
}

void CNewItemAdvancedPage::showDueTime(Time due)
{
    const views::LocalDateTime local = views::toLocalDateTime(due);
    m_date->setDate(toQDate(local));
    m_time->setTime(toQTime(local));
}

void CNewItemAdvancedPage::updateEnabling()
{
    const bool hasDueBy = m_hasDueBy->isChecked();
    m_date->setEnabled(hasDueBy);
    m_dateLabel->setEnabled(hasDueBy);
    m_specifyTime->setEnabled(hasDueBy);
    // The time depends on both boxes: with a due date but Specify Time off, the date can be edited
    // while the time stays grey.
    m_time->setEnabled(hasDueBy && m_specifyTime->isChecked());
}

void CNewItemAdvancedPage::onSpecifyTimeToggled(bool on)
{
    // Switching the box off drops the chosen time, so ticking it again starts from midnight and
    // not from the earlier choice.
    if (!on) {
        m_time->setTime(QTime(0, 0));
    }
    updateEnabling();
}

std::optional<Time> CNewItemAdvancedPage::dueTime() const
{
    if (!m_hasDueBy->isChecked()) {
        return std::nullopt;
    }
    const QDate date = m_date->date();
    const QTime time = m_time->time();
    const views::LocalDateTime chosen{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    const Time due = views::dueTimeFrom(chosen, m_specifyTime->isChecked(), m_storedDue);
    // A due time of 0 stands for none, both here and in apply(), so it is never passed on as a
    // real time.
    return due != 0 ? std::optional<Time>(due) : std::nullopt;
}

void CNewItemAdvancedPage::apply(model::CToDoItem& item)
{
    item.priority = views::priorityFromComboIndex(m_priority->currentIndex(), item.priority);
    item.noteShown = m_showNote->isChecked();
    item.inQuickList = m_quickList->isChecked();
    // Switching Has Due By Time off on an existing item clears its due time, as the empty result
    // is stored as 0.
    item.reminder.dueTime = dueTime().value_or(0);
}

void CNewItemAdvancedPage::storeDefaults()
{
    // The values go by position: show note, QuickList, due by, priority. Three neighbouring flags
    // are all bool, so swapping them would still compile. m_defaults keeps the values read in
    // attachToSheet().
    m_sheet->context().settings.setItemDefaults({m_showNote->isChecked(),
                                                 m_quickList->isChecked(),
                                                 m_hasDueBy->isChecked(),
                                                 views::priorityFromComboIndex(m_priority->currentIndex(), 0)});
}

} // namespace quorvalen::gui
