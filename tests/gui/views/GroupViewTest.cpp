// The group tree over a real account: order, done circles, renames, notes, drops, menus and keys.

#include <algorithm>
#include <functional>
#include <numeric>

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include "ViewsFixture.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "gui/common/QtConvert.h"
#include "gui/views/InfoPane.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::test {
namespace {

using gui::CGroupTreeModel;

// Helpers that drive the tree with the events a user's mouse and keyboard cause. The tests then
// compare places that must agree: the tree's model, the account behind it and the messages shown
// to the user.
class GroupViewTest : public ViewsFixture
{
protected:
    // The children of a node in shown order. An invalid index, passed as {}, stands for the root,
    // whose rows are the groups.
    std::vector<std::string> texts(const QModelIndex& parent)
    {
        std::vector<std::string> out;
        for (int row = 0; row < treeModel().rowCount(parent); ++row) {
            out.push_back(treeModel().index(row, 0, parent).data().toString().toStdString());
        }
        return out;
    }

    // The view makes its editor a child of the viewport. A closed editor may live on until its
    // deferred deletion, so being visible counts too.
    bool editorOpen() const
    {
        const auto* editor = tree->viewport()->findChild<QLineEdit*>();
        return editor != nullptr && editor->isVisible();
    }

    // F2 on the selected node, the new text typed over the old one, Return.
    void renameSelected(const QString& text)
    {
        QTest::keyClick(tree, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed ASSERT leaves this helper but not the calling test, which runs on.
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits the editor's text queued
    }

    // The events of a real double click: the second press comes before the double click.
    void doubleClick(const QPoint& pos)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pos);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, pos);
    }

    // A drag of the item node arriving over the target node and dropped there.
    bool drop(const QModelIndex& item, const QModelIndex& target)
    {
        // mimeData() hands its object to the caller, so it is owned here and must outlive the
        // three events that point to it.
        std::unique_ptr<QMimeData> data(treeModel().mimeData({item}));
        const QPoint pos = labelOf(target);
        const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(pos, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(pos, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
        // The result tells whether the move was accepted, read before the drop is sent.
        const bool accepted = move.isAccepted();
        QDropEvent dropped(QPointF(pos), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Sent even after a refused move, which a real drag would not do, so the drop itself must
        // also leave the account as it was.
        QApplication::sendEvent(tree->viewport(), &dropped);
        return accepted;
    }
};

TEST_F(GroupViewTest, ShowsGroupsAndItemsSortedAndKeepsThemSorted)
{
    // Both lists go in unsorted: b, A, c is expected as A, b, c, and the groups are ordered by
    // name the same way.
    openAccount({{"beta", {ItemBuilder().title("b"), ItemBuilder().title("A").done(), ItemBuilder().title("c")}},
                 {"Alpha", {}},
                 {"gamma", {}}});

    EXPECT_EQ(texts({}), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(texts(groupNode("beta")), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_TRUE(tree->isExpanded(groupNode("beta")));
    EXPECT_TRUE(itemNode("beta", QStringLiteral("A")).data(CGroupTreeModel::DoneRole).toBool());
    EXPECT_FALSE(itemNode("beta", QStringLiteral("b")).data(CGroupTreeModel::DoneRole).toBool());

    // Each change must land in its sorted place: B2 takes the gap left by b, and Delta goes after
    // beta although a capital D has the lower code.
    account->addItem("beta", ItemBuilder().title("B2"));
    account->deleteItem("beta", idOf("beta", "b"));
    account->addGroup("Delta");
    account->addItem("Alpha", ItemBuilder().title("first"));

    EXPECT_EQ(texts(groupNode("beta")), (std::vector<std::string>{"A", "B2", "c"}));
    EXPECT_EQ(texts({}), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
    EXPECT_TRUE(tree->isExpanded(groupNode("Alpha"))); // opened with its first item
}

// Titles are sorted through keys made once per title; the order must stay exactly that of Qt's
// comparison (ignoring case, then exact, then the older item first), beyond ASCII too.
TEST_F(GroupViewTest, SortsTitlesExactlyAsQtComparesThem)
{
    // The letter b is in the list twice, at places 0 and 24, so at least one tie can be settled
    // only by which item is older.
    const std::vector<std::string> tricky = {"b",
                                             "B",
                                             "a",
                                             "",
                                             " ",
                                             "Straße",
                                             "STRASSE",
                                             "strasse",
                                             "ǅ",
                                             "ǆ",
                                             "Ǆ",
                                             "İstanbul",
                                             "istanbul",
                                             "ΣΊΣΥΦΟΣ",
                                             "σίσυφος",
                                             "\xF0\x90\x90\x80",
                                             "\xF0\x90\x90\xA8",
                                             "\xF0\x9F\x98\x80 smile",
                                             "\xEF\xBF\xBD",
                                             "Ä",
                                             "ä",
                                             "a\xCC\x88",
                                             "Z",
                                             "_",
                                             "b"};
    std::vector<std::string> titles = tricky;
    // And many short titles from the same letters, where ties and near-ties are common.
    std::uint32_t seed = 7;
    // The seed is fixed, so each run makes the same 600 titles, 625 with the list above.
    for (int i = 0; i < 600; ++i) {
        std::string title;
        // The piece count is taken from the seed once, before the loop changes it: 7 % 4 is 3, so
        // length runs 3, 2, 1, 0 and the first title has four pieces.
        for (int length = static_cast<int>(seed % 4); length >= 0; --length) {
            seed = seed * 1103515245U + 12345U;
            // Cuts after three or four bytes, which can split a UTF-8 sequence; shorter entries
            // stay whole. The first step takes the seed from 7 to 3429651764, whose upper half
            // 52332 gives place 7, "strasse", and whose bit 8 is set, so "stra" is added.
            title += tricky[(seed >> 16U) % tricky.size()].substr(0, 3 + (seed >> 8U) % 2);
        }
        titles.push_back(title);
    }
    std::vector<model::CToDoItem> items;
    for (const std::string& title : titles) {
        items.push_back(ItemBuilder().title(title));
    }
    openAccount({{"Mixed", items}});

    // Ids follow the order the items were added in.
    std::vector<std::size_t> order(titles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<QString> texts;
    for (const std::string& title : titles) {
        texts.push_back(gui::toQString(title)); // as the tree shows it, cut sequences included
    }
    // The place as last resort makes this a total order, so std::sort, which is not stable, has
    // one possible result. For "b" at 0 and "B" at 1 the folded comparison is equal and the exact
    // one puts "B" first; the two "b" stay 0 before 24.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int folded = texts[a].compare(texts[b], Qt::CaseInsensitive);
        const int exact = texts[a].compare(texts[b]);
        return folded != 0 ? folded < 0 : (exact != 0 ? exact < 0 : a < b);
    });
    const QModelIndex group = groupNode("Mixed");
    ASSERT_EQ(treeModel().rowCount(group), static_cast<int>(titles.size()));
    for (int row = 0; row < treeModel().rowCount(group); ++row) {
        const QModelIndex node = treeModel().index(row, 0, group);
        ASSERT_EQ(node.data().toString(), texts[order[static_cast<std::size_t>(row)]]) << "row " << row;
        // Equal texts cannot show a swapped pair, so neighbours with the same text are told apart
        // by id, which must rise.
        if (row > 0 && node.data() == treeModel().index(row - 1, 0, group).data()) {
            EXPECT_GT(treeModel().itemId(node), treeModel().itemId(treeModel().index(row - 1, 0, group))) << row;
        }
    }
}

TEST_F(GroupViewTest, OpeningAnAccountFillsTheRightPaneOnce)
{
    makeAccount("Home", {{"a", {ItemBuilder().title("1")}}, {"b", {ItemBuilder().title("2")}}, {"c", {}}, {"d", {}}});
    // Made before opening, or the resets caused by opening would go uncounted.
    QSignalSpy rebuilt(pane->list()->model(), &QAbstractItemModel::modelReset);
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    // Four groups arrive and one gets selected, yet the list may be reset just once; a reset per
    // group would give a higher count.
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(pane->list()->model()->rowCount(), 1); // the first group, selected
    EXPECT_EQ(tree->currentIndex(), groupNode("a"));
}

TEST_F(GroupViewTest, DoneCircleTogglesDoneWithoutMovingTheSelection)
{
    openAccount({{"Work", {ItemBuilder().title("one"), ItemBuilder().title("two")}}});
    ASSERT_TRUE(tree->selectItem("Work", idOf("Work", "one")));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, circleOf(itemNode("Work", QStringLiteral("two"))));
    EXPECT_TRUE(stored("Work", "two").done);
    EXPECT_EQ(tree->selectedItemId(), idOf("Work", "one"));

    // The same click on the selected item: done, still selected, and no rename starts.
    const QPoint selectedCircle = circleOf(itemNode("Work", QStringLiteral("one")));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, selectedCircle);
    EXPECT_TRUE(stored("Work", "one").done);
    // A slow second click on a selected node starts a rename after the double-click time, so wait
    // past it before looking. The wait also keeps the next click from pairing with this one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(tree->selectedItemId(), idOf("Work", "one"));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, selectedCircle);
    EXPECT_FALSE(stored("Work", "one").done);
    EXPECT_FALSE(itemNode("Work", QStringLiteral("one")).data(CGroupTreeModel::DoneRole).toBool());

    // Space on the selected item toggles it too; on a group it does nothing.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_TRUE(stored("Work", "one").done);
    EXPECT_TRUE(itemNode("Work", QStringLiteral("one")).data(CGroupTreeModel::DoneRole).toBool());
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_FALSE(stored("Work", "one").done);
    // With the group selected, Space must reach none of its items: "one" stays undone and "two"
    // stays done.
    tree->selectGroup("Work");
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_FALSE(stored("Work", "one").done);
    EXPECT_TRUE(stored("Work", "two").done) << "the other item keeps its state";
}

TEST_F(GroupViewTest, AClickBelowTheNodesKeepsTheSelection)
{
    openAccount({{"Work", {ItemBuilder().title("one")}}, {"Home", {}}});
    tree->selectGroup("Work");
    const QPoint belowAll(10, tree->viewport()->height() - 5);
    ASSERT_FALSE(tree->indexAt(belowAll).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, belowAll);
    EXPECT_EQ(tree->selectedGroupNode(), "Work");
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, belowAll);
    EXPECT_EQ(tree->selectedGroupNode(), "Work");
}

TEST_F(GroupViewTest, GroupRenameRefusesAnotherGroupsNameInAnyCase)
{
    struct Case
    {
        QString newName;
        bool accepted;
    };
    openAccount({{"Alpha", {}}, {"Beta", {}}});
    // The refused name comes first, so the group is still Alpha for the second case. ALPHA differs
    // from the group's own name in case alone and must be accepted, while bETA clashes with Beta.
    for (const Case& c : {Case{QStringLiteral("bETA"), false}, Case{QStringLiteral("ALPHA"), true}}) {
        SCOPED_TRACE(c.newName.toStdString());
        prompts.messages.clear();
        tree->selectGroup("Alpha");
        renameSelected(c.newName);

        const std::string expected = c.accepted ? c.newName.toStdString() : "Alpha";
        // Looked up in lower case, which finds the group under either name, so the check does not
        // depend on whether the rename went through.
        ASSERT_NE(account->group("alpha"), nullptr);
        EXPECT_EQ(account->group("alpha")->name(), expected);
        EXPECT_EQ(groupNode("alpha").data().toString().toStdString(), expected);
        if (c.accepted) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_TRUE(std::filesystem::exists(groupFile("Home", expected)));
        } else {
            ASSERT_EQ(prompts.messages.size(), 1U);
            EXPECT_EQ(prompts.messages[0].first,
                      "You must use a group name that hasn't already been used in this account.");
            EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
            // What was typed stays in the open editor, selected, to be corrected.
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), c.newName);
            EXPECT_EQ(editor->selectedText(), c.newName);
            // Leaves the editor, which the refusal kept open, so the next case starts from a
            // closed one.
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
}

