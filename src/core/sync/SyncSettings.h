#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvalen::sync {

// How an account is kept in step with a server: kept in the account folder, beside the groups it
// is about, so that it moves and goes with the account. Never holds the password.
struct SyncSettings
{
    std::string server; // the base URL the collections are found from
    std::string user;
    int intervalMinutes = 0; // 0: only on demand
    bool onChange = false;   // also a little after the account changed
    std::vector<std::string> skippedGroups;

    [[nodiscard]] bool skips(std::string_view group) const;
    bool operator==(const SyncSettings&) const = default;
};

[[nodiscard]] std::string writeSettings(const SyncSettings& settings);
// Lines it does not know are ignored, so a damaged file still gives what it can.
[[nodiscard]] SyncSettings readSettings(std::string_view text);

// Why a server address cannot be used, or nothing. Only http and https; a password or user name
// inside the address is refused, so that it never ends up in a file or a message.
[[nodiscard]] std::optional<std::string> checkServerUrl(std::string_view url);

} // namespace quorvalen::sync
