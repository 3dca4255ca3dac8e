#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvalen::settings {

// Where settings values are kept (an INI file for the programs, memory for tests). Keys are paths
// below the program's own key, separated by '/', such as "Preferences/General"; the empty key is
// the program's key itself. Reads give nothing for a missing value or one of another type.
// Writes may be held back until flush(); reads see them meanwhile.
class SettingsBackend
{
public:
    SettingsBackend() = default;
    SettingsBackend(const SettingsBackend&) = delete;
    SettingsBackend& operator=(const SettingsBackend&) = delete;
    virtual ~SettingsBackend() = default;

    // Whether the key can be used at all; false makes getters give defaults and setters fail.
    [[nodiscard]] virtual bool keyAvailable(const std::string& key) const = 0;

    [[nodiscard]] virtual std::optional<std::uint32_t> readDword(const std::string& key,
                                                                 const std::string& name) const = 0;
    [[nodiscard]] virtual std::optional<std::string> readString(const std::string& key,
                                                                const std::string& name) const = 0;
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> readBinary(const std::string& key,
                                                                              const std::string& name) const = 0;
    // Names of the values directly under the key, in the order the backend keeps them.
    [[nodiscard]] virtual std::vector<std::string> valueNames(const std::string& key) const = 0;

    virtual bool writeDword(const std::string& key, const std::string& name, std::uint32_t value) = 0;
    virtual bool writeString(const std::string& key, const std::string& name, const std::string& value) = 0;
    virtual bool writeBinary(const std::string& key, const std::string& name, std::span<const std::uint8_t> value) = 0;
    // Stores everything written since the last flush; false when it could not be stored. A backend
    // that stores each write at once has nothing to do.
    virtual bool flush() { return true; }
};

} // namespace quorvalen::settings
