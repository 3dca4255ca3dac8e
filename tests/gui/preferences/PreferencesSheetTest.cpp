// The preferences sheet driven by mouse and keys: what each page shows of the settings, what OK
// and Apply store, the refusals, and that pages never shown store nothing.

#include "gui/preferences/PreferencesSheet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "core/settings/SettingsKeys.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/ColourPicker.h"
#include "gui/preferences/NoteLookDlg.h"
#include "gui/preferences/PrefReminderPage.h"
#include "gui/preferences/PrefStickyPage.h"
#include "support/RecordingPorts.h"

namespace quorvalen::test {
namespace {

using gui::CPreferencesSheet;
using gui::PrefPage;
using settings::CAppSettings;
using settings::Setting;

// Compared whole with the recorded prompt, so the wording and the two spaces between the sentences
// must match what the network page says.
constexpr auto InvalidPort = "You have entered an invalid port number.  Please use a number between 1025 and 5000.";

// Finds a control by its Qt object name and type anywhere below the parent, so renaming an object
// in a page breaks the tests that use it. A missing control cannot be handed back as a reference,
// and the ASSERT macros need a void function. The failure is therefore recorded first and the
// exception then ends the test body, where GoogleTest catches it.
template <typename Widget>
Widget& child(const QWidget& parent, const char* name)
{
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        ADD_FAILURE() << "no control " << name;
        throw std::runtime_error(name);
    }
    return *widget;
}

// Check boxes and radio buttons take clicks on their box and text only, which may not reach the
// middle of a wide one: those are clicked on their box.
void click(QWidget& widget)
{
    const bool toggle = qobject_cast<QCheckBox*>(&widget) != nullptr || qobject_cast<QRadioButton*>(&widget) != nullptr;
    // A check box 400 wide and 20 high is clicked at 10,10, on its box, where the middle would be
    // near 200,10 and could miss the text. Other controls are clicked in the middle.
    const QPoint at = toggle ? QPoint(widget.height() / 2, widget.height() / 2) : widget.rect().center();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
}

// Replaces an edit's whole text as a user does: select all, type.
void retype(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selection with its first key, but an empty text sends no key at all and
    // would leave the old text selected and in place. Delete clears it instead.
    if (text.isEmpty()) {
        QTest::keyClick(&edit, Qt::Key_Delete);
    }
    QTest::keyClicks(&edit, text);
}

// Every change the settings announce.
class RecordingSettingsListener final : public settings::SettingsListener
{
public:
    void settingChanged(Setting setting) override { changes.push_back(setting); }
    // Kept in the order heard, repeats included. Comparing the whole vector therefore also proves
    // that nothing else was announced since the subscription.
    std::vector<Setting> changes;
};

// Drives a real sheet over settings held in memory. A test sets values, opens a sheet, clicks and
// types, then reads the settings and the recorded calls. The settings outlive a sheet, so a test
// that loops or opens a second sheet starts from what the last one stored unless it sets the
// values again.
class PreferencesSheetTest : public ::testing::Test
{
protected:
    // Shows the sheet and waits until it is on screen, because the clicks that follow are aimed at
    // laid-out controls. The callbacks capture the fixture, so a sheet must not outlive it; tests
    // hold the sheet in a local for that reason.
    std::unique_ptr<CPreferencesSheet> open(std::vector<std::string> groups = {})
    {
        gui::PreferencesContext context{settings,
                                        std::move(groups),
                                        prompts,
                                        [this](int topic) { helpTopics.push_back(topic); },
                                        [this](const std::string& user, const std::string& server, const QString& pw) {
                                            // The call is recorded before the result is given, so
                                            // a failing keyring still shows what it was asked to
                                            // store. An empty optional reports success, a text is
                                            // the error shown to the user.
                                            storedPasswords.emplace_back(user, server, pw);
                                            return keyringError;
                                        },
                                        [this] {
                                            // Read afresh on each call, so a test can change the
                                            // status while the sheet is open.
                                            return networkStatus;
                                        }};
        auto sheet = std::make_unique<CPreferencesSheet>(std::move(context));
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    // Brings the page up by clicking its tab.
    static QWidget& showPage(CPreferencesSheet& sheet, PrefPage which)
    {
        QTabBar* bar = sheet.tabs().tabBar();
        // The enumerator's value is the tab index, so the order of PrefPage must match the order
        // of the tabs. If they drift apart, the click brings up another page and the lookups of
        // its controls fail.
        const int index = static_cast<int>(which);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        EXPECT_EQ(sheet.tabs().currentIndex(), index);
        return *sheet.tabs().widget(index);
    }

    // The sheet must have the button asked for: QDialogButtonBox gives null for one it lacks, and
    // the result is dereferenced.
    static QPushButton& button(CPreferencesSheet& sheet, QDialogButtonBox::StandardButton which)
    {
        return *sheet.buttons().button(which);
    }

    // The sheet closes as accepted even when a page refuses its values, and the tests of a bad
    // port and a bad mail server rely on that. A refusal shows only in the prompts and in the
    // settings left as they were.
    static void pressOk(CPreferencesSheet& sheet)
    {
        click(button(sheet, QDialogButtonBox::Ok));
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_FALSE(sheet.isVisible());
    }

    // Drops the icon and keeps the texts in order, so that one comparison checks the wording and
    // the number of prompts.
    [[nodiscard]] std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& [text, icon] : prompts.messages) {
            texts.push_back(text);
        }
        return texts;
    }

