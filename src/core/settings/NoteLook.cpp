// Note colours and fonts of CAppSettings.
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {

NoteColours CAppSettings::noteColours() const
{
    const std::optional<std::uint32_t> background = readDword(keys::General, "Note Background Color");
    const std::optional<std::uint32_t> text = readDword(keys::General, "Note Foreground Color");
    if (!background || !text) {
        return {};
    }
    return {*background, *text};
}

bool CAppSettings::setNoteColours(const NoteColours& colours)
{
    const bool background = setDword(keys::General, "Note Background Color", colours.background);
    return setDword(keys::General, "Note Foreground Color", colours.text) && background;
}

LogFont CAppSettings::readFont(std::string_view name, const LogFont& fallback) const
{
    if (const std::optional<std::vector<std::uint8_t>> bytes = readBinary(keys::General, name)) {
        if (std::optional<LogFont> font = LogFont::fromBytes(*bytes)) {
            return *font;
        }
    }
    return fallback;
}

LogFont CAppSettings::noteFont() const
{
    return readFont("Note Font", m_systemGuiFont);
}

bool CAppSettings::setNoteFont(const LogFont& font)
{
    return writeBinary(keys::General, "Note Font", font.toBytes());
}

LogFont CAppSettings::noteTitleFont() const
{
    return readFont("Note Title Font", defaultTitleFont());
}

bool CAppSettings::setNoteTitleFont(const LogFont& font)
{
    return writeBinary(keys::General, "Note Title Font", font.toBytes());
}

} // namespace quorvalen::settings
