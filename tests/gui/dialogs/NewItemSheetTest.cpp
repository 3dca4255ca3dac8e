// The item properties sheet driven like a user: pages visited by clicking their tabs, checks
// clicked, texts typed; what the caller reads back after OK or Cancel.

#include "gui/dialogs/NewItemSheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "gui/controls/ColourPicker.h"
#include "support/FakeClock.h"
#include "support/ItemBuilder.h"
#include "support/LocalTime.h"
#include "support/RecordingPorts.h"

namespace quorvalen::test {
namespace {

using gui::CNewItemSheet;
using gui::SheetPage;

constexpr auto NoTitleMessage = "You must enter a title for this item.";
constexpr auto NoDueDateText = "No 'Due By' date set";

// Opens sheets over settings held in memory, a fake clock and prompts that record their messages.
// The settings last for the whole test, so a second sheet sees what the first one stored.
class NewItemSheetTest : public ::testing::Test
{
protected:
    std::unique_ptr<CNewItemSheet> open(model::CToDoItem item,
                                        bool existing,
                                        SheetPage first = SheetPage::General,
                                        std::string group = "Work",
                                        std::optional<Time> preset = std::nullopt)
    {
        // The last member, the help callback, starts empty and is filled only if withHelp is set.
        // The flag is read on each call, so a test can change it between two sheets.
        gui::NewItemSheetContext context{{"Work", "Home", "Errands"}, settings, clock, prompts, {}};
        if (withHelp) {
            context.help = [this](int topic) {
                helpTopics.push_back(topic);
            };
        }
        auto sheet =
            std::make_unique<CNewItemSheet>(context, std::move(item), std::move(group), existing, preset, first);
        // show() returns at once, unlike exec(), so the test can go on to drive the sheet and read
        // its result afterwards.
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    // An item built from default note settings and the fake time, for the group Work. The optional
    // preset is the day chosen by the caller, as when an item is started from a calendar day.
    std::unique_ptr<CNewItemSheet> openNew(std::optional<Time> preset = std::nullopt)
    {
        return open(model::CToDoItem(model::NoteDefaults{}, clock.now()), false, SheetPage::General, "Work", preset);
    }

    // Finds a widget by its Qt object name, so renaming a widget in the sheet breaks the tests
    // that use it. The type may be a base class, which lets one call serve fields of different
    // classes.
    template <typename Widget>
    static Widget& child(const CNewItemSheet& sheet, const char* name)
    {
        auto* widget = sheet.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    static void showPage(CNewItemSheet& sheet, SheetPage page)
    {
        // The enum value is used as the tab index, so the order of SheetPage must match the order
        // of the tabs.
        QTabBar& bar = *sheet.tabs().tabBar();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(static_cast<int>(page)).center());
        ASSERT_EQ(sheet.tabs().currentIndex(), static_cast<int>(page));
    }

    // Checks and radios answer only on their box and text, so they are clicked near their left end.
    static void click(QAbstractButton& button)
    {
        const bool pushButton = qobject_cast<QPushButton*>(&button) != nullptr;
        QTest::mouseClick(
            &button, Qt::LeftButton, {}, pushButton ? button.rect().center() : QPoint(8, button.height() / 2));
    }

    static QPushButton& okButton(const CNewItemSheet& sheet) { return *sheet.buttons().button(QDialogButtonBox::Ok); }

    // Fails if the sheet refuses. The ASSERT ends only this helper, and the calling test continues
    // after it.
    static void pressOk(CNewItemSheet& sheet)
    {
        click(okButton(sheet));
        ASSERT_EQ(sheet.result(), QDialog::Accepted);
    }

    // Adds to what the field already holds. In a list that cannot be edited, such as the group
    // combo, the typed letter picks the entry that starts with it.
    static void typeInto(QWidget& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClicks(&field, text);
    }

    // Selects and deletes the old text first. An empty new text types nothing and so just clears
    // the field.
    static void replaceText(QLineEdit& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
    }

    // Must stay above settings, which is constructed from it and uses it.
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    // Today is 10 June 2021 in these tests. Expected dates that no test sets itself come from
    // here.
    FakeClock clock{localTime(2021, 6, 10, 15, 20)};
    ScriptedPrompts prompts;
    bool withHelp = true;
    std::vector<int> helpTopics;
};

TEST_F(NewItemSheetTest, OkNeedsATitle)
{
    auto sheet = openNew();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Quorvalen - Add Item"));
    auto& title = child<QLineEdit>(*sheet, "title");
    EXPECT_TRUE(title.hasFocus());
    EXPECT_FALSE(okButton(*sheet).isEnabled());

    typeInto(title, QStringLiteral("Buy milk"));
    EXPECT_TRUE(okButton(*sheet).isEnabled());
    // Clearing the title must disable OK again, so the button has to follow each change and not
    // only the first.
    replaceText(title, {});
    EXPECT_FALSE(okButton(*sheet).isEnabled());

    // Reached anyway (by a caller): the message, and the sheet stays open with nothing taken.
    sheet->accept();
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, NoTitleMessage);
    EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
    EXPECT_TRUE(sheet->item().title.empty());
}

TEST_F(NewItemSheetTest, EnterInAnyFieldPressesOk)
{
    // Focus passes over the other buttons first: OK must stay the default all the same.
    for (const char* field : {"date", "time", "title"}) {
        SCOPED_TRACE(field);
        auto sheet = openNew();
        typeInto(child<QLineEdit>(*sheet, "title"), QStringLiteral("Buy milk"));
        showPage(*sheet, SheetPage::Details);
        QTest::mouseClick(&child<QCheckBox>(*sheet, "specifyTime"), Qt::LeftButton);
        QTest::keyClick(&child<QCheckBox>(*sheet, "specifyTime"), Qt::Key_Tab);
        // Looked up as QWidget because the three names belong to a date edit, a time edit and a
        // line edit.
        auto& widget = child<QWidget>(*sheet, field);
        widget.setFocus();
        QTest::keyClick(&widget, Qt::Key_Return);
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
    }
}

TEST_F(NewItemSheetTest, StoredDefaultsMakeEveryNewItemWhicheverPagesWereShown)
{
    settings.setItemDefaults({true, true, true, 3});
    // The 15 is in minutes, while the item stores its lead in seconds, so 15 * 60 = 900 is
    // expected below.
    settings.setReminderDefaults({true, true, true, false, 15, true});
    // From no extra page to both. A page that was never shown must contribute the same stored
    // defaults as one that was shown and confirmed.
    const std::vector<std::vector<SheetPage>> visits{
        {}, {SheetPage::Details}, {SheetPage::Reminder}, {SheetPage::Details, SheetPage::Reminder}};
    // Holds the item made without visiting a page. The later ones are compared with it as a whole,
    // so a field that merely showing a page alters is caught even if no line here names it.
    std::optional<model::CToDoItem> first;
    for (const std::vector<SheetPage>& pages : visits) {
        SCOPED_TRACE(pages.size());
        auto sheet = openNew();
        typeInto(child<QLineEdit>(*sheet, "title"), QStringLiteral("Call Bob"));
        for (const SheetPage page : pages) {
            showPage(*sheet, page);
        }
        pressOk(*sheet);
        const model::CToDoItem& made = sheet->item();
        EXPECT_TRUE(made.hasDueDate());
        EXPECT_EQ(made.priority, 3);
        EXPECT_TRUE(made.noteShown);
        EXPECT_TRUE(made.inQuickList);
        EXPECT_TRUE(made.reminder.enabled);
        EXPECT_EQ(made.reminder.lead, 15 * 60);
        if (first) {
            EXPECT_EQ(made, *first);
        } else {
            first = made;
        }
    }
}

// A typed line break is stored as the files have it, as notes and the preview store it.
TEST_F(NewItemSheetTest, TheMessageKeepsTheLineBreaksOfTheFiles)
{
    auto sheet = openNew();
    typeInto(child<QLineEdit>(*sheet, "title"), QStringLiteral("Call Bob"));
    auto& message = child<QPlainTextEdit>(*sheet, "message");
    typeInto(message, QStringLiteral("about"));
    QTest::keyClick(&message, Qt::Key_Return);
    QTest::keyClicks(&message, QStringLiteral("the car"));
    pressOk(*sheet);
    // The editor's line break is a single newline, and OK turns it into the carriage return and
    // newline pair.
    EXPECT_EQ(sheet->item().message, "about\r\nthe car");
}

TEST_F(NewItemSheetTest, TheTimeTakesWhatIsTyped)
{
    settings.setItemDefaults({false, false, true, 2});
    auto sheet = openNew();
    typeInto(child<QLineEdit>(*sheet, "title"), QStringLiteral("call"));
    showPage(*sheet, SheetPage::Details);
    // The time field starts at midnight when it is switched on, so typing only an hour leaves the
    // minutes at 00.
    click(child<QCheckBox>(*sheet, "specifyTime"));
    auto& time = child<QTimeEdit>(*sheet, "time");
    time.setFocus();
    time.setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(&time, QStringLiteral("9"));
    time.setSelectedSection(QDateTimeEdit::AmPmSection);
    // With 9 already typed as the hour, P makes it 21:00, and the lower-case a below turns it back
    // to 09:00.
    QTest::keyClicks(&time, QStringLiteral("P"));
    EXPECT_EQ(time.time(), QTime(21, 0));
    QTest::keyClicks(&time, QStringLiteral("a"));
    EXPECT_EQ(time.time(), QTime(9, 0));
    // A half-typed hour counts once Return is pressed.
    time.setSelectedSection(QDateTimeEdit::HourSection);
    // A single 1 could still become 10, 11 or 12, so the field may be waiting for a second digit.
    // Return must take it as 1 o'clock and accept the sheet in the same key press.
    QTest::keyClicks(&time, QStringLiteral("1"));
    QTest::keyClick(&time, Qt::Key_Return);
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(sheet->item().reminder.dueTime, localTime(2021, 6, 10, 1, 0));
}

TEST_F(NewItemSheetTest, ABlankTitleIsNoTitle)
{
    auto sheet = openNew();
    auto& title = child<QLineEdit>(*sheet, "title");
    // Spaces alone do not count as a title, neither for the button nor for a direct accept().
    typeInto(title, QStringLiteral("   "));
    EXPECT_FALSE(okButton(*sheet).isEnabled());
    sheet->accept();
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, NoTitleMessage);
}

TEST_F(NewItemSheetTest, GroupComboPicksTheSheetsGroupAndOkTakesTheChoice)
{
    struct Case
    {
        const char* what;
        QString typed; // keys typed into the combo; empty: left alone
        std::string expected;
    };
    for (const Case& c : {Case{"untouched", {}, "Work"}, Case{"another group", QStringLiteral("E"), "Errands"}}) {
        SCOPED_TRACE(c.what);
        // Opened for the group as the tree spells it, which may differ in case.
        auto sheet = open(ItemBuilder().title("task"), true, SheetPage::General, "WORK");
        auto& combo = child<QComboBox>(*sheet, "group");
        // The group passed in as WORK is matched without regard to case, and the spelling from the
        // list wins. The untouched case therefore returns Work and not the spelling it was opened
        // with.
        EXPECT_EQ(combo.currentText(), QStringLiteral("Work"));
        if (!c.typed.isEmpty()) {
            typeInto(combo, c.typed);
        }
        pressOk(*sheet);
        EXPECT_EQ(sheet->groupName(), c.expected);
    }
}

TEST_F(NewItemSheetTest, SetAsDefaultOnDetailsChangesOnlyTheNextNewItem)
{
    // The third value gives new items a due date, and the fourth is the priority, where 2 is shown
    // as Normal and 3 as High.
    settings.setItemDefaults({false, false, true, 2});
    {
        auto sheet = openNew();
        showPage(*sheet, SheetPage::Details);
        EXPECT_TRUE(child<QCheckBox>(*sheet, "hasDueBy").isChecked());
        EXPECT_EQ(child<QComboBox>(*sheet, "priority").currentText(), QStringLiteral("Normal"));
        click(child<QCheckBox>(*sheet, "hasDueBy"));
        click(child<QCheckBox>(*sheet, "showNote"));
        typeInto(child<QComboBox>(*sheet, "priority"), QStringLiteral("H"));
        // Stores what the page currently shows, not what the item holds.
        click(child<QPushButton>(*sheet, "setItemDefaults"));
        EXPECT_TRUE(sheet->isVisible()) << "Set as Default does not close the sheet";
        // Cancelling drops the edits to the item but not the defaults stored a moment earlier. The
        // item keeps the priority 0 it was created with, although the page showed High.
        sheet->reject();
        EXPECT_EQ(sheet->item().priority, 0);
        EXPECT_FALSE(sheet->item().noteShown);
    }
    EXPECT_EQ(settings.itemDefaults(), (settings::ItemDefaults{true, false, false, 3}));

    auto next = openNew();
    showPage(*next, SheetPage::Details);
    EXPECT_FALSE(child<QCheckBox>(*next, "hasDueBy").isChecked());
    // The date field follows the check box, so without a due date it cannot be edited.
    EXPECT_FALSE(child<QDateEdit>(*next, "date").isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*next, "showNote").isChecked());
    EXPECT_EQ(child<QComboBox>(*next, "priority").currentText(), QStringLiteral("High"));
}