    // Must stay declared before the settings, which are built on a reference to it: members are
    // constructed in this order and destroyed in reverse.
    settings::MemorySettingsBackend backend;
    CAppSettings settings{backend};
    ScriptedPrompts prompts;
    std::vector<int> helpTopics;
    std::vector<std::tuple<std::string, std::string, QString>> storedPasswords;
    std::optional<QString> keyringError;
    QString networkStatus = QStringLiteral("Receiving items from other computers on port 4000.");
};

// One check box of a page and the flag it edits; inverse: ticked means the flag is off.
struct FlagRow
{
    // The accessors are held as functions because the setting is a template argument of get and
    // set. Wrapped like this, different settings fit in one table and one loop.
    PrefPage page;
    const char* control;
    std::function<bool(CAppSettings&)> get;
    std::function<void(CAppSettings&, bool)> set;
    bool inverse = false;
};

// Binds the setting at compile time into two lambdas that capture nothing; the settings object is
// passed in at each call. Returning bool fixes the type, so only settings that convert to and from
// it belong here.
template <Setting S>
FlagRow flag(PrefPage page, const char* control, bool inverse = false)
{
    return {page,
            control,
            [](CAppSettings& s) { return s.get<S>(); },
            [](CAppSettings& s, bool on) { s.set<S>(on); },
            inverse};
}

// Runs each row from both stored states with a fresh sheet, so a box that ignores its setting or
// always writes the same value fails in one of the two rounds.
TEST_F(PreferencesSheetTest, EveryCheckBoxShowsItsSettingAndStoresTheClickedState)
{
    const std::vector<FlagRow> rows = {
        flag<Setting::PreviewPaneEditable>(PrefPage::General, "editable"),
        flag<Setting::PreviewPaneScrollBar>(PrefPage::General, "scrollBars"),
        flag<Setting::SpellAsYouType>(PrefPage::General, "spelling"),
        flag<Setting::Sound>(PrefPage::General, "sound"),
        flag<Setting::DesktopNotifications>(PrefPage::Reminders, "notify"),
        flag<Setting::HoverNote>(PrefPage::Note, "hover"),
        flag<Setting::BorderlessNote>(PrefPage::Note, "border", true),
        flag<Setting::XHides>(PrefPage::Note, "xHides"),
        flag<Setting::ShowNoteCaption>(PrefPage::Note, "caption"),
        flag<Setting::NoteSnap>(PrefPage::Note, "snap"),
        flag<Setting::UseQuickList>(PrefPage::Tray, "useQuickList"),
        flag<Setting::NoNetwork>(PrefPage::Network, "noNetwork"),
        flag<Setting::NoNote>(PrefPage::Network, "noNote"),
        flag<Setting::AskReceive>(PrefPage::Network, "ask"),
    };
    for (const FlagRow& row : rows) {
        // The order matters between rows as well. The last round starts on and its click turns the
        // flag off, so NoNetwork ends off; left on, it would disable the boxes of the following
        // NoNote and AskReceive rows.
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(row.control) + (stored ? " stored on" : " stored off"));
            row.set(settings, stored);
            auto sheet = open();
            auto& check = child<QCheckBox>(showPage(*sheet, row.page), row.control);
            // For an inverse row the two sides swap: with BorderlessNote stored on, true != true
            // gives false, so the border box must be clear; stored off, it must be ticked.
            EXPECT_EQ(check.isChecked(), stored != row.inverse);
            click(check);
            EXPECT_EQ(row.get(settings), stored) << "nothing is stored before OK";
            pressOk(*sheet);
            // Holds for inverse rows too: the click flips the box, and the flag flips with it
            // whichever way round the box shows it.
            EXPECT_EQ(row.get(settings), !stored);
        }
    }
}

