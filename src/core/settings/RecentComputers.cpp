// The recent-computers list of CAppSettings.
#include <algorithm>

#include "core/base/Text.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {

namespace {

bool containsNoCase(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return equalsNoCase(n, name); });
}

// The names just used that are not on the stored list yet, each once (its last choice counts),
// in the order chosen, at most the last MaxRecentComputers of them.
std::vector<std::string> newNames(const std::vector<std::string>& used, const std::vector<std::string>& stored)
{
    std::vector<std::string> fresh;
    for (auto it = used.rbegin(); it != used.rend(); ++it) {
        if (!it->empty() && !containsNoCase(stored, *it) && !containsNoCase(fresh, *it)) {
            fresh.push_back(*it);
        }
    }
    if (fresh.size() > MaxRecentComputers) {
        fresh.resize(MaxRecentComputers);
    }
    std::reverse(fresh.begin(), fresh.end());
    return fresh;
}

} // namespace

std::vector<std::string> CAppSettings::recentComputers() const
{
    std::vector<std::string> computers;
    if (!available(keys::MruComputers)) {
        return computers;
    }
    const std::vector<std::string> names = m_backend.valueNames(std::string(keys::MruComputers));
    const std::size_t count = std::min(names.size(), MaxRecentComputers);
    for (std::size_t i = 0; i < count; ++i) {
        // A damaged or empty entry would make an empty menu entry; it is left out.
        std::string name = getString(keys::MruComputers, names[i], {});
        if (!name.empty()) {
            computers.push_back(std::move(name));
        }
    }
    return computers;
}

bool CAppSettings::addRecentComputers(const std::vector<std::string>& used)
{
    if (!available(keys::MruComputers)) {
        return false;
    }
    std::vector<std::string> list = recentComputers();
    const std::vector<std::string> fresh = newNames(used, list);
    if (list.size() + fresh.size() > MaxRecentComputers) {
        list.resize(MaxRecentComputers - fresh.size());
    }
    // Each new name goes to the front, so the last one chosen ends up first.
    for (const std::string& name : fresh) {
        list.insert(list.begin(), name);
    }
    SettingsBatch batch(*this);
    bool stored = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        stored = storeValue(keys::MruComputers, "Computer " + std::to_string(i), list[i], Setting::RecentComputers)
                 && stored;
    }
    return batch.commit() && stored;
}

} // namespace quorvalen::settings
