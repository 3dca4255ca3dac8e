// New-item defaults and print fields of CAppSettings.
#include <algorithm>

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {

ItemDefaults CAppSettings::itemDefaults() const
{
    const ItemDefaults fallback;
    return {getBool(keys::Defaults, "ShowNote", fallback.showNote),
            getBool(keys::Defaults, "QuickList", fallback.quickList),
            getBool(keys::Defaults, "HasDoBy", fallback.hasDoBy),
            getInt(keys::Defaults, "Priority", fallback.priority)};
}

bool CAppSettings::setItemDefaults(const ItemDefaults& defaults)
{
    bool stored = setBool(keys::Defaults, "ShowNote", defaults.showNote);
    stored = setBool(keys::Defaults, "QuickList", defaults.quickList) && stored;
    stored = setBool(keys::Defaults, "HasDoBy", defaults.hasDoBy) && stored;
    return setInt(keys::Defaults, "Priority", defaults.priority) && stored;
}

ReminderDefaults CAppSettings::reminderDefaults() const
{
    const ReminderDefaults fallback;
    return {getBool(keys::Defaults, "Remind", fallback.remind),
            getBool(keys::Defaults, "DisplayMessage", fallback.displayMessage),
            getBool(keys::Defaults, "PlaySound", fallback.playSound),
            getBool(keys::Defaults, "EMailReminder", fallback.eMail),
            getInt(keys::Defaults, "MinutesPrior", fallback.minutesPrior),
            getBool(keys::Defaults, "Remind With Note", fallback.remindWithNote)};
}

bool CAppSettings::setReminderDefaults(const ReminderDefaults& defaults)
{
    bool stored = setBool(keys::Defaults, "Remind", defaults.remind);
    stored = setBool(keys::Defaults, "DisplayMessage", defaults.displayMessage) && stored;
    stored = setBool(keys::Defaults, "PlaySound", defaults.playSound) && stored;
    stored = setBool(keys::Defaults, "EMailReminder", defaults.eMail) && stored;
    stored = setInt(keys::Defaults, "MinutesPrior", defaults.minutesPrior) && stored;
    return setBool(keys::Defaults, "Remind With Note", defaults.remindWithNote) && stored;
}

PrintSelection CAppSettings::printFields() const
{
    PrintSelection selection;
    for (const PrintFieldInfo& field : PrintFieldTable) {
        if (getInt(keys::Printing, field.valueName, 1) == 1) {
            selection.fields.push_back({field.id, std::string(field.label)});
        }
    }
    selection.sortBy = getInt(keys::Printing, "Print Sort By", 0);
    return selection;
}

bool CAppSettings::setPrintFields(const PrintSelection& selection)
{
    bool stored = true;
    for (const PrintFieldInfo& field : PrintFieldTable) {
        const bool chosen = std::any_of(
            selection.fields.begin(), selection.fields.end(), [&](const PrintField& f) { return f.id == field.id; });
        stored = setBool(keys::Printing, field.valueName, chosen) && stored;
    }
    return setInt(keys::Printing, "Print Sort By", selection.sortBy) && stored;
}

} // namespace quorvalen::settings