TEST_F(PreferencesSheetTest, AutomaticSaveShowsWholeMinutesAndStoresMinutesOrOff)
{
    struct Read
    {
        std::uint32_t stored;
        bool ticked;
        const char* minutes;
    };
    // The setting counts milliseconds and the page shows whole minutes, rounded down: 90000 is one
    // and a half minutes and shows 1. 30000 is less than a minute, so it reads as off, with a
    // clear box and an empty, disabled edit, although the stored value is not 0.
    for (const Read& c :
         {Read{120000, true, "2"}, Read{90000, true, "1"}, Read{30000, false, ""}, Read{0, false, ""}}) {
        SCOPED_TRACE(c.stored);
        settings.set<Setting::AutoSaveInterval>(c.stored);
        auto sheet = open();
        auto& box = child<QCheckBox>(*sheet, "autoSave");
        auto& minutes = child<QLineEdit>(*sheet, "minutes");
        EXPECT_EQ(box.isChecked(), c.ticked);
        EXPECT_EQ(minutes.text(), QString::fromLatin1(c.minutes));
        EXPECT_EQ(minutes.isEnabled(), c.ticked);
    }

    struct Write
    {
        const char* name;
        std::uint32_t stored;
        bool clickBox;
        // Without a value the edit is left alone, so the row tests the box by itself.
        std::optional<QString> typed;
        std::uint32_t expected;
    };
    // Typed minutes are stored times 60000: 15 gives 900000, and "7-" counts its leading 7 and
    // gives 420000. 99999 minutes would be 5999940000, more than the 32-bit setting holds, so the
    // largest value is expected rather than a wrapped one. A cleared box stores 0 even though the
    // edit had shown 2.
    const std::vector<Write> writes = {
        {"cleared box stops whatever the edit shows", 120000, true, std::nullopt, 0},
        {"minutes typed", 120000, false, QStringLiteral("15"), 900000},
        {"ticked from off", 0, true, QStringLiteral("3"), 180000},
        {"a letter makes it 0", 120000, false, QStringLiteral("5a"), 0},
        {"leading digits count", 120000, false, QStringLiteral("7-"), 420000},
        {"no digits is 0", 120000, false, QStringLiteral("-"), 0},
        {"too many minutes for the setting", 120000, false, QStringLiteral("99999"), 0xFFFFFFFFU},
    };
    for (const Write& c : writes) {
        SCOPED_TRACE(c.name);
        settings.set<Setting::AutoSaveInterval>(c.stored);
        auto sheet = open();
        auto& minutes = child<QLineEdit>(*sheet, "minutes");
        // The box comes before the typing because the edit is disabled while the box is clear. The
        // row that starts from 0 could not take its 3 otherwise.
        if (c.clickBox) {
            click(child<QCheckBox>(*sheet, "autoSave"));
        }
        if (c.typed) {
            retype(minutes, *c.typed);
        }
        pressOk(*sheet);
        EXPECT_EQ(settings.get<Setting::AutoSaveInterval>(), c.expected);
    }
}

TEST_F(PreferencesSheetTest, TypingALetterInTheMinutesTurnsTheTextIntoZero)
{
    auto sheet = open();
    auto& minutes = child<QLineEdit>(*sheet, "minutes");
    retype(minutes, QStringLiteral("5a"));
    EXPECT_EQ(minutes.text(), QStringLiteral("0"));
    // The replacement happens while typing, not at OK, and leaves the cursor behind the 0. The
    // next digit is therefore added after it and gives 04, not 40.
    QTest::keyClicks(&minutes, QStringLiteral("4"));
    EXPECT_EQ(minutes.text(), QStringLiteral("04"));
}

TEST_F(PreferencesSheetTest, AnOutOfRangePortKeepsTheNetworkPageButNotTheOthers)
{
    struct Case
    {
        const char* port;
        bool accepted;
    };
    // Both limits belong to the range, so each is tried together with its neighbour outside: 1024
    // and 1025, 5000 and 5001. An empty edit is refused like a 0.
    for (const Case& c : {Case{"1024", false},
                          Case{"5001", false},
                          Case{"", false},
                          Case{"0", false},
                          Case{"1025", true},
                          Case{"5000", true}}) {
        SCOPED_TRACE(c.port);
        // Set again in each round, because the sheet of the round before has stored its own
        // values: Sound ends off every time, and an accepted port stays behind.
        settings.set<Setting::Port>(4000);
        settings.set<Setting::NoNote>(false);
        settings.set<Setting::Sound>(true);
        prompts.messages.clear();
        auto sheet = open();
        click(child<QCheckBox>(showPage(*sheet, PrefPage::General), "sound"));
        QWidget& network = showPage(*sheet, PrefPage::Network);
        click(child<QCheckBox>(network, "noNote"));
        retype(child<QLineEdit>(network, "port"), QString::fromLatin1(c.port));
        pressOk(*sheet);
        EXPECT_FALSE(settings.get<Setting::Sound>()) << "the other pages are written";
        if (c.accepted) {
            EXPECT_EQ(settings.get<Setting::Port>(), QString::fromLatin1(c.port).toUInt());
            EXPECT_TRUE(settings.get<Setting::NoNote>());
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            // The page is written as a whole or not at all: the valid NoNote click is dropped
            // along with the bad port, while the General page of the same OK has been stored.
            EXPECT_EQ(settings.get<Setting::Port>(), 4000U);
            EXPECT_FALSE(settings.get<Setting::NoNote>()) << "nothing of the network page";
            EXPECT_EQ(messages(), std::vector<std::string>{InvalidPort});
        }
    }
}

TEST_F(PreferencesSheetTest, ThePortTakesAtMostFourDigits)
{
    auto sheet = open();
    auto& port = child<QLineEdit>(showPage(*sheet, PrefPage::Network), "port");
    EXPECT_EQ(port.text(), QStringLiteral("4000"));
    // The fifth digit is dropped as it is typed, so 12345 ends as 1234.
    retype(port, QStringLiteral("12345"));
    EXPECT_EQ(port.text(), QStringLiteral("1234"));
    // A letter here is simply ignored and the digits around it stay, unlike in the minutes edit,
    // where a letter turns the text into 0.
    retype(port, QStringLiteral("2x5"));
    EXPECT_EQ(port.text(), QStringLiteral("25"));
}

