/*
 * Shows the model's questions and messages as modal message boxes and hands account choices to two
 * callbacks that are set after construction. The owner window is asked for at each call, so it
 * need not exist when this object is made.
 */
#include "gui/common/MessagePrompts.h"

#include <QMessageBox>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

const QString Caption = QStringLiteral("Quorvalen");

} // namespace

MessagePrompts::MessagePrompts(std::function<QWidget*()> owner)
    : m_owner(std::move(owner))
{}

void MessagePrompts::setAccountDialogs(NameDialog chooseAccount, NameDialog newAccountName)
{
    m_chooseAccount = std::move(chooseAccount);
    m_newAccountName = std::move(newAccountName);
}

bool MessagePrompts::askYesNo(const std::string& question)
{
    // Enter answers Yes, the default button; Escape or closing the box counts as No.
    return QMessageBox::question(
               m_owner(), Caption, toQString(question), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void MessagePrompts::inform(const std::string& message, model::MessageIcon icon)
{
    switch (icon) {
    case model::MessageIcon::Warning:
        QMessageBox::warning(m_owner(), Caption, toQString(message));
        break;
    // A question icon gets the information box too, since inform has no answer to return.
    case model::MessageIcon::Question:
    case model::MessageIcon::Information:
        QMessageBox::information(m_owner(), Caption, toQString(message));
        break;
    }
}

std::optional<std::string> MessagePrompts::chooseAccount()
{
    // Calling an empty std::function would throw, so a missing dialog is answered here.
    return m_chooseAccount ? m_chooseAccount(m_owner()) : std::nullopt;
}

std::optional<std::string> MessagePrompts::askNewAccountName()
{
    return m_newAccountName ? m_newAccountName(m_owner()) : std::nullopt;
}

} // namespace quorvalen::gui