TEST_F(NewItemSheetTest, ReminderFollowsTheDueDateChosenOnDetails)
{
    const Time due = localTime(2021, 6, 12, 9, 30);
    // Opens directly on the Reminder page, so its state must come from the item without the
    // Details page having been visited.
    auto sheet = open(ItemBuilder().title("dentist").due(due).reminder(), true, SheetPage::Reminder);
    auto& remind = child<QCheckBox>(*sheet, "remind");
    auto& label = child<QLabel>(*sheet, "reminderTime");
    EXPECT_TRUE(remind.isEnabled());
    EXPECT_EQ(label.text(), QStringLiteral("09:30 AM, Saturday, June 12, 2021"));
    EXPECT_TRUE(label.font().bold());

    showPage(*sheet, SheetPage::Details);
    click(child<QCheckBox>(*sheet, "hasDueBy"));
    // Returning to the page is what the test uses to see the change made on Details. The reminder
    // controls are the same widgets throughout, so the references taken above stay valid.
    showPage(*sheet, SheetPage::Reminder);
    EXPECT_FALSE(remind.isEnabled());
    EXPECT_EQ(label.text(), QString::fromLatin1(NoDueDateText));
    EXPECT_FALSE(child<QCheckBox>(*sheet, "playSound").isEnabled());

    showPage(*sheet, SheetPage::Details);
    click(child<QCheckBox>(*sheet, "hasDueBy"));
    // Only the date is changed. The label must still say 09:30, so switching the due date off and
    // on again keeps the time.
    child<QDateEdit>(*sheet, "date").setDate(QDate(2021, 7, 1));
    showPage(*sheet, SheetPage::Reminder);
    EXPECT_TRUE(remind.isEnabled());
    EXPECT_EQ(label.text(), QStringLiteral("09:30 AM, Thursday, July 01, 2021"));

    // Due date taken away again: OK stores no due date and no reminder.
    showPage(*sheet, SheetPage::Details);
    click(child<QCheckBox>(*sheet, "hasDueBy"));
    pressOk(*sheet);
    EXPECT_FALSE(sheet->item().hasDueDate());
    // OK is pressed from the Details page and the Reminder page is not shown again, yet the
    // reminder must go together with the due date it depends on.
    EXPECT_FALSE(sheet->item().reminder.enabled);
}

