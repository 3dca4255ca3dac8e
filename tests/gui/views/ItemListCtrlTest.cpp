/*
 * Drives the item list widget with real mouse and key events on screen, then checks both what the
 * rows show and what the account holds. A test calls show() first, since the account has to be
 * opened before the list is built on it, and then picks rows with select(). Answers to
 * confirmation questions are put into the scripted prompts before the action, because the action
 * asks while it runs. Results are read by id from the account and by row from the list's model, so
 * a change that reached just one of the two is noticed.
 */
#include "gui/views/ItemListCtrl.h"

#include <memory>

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include "gui/views/ItemListModel.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui {
namespace {

using test::ItemBuilder;

// Times in UTC, where the widget tests run; the fixture clock stands at 2020-09-13 12:26:40.
constexpr Time Sep12At0900 = 1599901200;
// Two days after Sep12At0900 (2 * 86400 seconds) and the first 09:00 after the clock's present. An
// item overdue since September 12 therefore lands here when postponed, not on September 13 at
// 09:00, which has already passed.
constexpr Time Sep14At0900 = 1600074000;
constexpr Time Sep20At0900 = 1600592400;
constexpr Time Sep21At0900 = 1600678800;

const std::string NoSelection = "You must select at least one item to perform this action.";

// The account, the prompts and the clock come from the base class. Ids follow the order of the
// items given to show(), while rows follow the sort order, so row 0 need not be id 1.
class ItemListCtrlTest : public test::AccountFixture
{
protected:
    // Opens an account whose group "Work" holds the items (ids 1, 2, ... in this order) and
    // shows that group in a list on screen.
    void show(const std::vector<model::CToDoItem>& items)
    {
        makeAccount("Acc", {{"Work", items}});
        // The ASSERT macros return from the enclosing function, so show() has to be void.
        ASSERT_EQ(open("Acc"), model::OpenResult::Opened);
        list = std::make_unique<CItemListCtrl>(*account, prompts, clock);
        list->resize(700, 400);
        list->show();
        // The row rectangles and the simulated clicks need a window that is really laid out, so
        // the rows are loaded after it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        list->showGroup(*account->group("Work"));
    }

    // Reads the display text through the model. The row counts in the order shown, not in the
    // order the items were added.
    [[nodiscard]] QString cell(int row, int column) const
    {
        return list->model()->index(row, column).data().toString();
    }
    // Names from top to bottom, so that one comparison covers the order of the rows and which of
    // them are present.
    [[nodiscard]] std::vector<std::string> titles() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            texts.push_back(cell(row, 0).toStdString());
        }
        return texts;
    }
    // The point is in viewport coordinates, so events using it go to list->viewport() and not to
    // the list itself.
    [[nodiscard]] QPoint rowPoint(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
    // Selects the rows by clicking them, the first plainly and the others with Ctrl.
    void select(std::initializer_list<int> rows)
    {
        // Starts empty, so the first click drops any earlier selection and the result does not
        // depend on it. Ctrl toggles, so a row named twice would end up unselected.
        Qt::KeyboardModifiers modifiers;
        for (const int row : rows) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
            modifiers = Qt::ControlModifier;
        }
    }
    // Looks the item up afresh at each call, bypassing the list's own copy. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value; an unknown id fails the test and
    // yields a default item.
    [[nodiscard]] model::CToDoItem stored(std::uint32_t id) const
    {
        model::CToDoItem item;
        EXPECT_TRUE(account->getItem("Work", id, item)) << id;
        return item;
    }

    std::unique_ptr<CItemListCtrl> list; // made after the account, destroyed before it
};