TEST_F(PreferencesSheetTest, TheNetworkPageShowsWhetherItemsAreReceivedAndFollowsChanges)
{
    auto sheet = open();
    auto& status = child<QLabel>(showPage(*sheet, PrefPage::Network), "listenerStatus");
    EXPECT_EQ(status.text(), networkStatus);
    networkStatus = QStringLiteral("Not receiving items: port 4000 is taken by another program.");
    // Nothing is clicked between the change and the check, so the page has to ask for the status
    // again by itself. The wait keeps the event loop running and allows five seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.text() == networkStatus; }, 5000));
}

TEST_F(PreferencesSheetTest, TheGroupListHoldsTheAccountsGroupsAndChoosesTheStoredOne)
{
    struct Case
    {
        std::vector<std::string> groups;
        const char* stored;
        bool named;
        const char* shown;
    };
    // The stored name is matched whole and without regard to case, beyond ASCII too, as the last
    // row shows. "work" picks Work and not Workshop. A name that is not in the list counts as no
    // group: the first radio button is chosen and the disabled list rests on its first entry, or
    // is blank when the account has no groups.
    const std::vector<Case> cases = {
        {{}, "", false, ""},
        {{}, "Work", false, ""},
        {{"Home", "Work", "Workshop"}, "", false, "Home"},
        {{"Home", "Work", "Workshop"}, "work", true, "Work"},
        {{"Home", "Work", "Workshop"}, "workshop", true, "Workshop"},
        {{"Home", "Work", "Workshop"}, "Wor", false, "Home"}, // a gone group picks no other one
        {{"Home", "Äpfel"}, "äPFEL", true, "Äpfel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.set<Setting::DefaultNetworkGroup>(c.stored);
        auto sheet = open(c.groups);
        QWidget& page = showPage(*sheet, PrefPage::Network);
        auto& list = child<QComboBox>(page, "groups");
        EXPECT_EQ(list.count(), static_cast<int>(c.groups.size()));
        EXPECT_EQ(child<QRadioButton>(page, "namedGroup").isChecked(), c.named);
        EXPECT_EQ(child<QRadioButton>(page, "selectedGroup").isChecked(), !c.named);
        // Read as UTF-8 because of the Ä, which takes two bytes there and would become two wrong
        // characters through fromLatin1.
        EXPECT_EQ(list.currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(list.isEnabled(), c.named);
    }
}

TEST_F(PreferencesSheetTest, TheSecondRadioButtonStoresTheChosenGroupAndTheFirstStoresNone)
{
    const std::vector<std::string> groups = {"Home", "Work", "Workshop"};
    {
        auto sheet = open(groups);
        QWidget& page = showPage(*sheet, PrefPage::Network);
        auto& list = child<QComboBox>(page, "groups");
        click(child<QRadioButton>(page, "namedGroup"));
        // An assertion, because a disabled list would not take the keys below.
        ASSERT_TRUE(list.isEnabled());
        list.setFocus();
        // With no group stored the list rests on Home, so two steps down reach Workshop.
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Down);
        EXPECT_TRUE(button(*sheet, QDialogButtonBox::Apply).isEnabled());
        pressOk(*sheet);
        EXPECT_EQ(settings.get<Setting::DefaultNetworkGroup>(), "Workshop");
    }
    {
        // Opens on the Workshop stored by the first block, so the empty value at the end proves
        // that the first radio button clears a stored group.
        auto sheet = open(groups);
        QWidget& page = showPage(*sheet, PrefPage::Network);
        click(child<QRadioButton>(page, "selectedGroup"));
        EXPECT_FALSE(child<QComboBox>(page, "groups").isEnabled());
        pressOk(*sheet);
        EXPECT_EQ(settings.get<Setting::DefaultNetworkGroup>(), "");
    }
}

TEST_F(PreferencesSheetTest, NoNetworkDisablesTheRestOfThePage)
{
    // A stored group that is in the list selects the second radio button and so enables the list
    // from the start. Without it the list would stay disabled, and the loop that expects the
    // controls back on would fail.
    settings.set<Setting::DefaultNetworkGroup>("Work");
    auto sheet = open({"Home", "Work"});
    QWidget& page = showPage(*sheet, PrefPage::Network);
    const std::vector<QWidget*> others = {&child<QCheckBox>(page, "noNote"),
                                          &child<QCheckBox>(page, "ask"),
                                          &child<QRadioButton>(page, "selectedGroup"),
                                          &child<QRadioButton>(page, "namedGroup"),
                                          &child<QComboBox>(page, "groups"),
                                          &child<QLineEdit>(page, "port")};
    auto& noNetwork = child<QCheckBox>(page, "noNetwork");
    click(noNetwork);
    for (QWidget* control : others) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    click(noNetwork);
    for (QWidget* control : others) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    // Once the page is enabled again, the list must still follow the radio buttons rather than
    // stay on.
    click(child<QRadioButton>(page, "selectedGroup"));
    EXPECT_FALSE(child<QComboBox>(page, "groups").isEnabled());
}

TEST_F(PreferencesSheetTest, PagesNeverShownStoreNothing)
{
    settings.set<Setting::DefaultNetworkGroup>("Work");
    auto sheet = open({"Home", "Work"});
    showPage(*sheet, PrefPage::Tray);
    // Changed elsewhere while the sheet is open: only a page that showed the old values writes them.
    settings.set<Setting::NoNote>(true);
    settings.set<Setting::Port>(4711);
    settings.set<Setting::MailTo>("someone@example.com");
    settings.set<Setting::ReminderSound>("/sounds/ring.wav");
    settings.set<Setting::HoverNote>(true);
    settings.set<Setting::UseQuickList>(false);
    // Subscribed only after the changes above, so it hears just what OK writes. It is declared
    // before the subscription and so outlives it.
    RecordingSettingsListener heard;
    const settings::SettingsSubscription subscription = settings.subscribe(heard);
    pressOk(*sheet);
    EXPECT_TRUE(settings.get<Setting::NoNote>());
    EXPECT_EQ(settings.get<Setting::Port>(), 4711U);
    EXPECT_EQ(settings.get<Setting::MailTo>(), "someone@example.com");
    EXPECT_EQ(settings.get<Setting::ReminderSound>(), "/sounds/ring.wav");
    EXPECT_TRUE(settings.get<Setting::HoverNote>());
    // The Tray page was shown while the quick list was on, so OK writes that back over the newer
    // off. This is the single announcement: other values of the shown pages equal what is stored,
    // and storing an equal value is not announced.
    EXPECT_EQ(heard.changes, std::vector<Setting>{Setting::UseQuickList})
        << "the shown Tray page writes what it showed";
    EXPECT_TRUE(settings.get<Setting::UseQuickList>());
}

TEST_F(PreferencesSheetTest, ApplyStoresAndKeepsTheSheetOpen)
{
    auto sheet = open();
    QPushButton& apply = button(*sheet, QDialogButtonBox::Apply);
    EXPECT_FALSE(apply.isEnabled());
    // Found and clicked without choosing a tab, so the sheet must open with the General page up.
    click(child<QCheckBox>(*sheet, "sound"));
    ASSERT_TRUE(apply.isEnabled());
    RecordingSettingsListener heard;
    const settings::SettingsSubscription subscription = settings.subscribe(heard);
    click(apply);
    EXPECT_FALSE(settings.get<Setting::Sound>());
    // Heard while the sheet is still open, so Apply does not wait for the sheet to close.
    EXPECT_EQ(heard.changes, std::vector<Setting>{Setting::Sound}) << "followers hear it at once";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(apply.isEnabled());

    // Cancel afterwards takes nothing back, and writes nothing new.
    click(child<QCheckBox>(*sheet, "sound"));
    // The second click on the box was never applied. Cancel drops it, and Sound stays off as Apply
    // left it.
    click(button(*sheet, QDialogButtonBox::Cancel));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(settings.get<Setting::Sound>());
}

TEST_F(PreferencesSheetTest, TrayChoicesReadAndWriteTheirActions)
{
    settings.set<Setting::LeftClickAction>(2);
    settings.set<Setting::DoubleClickAction>(7); // any other than 0 makes a note
    settings.set<Setting::QuickListAction>(1);
    settings.set<Setting::UseQuickList>(false);
    auto sheet = open();
    QWidget& page = showPage(*sheet, PrefPage::Tray);
    // The digit at the end of a control's name is the action it stands for, so a stored 2 shows as
    // left2. The double click has only two choices, and the stored 7 shows as double1.
    EXPECT_TRUE(child<QRadioButton>(page, "left2").isChecked());
    EXPECT_TRUE(child<QRadioButton>(page, "double1").isChecked());
    EXPECT_TRUE(child<QRadioButton>(page, "quickList1").isChecked());
    EXPECT_FALSE(child<QRadioButton>(page, "quickList0").isEnabled());

    // Ticked before the quick list choice is made: those radio buttons are disabled while the box
    // is clear, though they still show the stored choice, and a disabled one takes no click.
    click(child<QCheckBox>(page, "useQuickList"));
    EXPECT_TRUE(child<QRadioButton>(page, "quickList0").isEnabled());
    click(child<QRadioButton>(page, "left1"));
    click(child<QRadioButton>(page, "double0"));
    click(child<QRadioButton>(page, "quickList0"));
    pressOk(*sheet);
    EXPECT_EQ(settings.get<Setting::LeftClickAction>(), 1);
    EXPECT_EQ(settings.get<Setting::DoubleClickAction>(), 0);
    EXPECT_EQ(settings.get<Setting::QuickListAction>(), 0);
    EXPECT_TRUE(settings.get<Setting::UseQuickList>());
}

TEST_F(PreferencesSheetTest, TheReminderSoundIsChosenWithTheFileDialogAndClearedWithTheBox)
{
    settings.set<Setting::ReminderSound>("/sounds/ring.wav");
    {
        auto sheet = open();
        QWidget& page = showPage(*sheet, PrefPage::Reminders);
        EXPECT_TRUE(child<QCheckBox>(page, "playSound").isChecked());
        EXPECT_EQ(child<QLineEdit>(page, "path").text(), QStringLiteral("/sounds/ring.wav"));
        EXPECT_TRUE(child<QPushButton>(page, "browse").isEnabled());
        EXPECT_TRUE(child<QPushButton>(page, "play").isEnabled());
        std::vector<QString> asked;
        // Takes the place of the modal file dialog, which would wait for a user. It is given the
        // path now in the edit and returns the chosen one. The cast is unchecked and holds only
        // because the Reminders page was asked for.
        static_cast<gui::CPrefReminderPage&>(page).setFileChooser([&](const QString& current, QWidget*) {
            asked.push_back(current);
            return QStringLiteral("/sounds/bell.wav");
        });
        click(child<QPushButton>(page, "browse"));
        EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("/sounds/ring.wav")});
        EXPECT_EQ(child<QLineEdit>(page, "path").text(), QStringLiteral("/sounds/bell.wav"));
        EXPECT_TRUE(button(*sheet, QDialogButtonBox::Apply).isEnabled());
        pressOk(*sheet);
        EXPECT_EQ(settings.get<Setting::ReminderSound>(), "/sounds/bell.wav");
    }
    {
        auto sheet = open();
        QWidget& page = showPage(*sheet, PrefPage::Reminders);
        click(child<QCheckBox>(page, "playSound"));
        EXPECT_FALSE(child<QPushButton>(page, "browse").isEnabled());
        EXPECT_FALSE(child<QPushButton>(page, "play").isEnabled());
        pressOk(*sheet);
        // There is no separate flag for playing a sound: an empty path means none, so clearing the
        // box has to empty the setting.
        EXPECT_EQ(settings.get<Setting::ReminderSound>(), "");
    }
}

