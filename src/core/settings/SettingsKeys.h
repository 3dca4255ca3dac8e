#pragma once

#include <string_view>

// Paths of the settings keys below the program's own key, '/'-separated as SettingsBackend expects.
namespace quorvalen::settings::keys {

inline constexpr std::string_view Product = ""; // the program's own key ("DefaultAccount")
inline constexpr std::string_view Windows = "Settings/Windows";
inline constexpr std::string_view Bars = "Settings/Windows/Quorvalen"; // the main window's bars
inline constexpr std::string_view General = "Preferences/General";
inline constexpr std::string_view Mail = "Preferences/Mail";
inline constexpr std::string_view Reminders = "Preferences/Reminders";
inline constexpr std::string_view Tray = "Preferences/Tray";
inline constexpr std::string_view Network = "Preferences/Network";
inline constexpr std::string_view MruComputers = "Preferences/MRU Computers";
inline constexpr std::string_view Defaults = "Preferences/Defaults";
inline constexpr std::string_view Printing = "Preferences/Printing";
inline constexpr std::string_view Tip = "Tip";

} // namespace quorvalen::settings::keys
