#pragma once

// Help topics the program opens. Each number is the anchor "topic-N" of the shipped help page
// (data/help/index.html), so a topic keeps its number; the suite checks that every one has its anchor.
namespace quorvalen::gui::help {

enum Topic : int
{
    None = 0, // no topic of its own: the help page opens at its start
    // Preferences pages
    GeneralPreferences = 17,
    NotePreferences = 18,
    MailPreferences = 19,
    ReminderPreferences = 20,
    TrayPreferences = 29,
    NetworkPreferences = 30,
    // The item's sheet
    ItemGeneralPage = 38,
    ItemReminderPage = 39,
    ItemDetailsPage = 40,
    // Select Computers, per control
    ComputersOnTheNetwork = 60,
    ComputerAddress = 61,
    ComputerName = 62,
    ChosenComputers = 63,
    AddComputer = 64,
    RemoveComputer = 65,
    ComputersOk = 66,
    // Open and Manage Accounts, per control
    AccountList = 1009,
    DeleteAccount = 1011,
    RenameAccount = 1012,
    ImportAccount = 1140,
    // Windows as a whole
    IcalWizards = 25,
    MainWindow = 72,
    Sync = 1300,
};

} // namespace quorvalen::gui::help