TEST_F(NewItemSheetTest, ANewItemWithoutADueDateCannotRemind)
{
    settings.setItemDefaults({false, false, false, 2});
    // These begin with the same two values as in the test of stored defaults, where new items do
    // get a reminder. Here the missing due date must win over them.
    settings.setReminderDefaults({true, true, false, false, 0, false});
    auto sheet = openNew();
    typeInto(child<QLineEdit>(*sheet, "title"), QStringLiteral("someday"));
    // New items have no due date by default, so the reminder page offers no reminder.
    showPage(*sheet, SheetPage::Reminder);
    EXPECT_FALSE(child<QCheckBox>(*sheet, "remind").isEnabled());
    EXPECT_FALSE(child<QCheckBox>(*sheet, "remind").isChecked());
    EXPECT_EQ(child<QLabel>(*sheet, "reminderTime").text(), QString::fromLatin1(NoDueDateText));
    pressOk(*sheet);
    EXPECT_FALSE(sheet->item().hasDueDate());
    EXPECT_FALSE(sheet->item().reminder.enabled);
}

TEST_F(NewItemSheetTest, WithoutSpecifiedTimeTheItemIsDueAtMidnightOfTheChosenDate)
{
    settings.setItemDefaults({false, false, true, 2});
    // The seconds are deliberate: the field has to show 15:45:30 and not round it to the minute.
    const Time dueAfternoon = localTime(2021, 6, 12, 15, 45, 30);
    const Time preset = localTime(2021, 8, 3, 11, 0);

    {
        SCOPED_TRACE("edit: specify-time turned off");
        auto sheet = open(ItemBuilder().title("t").due(dueAfternoon), true, SheetPage::Details);
        auto& specify = child<QCheckBox>(*sheet, "specifyTime");
        auto& time = child<QTimeEdit>(*sheet, "time");
        // An item due at a time other than midnight opens with the box already checked.
        ASSERT_TRUE(specify.isChecked());
        EXPECT_EQ(time.time(), QTime(15, 45, 30));
        // Turning the box off clears the time at once but keeps the date, so the item ends up due
        // at 00:00 on 12 June.
        click(specify);
        EXPECT_EQ(time.time(), QTime(0, 0));
        EXPECT_FALSE(time.isEnabled());
        pressOk(*sheet);
        EXPECT_EQ(sheet->item().reminder.dueTime, localTime(2021, 6, 12, 0, 0));
    }
    // The preset is 11:00, but a new item takes only its day. The result must be midnight whether
    // the date passes through the Details page or goes straight from the preset to the item.
    for (const bool visitDetails : {false, true}) {
        SCOPED_TRACE(visitDetails ? "new item on a chosen day, Details seen" : "new item on a chosen day");
        auto sheet = openNew(preset);
        typeInto(child<QLineEdit>(*sheet, "title"), QStringLiteral("party"));
        if (visitDetails) {
            showPage(*sheet, SheetPage::Details);
            EXPECT_EQ(child<QDateEdit>(*sheet, "date").date(), QDate(2021, 8, 3));
            EXPECT_FALSE(child<QCheckBox>(*sheet, "specifyTime").isChecked());
        }
        pressOk(*sheet);
        EXPECT_EQ(sheet->item().reminder.dueTime, localTime(2021, 8, 3, 0, 0));
    }
}

