/*
 * Keeps values in a map from key to a list of name and value pairs, and serves typed reads and
 * writes from it. Reads go through find() and then as(), which turns a missing value or one of
 * another type into an empty result. Typed writes end in write(), which replaces an entry or
 * appends one. Unavailable keys and the failure flags block access or report failure without
 * altering what is already stored.
 */
#include "core/settings/MemorySettingsBackend.h"

#include <algorithm>

namespace quorvalen::settings {

namespace {

// Copies the value out, so the result stays good after the entry changes. The type must match
// exactly: a string "5" read as a number gives nothing, not 5.
template <typename T>
std::optional<T> as(const MemorySettingsBackend::Value* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const T* typed = std::get_if<T>(value)) {
        return *typed;
    }
    return std::nullopt;
}

} // namespace

bool MemorySettingsBackend::keyAvailable(const std::string& key) const
{
    return !m_unavailable.contains(key);
}

std::optional<std::uint32_t> MemorySettingsBackend::readDword(const std::string& key, const std::string& name) const
{
    return as<std::uint32_t>(find(key, name));
}

std::optional<std::string> MemorySettingsBackend::readString(const std::string& key, const std::string& name) const
{
    return as<std::string>(find(key, name));
}

std::optional<std::vector<std::uint8_t>> MemorySettingsBackend::readBinary(const std::string& key,
                                                                           const std::string& name) const
{
    return as<std::vector<std::uint8_t>>(find(key, name));
}

std::vector<std::string> MemorySettingsBackend::valueNames(const std::string& key) const
{
    std::vector<std::string> names;
    const auto it = m_keys.find(key);
    // An unavailable key lists no names, but its entries stay in the map and show again once it is
    // available.
    if (!keyAvailable(key) || it == m_keys.end()) {
        return names;
    }
    for (const Entry& entry : it->second) {
        names.push_back(entry.first);
    }
    return names;
}

bool MemorySettingsBackend::writeDword(const std::string& key, const std::string& name, std::uint32_t value)
{
    return write(key, name, value);
}

bool MemorySettingsBackend::writeString(const std::string& key, const std::string& name, const std::string& value)
{
    return write(key, name, value);
}

bool MemorySettingsBackend::writeBinary(const std::string& key,
                                        const std::string& name,
                                        std::span<const std::uint8_t> value)
{
    return write(key, name, std::vector<std::uint8_t>(value.begin(), value.end()));
}

bool MemorySettingsBackend::flush()
{
    // Failed flushes count too.
    ++m_flushCount;
    return !m_failFlush;
}

void MemorySettingsBackend::setKeyAvailable(const std::string& key, bool available)
{
    if (available) {
        m_unavailable.erase(key);
    } else {
        m_unavailable.insert(key);
    }
}

bool MemorySettingsBackend::hasKey(const std::string& key) const
{
    const auto it = m_keys.find(key);
    // remove() can leave a key with an empty list, so being in the map is not enough. Availability
    // plays no part here.
    return it != m_keys.end() && !it->second.empty();
}

void MemorySettingsBackend::remove(const std::string& key, const std::string& name)
{
    const auto it = m_keys.find(key);
    if (it != m_keys.end()) {
        std::erase_if(it->second, [&](const Entry& entry) { return entry.first == name; });
    }
}

// The pointer leads into the key's list, so use it before the next write() or remove() on that
// key, which may move or destroy the entry.
const MemorySettingsBackend::Value* MemorySettingsBackend::find(const std::string& key, const std::string& name) const
{
    const auto it = m_keys.find(key);
    if (!keyAvailable(key) || it == m_keys.end()) {
        return nullptr;
    }
    const auto entry =
        std::find_if(it->second.begin(), it->second.end(), [&](const Entry& e) { return e.first == name; });
    return entry == it->second.end() ? nullptr : &entry->second;
}

bool MemorySettingsBackend::write(const std::string& key, const std::string& name, Value value)
{
    // This comes before m_keys[key], which would create the key, so a refused write leaves no
    // empty key behind.
    if (!keyAvailable(key) || m_failWrites) {
        return false;
    }
    std::vector<Entry>& entries = m_keys[key];
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == name; });
    if (entry == entries.end()) {
        entries.emplace_back(name, std::move(value));
    } else {
        entry->second = std::move(value); // keeps its place in the enumeration order
    }
    return true;
}

} // namespace quorvalen::settings