// A slow second click opens the editor with the title selected; Space then a click elsewhere
// must not turn the title (or a group's name) into a blank.
TEST_F(GroupViewTest, BlankNamesAndTitlesAreRefusedAndTheEditorKeepsTheOldText)
{
    openAccount({{"Things To Do1", {ItemBuilder().title("a long title")}}, {"Other", {}}});
    struct Case
    {
        const char* what;
        // A function rather than an index, as the node is looked up twice: once to edit it and
        // again after the refusal, when an index kept from before might no longer hold.
        std::function<QModelIndex()> node;
        std::string message;
    };
    const std::vector<Case> cases{
        {"item",
         [&] { return itemNode("Things To Do1", QStringLiteral("a long title")); },
         "You must enter a title for this item."},
        {"group", [&] { return groupNode("Things To Do1"); }, std::string(model::messages::UnusableName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        const QModelIndex node = c.node();
        const QString old = node.data().toString();
        // Select first, then let the double-click time pass: a separate click on an already
        // selected node is what counts as the slow second one.
        tree->setCurrentIndex(node);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, labelOf(node)); // the slow second click
        QTRY_VERIFY(editorOpen());
        auto* editor = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), old);
        // The whole title is selected, so one Space replaces all of it with a blank.
        QTest::keyClick(editor, Qt::Key_Space);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();

        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_EQ(prompts.messages[0].first, c.message);
        EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
        EXPECT_TRUE(editorOpen());
        // Unlike a name already in use, which stays in the editor for correction, a blank gives
        // way to the old text.
        EXPECT_EQ(editor->text(), old);
        EXPECT_EQ(c.node().data().toString(), old);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!editorOpen());
    }
    EXPECT_EQ(stored("Things To Do1", "a long title").title, "a long title");
    EXPECT_NE(account->group("Things To Do1"), nullptr);
}