TEST_F(ItemListCtrlTest, ShowsFourColumnsOfTexts)
{
    show({ItemBuilder().title("Report").message("Line one\r\nline\ttwo").due(Sep20At0900).priority(3)});
    const QStringList headers = {
        QStringLiteral("Name"), QStringLiteral("Message"), QStringLiteral("Date"), QStringLiteral("Priority")};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
    }
    EXPECT_EQ(cell(0, 0), QStringLiteral("Report"));
    // Carriage return, line feed and tab each become one blank, hence two blanks after "one" and
    // one after "line".
    EXPECT_EQ(cell(0, 1), QStringLiteral("Line one  line two"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Sunday, September 20, 2020, 09:00 AM"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("High"));
    EXPECT_FALSE(list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // With no rows there is no text to measure, so the three fixed columns fall back to 120 pixels
    // and the message column gets at least that.
    list->showItems({}, {});
    for (const int column : {0, 2, 3}) {
        EXPECT_EQ(list->columnWidth(column), 120) << column;
    }
    EXPECT_GE(list->columnWidth(1), 120);
}

// Checks how the width is shared out: a title of 320 letters would push the other columns off
// screen without a cap, and the message column absorbs whatever the rest leave.
TEST_F(ItemListCtrlTest, ALongTitleIsCappedTheMessageTakesTheRestAndTheUsersWidthsStay)
{
    show({ItemBuilder().title(std::string(320, 'W')).message("m").due(Sep20At0900), ItemBuilder().title("short")});
    const auto totalWidth = [this] {
        int total = 0;
        for (int column = 0; column < 4; ++column) {
            total += list->columnWidth(column);
        }
        return total;
    };
    // A narrow window tests the squeeze and a wide one the filling of spare room. Showing the
    // group again after the resize has the widths worked out for the new size.
    for (const int windowWidth : {700, 1600}) {
        SCOPED_TRACE(windowWidth);
        list->resize(windowWidth, 400);
        list->showGroup(*account->group("Work"));
        EXPECT_LE(list->columnWidth(0), 320);
        EXPECT_GE(list->columnWidth(1), 148);
        // Row 0 is the dated item, as the capital W sorts before "short". The comparison is strict
        // because a cell needs some margin around its text.
        EXPECT_GT(list->columnWidth(2), list->fontMetrics().horizontalAdvance(cell(0, 2))) << "dates are not cut";
        EXPECT_EQ(totalWidth(), list->viewport()->width()) << "every column on screen, none short of the edge";
    }

    // 90 is less than the 120 of an empty list and 200 is set just as arbitrarily, so widths
    // computed afresh would be noticed. The message column has to make up the difference for the
    // total to match the viewport again.
    list->header()->resizeSection(0, 90); // as the user's drag does
    list->header()->resizeSection(3, 200);
    list->showGroup(*account->group("Work"));
    EXPECT_EQ(list->columnWidth(0), 90);
    EXPECT_EQ(list->columnWidth(3), 200);
    EXPECT_EQ(totalWidth(), list->viewport()->width());
}

// The ids are apple 1, Banana 2 and cherry 3. Names compare by character code, so "B" (66) comes
// before "a" (97).
TEST_F(ItemListCtrlTest, HeaderClickSortsAscendingAndKeepsTheSelection)
{
    show({ItemBuilder().title("apple").due(Sep20At0900),
          ItemBuilder().title("Banana"),
          ItemBuilder().title("cherry").due(Sep12At0900)});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Banana", "apple", "cherry"})) << "capital letters first";
    select({1});
    // This local spy hides the fixture's stored() for the rest of the test.
    QSignalSpy stored(list.get(), &CItemListCtrl::sortColumnChanged);

    // Clicks 10 pixels inside the section, because the mouse resizes a column instead of sorting
    // when it is right at a section's edge. The header has a viewport of its own, which takes the
    // event.
    const auto clickHeader = [&](int column) {
        QHeaderView* header = list->header();
        const QPoint point(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    };
    clickHeader(2);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Banana", "cherry", "apple"})) << "undated first";
    EXPECT_EQ(list->sortColumn(), 2);
    EXPECT_EQ(list->header()->sortIndicatorSection(), 2);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // Apple was selected in row 1 and now stands in row 2: the selection follows the id, not the
    // row.
    EXPECT_EQ(list->selectedItemIds(), std::vector<std::uint32_t>{1});

    // A second click on the same header would normally turn the order round in Qt; here both the
    // rows and the indicator have to stay ascending.
    clickHeader(2);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Banana", "cherry", "apple"})) << "never descending";
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // One signal per click, even though the second click names the column already in use.
    EXPECT_EQ(stored.count(), 2);
}

// Goes through the four outcomes of F2 in turn: cancelled, refused, accepted, and not started at
// all. The steps share one list, so the counts at the end cover the earlier steps too.
TEST_F(ItemListCtrlTest, F2RenamesTheItemInTheAccount)
{
    show({ItemBuilder().title("Old"), ItemBuilder().title("Other")});
    list->setLabelsEditable(true);
    QSignalSpy renamed(list.get(), &CItemListCtrl::itemRenamed);

    select({0});
    QTest::keyClick(list.get(), Qt::Key_F2);
    // The view creates the editor itself and gives it the focus, so the focus widget is the way to
    // reach it.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("New"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(1).title, "Old") << "cancelled";

    // Blanks typed over the title: refused, and the editor stays open with the old title.
    QTest::keyClick(list.get(), Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("  "));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(1).title, "Old");
    // Exactly one message: cancelling with Escape showed none, and the blank title showed one.
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, "You must enter a title for this item.");
    // The same editor object has to keep the focus, since the next step types into this pointer.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("Old"));

    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("New"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits from a queued call
    EXPECT_EQ(stored(1).title, "New");
    EXPECT_EQ(titles(), (std::vector<std::string>{"New", "Other"}));
    // The cancelled and the refused attempt sent no signal. Argument 1 of the signal is the item's
    // id.
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(1).value<std::uint32_t>(), 1U);

    // Two selected rows: no editing.
    select({0, 1});
    QTest::keyClick(list.get(), Qt::Key_F2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

// The titles are already in sort order, so rows 0, 1 and 2 are ids 1, 2 and 3.
TEST_F(ItemListCtrlTest, SpaceTogglesDoneAndDoneRowsLookDone)
{
    show({ItemBuilder().title("a"), ItemBuilder().title("b").done(), ItemBuilder().title("c")});
    const auto done = [&](int row) {
        return list->model()->index(row, 0).data(ItemListModel::DoneRole).toBool();
    };
    const QIcon openIcon = list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon doneIcon = list->model()->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    // Icons that share their data have the same cache key. The later comparison with doneIcon
    // therefore also requires the model to hand out one shared icon for done rows instead of
    // building a new one per call.
    EXPECT_NE(openIcon.cacheKey(), doneIcon.cacheKey());

    select({0, 1}); // one done, one not: both become done
    QTest::keyClick(list.get(), Qt::Key_Space);
    EXPECT_TRUE(stored(1).done);
    EXPECT_TRUE(stored(2).done);
    EXPECT_TRUE(done(0));
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), doneIcon.cacheKey());
    QTest::keyClick(list.get(), Qt::Key_Space); // all done: all undone
    EXPECT_FALSE(stored(1).done);
    EXPECT_FALSE(stored(2).done);
    EXPECT_FALSE(stored(3).done) << "not selected";

    // A done row paints struck through in the dimmed text colour.
    QTest::keyClick(list.get(), Qt::Key_Space);
    QStyleOptionViewItem option;
    option.initFrom(list.get());
    auto* delegate = static_cast<QStyledItemDelegate*>(list->itemDelegate());
    // initStyleOption is protected, but a derived class may name it through its own type. The
    // pointer to member is then called on the list's delegate, and virtual dispatch reaches that
    // delegate's override.
    struct Probe : QStyledItemDelegate
    {
        static void init(QStyledItemDelegate* d, QStyleOptionViewItem* o, const QModelIndex& i)
        {
            (d->*(&Probe::initStyleOption))(o, i);
        }
    };
    for (const int row : {0, 2}) {
        // A fresh copy for each row, because the call writes the font and palette into it and the
        // changes of a done row would otherwise carry over to the next.
        QStyleOptionViewItem shown = option;
        Probe::init(delegate, &shown, list->model()->index(row, 0));
        EXPECT_EQ(shown.font.strikeOut(), done(row)) << row;
        EXPECT_EQ(shown.palette.color(QPalette::Text) == option.palette.color(QPalette::Disabled, QPalette::Text),
                  done(row))
            << row;
    }
}

TEST_F(ItemListCtrlTest, DoubleClickTogglesTheNote)
{
    show({ItemBuilder().title("a")});
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_TRUE(stored(1).noteShown);
    // selectedRecords() returns what the list holds, and front() relies on the double click having
    // selected the row.
    EXPECT_TRUE(list->selectedRecords().front().noteShown) << "row refreshed";

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_FALSE(stored(1).noteShown);
}

TEST_F(ItemListCtrlTest, DeleteKeyRemovesAfterConfirmation)
{
    // Both answers start from the same three items, so the account is set up anew in each pass.
    // The messages are compared as a whole and are emptied for that reason.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        restart();
        prompts.messages.clear();
        show({ItemBuilder().title("a"), ItemBuilder().title("b"), ItemBuilder().title("c")});
        QTest::keyClick(list.get(), Qt::Key_Delete);
        EXPECT_EQ(messageTexts(), std::vector<std::string>{NoSelection});

        select({0, 2});
        prompts.answers = {yes};
        QTest::keyClick(list.get(), Qt::Key_Delete);
        // The last question is read because the questions, unlike the messages, are not cleared
        // here between the passes.
        EXPECT_EQ(prompts.questions.back(), "Are you sure you want to delete the item(s) selected permanently?");
        EXPECT_EQ(account->group("Work")->size(), yes ? 1U : 3U);
        EXPECT_EQ(titles(), (yes ? std::vector<std::string>{"b"} : std::vector<std::string>{"a", "b", "c"}));
    }
}

