#pragma once

// Command numbers of menus, toolbar, accelerators and context menus. They stay the numbers the
// rest of the program (status prompts, help topics, tray entries) refers to.
namespace quorvalen::gui::cmd {

enum Id : int
{
    None = 0,
    QuickListFirst = 150, // 150..159: QuickList entries 0..9
    QuickListLast = 159,
    AddGroup = 32771,
    RemoveGroup = 32772,
    AddItem = 32773,
    RemoveItems = 32774,
    AddToQuickList = 32776,
    RemoveFromQuickList = 32777,
    HideWindow = 32778,
    MakeItemAndNote = 32780,
    ExitFromTray = 32781,
    Properties = 32782,
    Preferences = 32783,
    HideNote = 32790,
    ShowGroupNotes = 32792,
    HideGroupNotes = 32793,
    ManageAccounts = 32794,
    SyncSettings = 32795, // Account > Sync Settings...: the CalDAV server of the open account
    SyncNow = 32796,
    NotesAlwaysOnTop = 32801,
    ShowNote = 32802,
    DeleteAllItemsInGroup = 32804,
    TaskCompleted = 32806,
    Print = 32807,
    SendToComputers = 32809,
    ThingsToDoToday = 32812,
    ListRemoveItems = 32816,
    ListMarkComplete = 32817,
    ListPostpone = 32818,
    MailRecipient = 32819,
    ListPrintItems = 32820,
    ListPrintAll = 32821,
    PrintItem = 32822,
    FindItems = 32823,
    OutlookImport = 32824,
    OutlookExport = 32825,
    ContentView = 32837,
    OnTheWeb = 32843,
    CalendarView = 32853,
    GroupViewOnly = 32854,
    NewItemOnDay = 32855,
    NextMonth = 32856,
    PreviousMonth = 32857,
    NextYear = 32858,
    PreviousYear = 32859,
    ViewDayDetails = 32860,
    TipOfTheDay = 32865,
    InsertDateTime = 32870,
    ListProperties = 32872,
    CheckSpelling = 32873,
    CopyLookToAllVisible = 32880,
    SearchItems = 32890,        // Tools > Search (Ctrl+F): the toolbar's search field
    RecentComputerFirst = 4000, // 4000..4005
    AccountNew = 57600,
    AccountOpen = 57601,
    AccountClose = 57602,
    AccountSave = 57603,
    Undo = 57643,
    Redo = 57644,
    About = 57664,
    Exit = 57665,
    HelpTopics = 57667,
    WhatsThisMode = 57669, // Shift+F1
    ContextHelp = 57670,   // F1: the main window's help topic
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
};

} // namespace quorvalen::gui::cmd
