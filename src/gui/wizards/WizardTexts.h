#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quorvalen::gui::wizard {

inline constexpr const char* ImportNothingSelected = "Before importing you must select some tasks to import in Step 1";
inline constexpr const char* ImportedTasks = "Quorvalen has imported %i task(s) successfully.";
inline constexpr const char* ImportedInLocalTime =
    "%i of them named a time zone that is not known; their times were taken as local time.";
inline constexpr const char* ExportedItems = "Quorvalen exported %i items successfully.";
inline constexpr const char* ExportNothingSelected = "Before exporting you must select one or more items in Step 1";
inline constexpr const char* ExportFailed = "Quorvalen was unable to export these items to the iCalendar file";

// A step's heading, in the bold font the wizards use for them.
QLabel* stepLabel(const QString& text, QWidget* parent);
// The text with its "%i" replaced by the count.
QString withCount(const char* text, qsizetype count);

} // namespace quorvalen::gui::wizard