TEST_F(GroupViewTest, ItemRenameStoresTheTitleAndResortsTheNode)
{
    openAccount({{"Work", {ItemBuilder().title("apple"), ItemBuilder().title("melon")}}});
    const std::uint32_t id = idOf("Work", "apple");
    ASSERT_TRUE(tree->selectItem("Work", id));

    // From first to last place: zebra sorts after melon. The id and the selection must stay with
    // the item, and the header in the right pane must follow.
    renameSelected(QStringLiteral("zebra"));

    EXPECT_EQ(idOf("Work", "zebra"), id);
    EXPECT_EQ(texts(groupNode("Work")), (std::vector<std::string>{"melon", "zebra"}));
    EXPECT_EQ(tree->selectedItemId(), id);
    EXPECT_EQ(pane->header()->itemTexts().title, QStringLiteral("zebra"));
}

TEST_F(GroupViewTest, DoubleClicksToggleNotesAndAddItemsToGroups)
{
    int addItems = 0;
    actions.setHandler(gui::cmd::AddItem, [&] { ++addItems; });
    openAccount({{"Work", {ItemBuilder().title("task")}}});

    doubleClick(labelOf(itemNode("Work", QStringLiteral("task"))));
    EXPECT_TRUE(stored("Work", "task").noteShown);
    // The note is open by now; the spy counts the flash asked for by the next click, which must
    // not hide the note.
    QSignalSpy flashes(tree, &gui::CGroupView::noteFlashRequested);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, iconOf(itemNode("Work", QStringLiteral("task"))));
    EXPECT_EQ(flashes.count(), 1); // a press on the icon of an open note
    doubleClick(labelOf(itemNode("Work", QStringLiteral("task"))));
    EXPECT_FALSE(stored("Work", "task").noteShown);
    // A quick pair on a circle toggles twice, as two clicks do.
    doubleClick(circleOf(itemNode("Work", QStringLiteral("task"))));
    EXPECT_FALSE(stored("Work", "task").done);

    doubleClick(labelOf(groupNode("Work")));
    // One double click must run the command once, even though it brings several presses. The group
    // also stays open, where a QTreeView by default folds or unfolds on a double click.
    EXPECT_EQ(addItems, 1);
    EXPECT_TRUE(tree->isExpanded(groupNode("Work")));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_FALSE(editorOpen());
}

