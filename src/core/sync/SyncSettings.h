#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvalen::sync {

// How an account is kept in step with a server: kept in the account folder, beside the groups it
// is about, so that it moves and goes with the account. Never holds the password.
// A collection the user chose for a group, instead of the one of the group's name.
struct ChosenCollection
{
    std::string group;
    std::string url; // absolute, ending in '/', on the server of the settings
    bool operator==(const ChosenCollection&) const = default;
};

struct SyncSettings
{
    std::string server; // the base URL the collections are found from
    std::string user;
    int intervalMinutes = 0; // 0: only on demand
    bool onChange = false;   // also a little after the account changed
    std::vector<std::string> skippedGroups;
    std::vector<ChosenCollection> chosenCollections; // one per group, in the order of the file

    [[nodiscard]] bool skips(std::string_view group) const;
    // The URL chosen for a group, or null for "the collection of its name".
    [[nodiscard]] const std::string* chosenCollection(std::string_view group) const;
    bool operator==(const SyncSettings&) const = default;
};

[[nodiscard]] std::string writeSettings(const SyncSettings& settings);
// Lines it does not know are ignored, so a damaged file still gives what it can.
[[nodiscard]] SyncSettings readSettings(std::string_view text);

// Why a server address cannot be used, or nothing. Only http and https; a password or user name
// inside the address is refused, so that it never ends up in a file or a message.
[[nodiscard]] std::optional<std::string> checkServerUrl(std::string_view url);
// Why a URL cannot be a collection chosen on that server, or nothing: it must be a usable address
// of the same scheme, host and port, naming a folder.
[[nodiscard]] std::optional<std::string> checkCollectionUrl(std::string_view server, std::string_view url);
// Why the chosen collections cannot be kept, or nothing: each must be on the server, and no
// collection chosen for two groups.
[[nodiscard]] std::optional<std::string> checkChosenCollections(const SyncSettings& settings);

} // namespace quorvalen::sync