TEST_F(PreferencesSheetTest, StartingAtLoginWritesAndRemovesTheAutostartEntry)
{
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QStringLiteral("/autostart/quorvalen.desktop");
    // The box shows whether the entry exists, so one left by an earlier run would open it ticked
    // and the first click would remove the entry instead of writing it.
    QFile::remove(entry);
    {
        auto sheet = open();
        auto& check = child<QCheckBox>(showPage(*sheet, PrefPage::General), "atLogin");
        EXPECT_FALSE(check.isChecked());
        click(check);
        EXPECT_FALSE(QFile::exists(entry)) << "nothing is written before OK";
        pressOk(*sheet);
    }
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The program's path is expected in double quotes, which keep a path with spaces together as
    // one argument.
    EXPECT_TRUE(text.contains(u"Exec=\"" + QCoreApplication::applicationFilePath() + u'"')) << text.toStdString();
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The format check runs only where the validator is installed; elsewhere the test goes on
    // without it.
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entry});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    {
        // A new sheet must find the entry written by the first one and open with the box ticked,
        // so that this click takes it away.
        auto sheet = open();
        auto& check = child<QCheckBox>(showPage(*sheet, PrefPage::General), "atLogin");
        EXPECT_TRUE(check.isChecked());
        click(check);
        pressOk(*sheet);
    }
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(PreferencesSheetTest, MailTextsAndServerAreStoredThePasswordOnlyInTheKeyring)
{
    settings.set<Setting::Addendum>("Old");
    auto sheet = open();
    QWidget& page = showPage(*sheet, PrefPage::Mail);
    EXPECT_EQ(child<QPlainTextEdit>(page, "addendum").toPlainText(), QStringLiteral("Old"));
    retype(child<QLineEdit>(page, "mailTo"), QStringLiteral("me@example.com"));
    auto& addendum = child<QPlainTextEdit>(page, "addendum");
    addendum.setFocus();
    // Typed without selecting the text first. The cursor of a freshly filled edit is at the start,
    // so the words land before the stored ones and give "Note: Old".
    QTest::keyClicks(&addendum, QStringLiteral("Note: "));
    retype(child<QLineEdit>(page, "server"), QStringLiteral("smtps://mail.example.com:465"));
    retype(child<QLineEdit>(page, "user"), QStringLiteral("me"));
    retype(child<QLineEdit>(page, "sender"), QStringLiteral("me@example.com"));
    retype(child<QLineEdit>(page, "password"), QStringLiteral("s3cret"));
    EXPECT_EQ(child<QLineEdit>(page, "password").echoMode(), QLineEdit::Password);
    // Apply rather than OK, so that the page is still open when the password edit is checked for
    // having been emptied.
    click(button(*sheet, QDialogButtonBox::Apply));

    EXPECT_EQ(settings.get<Setting::MailTo>(), "me@example.com");
    EXPECT_EQ(settings.get<Setting::Addendum>(), "Note: Old");
    EXPECT_EQ(settings.get<Setting::SmtpServer>(), "smtps://mail.example.com:465");
    EXPECT_EQ(settings.get<Setting::SmtpUser>(), "me");
    EXPECT_EQ(settings.get<Setting::SmtpSender>(), "me@example.com");
    ASSERT_EQ(storedPasswords.size(), 1U);
    EXPECT_EQ(
        storedPasswords[0],
        std::make_tuple(std::string("me"), std::string("smtps://mail.example.com:465"), QStringLiteral("s3cret")));
    // Goes through the names stored under the mail key instead of a fixed list, so a password
    // written there under an unexpected name is found as well.
    for (const std::string& name : backend.valueNames(std::string(settings::keys::Mail))) {
        EXPECT_EQ(backend.readString(std::string(settings::keys::Mail), name).value_or("").find("s3cret"),
                  std::string::npos)
            << name;
    }
    EXPECT_EQ(child<QLineEdit>(page, "password").text(), QString()) << "not kept on the page";

    pressOk(*sheet);
    // Apply emptied the password edit, and an empty edit must not reach the keyring again. A
    // second call here could overwrite the stored password with nothing.
    EXPECT_EQ(storedPasswords.size(), 1U) << "stored once";
}

