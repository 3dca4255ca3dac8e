#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "gui/preferences/PrefPage.h"

class QLineEdit;
class QPlainTextEdit;

namespace quorvalen::model {
class UserPrompts;
}

namespace quorvalen::gui {

// Keeps the mail server password of a login name and server in the keyring; nothing on success,
// else why not.
using PasswordStore =
    std::function<std::optional<QString>(const std::string& user, const std::string& server, const QString& password)>;

// "Mail": the default recipient, the text put before an item's message, and the server that
// sends e-mail reminders. The password goes to the keyring only and is never shown again.
class CPrefMailPage final : public CPrefPage
{
    Q_OBJECT

public:
    CPrefMailPage(settings::CAppSettings& settings,
                  model::UserPrompts& prompts,
                  PasswordStore storePassword,
                  QWidget* parent = nullptr);

    bool write() override;

    // Empty, or smtp:// or smtps:// with a host.
    [[nodiscard]] static bool acceptableServer(const QString& url);

protected:
    void initialise() override;

private:
    model::UserPrompts& m_prompts;
    PasswordStore m_storePassword;
    QLineEdit* m_mailTo = nullptr;
    QPlainTextEdit* m_addendum = nullptr;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_sender = nullptr;
    QLineEdit* m_password = nullptr;
};

} // namespace quorvalen::gui