TEST_F(NewItemSheetTest, RepeatAndMinutesAsTyped)
{
    struct Case
    {
        const char* what;
        bool repeat;
        const char* radio; // nullptr: none clicked
        // The stored repeat code: 0 for no repeat, 2 for weekly and 4 for yearly. Turning repeat
        // on without choosing a radio gives 1.
        std::int32_t kind;
    };
    const Case cases[] = {
        {"repeat with no radio", true, nullptr, 1},
        {"weekly", true, "repeatWeek", 2},
        {"yearly", true, "repeatYear", 4},
        {"radio chosen, then repeat turned off", false, "repeatMonth", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sheet = open(ItemBuilder().title("t").due(localTime(2021, 6, 12, 9, 0)).reminder(), true);
        showPage(*sheet, SheetPage::Reminder);
        auto& repeat = child<QCheckBox>(*sheet, "repeat");
        // The item starts without a repeat, so the first click turns it on and enables the radios.
        // The last case clicks again after choosing monthly, and that choice must not be stored.
        click(repeat);
        EXPECT_TRUE(child<QRadioButton>(*sheet, "repeatDay").isEnabled());
        if (c.radio != nullptr) {
            click(child<QRadioButton>(*sheet, c.radio));
        }
        if (!c.repeat) {
            click(repeat);
            EXPECT_FALSE(child<QRadioButton>(*sheet, "repeatDay").isEnabled());
        }
        auto& minutes = child<QLineEdit>(*sheet, "minutes");
        replaceText(minutes, QStringLiteral("15m"));
        // The letter makes the whole entry fall back to 0. It does not leave the 15 that was typed
        // before it.
        EXPECT_EQ(minutes.text(), QStringLiteral("0"));
        // Removes that 0 first, so that typing 20 gives 20 minutes, stored as 20 * 60 = 1200
        // seconds.
        QTest::keyClick(&minutes, Qt::Key_Backspace);
        QTest::keyClicks(&minutes, QStringLiteral("20"));
        pressOk(*sheet);
        EXPECT_EQ(sheet->item().reminder.repeat, c.kind);
        EXPECT_EQ(sheet->item().reminder.lead, 20 * 60);
    }
}

TEST_F(NewItemSheetTest, EmailReminderWithoutRecipientWarnsAndIsStillTaken)
{
    auto sheet = open(ItemBuilder().title("t").due(localTime(2021, 6, 12, 9, 0)).reminder(), true);
    showPage(*sheet, SheetPage::Reminder);
    auto& address = child<QLineEdit>(*sheet, "emailAddress");
    EXPECT_FALSE(address.isEnabled());
    click(child<QCheckBox>(*sheet, "email"));
    EXPECT_TRUE(address.isEnabled());
    // pressOk() insists on an accepted sheet, so the warning checked below informs the user but
    // does not hold the sheet open.
    pressOk(*sheet);

    EXPECT_TRUE(sheet->item().reminder.email);
    EXPECT_TRUE(sheet->item().reminder.enabled);
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
    // rfind() with start 0 can only match at the beginning, so a result of 0 means that the
    // message starts with this text.
    EXPECT_EQ(prompts.messages[0].first.rfind("You have requested that E-Mail be sent to remind you", 0), 0U);

    // With a recipient typed on the page it is stored and there is nothing to warn about.
    prompts.messages.clear();
    auto second = open(ItemBuilder().title("t").due(localTime(2021, 6, 12, 9, 0)).reminder(), true);
    showPage(*second, SheetPage::Reminder);
    click(child<QCheckBox>(*second, "email"));
    typeInto(child<QLineEdit>(*second, "emailAddress"), QStringLiteral("me@example.org"));
    pressOk(*second);
    // The typed address is kept in the settings under MailTo.
    EXPECT_EQ(settings.get<settings::Setting::MailTo>(), "me@example.org");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(NewItemSheetTest, AnEditConfirmedOnEveryPageChangesNothing)
{
    // With a recipient already set, the e-mail reminder of this item gives no reason for a
    // warning, and confirming the sheet must leave the address as it is.
    settings.set<settings::Setting::MailTo>("boss@example.org");
    // Uses values that a careless round trip through the widgets would change: bytes 0x93 and
    // 0x94, which are not valid UTF-8 on their own, a CR LF line break, and a due time with
    // seconds.
    model::CToDoItem item = ItemBuilder()
                                .id(7)
                                .created(1'500'000'000)
                                .title("Quarterly \x93report\x94") // not UTF-8: shown as cp1252
                                .message("line one\r\nline two")
                                .priority(3)
                                .due(localTime(2021, 6, 12, 15, 45, 30))
                                .reminder()
                                .quickList()
                                .noteShown();
    item.reminder.repeat = 3;
    // One and a half minutes. The field works in whole minutes, so writing its value back
    // untouched would store 60 or 120 instead of 90.
    item.reminder.lead = 90; // not whole minutes
    item.reminder.email = true;
    item.reminder.playSound = false;
    item.backgroundColour = 0x00C0FFEE;

    // Starting on General and on Reminder covers two orders in which the pages are first shown.
    // Neither may change the item.
    for (const SheetPage first : {SheetPage::General, SheetPage::Reminder}) {
        SCOPED_TRACE(static_cast<int>(first));
        auto sheet = open(item, true, first);
        EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Quorvalen - Properties"));
        for (const SheetPage page : {SheetPage::General, SheetPage::Details, SheetPage::Reminder, SheetPage::Note}) {
            showPage(*sheet, page);
        }
        EXPECT_EQ(child<gui::CColourPicker>(*sheet, "backPicker").colour(), 0x00C0FFEEU);
        pressOk(*sheet);
        // Compares the whole item, so a page that rewrites any compared field on confirmation
        // fails here.
        EXPECT_EQ(sheet->item(), item);
        EXPECT_EQ(sheet->groupName(), "Work");
        EXPECT_EQ(settings.get<settings::Setting::MailTo>(), "boss@example.org");
        EXPECT_TRUE(prompts.messages.empty());
    }
}

TEST_F(NewItemSheetTest, HelpNamesTheTopicOfTheCurrentPage)
{
    auto sheet = open(ItemBuilder().title("t"), true);
    struct Case
    {
        SheetPage page;
        // Empty where the page has no topic: neither F1 nor the Help button may then call the
        // callback.
        std::vector<int> topics;
    };
    for (const Case& c : {Case{SheetPage::General, {38}},
                          Case{SheetPage::Details, {40}},
                          Case{SheetPage::Reminder, {39}},
                          Case{SheetPage::Note, {}}}) {
        SCOPED_TRACE(static_cast<int>(c.page));
        helpTopics.clear();
        showPage(*sheet, c.page);
        QTest::keyClick(sheet.get(), Qt::Key_F1);
        EXPECT_EQ(helpTopics, c.topics);
        // Cleared between F1 and the button, so that each must report the topic on its own.
        helpTopics.clear();
        click(*sheet->buttons().button(QDialogButtonBox::Help));
        EXPECT_EQ(helpTopics, c.topics);
    }

    // Applies to the next open() only. Without a callback the sheet has no Help button, and F1
    // must do nothing.
    withHelp = false;
    auto without = open(ItemBuilder().title("t"), true);
    EXPECT_EQ(without->buttons().button(QDialogButtonBox::Help), nullptr);
    QTest::keyClick(without.get(), Qt::Key_F1);
    EXPECT_TRUE(helpTopics.empty());
}

} // namespace
} // namespace quorvalen::test
