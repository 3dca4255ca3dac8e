#pragma once

#include <map>
#include <set>
#include <variant>

#include "core/settings/SettingsBackend.h"

namespace quorvalen::settings {

// Settings kept in memory, for tests and for runs that must not touch a settings file.
class MemorySettingsBackend final : public SettingsBackend
{
public:
    using Value = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;

    [[nodiscard]] bool keyAvailable(const std::string& key) const override;
    [[nodiscard]] std::optional<std::uint32_t> readDword(const std::string& key,
                                                         const std::string& name) const override;
    [[nodiscard]] std::optional<std::string> readString(const std::string& key, const std::string& name) const override;
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readBinary(const std::string& key,
                                                                      const std::string& name) const override;
    // In the order the values were first written.
    [[nodiscard]] std::vector<std::string> valueNames(const std::string& key) const override;

    bool writeDword(const std::string& key, const std::string& name, std::uint32_t value) override;
    bool writeString(const std::string& key, const std::string& name, const std::string& value) override;
    bool writeBinary(const std::string& key, const std::string& name, std::span<const std::uint8_t> value) override;
    // Writes are kept at once; this only counts, or fails while setFailFlush is on.
    bool flush() override;

    // An unavailable key behaves like one that cannot be opened: reads give nothing, writes fail.
    void setKeyAvailable(const std::string& key, bool available);
    // While set, every write fails although keys stay available (a full disk, say).
    void setFailWrites(bool fail) { m_failWrites = fail; }
    // While set, flush() reports that the values could not be stored.
    void setFailFlush(bool fail) { m_failFlush = fail; }
    [[nodiscard]] int flushCount() const { return m_flushCount; }

    // Whether any value is stored under the key.
    [[nodiscard]] bool hasKey(const std::string& key) const;
    // Removes one value; nothing happens when it is not there.
    void remove(const std::string& key, const std::string& name);

private:
    using Entry = std::pair<std::string, Value>;

    [[nodiscard]] const Value* find(const std::string& key, const std::string& name) const;
    bool write(const std::string& key, const std::string& name, Value value);

    std::map<std::string, std::vector<Entry>> m_keys;
    std::set<std::string> m_unavailable;
    bool m_failWrites = false;
    bool m_failFlush = false;
    int m_flushCount = 0;
};

} // namespace quorvalen::settings
