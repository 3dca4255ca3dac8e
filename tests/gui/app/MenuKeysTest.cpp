// The keys of the main window: every key a menu shows runs its command, the tool tips name their
// menu entries, F1 and Shift+F1, Tab between the panes and Ctrl+D in the preview.

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "AppFixture.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/HelpPages.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/common/CommandTable.h"
#include "gui/controls/NoteEdit.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;
using namespace Qt::Literals::StringLiterals;

// A menu entry as the user sees it: its text (with the key after a tab) and the command it runs.
struct Entry
{
    QString path; // submenu titles and the entry's text, without mnemonics
    QString text;
    // Taken from the action's data; an action without data gives 0.
    int id;
};

// Walks a menu depth first and appends its commands to `entries`. Each submenu passes its title
// down as a prefix, so an entry "B" in a submenu "&A" gets the path "A B". Submenu titles and
// separators make no entries of their own.
void collect(const QMenu& menu, const QString& prefix, std::vector<Entry>& entries)
{
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            collect(*action->menu(), prefix + QString(action->text()).remove(u'&') + u' ', entries);
        } else if (!action->isSeparator()) {
            entries.push_back(
                {prefix + plainCommandText(action->text().toStdString()), action->text(), action->data().toInt()});
        }
    }
}

// Gathers the entries of the real menus through collect(), so the tests check what the menus show
// and need no list of their own that could fall behind.
class MenuKeysTest : public AppFixture
{
protected:
    // "Home": group Work with the item "task" (id 1).
    void startHome()
    {
        makeAccount("Home", {{"Work", {ItemBuilder().title("task").message("due XX").build()}}, {"Spare", {}}});
        startWith("Home");
        activateMainFrame();
    }
    [[nodiscard]] std::vector<Entry> mainMenuEntries() const
    {
        std::vector<Entry> entries;
        for (QAction* top : mainFrame().menuBar()->actions()) {
            // Each entry of the menu bar must open a menu, since its menu() is dereferenced here.
            collect(*top->menu(), {}, entries);
        }
        return entries;
    }
    // The entries of the tree's menu for a group node, an item node and empty space.
    [[nodiscard]] std::vector<Entry> treeMenuEntries() const
    {
        std::vector<Entry> entries;
        // The runner takes the place of popping the menu up: the tree builds the menu, and it is
        // read instead of shown, so nothing waits for a user.
        tree().setMenuRunner([&](QMenu& menu, const QPoint&) { collect(menu, {}, entries); });
        tree().selectGroup("Work");
        // The first point is the middle of the selected Work node; the second lies far below the
        // nodes, on empty space.
        for (const QPoint& at : {tree().visualRect(tree().currentIndex()).center(), QPoint(5, 1000)}) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree().viewport()->mapToGlobal(at));
            // sendEvent() delivers at once, so the entries are in place when it returns.
            QApplication::sendEvent(tree().viewport(), &event);
        }
        tree().selectItem("Work", 1);
        // A context menu asked for by keyboard belongs to the selected node, so the position does
        // not matter here.
        QContextMenuEvent onItem(
            QContextMenuEvent::Keyboard, QPoint(0, 0), tree().viewport()->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(tree().viewport(), &onItem);
        // The runner refers to the local `entries` and must not outlive this call.
        tree().setMenuRunner({});
        return entries;
    }
};

TEST_F(MenuKeysTest, ToolTipsNameTheirMenuEntries)
{
    startHome();
    std::map<int, QString> inMainMenu;
    for (const Entry& entry : mainMenuEntries()) {
        // emplace() keeps the first entry for an id, so a command that appears twice is expected
        // to have the path of its first place.
        inMainMenu.emplace(entry.id, entry.path);
    }
    for (const CommandInfo& info : commandTable()) {
        SCOPED_TRACE(info.text);
        const auto found = inMainMenu.find(info.id);
        // Commands outside the main menu have no path, so their tool tip is just their own text.
        const QString expected = found != inMainMenu.end() ? found->second : plainCommandText(info.text);
        EXPECT_EQ(app->actions().action(info.id)->toolTip(), expected);
    }
    EXPECT_EQ(app->actions().action(cmd::ThingsToDoToday)->toolTip(), u"Things To Do Today"_s);
    EXPECT_EQ(app->actions().action(cmd::Properties)->text(), u"P&roperties...\tAlt+Enter"_s);
    for (QAction* button : mainFrame().toolBar().actions()) {
        if (!button->isSeparator()) {
            EXPECT_FALSE(button->toolTip().isEmpty());
        }
    }
}