// Rows are handled from the top: a is postponed, b has no date and raises the question, and No
// ends the run before c is reached.
TEST_F(ItemListCtrlTest, PostponeAsksAboutAnUndatedItemAndNoStops)
{
    show({ItemBuilder().title("a").due(Sep12At0900),
          ItemBuilder().title("b"),
          ItemBuilder().title("c").due(Sep20At0900)});
    list->setRemoveAfterAction(false);
    select({0, 1, 2});
    prompts.answers = {false};
    list->postponeOneDay();

    ASSERT_EQ(prompts.questions.size(), 1U);
    EXPECT_EQ(prompts.questions[0],
              "The item called 'b' cannot be postponed because it does not have a due date "
              "set.\n\nShould I continue with the rest of the items?");
    EXPECT_EQ(stored(1).reminder.dueTime, Sep14At0900) << "overdue: tomorrow at the old time";
    EXPECT_EQ(stored(3).reminder.dueTime, Sep20At0900) << "after No: unchanged";
    EXPECT_EQ(cell(0, 2), QStringLiteral("Monday, September 14, 2020, 09:00 AM"));
    // Just the postponed item stays selected, which is why the three rows are selected again for
    // the second run.
    EXPECT_EQ(list->selectedItemIds(), std::vector<std::uint32_t>{1});

    select({0, 1, 2});
    prompts.answers = {true};
    list->postponeOneDay();
    // Item a is no longer overdue, so this time it moves by exactly one day, from September 14 to
    // September 15.
    EXPECT_EQ(stored(1).reminder.dueTime, Sep14At0900 + 86400);
    EXPECT_EQ(stored(3).reminder.dueTime, Sep21At0900) << "future: one day later";
    EXPECT_EQ(list->selectedItemIds(), (std::vector<std::uint32_t>{1, 3}));
}

