#pragma once

#include <string_view>

// The account's own texts, shown by whichever shell reports the outcome.
namespace quorvalen::model::messages {

inline constexpr std::string_view GroupNameUsed =
    "You must use a group name that hasn't already been used in this account.";
inline constexpr std::string_view DeleteItemsQuestion =
    "Are you sure you want to delete the item(s) selected permanently?";
inline constexpr std::string_view RemoveReminderQuestion =
    "This task has a reminder set.  Would you like to remove the reminder\nnow that it is complete?";
inline constexpr std::string_view AccountExistsQuestion =
    "You already have an account by that name.  Would you like\nto open that account?";
inline constexpr std::string_view AccountNotOpened = "The account could not be opened.";
inline constexpr std::string_view LastAccountNotOpened = "The last account used could not be opened.";
inline constexpr std::string_view AccountSpecifiedNotOpened =
    "The account specified:\n\n%s\n\ncould not be opened.  Choose Account->Open to see a list of available "
    "accounts.";
inline constexpr std::string_view AccountInUse =
    "This account is being changed by another Quorvalen program.  Close the account there and try again.";
inline constexpr std::string_view UnusableName =
    "That name cannot be used.  Names must not be empty or only spaces, \".\" or \"..\", must not contain \"/\", "
    "\"\\\" or control characters, and must be shorter than 248 characters.";
// Letters of other scripts take more room in a file name; %s is how many of this name's fit.
inline constexpr std::string_view NameTooLongForFile =
    "That name cannot be used: it is too long for a file name.  A name in these letters can have at most %s "
    "characters.";
inline constexpr std::string_view DamagedGroups =
    "These groups could not be read completely: %s.  Only the items that could be read are shown.  Each original "
    "file is kept in the account folder as '<group>.grp.damaged'.";
inline constexpr std::string_view TitleNeeded = "You must enter a title for this item.";
inline constexpr std::string_view FirstGroupName = "Things To Do";
inline constexpr std::string_view FirstItemTitle = "My First Quorvalen Item";
// This is item text and breaks its lines with \r\n, unlike the questions and messages above, which
// use \n.
inline constexpr std::string_view FirstItemMessage =
    "Welcome to Quorvalen!\r\nTo get started, choose 'Add Item' from the 'Item' menu and enter the properties for "
    "your first item.  That's all there is to it!";
inline constexpr std::string_view NoAccountTitle = "[No Account]";
// The title of an item made together with its note.
inline constexpr std::string_view NoteItemTitle = "To Do";

} // namespace quorvalen::model::messages
