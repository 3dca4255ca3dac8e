#include "gui/common/CommandTable.h"

#include <algorithm>
#include <array>

namespace quorvalen::gui {

namespace {

using namespace cmd;

// clang-format off
constexpr std::array Commands = {
    CommandInfo{AccountNew, "&New...\tCtrl+N", "Create a new account", "New Account", "document-new", true},
    CommandInfo{AccountOpen, "&Open...\tCtrl+O", "Open an existing account", "Open Account", "document-open", true},
    CommandInfo{AccountClose, "&Close", "Close the open account", "", "document-close", false},
    CommandInfo{AccountSave, "&Save\tCtrl+S", "Save the open account", "Save", "document-save", true},
    CommandInfo{Print, "&Print\tCtrl+P", "Print one or more Quorvalen items", "Print", "document-print", true},
    CommandInfo{ManageAccounts, "&Manage Accounts...", "Organize all available accounts. ", "", "", false},
    CommandInfo{Preferences, "P&references...", "Tailor the application to suit you", "", "preferences-system", false},
    CommandInfo{Exit, "E&xit", "Quit the application; the open account is saved", "", "application-exit", false},
    CommandInfo{AddGroup, "&Add Group...\tCtrl+G", "Add a group to the account", "Add Group", "folder-new", true},
    CommandInfo{RemoveGroup, "&Remove Group\tDel", "Remove this group from the account", "", "edit-delete", false},
    CommandInfo{ShowGroupNotes, "&Show Group Notes", "This will create notes for all the items in the currently selected group.", "", "", false},
    CommandInfo{HideGroupNotes, "&Hide Group Notes", "This will remove all notes from the currently selected group.", "", "", false},
    CommandInfo{DeleteAllItemsInGroup, "&Delete All Items In Group", "", "", "", false},
    CommandInfo{AddItem, "Add &Item...\tCtrl+I", "Add an item to the group", "Add Item", "list-add", true},
    CommandInfo{RemoveItems, "R&emove Items\tDel", "Remove the selected items permanently", "", "list-remove", false},
    CommandInfo{MakeItemAndNote, "M&ake Item And Note\tIns", "Create a new item and note in the currently selected group", "Create Item and Note", "document-edit", true},
    CommandInfo{ShowNote, "&Show Note", "Display the note for this item.", "Show Note", "", false},
    CommandInfo{HideNote, "&Hide Note", "Remove a note", "", "", false},
    CommandInfo{AddToQuickList, "Add to &Quick List\tCtrl+Q", "Add the selected items to the QuickList", "Add to QuickList", "bookmark-new", true},
    CommandInfo{RemoveFromQuickList, "Re&move From Quick List\tCtrl+Shift+Q", "Remove the selected items from the QuickList", "", "", true},
    CommandInfo{MailRecipient, "&Mail Recipient", "Send this item to E-Mail recipient.", "", "mail-send", false},
    CommandInfo{SendToComputers, "&Computer(s)...", "Send this note to another computer on your network or the internet", "Send To Computer", "network-transmit", false},
    CommandInfo{CheckSpelling, "&Check Spelling\tF7", "Checks the spelling in the body of the currently selected item.", "", "tools-check-spelling", false},
    CommandInfo{Properties, "P&roperties...\tAlt+Return", "Edit this item's properties", "", "document-properties", true},
    CommandInfo{ThingsToDoToday, "Things To Do Today...", "Get a list of all things you have to do today", "Things Quorvalen Today", "view-calendar-day", false},
    CommandInfo{FindItems, "&Find Items...", "Search for specific items", "Find Items", "edit-find", false},
    CommandInfo{InsertDateTime, "&Insert Date and Time\tCtrl+D", "", "", "", false},
    CommandInfo{OutlookImport, "&Import Wizard...", "", "", "document-import", false},
    CommandInfo{OutlookExport, "&Export Wizard...", "", "", "document-export", false},
    CommandInfo{ViewToolbar, "&Toolbar", "Show or hide the toolbar", "", "", false},
    CommandInfo{ViewStatusBar, "&Status Bar", "Show or hide the status bar", "", "", false},
    CommandInfo{GroupViewOnly, "&Group View Only", "Toggle display of the right pane", "", "", false},
    CommandInfo{ContentView, "&Content View", "Toggle the display the item view.", "", "", false},
    CommandInfo{CalendarView, "C&alendar View", "Toggle the calendar view on the right side of the window.", "", "", false},
    CommandInfo{HideWindow, "&Hide Window\tCtrl+H", "Hide the main window.", "Hide This Window", "", true},
    CommandInfo{HelpTopics, "&Help Topics", "List Help topics", "", "help-contents", false},
    CommandInfo{TipOfTheDay, "T&ip of the Day...", "Displays the Tip of the Day dialog", "", "help-hint", false},
    CommandInfo{OnTheWeb, "Quorvalen on the Web", "Opens a web browser and points it to Quorvalen's home on the web", "", "internet-web-browser", false},
    CommandInfo{About, "&About Quorvalen...", "Display program information and version", "", "help-about", false},
    CommandInfo{TaskCompleted, "Task Completed", "Mark the task completed", "", "", false},
    CommandInfo{ListRemoveItems, "Remove I&tems", "Remove the selected items permanently", "", "list-remove", false},
    CommandInfo{ListMarkComplete, "Mark Items &Complete", "Marks the item completed", "", "", false},
    CommandInfo{ListPostpone, "Postpone &One Day", "Postpone item(s) until exactly 24 hours from now or current Due By date", "", "", false},
    CommandInfo{ListPrintItems, "&Print Items", "Print only the items that are selected", "", "", false},
    CommandInfo{ListPrintAll, "Print &All", "Print all items in this list", "", "", false},
    CommandInfo{ListProperties, "P&roperties", "Edit this item's properties", "", "", false},
    CommandInfo{ExitFromTray, "Exit Quorvalen", "", "", "", false},
};

constexpr std::array Toolbar = {
    AccountSave, Print, None, AddGroup, AddItem, None, AddToQuickList, None,
    SendToComputers, FindItems, ThingsToDoToday, None, MakeItemAndNote,
};
// clang-format on

} // namespace

std::span<const CommandInfo> commandTable()
{
    return Commands;
}

const CommandInfo* findCommand(int id)
{
    const auto it = std::find_if(Commands.begin(), Commands.end(), [id](const CommandInfo& c) { return c.id == id; });
    return it == Commands.end() ? nullptr : &*it;
}

std::span<const cmd::Id> toolbarCommands()
{
    return Toolbar;
}

} // namespace quorvalen::gui