// Leaves the remove-after-action setting as the list starts with it, unlike the postpone test,
// which turns it off. Rows leave the list while their items stay in the account.
TEST_F(ItemListCtrlTest, ActionsWithRemoveAfterActionTakeTheirRowsOut)
{
    show({ItemBuilder().title("a").due(Sep12At0900),
          ItemBuilder().title("b"),
          ItemBuilder().title("c").due(Sep20At0900),
          ItemBuilder().title("d")});
    QSignalSpy changed(list.get(), &CItemListCtrl::rowsChanged);
    select({0, 3});
    list->markItemsComplete();
    EXPECT_TRUE(stored(1).done);
    EXPECT_TRUE(stored(4).done);
    EXPECT_FALSE(stored(2).done);
    EXPECT_EQ(titles(), (std::vector<std::string>{"b", "c"}));

    // Stopped at the undated row: only the postponed row leaves the list.
    select({0, 1});
    prompts.answers = {false};
    list->postponeOneDay();
    // The undated b comes first here, so No stops the run before anything is postponed and both
    // rows stay.
    EXPECT_EQ(titles(), (std::vector<std::string>{"b", "c"}));
    select({1, 0});
    prompts.answers = {true};
    list->postponeOneDay();
    EXPECT_EQ(titles(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(stored(3).reminder.dueTime, Sep21At0900);
    // Two signals: one for the completed rows and one for the postponed c. The run that was
    // stopped took no row out and adds none.
    EXPECT_EQ(changed.count(), 2);
}

// Starts with one item in the quick list and one outside it, so the selection is mixed. Adding has
// to reach the item's flag, the separate quick list object and the rows, which the any...
// questions are answered from.
TEST_F(ItemListCtrlTest, QuickListActionsFollowTheRows)
{
    show({ItemBuilder().title("a"), ItemBuilder().title("b").quickList()});
    select({0, 1});
    EXPECT_TRUE(list->anySelectedNotInQuickList());
    list->addToQuickList();
    EXPECT_TRUE(stored(1).inQuickList);
    EXPECT_TRUE(quickList.contains("Work", 1));
    EXPECT_FALSE(list->anySelectedNotInQuickList()) << "rows refreshed";
    list->removeFromQuickList();
    EXPECT_FALSE(stored(1).inQuickList);
    EXPECT_FALSE(stored(2).inQuickList);
    EXPECT_FALSE(list->anySelectedInQuickList());
}

TEST_F(ItemListCtrlTest, ContextMenuOnlyOnRowsAndWhenEnabled)
{
    show({ItemBuilder().title("a")});
    QSignalSpy requested(list.get(), &CItemListCtrl::contextMenuRequested);
    // Sends the event straight to the viewport with matching local and global points, so no
    // selecting click comes with it.
    const auto mouseMenu = [&](QPoint point) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
        QApplication::sendEvent(list->viewport(), &event);
    };
    const auto keyboardMenu = [&] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, {}, list->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(list.get(), &event);
    };
    // One row fills just the top of a list 400 pixels high, so 5 pixels above the bottom edge is
    // blank space.
    mouseMenu(QPoint(20, list->viewport()->height() - 5));
    keyboardMenu();
    EXPECT_EQ(requested.count(), 0) << "below the rows; keyboard without a selection";

    mouseMenu(rowPoint(0));
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toPoint(), list->viewport()->mapToGlobal(rowPoint(0)));
    select({0});
    keyboardMenu();
    ASSERT_EQ(requested.count(), 2);
    // The keyboard has no pointer position, so the menu is placed at the top left corner inside
    // the list's frame, whatever point the event carries.
    EXPECT_EQ(requested.at(1).at(0).toPoint(), list->mapToGlobal(list->contentsRect().topLeft()));

    list->setContextMenuEnabled(false);
    mouseMenu(rowPoint(0));
    keyboardMenu();
    EXPECT_EQ(requested.count(), 2);
}

} // namespace
} // namespace quorvalen::gui