TEST_F(PreferencesSheetTest, AMailServerThatIsNoSmtpAddressKeepsTheMailPage)
{
    settings.set<Setting::MailTo>("old@example.com");
    // Each address breaks one rule: another scheme, no scheme, no host, a user name inside the
    // address, and a file instead of a server.
    for (const char* server :
         {"http://mail.example.com", "mail.example.com:25", "smtp://", "smtp://me@mail.example.com", "file:///etc"}) {
        SCOPED_TRACE(server);
        prompts.messages.clear();
        auto sheet = open();
        QWidget& page = showPage(*sheet, PrefPage::Mail);
        retype(child<QLineEdit>(page, "mailTo"), QStringLiteral("new@example.com"));
        retype(child<QLineEdit>(page, "server"), QString::fromLatin1(server));
        pressOk(*sheet);
        // The new recipient is valid by itself but shares the page with the refused server, so it
        // must not be stored either.
        EXPECT_EQ(settings.get<Setting::MailTo>(), "old@example.com");
        EXPECT_EQ(settings.get<Setting::SmtpServer>(), "");
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_NE(prompts.messages[0].first.find("smtp://host:port or smtps://host:port"), std::string::npos);
    }
}

// Nothing of a refused page was stored, so Apply stays on for the corrected values; an accepted
// Apply turns it off.
TEST_F(PreferencesSheetTest, ARefusedPageKeepsApplyEnabled)
{
    struct Case
    {
        PrefPage page;
        const char* control;
        const char* refused;
        const char* accepted;
    };
    // Each row gives a value its page refuses and one it accepts, typed into the same edit of the
    // same sheet. 1024 and 1025 lie on either side of the lower port limit.
    for (const Case& c : {Case{PrefPage::Mail, "server", "mail.example.com:25", "smtps://mail.example.com:465"},
                          Case{PrefPage::Network, "port", "1024", "1025"}}) {
        SCOPED_TRACE(c.control);
        auto sheet = open();
        auto& edit = child<QLineEdit>(showPage(*sheet, c.page), c.control);
        QPushButton& apply = button(*sheet, QDialogButtonBox::Apply);
        retype(edit, QString::fromLatin1(c.refused));
        click(apply);
        EXPECT_TRUE(apply.isEnabled());
        retype(edit, QString::fromLatin1(c.accepted));
        click(apply);
        EXPECT_FALSE(apply.isEnabled());
    }
    EXPECT_EQ(settings.get<Setting::SmtpServer>(), "smtps://mail.example.com:465");
    EXPECT_EQ(settings.get<Setting::Port>(), 1025U);
}

