// Note colours of CAppSettings.
#include "core/settings/AppSettings.h"

namespace quorvalen::settings {

NoteColours CAppSettings::noteColours() const
{
    // One colour without the other is not a choice the user made: both fall back together.
    const std::optional<SettingValue> background = readStored(settingInfo(Setting::NoteBackgroundColor));
    const std::optional<SettingValue> text = readStored(settingInfo(Setting::NoteForegroundColor));
    if (!background || !text) {
        return {};
    }
    return {std::get<Colour>(*background), std::get<Colour>(*text)};
}

bool CAppSettings::setNoteColours(const NoteColours& colours)
{
    SettingsBatch batch(*this);
    const bool background = set<Setting::NoteBackgroundColor>(colours.background);
    const bool text = set<Setting::NoteForegroundColor>(colours.text);
    return batch.commit() && background && text;
}

} // namespace quorvalen::settings