TEST_F(GroupViewTest, DroppedItemMovesToTheGroupWithItsQuickListReminderAndNote)
{
    // The item carries everything that hangs on its group and id: a QuickList entry, a shown note
    // and a reminder due after the fixture's clock.
    openAccount({{"Home", {}},
                 {"Work",
                  {ItemBuilder().title("report").message("details").quickList().noteShown().reminder().due(clock.now()
                                                                                                           + 3600)}}});
    const std::uint32_t oldId = idOf("Work", "report");
    const QModelIndex source = itemNode("Work", QStringLiteral("report"));
    std::unique_ptr<QMimeData> data(treeModel().mimeData({source}));
    EXPECT_EQ(data->text(), QStringLiteral("details")); // what a text editor gets

    EXPECT_TRUE(drop(source, groupNode("Home")));

    EXPECT_TRUE(account->itemsOfGroup("Work").empty());
    const std::uint32_t newId = idOf("Home", "report");
    ASSERT_NE(newId, 0U);
    EXPECT_TRUE(stored("Home", "report").noteShown);
    EXPECT_TRUE(quickList.contains("Home", newId));
    // The entries under the old group and id must go as the new ones come, or the list and the
    // queue would point at an item that has left.
    EXPECT_FALSE(quickList.contains("Work", oldId));
    EXPECT_TRUE(reminderQueue.lookup("Home", newId).has_value());
    EXPECT_FALSE(reminderQueue.lookup("Work", oldId).has_value());
    EXPECT_EQ(texts(groupNode("Work")), std::vector<std::string>{});
    EXPECT_EQ(tree->selectedItemId(), newId);

    // Onto its own group, or onto an item node: nothing changes.
    drop(itemNode("Home", QStringLiteral("report")), groupNode("Home"));
    ASSERT_EQ(account->itemsOfGroup("Home").size(), 1U);
    EXPECT_EQ(idOf("Home", "report"), newId);
    // An item is not a target: the move is refused, and the drop sent after it must change
    // nothing.
    EXPECT_FALSE(drop(itemNode("Home", QStringLiteral("report")), itemNode("Home", QStringLiteral("report"))));
    EXPECT_EQ(idOf("Home", "report"), newId);
}