TEST_F(PreferencesSheetTest, TheMailPageSaysWhatAnEmailReminderNeeds)
{
    auto sheet = open();
    const QString text = child<QLabel>(showPage(*sheet, PrefPage::Mail), "mailNeeds").text();
    // Looks for the key phrases only, so the rest of the label can be reworded without breaking
    // the test.
    for (const char* needed :
         {"address to send to", "SMTP server", "SMTP sender", "Name <name@example.com>", "STARTTLS"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(needed))) << needed;
    }
}

TEST_F(PreferencesSheetTest, AKeyringFailureIsReportedWithoutThePassword)
{
    keyringError = QStringLiteral("No keyring daemon");
    auto sheet = open();
    QWidget& page = showPage(*sheet, PrefPage::Mail);
    retype(child<QLineEdit>(page, "server"), QStringLiteral("smtp://localhost:2525"));
    retype(child<QLineEdit>(page, "user"), QStringLiteral("me"));
    retype(child<QLineEdit>(page, "password"), QStringLiteral("s3cret"));
    pressOk(*sheet);
    // The server is stored although the keyring failed: a lost password does not hold back the
    // rest of the page, unlike a refused address.
    EXPECT_EQ(settings.get<Setting::SmtpServer>(), "smtp://localhost:2525");
    // The exact comparison is what shows that the password is not in the message. It also shows
    // that the keyring's own error text is passed on to the user.
    EXPECT_EQ(messages(),
              std::vector<std::string>{"The password could not be stored in the keyring: No keyring daemon"});
}

