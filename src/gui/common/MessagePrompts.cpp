/*
 * Puts questions and messages to the user through message boxes, either waiting for the answer or
 * returning at once and reporting later. The owner is asked for anew at each box, so it can change
 * between calls.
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
    return QMessageBox::question(
               m_owner(), Caption, toQString(question), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

// The box deletes itself once closed, so nothing has to keep a pointer to it. The callback must
// hold a function, as it is called without a test.
void MessagePrompts::askYesNoLater(const std::string& question, std::function<void(bool)> answered)
{
    auto* box = new QMessageBox(
        QMessageBox::Question, Caption, toQString(question), QMessageBox::Yes | QMessageBox::No, m_owner());
    box->setDefaultButton(QMessageBox::Yes);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Compares against the Yes button, so No and closing the box both report false.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->open();
}

void MessagePrompts::inform(const std::string& message, model::MessageIcon icon)
{
    // Returns before the user has seen the message, so callers can't take it as read; several
    // boxes may be open together.
    if (m_withoutWaiting) {
        auto* box =
            new QMessageBox(icon == model::MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information,
                            Caption,
                            toQString(message),
                            QMessageBox::Ok,
                            m_owner());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    switch (icon) {
    case model::MessageIcon::Warning:
        QMessageBox::warning(m_owner(), Caption, toQString(message));
        break;
    case model::MessageIcon::Question:
    case model::MessageIcon::Information:
        QMessageBox::information(m_owner(), Caption, toQString(message));
        break;
    }
}

std::optional<std::string> MessagePrompts::chooseAccount()
{
    // An unset dialog gives the same empty result as a cancelled one, so callers need only one
    // check.
    return m_chooseAccount ? m_chooseAccount(m_owner()) : std::nullopt;
}

std::optional<std::string> MessagePrompts::askNewAccountName()
{
    return m_newAccountName ? m_newAccountName(m_owner()) : std::nullopt;
}

} // namespace quorvalen::gui