TEST_F(GroupViewTest, RightClickSelectsTheNodeAndOpensItsMenu)
{
    std::vector<QStringList> menus;
    // Takes the place of showing the menu: it notes the entries and returns, so the test is not
    // held up by an open menu. Separators are left out, so the places used below count real
    // entries.
    tree->setMenuRunner([&](QMenu& menu, const QPoint& /*pos*/) {
        QStringList entries;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator()) {
                entries << action->text();
            }
        }
        menus.push_back(entries);
    });
    openAccount({{"Home", {}}, {"Work", {ItemBuilder().title("task")}}});
    tree->selectGroup("Home");
    const auto rightClick = [&](const QPoint& pos) {
        // A press sent to a widget by QTest brings no context menu event, so one is sent between
        // press and release, with the global position worked out from the viewport.
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, tree->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(tree->viewport(), &event);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, pos);
    };

    // Press and release without the context menu event between them must leave Home selected and
    // open no menu, as the count of four below confirms.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, labelOf(itemNode("Work", QStringLiteral("task"))));
    EXPECT_TRUE(tree->groupNodeSelected()); // the right button alone does not select
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, labelOf(itemNode("Work", QStringLiteral("task"))));

    rightClick(labelOf(itemNode("Work", QStringLiteral("task"))));
    EXPECT_EQ(tree->selectedItemId(), idOf("Work", "task"));
    rightClick(labelOf(groupNode("Home")));
    EXPECT_EQ(tree->selectedGroupNode(), "Home");
    rightClick(QPoint(5, tree->viewport()->height() - 5));
    // A keyboard request has no useful position, so the menu must come from the selected node,
    // still Home after the click below the nodes.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(tree, &key);

    ASSERT_EQ(menus.size(), 4U);
    EXPECT_EQ(menus[0],
              (QStringList{QStringLiteral("Add to &Quick List"),
                           QStringLiteral("Re&move From Quick List"),
                           QStringLiteral("&Show Note"),
                           QStringLiteral("&Hide Note"),
                           QStringLiteral("S&end To"),
                           QStringLiteral("&Delete Item"),
                           QStringLiteral("P&roperties...")}));
    EXPECT_EQ(menus[1][1], QStringLiteral("&Remove Group\tCtrl+R"));
    EXPECT_EQ(menus[2][0], QStringLiteral("&New Account...\tCtrl+N"));
    EXPECT_EQ(menus[3], menus[1]); // from the keyboard: the selected group's menu
}

TEST_F(GroupViewTest, DeleteKeyRemovesTheSelectedGroupOrItem)
{
    int groupRemovals = 0;
    int itemRemovals = 0;
    // The handlers count and delete nothing, so the group and its item are still there for the
    // second key press.
    actions.setHandler(gui::cmd::RemoveGroup, [&] { ++groupRemovals; });
    actions.setHandler(gui::cmd::RemoveItems, [&] { ++itemRemovals; });
    openAccount({{"Work", {ItemBuilder().title("task")}}});

    tree->selectGroup("Work");
    QTest::keyClick(tree, Qt::Key_Delete);
    // Same key, other command: which one runs depends on whether a group or an item is selected.
    tree->selectItem("Work", idOf("Work", "task"));
    QTest::keyClick(tree, Qt::Key_Delete);

    EXPECT_EQ(groupRemovals, 1);
    EXPECT_EQ(itemRemovals, 1);
}

} // namespace
} // namespace quorvalen::test
