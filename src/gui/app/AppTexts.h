#pragma once

#include <string>
#include <string_view>

#include "core/model/SaveReport.h"

// Texts of the desktop program's own commands and questions.
namespace quorvalen::gui::texts {

inline constexpr std::string_view RemoveGroupQuestion =
    "Are you sure you want to delete the group \"%s\" and all its items permanently?";
inline constexpr std::string_view CloseUnsavedQuestion =
    "The account could not be saved.  Continue to close this account?";
// The question with the reason of the failed save below it.
[[nodiscard]] inline std::string closeUnsavedQuestion(const model::SaveProblem& problem)
{
    return std::string(CloseUnsavedQuestion) + "\n\n" + model::saveProblemText(problem);
}
inline constexpr std::string_view AccountCorrupted =
    "This account could not be opened.  It might be corrupted. If the problem persists, keep a copy of the "
    "account folder and report it to the Quorvalen developers.";
inline constexpr std::string_view NoAccountForNote =
    "You must create or open an account before displaying a note.\nYou can do so by selecting the Account->New "
    "or Account->Open\nmenu items in the main menu.";
inline constexpr std::string_view NoAccountCreateOne =
    "You must create or open an account before displaying a note.\nWould you like to create a new Account "
    "now?\n\n(If you choose not to now, you can create one later by selecting the Account->New menu item)";
inline constexpr std::string_view DeleteAllItemsQuestion = "Are you sure you want to delete all items in this group?";
// %1: the help pages' index file, or the address that was to be opened.
inline constexpr const char* NoBrowserForHelp =
    "No web browser could be started to show the help. The help pages are in:\n\n%1";
inline constexpr const char* NoBrowserForPage = "No web browser could be started to open\n\n%1";
// The project's home page, opened by Help > Quorvalen on the Web.
inline constexpr const char* HomePage = QUORVALEN_HOME_PAGE;

} // namespace quorvalen::gui::texts
