#include "gui/dialogs/NewItemSheet.h"

#include <array>
#include <utility>

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/base/Text.h"
#include "core/model/AccountPorts.h"
#include "core/model/Messages.h"
#include "core/views/ItemSheetRules.h"
#include "gui/dialogs/NewItemAdvancedPage.h"
#include "gui/dialogs/NewItemGeneralPage.h"
#include "gui/dialogs/NewItemReminderPage.h"
#include "gui/dialogs/NoteLookPage.h"

namespace quorvalen::gui {

CNewItemSheet::CNewItemSheet(NewItemSheetContext context,
                             model::CToDoItem item,
                             std::string groupName,
                             bool existingItem,
                             std::optional<Time> presetDue,
                             SheetPage firstPage,
                             QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_item(std::move(item))
    , m_groupName(std::move(groupName))
    , m_existing(existingItem)
    , m_presetDue(existingItem ? std::nullopt : presetDue)
{
    setWindowTitle(m_existing ? QStringLiteral("Quorvalen - Properties") : QStringLiteral("Quorvalen - Add Item"));
    // An item added on a chosen day is due that day even when the Details page is never opened.
    if (m_presetDue) {
        m_item.reminder.dueTime = views::dueTimeFrom(views::toLocalDateTime(*m_presetDue), false);
    }

    m_general = new CNewItemGeneralPage;
    m_details = new CNewItemAdvancedPage;
    m_reminder = new CNewItemReminderPage;
    m_note = new CNoteLookPage;
    m_tabs = new QTabWidget;
    m_tabs->addTab(m_general, QStringLiteral("General"));
    m_tabs->addTab(m_details, QStringLiteral("Details"));
    m_tabs->addTab(m_reminder, QStringLiteral("Reminder"));
    m_tabs->addTab(m_note, QStringLiteral("Note"));

    QDialogButtonBox::StandardButtons shown = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (m_context.help) {
        shown |= QDialogButtonBox::Help;
    }
    m_buttons = new QDialogButtonBox(shown, this); // parented first, or the dialog forgets its default button
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CNewItemSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CNewItemSheet::reject);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, &CNewItemSheet::openHelp);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, &CNewItemSheet::openHelp);

    auto* layout = new QVBoxLayout(this);
    // Its size follows its content: a fixed size tells the window manager to offer no resize handle.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);

    for (CToDoPropertyPage* page : std::array<CToDoPropertyPage*, 4>{m_general, m_details, m_reminder, m_note}) {
        page->attachToSheet(*this);
    }
    // The stored defaults make every new item, whichever pages the user happens to look at.
    if (!m_existing) {
        m_details->activate();
        m_reminder->activate();
    }
    setTitlePresent(!isBlank(m_item.title));
    // Pages take their values when first shown, so the page opened first is the first visited.
    m_tabs->setCurrentIndex(static_cast<int>(firstPage));
    connect(m_tabs, &QTabWidget::currentChanged, this, &CNewItemSheet::activatePage);
    activatePage(m_tabs->currentIndex());
}

CNewItemSheet::~CNewItemSheet() = default;

std::optional<Time> CNewItemSheet::currentDueTime() const
{
    // Once Details has been shown, its edits are in the pickers and the record is out of date
    // until OK, so the page is asked.
    if (m_details->visited()) {
        return m_details->dueTime();
    }
    return m_item.hasDueDate() ? std::optional<Time>(m_item.reminder.dueTime) : std::nullopt;
}

void CNewItemSheet::setTitlePresent(bool present)
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(present);
}

void CNewItemSheet::accept()
{
    if (titleMissing()) {
        m_context.prompts.inform(std::string(model::messages::TitleNeeded), model::MessageIcon::Warning);
        m_tabs->setCurrentWidget(m_general);
        return;
    }
    // Pages never shown write nothing: the record keeps what the caller gave.
    for (CToDoPropertyPage* page : std::array<CToDoPropertyPage*, 4>{m_general, m_details, m_reminder, m_note}) {
        if (page->visited()) {
            page->apply(m_item);
        }
    }
    if (m_general->visited()) {
        if (std::optional<std::string> chosen = m_general->chosenGroup()) {
            m_groupName = std::move(*chosen);
        }
    }
    // Also when only the Details page took the due date away.
    m_item.reminder.enabled = views::reminderOn(m_item.reminder.enabled, m_item.hasDueDate());
    QDialog::accept();
}

void CNewItemSheet::activatePage(int index)
{
    // An index without a page gives a null widget, and the cast passes that on as null.
    if (auto* page = qobject_cast<CToDoPropertyPage*>(m_tabs->widget(index))) {
        page->activate();
    }
}

void CNewItemSheet::openHelp()
{
    const auto* page = qobject_cast<const CToDoPropertyPage*>(m_tabs->currentWidget());
    const help::Topic topic = page != nullptr ? page->helpTopic() : help::None;
    if (topic != help::None && m_context.help) {
        m_context.help(topic);
    }
}

bool CNewItemSheet::titleMissing() const
{
    return m_general->visited() ? m_general->titleEmpty() : isBlank(m_item.title);
}

} // namespace quorvalen::gui