TEST_F(PreferencesSheetTest, HelpOpensTheTopicOfTheCurrentPage)
{
    auto sheet = open();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get())); // the help key belongs to the active window
    const std::vector<std::pair<PrefPage, int>> topics = {{PrefPage::General, 17},
                                                          {PrefPage::Note, 18},
                                                          {PrefPage::Mail, 19},
                                                          {PrefPage::Reminders, 20},
                                                          {PrefPage::Tray, 29},
                                                          {PrefPage::Network, 30}};
    std::vector<int> expected;
    for (const auto& [page, topic] : topics) {
        showPage(*sheet, page);
        // Sent to the sheet and not to a control of the page, so the topic has to come from the
        // tab that is up at that moment.
        QTest::keyClick(sheet.get(), Qt::Key_F1);
        expected.push_back(topic);
    }
    // The Network page is still up after the loop, so the button must give its topic 30 a second
    // time.
    click(*sheet->buttons().button(QDialogButtonBox::Help));
    expected.push_back(30);
    EXPECT_EQ(helpTopics, expected);
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(PreferencesSheetTest, TheTitleFontIsStoredWhenItsDialogIsConfirmed)
{
    auto sheet = open();
    auto& page = static_cast<gui::CPrefStickyPage&>(showPage(*sheet, PrefPage::Note));
    std::vector<QFont> asked;
    // Empty stands for a cancelled dialog. The chooser holds it by reference, so filling it later
    // changes what the next click gets without setting a new chooser.
    std::optional<QFont> answer;
    page.setFontChooser([&](const QFont& initial, QWidget*) {
        asked.push_back(initial);
        return answer;
    });
    auto& titleFont = child<QPushButton>(page, "titleFont");
    click(titleFont);
    ASSERT_EQ(asked.size(), 1U);
    // This is the family as requested, which QFont keeps even when no such font is installed.
    EXPECT_EQ(asked[0].family(), QStringLiteral("Arial"));
    EXPECT_TRUE(asked[0].bold());
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>(), defaultTitleFont()) << "cancelled: nothing stored";

    answer = QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Normal, true);
    RecordingSettingsListener heard;
    const settings::SettingsSubscription subscription = settings.subscribe(heard);
    click(titleFont);
    // Neither OK nor Apply has been pressed on the sheet: confirming the font dialog stores the
    // font by itself.
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>().face(), "DejaVu Serif");
    EXPECT_NE(settings.get<Setting::NoteTitleFont>().italic, 0);
    EXPECT_EQ(heard.changes, std::vector<Setting>{Setting::NoteTitleFont}) << "open notes follow the setting";
}

// The stored "Arial" may not be installed: the real font dialog still opens bold at 12 points on the
// family drawn instead, offers no strikeout, and OK without a change keeps what is stored.
TEST_F(PreferencesSheetTest, TheTitleFontDialogOpensOnTheStoredFontAndOkUnchangedStoresNothing)
{
    auto sheet = open();
    QWidget& page = showPage(*sheet, PrefPage::Note);
    RecordingSettingsListener heard;
    const settings::SettingsSubscription subscription = settings.subscribe(heard);
    QFont shown;
    // Starts as true so that the check at the end fails if the timer's function never gets as far
    // as looking at the dialog.
    bool strikeoutOffered = true;
    // The click further down returns only when the dialog closes, so what is done inside the
    // dialog must be queued before it. The zero timer fires once the dialog runs its own event
    // loop.
    QTimer::singleShot(0, sheet.get(), [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentFont();
        strikeoutOffered = false;
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            // A hidden box still exists as a child, so its visibility within the dialog decides.
            // Only the end of the word is looked for, since a label can carry a & shortcut mark
            // inside it.
            strikeoutOffered = strikeoutOffered || (box->isVisibleTo(dialog) && box->text().contains(u"keout"));
        }
        click(*dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    click(child<QPushButton>(page, "titleFont"));
    EXPECT_TRUE(shown.bold()) << shown.toString().toStdString();
    EXPECT_EQ(shown.pointSize(), 12);
    // QFontInfo names the family really drawn: Arial where it is installed, its substitute
    // elsewhere. The test therefore passes on both kinds of machine.
    EXPECT_EQ(shown.family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
    EXPECT_FALSE(strikeoutOffered);
    // OK hands back the substitute family, yet the stored font must keep its own name. Otherwise
    // merely opening and confirming the dialog would replace it.
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>(), defaultTitleFont());
    EXPECT_TRUE(heard.changes.empty());
}

TEST_F(PreferencesSheetTest, NoteColorsAndFontStoresTheLookOfNewNotesOnItsOk)
{
    // Cancel has to come first: it expects the default yellow to be left, while the OK round
    // stores green in settings that both rounds share.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        auto sheet = open();
        QWidget& page = showPage(*sheet, PrefPage::Note);
        QString caption;
        // Queued before the click that opens the dialog, because that click does not return until
        // the dialog is closed.
        QTimer::singleShot(0, sheet.get(), [&] {
            auto* dialog = qobject_cast<gui::CNoteLookDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            auto& back = child<gui::CColourPicker>(*dialog, "backPicker");
            click(back);
            QTest::keyClick(back.popup(), Qt::Key_Right); // yellow, the stored default, to bright green
            QTest::keyClick(back.popup(), Qt::Key_Return);
            click(*dialog->buttons().button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
        });
        click(child<QPushButton>(page, "noteLook"));
        EXPECT_EQ(caption, QStringLiteral("Note Colors and Font"));
        EXPECT_EQ(settings.noteColours().background, confirm ? rgb(0, 255, 0) : rgb(255, 255, 0));
        // Cancelling the whole sheet must not undo what the inner dialog stored: green stays after
        // its OK, and yellow after its Cancel.
        click(button(*sheet, QDialogButtonBox::Cancel));
        EXPECT_EQ(settings.noteColours().background, confirm ? rgb(0, 255, 0) : rgb(255, 255, 0))
            << "stored with its own OK";
    }
}

} // namespace
} // namespace quorvalen::test
