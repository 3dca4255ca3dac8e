#pragma once

#include <QHBoxLayout>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "gui/common/CommandActions.h"
#include "gui/views/GroupTreeModel.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemView.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::test {

// A real account over a temporary folder with the real group tree and right pane attached, side by
// side in an active window so that clicks move the focus as they do for the user.
class ViewsFixture : public AccountFixture
{
protected:
    ViewsFixture()
    {
        settings.set<settings::Setting::PreviewPaneEditable>(true);
        tree = new gui::CGroupView(*account, prompts, actions, clock, &window);
        pane = new gui::CItemView(*account, settings, prompts, actions, clock, &window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(tree);
        layout->addWidget(pane);
        tree->setItemView(pane);
        pane->setGroupView(tree);
        account->addListener(*tree);
        account->addListener(*pane);
        window.resize(700, 400);
    }
    ViewsFixture(const ViewsFixture&) = delete;
    ViewsFixture& operator=(const ViewsFixture&) = delete;
    ~ViewsFixture() override
    {
        account->removeListener(*pane);
        account->removeListener(*tree);
    }

    // Opens an account of the given groups and shows the window active.
    void openAccount(const std::vector<std::pair<std::string, std::vector<model::CToDoItem>>>& groups)
    {
        makeAccount("Home", groups);
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    gui::CGroupTreeModel& treeModel() { return tree->treeModel(); }

    QModelIndex groupNode(const std::string& group) { return treeModel().groupIndex(group); }

    // The node of the item with this title in the group.
    QModelIndex itemNode(const std::string& group, const QString& title)
    {
        const QModelIndex parent = groupNode(group);
        for (int row = 0; row < treeModel().rowCount(parent); ++row) {
            const QModelIndex child = treeModel().index(row, 0, parent);
            if (child.data().toString() == title) {
                return child;
            }
        }
        return {};
    }

    std::uint32_t idOf(const std::string& group, const std::string& title) const
    {
        for (const model::CToDoItem& item : account->itemsOfGroup(group)) {
            if (item.title == title) {
                return item.id;
            }
        }
        return 0;
    }

    model::CToDoItem stored(const std::string& group, const std::string& title) const
    {
        model::CToDoItem item;
        account->getItem(group, idOf(group, title), item);
        return item;
    }

    // Points on a node: an item's done circle and icon, and well inside the label.
    int iconWidth() const
    {
        return tree->iconSize().isValid() ? tree->iconSize().width()
                                          : tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    }
    QPoint circleOf(const QModelIndex& index) const
    {
        const QRect rect = tree->visualRect(index);
        return {rect.left() + 8, rect.center().y()};
    }
    QPoint iconOf(const QModelIndex& index) const
    {
        const QRect rect = tree->visualRect(index);
        return {rect.left() + iconWidth() + 12, rect.center().y()};
    }
    QPoint labelOf(const QModelIndex& index) const
    {
        const QRect rect = tree->visualRect(index);
        const int circle = gui::CGroupTreeModel::isItem(index) ? iconWidth() + 4 : 0;
        return {rect.left() + circle + iconWidth() + 12, rect.center().y()};
    }

    gui::CommandActions actions;
    QWidget window;
    gui::CGroupView* tree = nullptr;
    gui::CItemView* pane = nullptr;
};

} // namespace quorvalen::test
