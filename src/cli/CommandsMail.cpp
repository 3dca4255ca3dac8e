// Mail through the mail server of the settings: its password into the keyring, and an item sent now.
#include <string>

#include <QEventLoop>
#include <QTimer>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "core/mail/MailMessage.h"
#include "platform/mail/SmtpMailer.h"
#include "platform/mail/SmtpPassword.h"

namespace quorvalen::cli {

namespace {

constexpr int SendLimitMs = 180'000; // the mail library gives up on its own well before

ExitCode needServer(CliSession& session)
{
    return session.fail("Set \"SMTP Server\" under Preferences/Mail in the settings file first.");
}

} // namespace

// Reads one line of standard input as the password. Server and user are checked first, because
// both go into the keyring call with the password, so with either one unset nothing is read.
ExitCode storeMailPassword(Invocation& call)
{
    CliSession& session = call.session;
    const std::string server = session.settings().get<settings::Setting::SmtpServer>();
    const std::string user = session.settings().get<settings::Setting::SmtpUser>();
    if (server.empty()) {
        return needServer(session);
    }
    if (user.empty()) {
        return session.fail("Set \"SMTP User\" under Preferences/Mail in the settings file first.");
    }
    std::string password;
    std::getline(session.io().in, password);
    // getline drops only the line feed, so a line ending in "\r\n" still carries a '\r': "abc\r"
    // becomes "abc" here. A bare "\r\n" ends up empty and is refused below.
    if (!password.empty() && password.back() == '\r') {
        password.pop_back();
    }
    if (password.empty()) {
        return session.fail("No password was given on standard input.");
    }
    if (const auto error = platform::storeSmtpPassword(user, server, QString::fromStdString(password))) {
        return session.fail("The password could not be stored in the keyring: " + error->toStdString());
    }
    session.io().out << "The password is in the keyring.\n";
    return ExitCode::Success;
}

ExitCode mailItem(Invocation& call)
{
    CliSession& session = call.session;
    // Checked before the account is read, so a mistyped id is a usage error whatever the account
    // holds.
    const std::optional<std::uint32_t> id = idFromText(call.args.at(2));
    if (!id) {
        return usageError(session.io(), "the item id must be a number from 1 to 4294967295.");
    }
    if (session.settings().get<settings::Setting::SmtpServer>().empty()) {
        return needServer(session);
    }
    AccountSnapshot snapshot;
    std::vector<const model::CToDoGroup*> chosen;
    if (const ExitCode read = readChosenGroups(session, call.args, snapshot, chosen); read != ExitCode::Success) {
        return read;
    }
    // front() needs at least one element, so this relies on Success from readChosenGroups meaning
    // that a group was chosen.
    const model::CToDoGroup* group = chosen.front();
    const model::CToDoItem* item = group->find(*id);
    if (item == nullptr) {
        return session.failNoItem(group->name(), *id);
    }
    const auto message = mail::composeMail(*item, session.settings(), mail::MailMode::Automatic);
    if (!message) {
        return session.fail("Set \"Mail To\" under Preferences/Mail in the settings file first.");
    }
    platform::SmtpMailer mailer(session.settings());
    // Only the finished signal can set this to true. When the time limit ends the loop instead, it
    // is still false and the command reports a failure.
    bool delivered = false;
    QEventLoop loop;
    // Connected before send, so that the signal cannot come before anyone listens. The lambda
    // holds references to delivered and loop, which both live until the function returns.
    QObject::connect(&mailer, &platform::SmtpMailer::finished, &loop, [&](bool done) {
        delivered = done;
        loop.quit();
    });
    if (mailer.send(*message, mail::MailMode::Automatic) == mail::MailResult::Failed) {
        return session.fail("The item could not be sent.");
    }
    // The loop has no end of its own. After 180,000 ms, three minutes, this timer quits it without
    // touching delivered.
    QTimer::singleShot(SendLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!delivered) {
        return session.fail("The item could not be sent.");
    }
    session.io().out << "sent\n";
    return ExitCode::Success;
}

} // namespace quorvalen::cli
