/*
 * Builds the Mail preferences page, checks what was typed and stores it in two places: the plain
 * fields in the settings, the password through the m_storePassword callback. initialise() fills
 * all fields but the password, which stays empty because the page has no way to read it back.
 * write() runs its checks before it stores anything, so a refused page leaves the settings as they
 * were. The password goes last, after the user and server it is filed under have been saved.
 */
#include "gui/preferences/PrefMailPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "core/model/AccountPorts.h"
#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

using settings::Setting;

namespace {

// Both messages promise that nothing was changed, which holds only while write() shows them ahead
// of its first set() call.
constexpr auto BadServerMessage = "The SMTP server must be written as smtp://host:port or smtps://host:port, for "
                                  "example smtps://mail.example.com:465.  The mail settings were not changed.";
constexpr auto NoLoginMessage = "Enter the SMTP server and the SMTP user before the password.  The mail settings "
                                "were not changed.";

QLineEdit* namedEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

} // namespace

// storePassword may be empty; the password field is then disabled and write() skips the password
// step.
CPrefMailPage::CPrefMailPage(settings::CAppSettings& settings,
                             model::UserPrompts& prompts,
                             PasswordStore storePassword,
                             QWidget* parent)
    : CPrefPage(settings, help::MailPreferences, parent)
    , m_prompts(prompts)
    , m_storePassword(std::move(storePassword))
{
    setWindowTitle(QStringLiteral("Mail"));
    m_mailTo = namedEdit(QStringLiteral("mailTo"));
    m_addendum = new QPlainTextEdit;
    m_addendum->setObjectName(QStringLiteral("addendum"));
    // Tab moves on to the next field, as in the line edits, instead of putting a tab character
    // into the text.
    m_addendum->setTabChangesFocus(true);
    m_server = namedEdit(QStringLiteral("server"));
    m_server->setPlaceholderText(QStringLiteral("smtps://mail.example.com:465"));
    m_user = namedEdit(QStringLiteral("user"));
    m_sender = namedEdit(QStringLiteral("sender"));
    m_sender->setPlaceholderText(QStringLiteral("you@example.com"));
    m_password = namedEdit(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // The field is empty whether or not a password is stored, so the placeholder tells the user
    // what leaving it empty means.
    m_password->setPlaceholderText(QStringLiteral("unchanged"));
    m_password->setToolTip(QStringLiteral("Kept in the desktop's keyring. Leave it empty to keep the stored one."));

    auto* mailToLabel = new QLabel(QStringLiteral("&Send to this address by default"));
    mailToLabel->setBuddy(m_mailTo);
    auto* addendumLabel = new QLabel(QStringLiteral("&Prefix Quorvalen item message with this text:"));
    addendumLabel->setBuddy(m_addendum);
    auto* items = new QGroupBox(QStringLiteral("Mailing items"));
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(mailToLabel);
    itemsLayout->addWidget(m_mailTo);
    itemsLayout->addWidget(addendumLabel);
    itemsLayout->addWidget(m_addendum, 1);

    auto* server = new QGroupBox(QStringLiteral("Outgoing mail server (for e-mail reminders)"));
    auto* form = new QFormLayout(server);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("SMTP se&rver:"), m_server);
    form->addRow(QStringLiteral("SMTP &user:"), m_user);
    form->addRow(QStringLiteral("SMTP se&nder:"), m_sender);
    form->addRow(QStringLiteral("Pass&word:"), m_password);

    // A missing field makes reminders fail silently (they run without a window), so the page says
    // what they need.
    auto* needs = new QLabel(
        QStringLiteral("An e-mail reminder needs the address to send to, the SMTP server and the SMTP sender; with an "
                       "SMTP user, also its password.  Addresses may be written as Name <name@example.com>.  "
                       "With smtp://, a login or a server on another computer is used only over STARTTLS."));
    needs->setObjectName(QStringLiteral("mailNeeds"));
    // Without wrapping, this long text would set the minimum width of the whole page.
    needs->setWordWrap(true);
    form->addRow(needs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(items, 1);
    layout->addWidget(server);

    // Without a keyring there is nowhere safe to keep it.
    m_password->setEnabled(static_cast<bool>(m_storePassword));
    // m_addendum is left out here because initialise() watches it once it is filled.
    for (QLineEdit* edit : {m_mailTo, m_server, m_user, m_sender, m_password}) {
        watch(edit);
    }
}

void CPrefMailPage::initialise()
{
    m_mailTo->setText(toQString(settings().get<Setting::MailTo>()));
    // setPlainText() emits textChanged just as typing does, and QPlainTextEdit has no separate
    // signal for the user's edits as QLineEdit has with textEdited.
    m_addendum->setPlainText(toQString(settings().get<Setting::Addendum>()));
    m_server->setText(toQString(settings().get<Setting::SmtpServer>()));
    m_user->setText(toQString(settings().get<Setting::SmtpUser>()));
    m_sender->setText(toQString(settings().get<Setting::SmtpSender>()));
    watch(m_addendum); // after filling it: only the user's changes count
}

bool CPrefMailPage::acceptableServer(const QString& url)
{
    if (url.isEmpty()) {
        return true;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    return parsed.isValid() && (scheme == u"smtp" || scheme == u"smtps") && !parsed.host().isEmpty()
           && parsed.userInfo().isEmpty() && (parsed.path().isEmpty() || parsed.path() == u"/");
}

bool CPrefMailPage::write()
{
    const QString server = m_server->text().trimmed();
    const QString user = m_user->text().trimmed();
    // Taken as typed, unlike the server and user, since spaces can be part of a password.
    const QString password = m_password->text();
    if (!acceptableServer(server)) {
        m_prompts.inform(BadServerMessage, model::MessageIcon::Warning);
        return false;
    }
    // The password is filed under user and server, so it needs both. Without a new password either
    // may be empty.
    if (!password.isEmpty() && (server.isEmpty() || user.isEmpty())) {
        m_prompts.inform(NoLoginMessage, model::MessageIcon::Warning);
        return false;
    }
    settings().set<Setting::MailTo>(toStdString(m_mailTo->text()));
    settings().set<Setting::Addendum>(toStdString(m_addendum->toPlainText()));
    settings().set<Setting::SmtpServer>(toStdString(server));
    settings().set<Setting::SmtpUser>(toStdString(user));
    settings().set<Setting::SmtpSender>(toStdString(m_sender->text().trimmed()));
    // The other settings are already saved here, so an empty field simply keeps the stored
    // password.
    if (password.isEmpty() || !m_storePassword) {
        return true;
    }
    // Gone from the page either way: it is stored once, and never kept where it could leak.
    m_password->clear();
    // Uses the trimmed user and server just saved, and the copy of the password taken before the
    // field was cleared. A failure is reported, but the page still counts as written because the
    // settings have been stored.
    if (const std::optional<QString> error = m_storePassword(toStdString(user), toStdString(server), password)) {
        m_prompts.inform("The password could not be stored in the keyring: " + toStdString(*error),
                         model::MessageIcon::Warning);
    }
    return true;
}

} // namespace quorvalen::gui
