/*
 * Edits an item's title and message and offers the group it goes to. initialise() needs the sheet
 * from attachToSheet(); it fills the fields and records what they show, and apply() writes back
 * just the texts that differ from that record. The group is not written by apply() but reported by
 * chosenGroup(). While the title is edited, the sheet is told whether it holds more than blanks.
 */
#include "gui/dialogs/NewItemGeneralPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/base/Text.h"
#include "core/model/ToDoItem.h"
#include "gui/common/GroupCombo.h"
#include "gui/common/QtConvert.h"
#include "gui/dialogs/NewItemSheet.h"

namespace quorvalen::gui {

CNewItemGeneralPage::CNewItemGeneralPage(QWidget* parent)
    : CToDoPropertyPage(parent)
    , m_title(new QLineEdit)
    , m_message(new QPlainTextEdit)
    , m_group(new QComboBox)
{
    m_title->setObjectName(QStringLiteral("title"));
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTabChangesFocus(true);
    m_group->setObjectName(QStringLiteral("group"));
    m_group->setEditable(false);

    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addRow(QStringLiteral("&Title:"), m_title);
    auto* messageLabel = new QLabel(QStringLiteral("&Message:"));
    messageLabel->setBuddy(m_message);
    layout->addRow(messageLabel);
    layout->addRow(m_message);
    layout->addRow(QStringLiteral("&Group:"), m_group);

    connect(m_title, &QLineEdit::textChanged, this, &CNewItemGeneralPage::onTitleChanged);
}

void CNewItemGeneralPage::attachToSheet(CNewItemSheet& sheet)
{
    m_sheet = &sheet;
}

void CNewItemGeneralPage::initialise()
{
    const NewItemSheetContext& context = m_sheet->context();
    // No match leaves the combo empty, so OK keeps the group the sheet was opened for.
    fillGroupCombo(*m_group, context.groupNames, m_sheet->groupName());

    m_shownTitle = toQString(m_sheet->item().title);
    m_shownMessage = toQString(m_sheet->item().message);
    m_title->setText(m_shownTitle);
    m_message->setPlainText(m_shownMessage);
    // The editor may normalise line ends; compare later against what it really shows.
    m_shownMessage = m_message->toPlainText();
    m_title->setFocus();
}

void CNewItemGeneralPage::onTitleChanged(const QString& text)
{
    // The signal is connected in the constructor, before attachToSheet() has set the pointer, so a
    // title change may arrive with no sheet to tell.
    if (m_sheet != nullptr) {
        m_sheet->setTitlePresent(!isBlank(toStdString(text)));
    }
}

bool CNewItemGeneralPage::titleEmpty() const
{
    return isBlank(toStdString(m_title->text()));
}

std::optional<std::string> CNewItemGeneralPage::chosenGroup() const
{
    // The gui:: prefix is needed: without it the name would find this member function and not the
    // free function that reads a combo.
    return gui::chosenGroup(*m_group);
}

void CNewItemGeneralPage::apply(model::CToDoItem& item)
{
    // The comparison is by content, so a text that was edited and then put back counts as
    // unchanged, and the item's stored text is left untouched.
    if (m_title->text() != m_shownTitle) {
        item.title = toStdString(m_title->text());
    }
    if (m_message->toPlainText() != m_shownMessage) {
        item.message = toStoredMessage(m_message->toPlainText());
    }
}

} // namespace quorvalen::gui