TEST_F(MenuKeysTest, EveryKeyAMenuShowsRunsItsCommand)
{
    startHome();
    std::vector<Entry> entries = mainMenuEntries();
    const std::vector<Entry> treeEntries = treeMenuEntries();
    entries.insert(entries.end(), treeEntries.begin(), treeEntries.end());

    // Every command records its runs, and may run whatever is selected: only the keys are tested.
    std::map<int, int> runs;
    for (const CommandInfo& info : commandTable()) {
        // The id is copied into each handler because `info` ends with its loop pass; `runs` is
        // shared and outlives the key presses.
        app->actions().setHandler(info.id, [&runs, id = info.id] { ++runs[id]; });
        app->actions().setEnabledRule(info.id, {});
    }
    int keysShown = 0;
    for (const Entry& entry : entries) {
        // Takes what follows the first tab: "P&roperties...\tAlt+Enter" gives "Alt+Enter", and a
        // text without a tab gives an empty string.
        const QString shown = entry.text.section(u'\t', 1).trimmed();
        if (shown.isEmpty()) {
            continue;
        }
        SCOPED_TRACE(entry.text.toStdString());
        ++keysShown;
        const QKeyCombination key = QKeySequence::fromString(shown)[0];
        // Guards against a key text that Qt cannot parse, which could not be pressed below.
        ASSERT_NE(key.key(), Qt::Key_unknown);
        // Del acts on the node the tree has selected.
        tree().setFocus();
        if (entry.id == cmd::RemoveItems) {
            tree().selectItem("Work", 1);
        } else {
            tree().selectGroup("Work");
        }
        runs.clear();
        // The main keyboard's Enter key is Return.
        const Qt::Key pressed = key.key() == Qt::Key_Enter ? Qt::Key_Return : key.key();
        // Sent to the widget that has the focus, so the key takes the same way as one the user
        // presses.
        QTest::keyClick(QApplication::focusWidget(), pressed, key.keyboardModifiers());
        // Compares the whole map: the command ran exactly once and no other command ran with it.
        EXPECT_EQ(runs, (std::map<int, int>{{entry.id, 1}}));
    }
    // Keeps the loop from passing without having tested anything, should the menus stop showing
    // their keys.
    EXPECT_GE(keysShown, 15);
}

TEST_F(MenuKeysTest, F1OpensTheWindowsHelpTopicAndShiftF1AsksWhatThisIs)
{
    startHome();
    std::vector<int> topics;
    // The topics are recorded instead of opening a browser.
    app->commands().setHelpOpener([&](int topic) { topics.push_back(topic); });
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_F1);
    EXPECT_EQ(topics, std::vector<int>{72});

    QTest::keyClick(&tree(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode applies to the whole application, so it is left before other tests run.
    QWhatsThis::leaveWhatsThisMode();
}

// Needs no running program: it reads the help page that lies beside the built binary and then
// opens it through a HelpPages with a scripted opener.
TEST(HelpPagesTest, TheShippedPagesHoldTheWindowsTopicAndAMissingBrowserIsReported)
{
    const QString index = QFileInfo(QStringLiteral(QUORVALEN_BINARY)).dir().filePath(u"help/index.html"_s);
    QFile page(index);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << index.toStdString();
    EXPECT_TRUE(page.readAll().contains(R"(id="topic-72")"));

    quorvalen::test::ScriptedPrompts prompts;
    QUrl opened;
    // Returning false stands for a browser that did not start, which must lead to a warning naming
    // the page's path.
    const HelpPages pages(index, prompts, [&](const QUrl& url) {
        opened = url;
        return false; // no browser
    });
    pages.open(help::MainWindow);
    // The topic travels as the link's fragment and has to match the id found in the page above.
    EXPECT_EQ(opened.fragment(), u"topic-72"_s);
    EXPECT_EQ(opened.toLocalFile(), QFileInfo(index).canonicalFilePath());
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].second, model::MessageIcon::Warning);
    EXPECT_NE(prompts.messages[0].first.find(QFileInfo(index).canonicalFilePath().toStdString()), std::string::npos);
}

TEST_F(MenuKeysTest, InThePreviewTabMovesToTheTreeAndCtrlDInsertsTheTime)
{
    startHome();
    tree().setFocus();
    tree().selectItem("Work", 1);
    CNoteEdit& preview = *mainFrame().itemView().preview();
    ASSERT_TRUE(mainFrame().itemView().previewShown());

    QTest::keyClick(&tree(), Qt::Key_Tab);
    ASSERT_TRUE(preview.hasFocus());
    // Tab leaves the preview instead of typing a tab character, and Shift+Tab below leads to the
    // tree as well.
    QTest::keyClick(&preview, Qt::Key_Tab);
    EXPECT_TRUE(tree().hasFocus());
    preview.setFocus();
    QTest::keyClick(&preview, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(tree().hasFocus());
    EXPECT_EQ(preview.toPlainText(), u"due XX"_s) << "no tab was typed";

    preview.setFocus();
    QTextCursor cursor = preview.textCursor();
    // In "due XX" the positions 4 to 6 hold "XX". The inserted time must replace this selection
    // and leave "due " in front of it.
    cursor.setPosition(4);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    preview.setTextCursor(cursor);
    QTest::keyClick(&preview, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(preview.toPlainText(), u"due 12:26 PM, 09/13/20"_s);
    model::CToDoItem stored;
    // Reads the item back from the account: the inserted time must be stored although the preview
    // has not lost the focus.
    ASSERT_TRUE(app->account().getItem("Work", 1, stored));
    EXPECT_EQ(stored.message, "due 12:26 PM, 09/13/20");
}

} // namespace
} // namespace quorvalen::gui::test
