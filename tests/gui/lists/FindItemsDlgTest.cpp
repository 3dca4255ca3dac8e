// Find Items: its controls, their enabling rules, and searches run through them.

#include "gui/lists/FindItemsDlg.h"

#include <array>
#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include "ListsFixture.h"
#include "core/settings/AppSettings.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;
using namespace Qt::Literals::StringLiterals;
using Titles = std::vector<std::string>;

// The widget tests run in UTC; the fixture clock stands at 2020-09-13 12:26:40.
constexpr Time Sep12Start = 1599868800;
// A day has 86400 seconds, so adding 86399 gives 23:59:59, and one more is already the first
// second of September 13.
constexpr Time Sep12End = Sep12Start + 86399;

// The four items are laid out around the searches: two fall on September 12, at its first and its
// last second, one falls a second later and one has no due date. Only "notes" has a reminder.
class FindItemsDlgTest : public quorvalen::test::AccountFixture
{
protected:
    void SetUp() override
    {
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().id(1).title("Report").message("weekly numbers").due(Sep12Start),
                       ItemBuilder().id(2).title("notes").message("Report draft").due(Sep12End).reminder(),
                       ItemBuilder().id(3).title("later").due(Sep12End + 1),
                       ItemBuilder().id(4).title("undated").message("the report")}}});
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
        // Set before the dialog is built, which takes its first sort column from here.
        settings.set<settings::Setting::FindSortCol>(1); // by message
        dialog = std::make_unique<CFindItemsDlg>(*account, settings, prompts, clock, menu);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Destroys the dialog while the account, the settings and the menu it was given still exist.
    void TearDown() override { dialog.reset(); }

    [[nodiscard]] const CFindItemsDlg::Controls& c() const { return dialog->controls(); }
    [[nodiscard]] Titles rows() const { return rowTitles(dialog->list()); }
    void clickFind() { QTest::mouseClick(c().find, Qt::LeftButton); }

    RecordingListMenu menu;
    std::unique_ptr<CFindItemsDlg> dialog;
};

TEST_F(FindItemsDlgTest, StartsFromTheSameValues)
{
    EXPECT_EQ(dialog->windowTitle(), u"Quorvalen - Find Items"_s);
    EXPECT_TRUE(c().textKind->isChecked());
    EXPECT_TRUE(c().textKind->font().bold());
    EXPECT_TRUE(c().text->text().isEmpty());
    EXPECT_EQ(c().field->currentText(), u"any text fields"_s);
    // The space at the end belongs to the entry's text.
    EXPECT_EQ(c().dateField->currentText(), u"Due By time "_s);
    EXPECT_TRUE(c().earliest->isChecked());
    EXPECT_FALSE(c().latest->isChecked());
    EXPECT_EQ(c().condition->currentText(), u"are done"_s);
    // Both ends start at the fixture clock's present time, so the expected values are fixed
    // whatever day the test is run.
    for (const QDateEdit* date : {c().earliestDate, c().latestDate}) {
        EXPECT_EQ(date->date(), QDate(2020, 9, 13));
    }
    for (const QTimeEdit* time : {c().earliestTime, c().latestTime}) {
        EXPECT_EQ(time->time(), QTime(12, 26, 40));
    }
    // The text field has the focus, so Return there searches; elsewhere Done is the default.
    EXPECT_TRUE(c().find->isDefault());
    // A widget receives the focus only in an active window, and the change of default button below
    // depends on the focus moving.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    c().field->setFocus();
    EXPECT_TRUE(c().done->isDefault());
    // The column stored in SetUp, not a built-in one.
    EXPECT_EQ(dialog->list().sortColumn(), 1);
}

