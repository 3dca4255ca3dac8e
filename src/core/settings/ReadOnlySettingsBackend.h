#pragma once

#include "core/settings/SettingsBackend.h"

namespace quorvalen::settings {

// Reads through to another backend and drops every write, so a tool can use the settings of the
// desktop program without ever changing them. Writes report success because, for the caller,
// nothing went wrong.
class ReadOnlySettingsBackend final : public SettingsBackend
{
public:
    explicit ReadOnlySettingsBackend(const SettingsBackend& inner)
        : m_inner(inner)
    {}

    [[nodiscard]] bool keyAvailable(const std::string& key) const override { return m_inner.keyAvailable(key); }
    [[nodiscard]] std::optional<std::uint32_t> readDword(const std::string& key, const std::string& name) const override
    {
        return m_inner.readDword(key, name);
    }
    [[nodiscard]] std::optional<std::string> readString(const std::string& key, const std::string& name) const override
    {
        return m_inner.readString(key, name);
    }
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readBinary(const std::string& key,
                                                                      const std::string& name) const override
    {
        return m_inner.readBinary(key, name);
    }
    [[nodiscard]] std::vector<std::string> valueNames(const std::string& key) const override
    {
        return m_inner.valueNames(key);
    }

    bool writeDword(const std::string& /*key*/, const std::string& /*name*/, std::uint32_t /*value*/) override
    {
        return true;
    }
    bool writeString(const std::string& /*key*/, const std::string& /*name*/, const std::string& /*value*/) override
    {
        return true;
    }
    bool writeBinary(const std::string& /*key*/,
                     const std::string& /*name*/,
                     std::span<const std::uint8_t> /*value*/) override
    {
        return true;
    }

private:
    const SettingsBackend& m_inner;
};

} // namespace quorvalen::settings
