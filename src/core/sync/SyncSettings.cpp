/*
 * Turns sync settings into lines of tab-separated fields and back, and checks the addresses they
 * hold. Reading takes two steps: plain values are stored as their lines come, while chosen
 * collections wait until the whole text is read and the server is known. Each then has to pass
 * checkCollectionUrl, which asks checkServerUrl about both addresses before it compares their
 * origins. The checks return the reason for a refusal as text, so an empty result means the
 * address is accepted.
 */
#include "core/sync/SyncSettings.h"

#include <algorithm>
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

// The pointer leads into chosenCollections, so it must not be kept across a change to that vector
// or beyond the life of the settings.
const std::string* SyncSettings::chosenCollection(std::string_view group) const
{
    for (const ChosenCollection& chosen : chosenCollections) {
        if (equalsNoCase(chosen.group, group)) {
            return &chosen.url;
        }
    }
    return nullptr;
}

std::string writeSettings(const SyncSettings& settings)
{
    std::string text;
    text += joinLine({"server", settings.server});
    text += joinLine({"user", settings.user});
    text += joinLine({"interval", std::to_string(settings.intervalMinutes)});
    text += joinLine({"on-change", settings.onChange ? "1" : "0"});
    // Each group gets a line of its own, so the list needs no separator that a group name could
    // contain.
    for (const std::string& group : settings.skippedGroups) {
        text += joinLine({"skip", group});
    }
    for (const ChosenCollection& chosen : settings.chosenCollections) {
        text += joinLine({"collection", chosen.group, chosen.url});
    }
    return text;
}

// Starts from the defaults, which stay for whatever the text does not give. A later server, user
// or valid interval line replaces an earlier one, while for a group skipped or given a collection
// twice the first accepted line stays.
SyncSettings readSettings(std::string_view text)
{
    SyncSettings settings;
    std::vector<ChosenCollection> chosen;
    std::vector<std::string> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Without a final line feed end is npos and the rest is dropped whole; otherwise the line
        // feed goes too. Either way text shrinks, so the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!splitLine(line, fields)) {
            continue;
        }
        if (fields.size() == 3 && fields[0] == "collection") {
            chosen.push_back({fields[1], fields[2]});
        }
        if (fields.size() != 2) {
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
            // The whole value must be a number from 0 to 1440, the minutes of a day. "15min" stops
            // from_chars at the "m" and "1441" is too large; both leave the interval as it was.
            if (error == std::errc() && ptr == value.data() + value.size() && minutes >= 0 && minutes <= 24 * 60) {
                settings.intervalMinutes = minutes;
            }
        } else if (fields[0] == "on-change") {
            settings.onChange = value == "1";
        } else if (fields[0] == "skip" && !settings.skips(value)) {
            // The test above ignores case, so "Work" followed by "work" gives one entry.
            settings.skippedGroups.push_back(value);
        }
    }
    // Checked once the server is known, wherever its line was: the file may have been edited, and a
    // collection elsewhere would get this login's tasks.
    for (ChosenCollection& line : chosen) {
        // The lookup sees the lines accepted so far, so a refused line does not keep a later,
        // usable one for the same group from being taken.
        if (!line.group.empty() && !settings.chosenCollection(line.group)
            && !checkCollectionUrl(settings.server, line.url)) {
            settings.chosenCollections.push_back(std::move(line));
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
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would count as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return "The server address may not contain spaces or control characters.";
        }
    }
    return std::nullopt;
}

namespace {

// Scheme, host and port of a checked address, in lower case and with the default port filled in,
// so that "https://Host/" and "https://host:443/" are one server.
std::string originOf(std::string_view url)
{
    // Needs an address that checkServerUrl accepted: without "://" the search gives npos and the
    // offset below would wrap round.
    const std::size_t schemeEnd = url.find("://");
    std::string scheme(url.substr(0, schemeEnd));
    std::string_view rest = url.substr(schemeEnd + 3);
    std::string authority(rest.substr(0, rest.find_first_of("/?#")));
    const auto lower = [](std::string& text) {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
    };
    lower(scheme);
    lower(authority);
    const std::size_t colon = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    // A colon before "]" belongs to an IPv6 address, not to a port: "[::1]" becomes "[::1]:443"
    // under https, while "[::1]:8080" keeps its port.
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) {
        authority += scheme == "https" ? ":443" : ":80";
    } else if (colon + 1 == authority.size()) {
        // "host:" already has its colon, so just the digits are added.
        authority += scheme == "https" ? "443" : "80";
    }
    return scheme + "://" + authority;
}

} // namespace

std::optional<std::string> checkCollectionUrl(std::string_view server, std::string_view url)
{
    if (checkServerUrl(server) || checkServerUrl(url)) {
        return "The collection address " + std::string(url) + " is not a usable address.";
    }
    if (originOf(url) != originOf(server)) {
        return "The collection address " + std::string(url) + " is not on the server " + std::string(server) + ".";
    }
    if (!url.ends_with('/') || url.find_first_of("?#") != std::string_view::npos) {
        return "The collection address " + std::string(url) + " does not name a collection.";
    }
    return std::nullopt;
}

// Stops at the first problem, in the order of the list.
std::optional<std::string> checkChosenCollections(const SyncSettings& settings)
{
    const std::vector<ChosenCollection>& all = settings.chosenCollections;
    for (auto chosen = all.begin(); chosen != all.end(); ++chosen) {
        if (const std::optional<std::string> why = checkCollectionUrl(settings.server, chosen->url)) {
            return "The group \"" + chosen->group + "\": " + *why;
        }
        // Searches the entries before this one, so an entry never matches itself and the earlier
        // group is named first. The end of that range is chosen, which is therefore what find_if
        // returns when there is no match.
        const auto same = std::find_if(
            all.begin(), chosen, [&](const ChosenCollection& earlier) { return earlier.url == chosen->url; });
        if (same != chosen) {
            return "The groups \"" + same->group + "\" and \"" + chosen->group
                   + "\" have the same collection; a collection is kept in step with one group only.";
        }
    }
    return std::nullopt;
}

} // namespace quorvalen::sync