TEST_F(FindItemsDlgTest, ControlsAreEnabledForTheChosenKindAndChecks)
{
    // What is enabled: text controls, date controls, earliest pickers, latest pickers, condition.
    using State = std::array<bool, 5>;
    // Each flag is true only if all the controls of its group are enabled.
    const auto state = [&] {
        return State{c().text->isEnabled() && c().field->isEnabled() && c().textLabel->isEnabled(),
                     c().dateField->isEnabled() && c().earliest->isEnabled() && c().latest->isEnabled(),
                     c().earliestDate->isEnabled() && c().earliestTime->isEnabled(),
                     c().latestDate->isEnabled() && c().latestTime->isEnabled(),
                     c().condition->isEnabled() && c().conditionLabel->isEnabled()};
    };
    // The steps build on each other in one dialog. "Latest on" and "earliest off" change the check
    // boxes while searching by date. In the last two steps the date pickers are disabled, although
    // latest is still checked.
    const std::vector<std::tuple<const char*, QWidget*, State>> steps{
        {"at first", nullptr, {true, false, false, false, false}},
        {"by date", c().dateKind, {false, true, true, false, false}},
        {"latest on", c().latest, {false, true, true, true, false}},
        {"earliest off", c().earliest, {false, true, false, true, false}},
        {"special", c().specialKind, {false, false, false, false, true}},
        {"text again", c().textKind, {true, false, false, false, false}},
    };
    for (const auto& [name, clicked, expected] : steps) {
        SCOPED_TRACE(name);
        // The first step clicks nothing and checks the dialog as it opened.
        if (clicked != nullptr) {
            // Clicks near the left edge, where the round or square indicator is, since the widget
            // may be wider than its label.
            QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(5, clicked->height() / 2));
        }
        EXPECT_EQ(state(), expected);
    }
}

TEST_F(FindItemsDlgTest, FindReplacesTheRowsWithWhatTheControlsAskFor)
{
    // Finds the word in the title of one item and in the message of another. "undated" holds "the
    // report" and is not found, so upper and lower case are told apart.
    QTest::keyClicks(c().text, u"Report"_s);
    clickFind();
    EXPECT_EQ(rows(), (Titles{"notes", "Report"})); // by message: "Report draft" < "weekly numbers"

    // A whole day picked to the second: both of its ends count, the next day does not.
    QTest::mouseClick(c().dateKind, Qt::LeftButton, {}, QPoint(5, c().dateKind->height() / 2));
    c().earliestDate->setDate(QDate(2020, 9, 12));
    c().earliestTime->setTime(QTime(0, 0, 0));
    // The latest end is off at first, and its pickers are disabled until this click.
    QTest::mouseClick(c().latest, Qt::LeftButton, {}, QPoint(5, c().latest->height() / 2));
    c().latestDate->setDate(QDate(2020, 9, 12));
    c().latestTime->setTime(QTime(23, 59, 59));
    clickFind();
    // The items due at 00:00:00 and 23:59:59 are both found. "later" is due one second after the
    // range, and "undated" has no due date to compare.
    EXPECT_EQ(rows(), (Titles{"notes", "Report"}));

    QTest::mouseClick(c().specialKind, Qt::LeftButton, {}, QPoint(5, c().specialKind->height() / 2));
    c().condition->setCurrentIndex(3); // have a reminder
    clickFind();
    EXPECT_EQ(rows(), Titles{"notes"});

    // The rows offer the list's menu; a sort chosen by the header is kept.
    clickRow(dialog->list(), 0);
    const QPoint onRow = dialog->list().visualRect(dialog->list().model()->index(0, 0)).center();
    // The event is built by hand and needs the same point twice, in viewport and in screen
    // coordinates.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onRow, dialog->list().viewport()->mapToGlobal(onRow));
    QApplication::sendEvent(dialog->list().viewport(), &rightClick);
    ASSERT_EQ(menu.requests.size(), 1U);
    EXPECT_EQ(menu.requests[0].list, &dialog->list());
    EXPECT_EQ(menu.requests[0].anchor, MenuAnchor::TopLeft);
    QHeaderView& header = *dialog->list().header();
    // The position is the left edge of column 2 in the header's viewport; five pixels further the
    // click is inside that column.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(header.sectionViewportPosition(2) + 5, 5));
    // The setting goes from 1 to 2 as soon as the header is clicked, while the dialog is still
    // open.
    EXPECT_EQ(settings.get<settings::Setting::FindSortCol>(), 2);

    QTest::mouseClick(c().done, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Done counts as accepting the dialog, not as cancelling it.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
} // namespace quorvalen::gui::test
