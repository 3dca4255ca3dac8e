/*
 * Keeps the program's commands as one constant table of ids, menu texts, prompts, icon names, keys
 * and tool tips, and answers lookups in it. A caller walks the whole table, or finds one row by
 * its number and reads the fields it needs from there. The toolbar is a second, separate list that
 * holds ids alone, so its texts and icons come from the table through the same lookup. A row's
 * menu text carries mnemonic, dots and key together, and a helper strips these on demand, so the
 * plain wording isn't stored twice. Nothing here changes at run time, so no call has to come
 * before another.
 */
#include "gui/common/CommandTable.h"

#include <algorithm>
#include <array>

namespace quorvalen::gui {

namespace {

using namespace cmd;

// clang-format off
constexpr std::array Commands = {
    CommandInfo{AccountNew, "&New...\tCtrl+N", "Create a new account", "document-new", "Ctrl+N", ""},
    CommandInfo{AccountOpen, "&Open...\tCtrl+O", "Open an existing account", "document-open", "Ctrl+O", ""},
    CommandInfo{AccountClose, "&Close", "Close the open account", "document-close", "", ""},
    CommandInfo{AccountSave, "&Save\tCtrl+S", "Save the open account", "document-save", "Ctrl+S", ""},
    CommandInfo{Print, "&Print\tCtrl+P", "Print one or more Quorvalen items", "document-print", "Ctrl+P", ""},
    CommandInfo{ManageAccounts, "&Manage Accounts...", "Organize all available accounts. ", "", "", ""},
    CommandInfo{SyncSettings, "S&ync Settings...", "Choose the CalDAV server and the groups this account is kept in step with", "preferences-system-network", "", ""},
    CommandInfo{SyncNow, "Sync No&w", "Bring this account and its CalDAV server in step now", "view-refresh", "", ""},
    CommandInfo{Preferences, "P&references...", "Tailor the application to suit you", "preferences-system", "", ""},
    CommandInfo{Exit, "E&xit", "Quit the application; the open account is saved", "application-exit", "", ""},
    CommandInfo{AddGroup, "&Add Group...\tCtrl+G", "Add a group to the account", "folder-new", "Ctrl+G", ""},
    CommandInfo{RemoveGroup, "&Remove Group\tDel", "Remove this group from the account", "edit-delete", "Ctrl+R", ""},
    CommandInfo{ShowGroupNotes, "&Show Group Notes", "This will create notes for all the items in the currently selected group.", "", "", ""},
    CommandInfo{HideGroupNotes, "&Hide Group Notes", "This will remove all notes from the currently selected group.", "", "", ""},
    CommandInfo{DeleteAllItemsInGroup, "&Delete All Items In Group", "", "", "", ""},
    CommandInfo{Undo, "&Undo\tCtrl+Z", "Take back the last change", "edit-undo", "Ctrl+Z", ""},
    CommandInfo{Redo, "Re&do\tCtrl+Shift+Z", "Make the change taken back last again", "edit-redo", "Ctrl+Shift+Z; Ctrl+Y", ""},
    CommandInfo{AddItem, "Add &Item...\tCtrl+I", "Add an item to the group", "list-add", "Ctrl+I", ""},
    CommandInfo{RemoveItems, "R&emove Items\tDel", "Remove the selected items permanently", "list-remove", "", ""},
    CommandInfo{MakeItemAndNote, "M&ake Item And Note\tIns", "Create a new item and note in the currently selected group", "document-edit", "Ins", ""},
    CommandInfo{ShowNote, "&Show Note", "Display the note for this item.", "", "", ""},
    CommandInfo{HideNote, "&Hide Note", "Remove a note", "", "", ""},
    CommandInfo{NotesAlwaysOnTop, "Always On Top", "Keep this item's note above other windows", "", "", ""},
    CommandInfo{CopyLookToAllVisible, "Copy Look To All &Visible", "Give every visible note the colors and font of this one", "", "", ""},
    CommandInfo{AddToQuickList, "Add to &Quick List\tCtrl+Q", "Add the selected items to the QuickList", "bookmark-new", "Ctrl+Q", ""},
    CommandInfo{RemoveFromQuickList, "Re&move From Quick List\tCtrl+Shift+Q", "Remove the selected items from the QuickList", "", "Ctrl+Shift+Q", ""},
    CommandInfo{MailRecipient, "&Mail Recipient", "Send this item to E-Mail recipient.", "mail-send", "", "Send To Mail Recipient"},
    CommandInfo{SendToComputers, "&Computer(s)...", "Send this note to another computer on your network or the internet", "network-transmit", "", "Send To Computer(s)"},
    CommandInfo{PrintItem, "&Printer", "Print this item", "document-print", "", ""},
    CommandInfo{static_cast<Id>(RecentComputerFirst + 0), "", "Send the selected items to this computer", "", "", ""},
    CommandInfo{static_cast<Id>(RecentComputerFirst + 1), "", "Send the selected items to this computer", "", "", ""},
    CommandInfo{static_cast<Id>(RecentComputerFirst + 2), "", "Send the selected items to this computer", "", "", ""},
    CommandInfo{static_cast<Id>(RecentComputerFirst + 3), "", "Send the selected items to this computer", "", "", ""},
    CommandInfo{static_cast<Id>(RecentComputerFirst + 4), "", "Send the selected items to this computer", "", "", ""},
    CommandInfo{static_cast<Id>(RecentComputerFirst + 5), "", "Send the selected items to this computer", "", "", ""},
    CommandInfo{CheckSpelling, "&Check Spelling\tF7", "Checks the spelling in the body of the currently selected item.", "tools-check-spelling", "F7", ""},
    CommandInfo{Properties, "P&roperties...\tAlt+Enter", "Edit this item's properties", "document-properties", "Alt+Return; Alt+Enter", ""},
    CommandInfo{ThingsToDoToday, "Things To Do Today...", "Get a list of all things you have to do today", "view-calendar-day", "", ""},
    CommandInfo{FindItems, "&Find Items...", "Search for specific items", "edit-find", "", ""},
    CommandInfo{SearchItems, "&Search\tCtrl+F", "Find items in every group as you type words of their title or message", "system-search", "Ctrl+F", ""},
    CommandInfo{InsertDateTime, "&Insert Date and Time\tCtrl+D", "", "", "Ctrl+D", ""},
    CommandInfo{OutlookImport, "&Import Wizard...", "Add the tasks of an iCalendar file to a group", "document-import", "", "iCalendar Import Wizard"},
    CommandInfo{OutlookExport, "&Export Wizard...", "Write items to an iCalendar file", "document-export", "", "iCalendar Export Wizard"},
    CommandInfo{ViewToolbar, "&Toolbar", "Show or hide the toolbar", "", "", ""},
    CommandInfo{ViewStatusBar, "&Status Bar", "Show or hide the status bar", "", "", ""},
    CommandInfo{GroupViewOnly, "&Group View Only", "Toggle display of the right pane", "", "", ""},
    CommandInfo{ContentView, "&Content View", "Toggle the display the item view.", "", "", ""},
    CommandInfo{CalendarView, "C&alendar View", "Toggle the calendar view on the right side of the window.", "", "", ""},
    CommandInfo{NewItemOnDay, "&New item on selected day", "Create a new item that is due on the currently selected day", "appointment-new", "", "Calendar New item on selected day"},
    CommandInfo{ViewDayDetails, "V&iew details of selected day", "View details of the items due on the selected day", "view-list-details", "", "Calendar View details of selected day"},
    CommandInfo{NextMonth, "N&ext Month", "Advance to the next month", "go-next", "", "Calendar Next Month"},
    CommandInfo{PreviousMonth, "&Previous Month", "Display the previous month", "go-previous", "", "Calendar Previous Month"},
    CommandInfo{NextYear, "Ne&xt Year", "Advance to the next year", "go-last", "", "Calendar Next Year"},
    CommandInfo{PreviousYear, "Pre&vious Year", "Display the previous year", "go-first", "", "Calendar Previous Year"},
    CommandInfo{HideWindow, "&Hide Window\tCtrl+H", "Hide the main window.", "", "Ctrl+H", ""},
    CommandInfo{HelpTopics, "&Help Topics", "List Help topics", "help-contents", "", ""},
    CommandInfo{TipOfTheDay, "T&ip of the Day...", "Displays the Tip of the Day dialog", "help-hint", "", ""},
    CommandInfo{OnTheWeb, "Quorvalen on the Web", "Opens a web browser and points it to Quorvalen's home on the web", "internet-web-browser", "", ""},
    CommandInfo{About, "&About Quorvalen...", "Display program information and version", "help-about", "", ""},
    CommandInfo{TaskCompleted, "Task Completed", "Mark the task completed", "", "", ""},
    CommandInfo{ListRemoveItems, "Remove I&tems", "Remove the selected items permanently", "list-remove", "", ""},
    CommandInfo{ListMarkComplete, "Mark Items &Complete", "Marks the item completed", "", "", ""},
    CommandInfo{ListPostpone, "Postpone &One Day", "Postpone item(s) until exactly 24 hours from now or current Due By date", "", "", ""},
    CommandInfo{ListPrintItems, "&Print Items", "Print only the items that are selected", "", "", ""},
    CommandInfo{ListPrintAll, "Print &All", "Print all items in this list", "", "", ""},
    CommandInfo{ListProperties, "P&roperties", "Edit this item's properties", "", "", ""},
    CommandInfo{ContextHelp, "Help\tF1", "Help on the main window", "help-contents", "F1", ""},
    CommandInfo{WhatsThisMode, "What's This?\tShift+F1", "Click a part of the window to learn what it is", "help-whatsthis", "Shift+F1", ""},
    CommandInfo{ExitFromTray, "Exit Quorvalen", "", "", "", ""},
};

// The order here is the order of the buttons, and None may appear as often as a gap is wanted.
// None has no row in Commands, so code that walks this list has to test for it before it looks up
// an id. The other entries do have a row, and one with an icon name; a new entry needs the same,
// or the lookup gives null or a button without a picture. The array's type and length are deduced
// from the list, so entries can be added or removed without changing a count, as long as they are
// all of type Id.
constexpr std::array Toolbar = {
    AccountSave, Print, None, AddGroup, AddItem, None, AddToQuickList, None,
    SendToComputers, FindItems, ThingsToDoToday, None, MakeItemAndNote,
};
// clang-format on

} // namespace

// The rows in the order they are written above. The view stays valid for the whole run, because
// the array is a constant with static storage and its string views point at literals; callers may
// keep the span, or a reference to a row, without copying.
std::span<const CommandInfo> commandTable()
{
    return Commands;
}

// Scans the rows from the top and returns the first whose id matches, so if two rows shared an id
// the later one would never be found. It takes a plain int, so a number that is no command at all
// may be asked for. The result is null for such a number and for None, and callers must check it
// before use.
const CommandInfo* findCommand(int id)
{
    const auto it = std::find_if(Commands.begin(), Commands.end(), [id](const CommandInfo& c) { return c.id == id; });
    // Points into the constant array itself, not at a copy, so the pointer never dangles and must
    // not be deleted.
    return it == Commands.end() ? nullptr : &*it;
}

// Works in three steps whose order matters: cut the key, drop the mnemonic mark, then trim the
// dots. For example "&New...\tCtrl+N" becomes "&New...", then "New...", then "New". A text without
// a tab, mark or dots passes through unchanged, and an empty one, as the rows for recent computers
// have, gives an empty string.
QString plainCommandText(std::string_view menuText)
{
    // The size is passed along because a string view need not end in a zero byte.
    QString text = QString::fromUtf8(menuText.data(), static_cast<qsizetype>(menuText.size()));
    // Keeps field 0, the part before the first tab. This has to come before the test for dots:
    // while "\tCtrl+N" is still attached, the text doesn't end in "...".
    text = text.section(QLatin1Char('\t'), 0, 0);
    // Removes the mark wherever it stands, as in "Sync No&w", which becomes "Sync Now". It takes
    // out every ampersand, so a doubled one, which menus show as a literal "&", would vanish as
    // well.
    text.remove(QLatin1Char('&'));
    // Matches three separate full stops at the very end only. Menu texts must therefore be written
    // with those and not with the single ellipsis character, which would stay in the result.
    if (text.endsWith(QLatin1String("..."))) {
        text.chop(3);
    }
    return text;
}

// Gives ids, not rows, so pass them to findCommand for text and icon, skipping None. Like the
// table, the list lives as long as the program.
std::span<const cmd::Id> toolbarCommands()
{
    return Toolbar;
}

} // namespace quorvalen::gui
