// The sync password for the command line: from standard input, the keyring, or the terminal.
#include "cli/CommandsSyncPassword.h"

#include <cstdio>
#include <cstring>

#include <termios.h>
#include <unistd.h>

#include "platform/mail/KeyringPassword.h"
#include "platform/sync/Secrets.h"
#include "platform/sync/SyncKeyring.h"

namespace quorvalen::cli {

namespace {

// Takes off every '\r' and '\n' at the end, so "abc\r\n" becomes "abc". Spaces stay, as they may
// belong to the password.
void trimLineEnd(std::string& line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
}

// Asks on the terminal with echo off; nothing when there is no terminal to ask on.
std::optional<std::string> askTerminal(const std::string& prompt)
{
    // The prompt uses /dev/tty, yet standard input must be a terminal as well, so a run with piped
    // input gets no prompt to hang on.
    if (isatty(STDIN_FILENO) == 0) {
        return std::nullopt;
    }
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (tty == nullptr) {
        return std::nullopt;
    }
    std::setvbuf(tty, nullptr, _IONBF, 0); // no buffer of the library's that would keep the password
    const int fd = fileno(tty);
    termios saved{};
    // saved is filled only when this succeeds, so only then may it be changed and written back.
    const bool canHide = tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also drops input typed before echo went off.
        tcsetattr(fd, TCSAFLUSH, &hidden);
    }
    std::fputs(prompt.c_str(), tty);
    std::fflush(tty);
    std::string line;
    char buffer[256];
    // fgets takes at most 255 characters a round, so a longer line is put together until its line
    // feed. End of input stops the loop too and may leave the line empty, which the caller
    // refuses.
    while (std::fgets(buffer, sizeof buffer, tty) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            break;
        }
    }
    ::explicit_bzero(buffer, sizeof buffer);
    if (canHide) {
        // Must come before the function returns, or the shell would be left without echo.
        tcsetattr(fd, TCSAFLUSH, &saved);
    }
    // The user's Enter was not echoed, so the cursor is moved on here.
    std::fputs("\n", tty);
    std::fclose(tty);
    trimLineEnd(line);
    return line;
}

} // namespace

// Tries the sources in order: standard input if asked for, then the keyring, then the terminal. An
// empty line on standard input is an error and does not fall through to the others. The result
// holds either a password or the reason there is none.
PasswordResult syncPassword(CliIo& io, bool fromStdin, const std::string& user, const std::string& server)
{
    platform::guardSecrets();
    if (fromStdin) {
        std::string line;
        std::getline(io.in, line);
        trimLineEnd(line);
        if (line.empty()) {
            return {std::nullopt, "No password was given on standard input."};
        }
        // The result takes its own copy first, so the line can be wiped right after.
        PasswordResult result{line, {}};
        platform::wipe(line);
        return result;
    }
    const QString key = platform::syncKeyringKey(user, server);
    platform::KeyringRead stored = platform::readKeyringPassword(key);
    if (stored.status == platform::KeyringStatus::Found) {
        PasswordResult result{stored.password.toStdString(), {}};
        platform::wipe(stored.password);
        return result;
    }
    std::optional<std::string> typed = askTerminal("Password for " + user + ": ");
    if (!typed) {
        return {std::nullopt,
                "The keyring holds no password for " + user
                    + " on this server; give it once on a terminal or with --password-stdin."};
    }
    // Refused before the keyring is written, so that an empty password is not kept there.
    if (typed->empty()) {
        return {std::nullopt, "No password was given."};
    }
    // Kept only where the keyring works; a keyring that failed is not asked again.
    if (stored.status == platform::KeyringStatus::Missing) {
        QString toStore = QString::fromStdString(*typed);
        // A failure to store is only a warning, as the typed password still serves this run.
        if (const auto error = platform::storeKeyringPassword(key, toStore)) {
            io.err << "The password could not be kept in the keyring: " << error->toStdString() << "\n";
        }
        platform::wipe(toStore);
    }
    PasswordResult result{typed, {}};
    platform::wipe(*typed);
    return result;
}

} // namespace quorvalen::cli
