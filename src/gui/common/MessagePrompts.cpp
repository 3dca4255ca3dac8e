#include "gui/common/MessagePrompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

const QString Caption = QStringLiteral("Quorvalen");

} // namespace

MessagePrompts::MessagePrompts(std::function<QWidget*()> owner, std::function<std::vector<std::string>()> accountNames)
    : m_owner(std::move(owner))
    , m_accountNames(std::move(accountNames))
{}

bool MessagePrompts::askYesNo(const std::string& question)
{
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
    case model::MessageIcon::Question:
    case model::MessageIcon::Information:
        QMessageBox::information(m_owner(), Caption, toQString(message));
        break;
    }
}

// Until the account dialogs exist, a plain list and a plain name prompt stand in for them.
std::optional<std::string> MessagePrompts::chooseAccount()
{
    QStringList names;
    for (const std::string& name : m_accountNames()) {
        names << toQString(name);
    }
    if (names.isEmpty()) {
        QMessageBox::information(
            m_owner(), Caption, QStringLiteral("There are no accounts yet.  Choose Account->New to make one."));
        return std::nullopt;
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        m_owner(), QStringLiteral("Open Account"), QStringLiteral("&Account:"), names, 0, false, &ok);
    if (!ok || chosen.isEmpty()) {
        return std::nullopt;
    }
    return toStdString(chosen);
}

std::optional<std::string> MessagePrompts::askNewAccountName()
{
    bool ok = false;
    const QString name = QInputDialog::getText(m_owner(),
                                               QStringLiteral("New Account"),
                                               QStringLiteral("&Name of the new account:"),
                                               QLineEdit::Normal,
                                               {},
                                               &ok)
                             .trimmed();
    if (!ok || name.isEmpty()) {
        return std::nullopt;
    }
    return toStdString(name);
}

} // namespace quorvalen::gui
