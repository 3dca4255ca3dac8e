#include "core/sync/SyncSettings.h"

#include <charconv>

#include "core/base/Text.h"
#include "core/sync/SyncText.h"

namespace quorvalen::sync {

bool SyncSettings::skips(std::string_view group) const
{
    for (const std::string& skipped : skippedGroups) {
        if (equalsNoCase(skipped, group)) {
            return true;
        }
    }
    return false;
}

std::string writeSettings(const SyncSettings& settings)
{
    std::string text;
    text += joinLine({"server", settings.server});
    text += joinLine({"user", settings.user});
    text += joinLine({"interval", std::to_string(settings.intervalMinutes)});
    text += joinLine({"on-change", settings.onChange ? "1" : "0"});
    for (const std::string& group : settings.skippedGroups) {
        text += joinLine({"skip", group});
    }
    return text;
}

SyncSettings readSettings(std::string_view text)
{
    SyncSettings settings;
    std::vector<std::string> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!splitLine(line, fields) || fields.size() != 2) {
            continue;
        }
        const std::string& value = fields[1];
        if (fields[0] == "server") {
            settings.server = value;
        } else if (fields[0] == "user") {
            settings.user = value;
        } else if (fields[0] == "interval") {
            int minutes = 0;
            const auto [ptr, error] = std::from_chars(value.data(), value.data() + value.size(), minutes);
            if (error == std::errc() && ptr == value.data() + value.size() && minutes >= 0 && minutes <= 24 * 60) {
                settings.intervalMinutes = minutes;
            }
        } else if (fields[0] == "on-change") {
            settings.onChange = value == "1";
        } else if (fields[0] == "skip" && !settings.skips(value)) {
            settings.skippedGroups.push_back(value);
        }
    }
    return settings;
}

std::optional<std::string> checkServerUrl(std::string_view url)
{
    std::string_view rest;
    if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return "The server address must begin with https:// or http://.";
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) {
        return "The server address has no host name.";
    }
    if (authority.find('@') != std::string_view::npos) {
        return "Give the user name with the user setting, not inside the server address.";
    }
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return "The server address may not contain spaces or control characters.";
        }
    }
    return std::nullopt;
}

} // namespace quorvalen::sync
