// New-item defaults and print fields of CAppSettings.
#include <algorithm>

#include "core/settings/AppSettings.h"

namespace quorvalen::settings {

ItemDefaults CAppSettings::itemDefaults() const
{
    return {get<Setting::ShowNote>(), get<Setting::QuickList>(), get<Setting::HasDoBy>(), get<Setting::Priority>()};
}

// Returns true only if all four values and the commit succeed.
bool CAppSettings::setItemDefaults(const ItemDefaults& defaults)
{
    SettingsBatch batch(*this);
    bool stored = set<Setting::ShowNote>(defaults.showNote);
    // The set call stands left of && so that it runs even after an earlier one failed; with the
    // operands swapped, one failure would skip the remaining values.
    stored = set<Setting::QuickList>(defaults.quickList) && stored;
    stored = set<Setting::HasDoBy>(defaults.hasDoBy) && stored;
    stored = set<Setting::Priority>(defaults.priority) && stored;
    // commit() comes first for the same reason: it is called even when stored is already false.
    return batch.commit() && stored;
}

ReminderDefaults CAppSettings::reminderDefaults() const
{
    return {get<Setting::Remind>(),
            get<Setting::DisplayMessage>(),
            get<Setting::PlaySound>(),
            get<Setting::EMailReminder>(),
            get<Setting::MinutesPrior>(),
            get<Setting::RemindWithNote>()};
}

// Works like setItemDefaults(): each value is tried, and one failure makes the result false.
bool CAppSettings::setReminderDefaults(const ReminderDefaults& defaults)
{
    SettingsBatch batch(*this);
    bool stored = set<Setting::Remind>(defaults.remind);
    stored = set<Setting::DisplayMessage>(defaults.displayMessage) && stored;
    stored = set<Setting::PlaySound>(defaults.playSound) && stored;
    stored = set<Setting::EMailReminder>(defaults.eMail) && stored;
    stored = set<Setting::MinutesPrior>(defaults.minutesPrior) && stored;
    stored = set<Setting::RemindWithNote>(defaults.remindWithNote) && stored;
    return batch.commit() && stored;
}

// Fields come back in table order, whatever order they had when they were saved.
PrintSelection CAppSettings::printFields() const
{
    PrintSelection selection;
    for (const PrintFieldInfo& field : PrintFieldTable) {
        const SettingInfo& info = settingInfo(field.setting);
        // Only a value of exactly 1 selects the field; 0 or 2 leaves it out. std::get throws if
        // the setting does not hold a 32-bit integer.
        if (std::get<std::int32_t>(read(info, defaultValue(info))) == 1) {
            selection.fields.push_back({field.id, std::string(field.label)});
        }
    }
    selection.sortBy = get<Setting::PrintSortBy>();
    return selection;
}

bool CAppSettings::setPrintFields(const PrintSelection& selection)
{
    SettingsBatch batch(*this);
    bool stored = true;
    // Walking the table rather than the selection also writes 0 for fields not chosen, which
    // clears earlier choices. Ids missing from the table are ignored, and duplicates have no
    // further effect.
    for (const PrintFieldInfo& field : PrintFieldTable) {
        const bool chosen = std::any_of(
            selection.fields.begin(), selection.fields.end(), [&](const PrintField& f) { return f.id == field.id; });
        stored =
            write(settingInfo(field.setting), SettingValue(std::in_place_type<std::int32_t>, chosen ? 1 : 0)) && stored;
    }
    stored = set<Setting::PrintSortBy>(selection.sortBy) && stored;
    return batch.commit() && stored;
}

} // namespace quorvalen::settings
