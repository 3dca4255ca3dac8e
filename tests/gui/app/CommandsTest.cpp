// The main window's commands: view commands, Hide Window, removing groups and items, the item
// list's context menu and dropped folders.

#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "AppFixture.h"
#include "gui/app/ItemListCommands.h"
#include "gui/app/NetworkCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/network/ItemExchange.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;
using namespace Qt::Literals::StringLiterals;

// A port of every local address that is taken but not listened on: connections to it are refused
// whatever else runs on this computer (another copy of the program may well listen on the default).
class RefusingPort
{
public:
    // The socket is bound but listen() is not called, so the kernel keeps the port taken and
    // refuses connections to it. If binding or reading the address back fails, m_port stays 0, and
    // a test has to check for that before using the port.
    RefusingPort()
        : m_socket(::socket(AF_INET6, SOCK_STREAM, 0))
    {
        int dualStack = 0;
        ::setsockopt(m_socket, IPPROTO_IPV6, IPV6_V6ONLY, &dualStack, sizeof dualStack);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        socklen_t size = sizeof address;
        // The zeroed sin6_port asks the kernel for a free port, and getsockname() then tells which
        // one it gave. The second call overwrites address and takes size as both input and output,
        // so it has to come after bind().
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            // The port is held in network byte order in the address, while the settings take an
            // ordinary number.
            m_port = ntohs(address.sin6_port);
        }
    }
    // Closing the socket gives the port back, so the object has to outlive each connection attempt
    // that should be refused.
    ~RefusingPort() { ::close(m_socket); }
    // A copy would own the same descriptor and close it a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // Zero means that no port could be taken.
    [[nodiscard]] std::uint16_t port() const { return m_port; }

private:
    int m_socket;
    std::uint16_t m_port = 0;
};

class CommandsTest : public AppFixture
{
protected:
    // An open account "Home": group "Work" with One (id 1), Two (2), Three (3); group "Spare" empty.
    void startHome()
    {
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().title("One").build(),
                       ItemBuilder().title("Two").build(),
                       ItemBuilder().title("Three").build()}},
                     {"Spare", {}}});
        startWith("Home");
        // Shortcuts and QApplication::focusWidget() depend on the active window, so the main
        // window is activated before a test sends keys or checks the focus.
        activateMainFrame();
    }
    // Clicks the list rows with these titles, the first plainly and the others with Ctrl.
    void clickRows(std::initializer_list<const char*> titles)
    {
        // Empty for the first click, which replaces an older selection; from the second title on
        // Ctrl adds rows to it. With {"One", "Two"}, One is clicked plainly and Two with Ctrl, and
        // both end up selected.
        Qt::KeyboardModifiers modifiers;
        for (const char* title : titles) {
            // The search starts at the first row and stops at one hit in the first column. A title
            // that is not listed gives an empty result; the assertion then ends clickRows() but
            // not the test that called it.
            const QModelIndexList found = list().model()->match(
                list().model()->index(0, 0), Qt::DisplayRole, QString::fromUtf8(title), 1, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << title;
            QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, list().visualRect(found.front()).center());
            modifiers = Qt::ControlModifier;
        }
    }
    // Reads the account and not the list control, so a test sees what is really stored even when
    // the list shows something else.
    [[nodiscard]] std::vector<std::string> titlesOf(const std::string& group) const
    {
        std::vector<std::string> titles;
        for (const model::CToDoItem& item : app->account().itemsOfGroup(group)) {
            titles.push_back(item.title);
        }
        return titles;
    }
};

// The steps run in order on one window, and each starts from the state the one before left behind.
// Reordering them changes what is expected.
TEST_F(CommandsTest, ViewCommandsShowHideTheRightPaneAndFollowTheirCheckRules)
{
    startHome();
    struct Step
    {
        int command; // cmd::None: the state after start-up
        bool hidden;
        views::ContentMode mode;
        int checked;
    };
    // GroupViewOnly hides the pane but leaves its content mode alone: after CalendarView the mode
    // stays Calendar while hidden. Triggering it a second time is a step of its own because the
    // command must not work as a toggle. ContentView then brings the pane back and changes the
    // mode to Items.
    const Step steps[] = {
        {cmd::None, false, views::ContentMode::Items, cmd::ContentView},
        {cmd::GroupViewOnly, true, views::ContentMode::Items, cmd::GroupViewOnly},
        {cmd::CalendarView, false, views::ContentMode::Calendar, cmd::CalendarView},
        {cmd::GroupViewOnly, true, views::ContentMode::Calendar, cmd::GroupViewOnly},
        {cmd::GroupViewOnly, true, views::ContentMode::Calendar, cmd::GroupViewOnly},
        {cmd::ContentView, false, views::ContentMode::Items, cmd::ContentView},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        if (step.command != cmd::None) {
            app->actions().trigger(step.command);
        }
        EXPECT_EQ(mainFrame().rightPaneHidden(), step.hidden);
        EXPECT_EQ(mainFrame().itemView().contentMode(), step.mode);
        // Exactly one of the three commands is checked after each step, and a hidden pane counts
        // as GroupViewOnly whatever its content mode is.
        for (const int id : {cmd::GroupViewOnly, cmd::ContentView, cmd::CalendarView}) {
            EXPECT_TRUE(command(id).isEnabled()) << id;
            EXPECT_EQ(command(id).isChecked(), id == step.checked) << id;
        }
    }
    // Without an open account there is nothing to view, so all three commands go grey.
    app->actions().trigger(cmd::AccountClose);
    for (const int id : {cmd::GroupViewOnly, cmd::ContentView, cmd::CalendarView}) {
        EXPECT_FALSE(command(id).isEnabled()) << id;
    }
}

TEST_F(CommandsTest, HideWindowHidesWithATrayAndMinimisesWithout)
{
    startHome();
    QTest::keyClick(&mainFrame(), Qt::Key_H, Qt::ControlModifier);
    // The window system may confirm the minimised state only later, so the test waits up to two
    // seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainFrame().isMinimized(); }, 2000));
    EXPECT_TRUE(mainFrame().isVisible()); // no tray: hiding would leave no way back
    app->handleRequest(SingleInstance::Request::Show);
    EXPECT_FALSE(mainFrame().isMinimized());

    trayAvailable = true;
    // Ctrl+H reaches the command only through an active window, and the window has just come back
    // from being minimised.
    activateMainFrame();
    QTest::keyClick(&mainFrame(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(mainFrame().isVisible());
    app->handleRequest(SingleInstance::Request::Show);
    EXPECT_TRUE(mainFrame().isVisible());
    // Minimising hides instead.
    mainFrame().showMinimized();
    // Here hiding follows from the change of window state, which may arrive through the event
    // loop, so this check waits, unlike the one after Ctrl+H.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mainFrame().isVisible(); }, 2000));
    app->handleRequest(SingleInstance::Request::Show);
    EXPECT_TRUE(mainFrame().isVisible());
    // The window was minimised before it was hidden, so showing it again has to clear that state
    // too, or it would come back as an icon.
    EXPECT_FALSE(mainFrame().isMinimized());
}

TEST_F(CommandsTest, RemoveGroupAsksAndRemovesTheSelectedGroup)
{
    startHome();
    tree().selectGroup("Spare");
    // The scripted reply to the next question: false refuses, true agrees.
    prompts.answers = {false};
    app->actions().trigger(cmd::RemoveGroup);
    // findGroup() gives the group's position, here 1 because Work is at 0, and -1 once the group
    // is gone.
    EXPECT_EQ(app->account().findGroup("Spare"), 1);
    prompts.answers = {true};
    app->actions().trigger(cmd::RemoveGroup);
    EXPECT_EQ(app->account().findGroup("Spare"), -1);
    EXPECT_FALSE(std::filesystem::exists(groupFile("Home", "Spare")));
    // Both runs asked, the refused one included, so the same text is recorded twice.
    EXPECT_EQ(prompts.questions,
              std::vector<std::string>(2,
                                       "Are you sure you want to delete the group \"Spare\" and all its items "
                                       "permanently?"));

    tree().selectItem("Work", 1); // an item node: Remove Group does not apply
    EXPECT_FALSE(command(cmd::RemoveGroup).isEnabled());
}

TEST_F(CommandsTest, RemoveItemsTakesTheListSelectionOrTheTreeItemByFocus)
{
    startHome();
    tree().selectGroup("Work");
    // The clicks below need the list in the right pane, which selecting a group node brings up.
    ASSERT_EQ(mainFrame().itemView().whatIsShown(), CItemView::ListShown);
    clickRows({"One", "Two"});
    // RemoveItems decides by the focus which selection it takes, so this makes sure that the
    // clicks have moved the focus from the tree to the list.
    ASSERT_EQ(QApplication::focusWidget(), &list());
    prompts.answers = {false};
    app->actions().trigger(cmd::RemoveItems);
    EXPECT_EQ(titlesOf("Work").size(), 3U);
    prompts.answers = {true};
    app->actions().trigger(cmd::RemoveItems);
    EXPECT_EQ(titlesOf("Work"), std::vector<std::string>{"Three"});
    // The rows shown have to follow the account without the group being selected again.
    EXPECT_EQ(list().model()->rowCount(), 1);

    // With the tree focused, the tree's item is the one removed, whatever the list shows.
    makeAccount("Second", {{"Work", {ItemBuilder().title("A").build(), ItemBuilder().title("B").build()}}});
    app->account().openByPath(accountPathOf("Second"));
    tree().selectGroup("Work");
    // A stays selected in the list while the tree goes to item 2, which is B. If the command took
    // the list's selection, A would be removed and B left, the reverse of what is expected below.
    clickRows({"A"});
    tree().setFocus();
    tree().selectItem("Work", 2);
    app->actions().trigger(cmd::RemoveItems);
    EXPECT_EQ(titlesOf("Work"), std::vector<std::string>{"A"});
}

TEST_F(CommandsTest, ContextMenuActsOnItsListAndForgetsItAfterwards)
{
    startHome();
    // Two is done and One is not, which makes the selection a mixed one for the Mark Items
    // Complete check.
    app->account().setDone("Work", 2, true);
    tree().selectGroup("Work");
    clickRows({"One", "Two"});
    std::map<QString, bool> enabled;
    // The menu runs an event loop of its own, and sendEvent() below returns only when it closes.
    // The work on the menu is therefore queued beforehand, and the timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* remove = nullptr;
        for (QAction* action : menu->actions()) {
            // The states are noted while the menu is open, because the removal that follows
            // changes what the commands may do. They are checked after the menu has closed.
            enabled[action->text()] = action->isEnabled();
            if (action->text() == u"Remove I&tems") {
                remove = action;
            }
        }
        ASSERT_NE(remove, nullptr);
        // A real click on the entry both runs the command and closes the menu, which lets the
        // waiting sendEvent() return.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    });
    // Set before the menu opens, since the question is asked from inside the menu's event loop.
    prompts.answers = {true};
    const QPoint pos = list().visualRect(list().model()->index(0, 0)).center();
    // The event carries the position twice: within the viewport, to find the row, and on the
    // screen, where a menu is placed. The row belongs to the selection, so the right click is to
    // keep both rows selected.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list().viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list().viewport(), &event);

    EXPECT_TRUE(enabled[u"Remove I&tems"_s]);
    EXPECT_TRUE(enabled[u"Mark Items &Complete"_s]); // One is not done
    EXPECT_FALSE(enabled[u"Postpone &One Day"_s]);   // neither has a due date
    EXPECT_TRUE(enabled[u"Add to &Quick List"_s]);
    EXPECT_FALSE(enabled[u"Re&move From Quick List"_s]);
    EXPECT_FALSE(enabled[u"P&roperties"_s]); // two rows selected
    EXPECT_EQ(titlesOf("Work"), std::vector<std::string>{"Three"});
    // The list is remembered only while its menu is in use. Once forgotten, the list commands have
    // nothing to act on, and ListRemoveItems is disabled.
    EXPECT_EQ(app->listCommands().contextList(), nullptr);
    EXPECT_FALSE(command(cmd::ListRemoveItems).isEnabled());
}

TEST_F(CommandsTest, QuickListCommandsOfTheMainMenuActOnTheSelectedItems)
{
    startHome();
    // As with RemoveItems, the focus goes to the tree first so that its selected item is the one
    // meant.
    tree().setFocus();
    tree().selectItem("Work", 3);
    EXPECT_FALSE(command(cmd::RemoveFromQuickList).isEnabled());
    app->actions().trigger(cmd::AddToQuickList);
    model::CToDoItem item;
    ASSERT_TRUE(app->account().getItem("Work", 3, item));
    // The flag is read back from the account, and the two commands then swap: an item in the quick
    // list can only be taken out, one outside it only added.
    EXPECT_TRUE(item.inQuickList);
    EXPECT_FALSE(command(cmd::AddToQuickList).isEnabled());
    EXPECT_TRUE(command(cmd::RemoveFromQuickList).isEnabled());
}

TEST_F(CommandsTest, DroppedFolderIsOpenedAsAccountAndADroppedFileIsReported)
{
    startHome();
    makeAccount("Dropped", {{"Inbox", {}}});
    const std::string file = groupFile("Dropped", "Inbox").string();
    // Sends the two events of a drag by hand: the enter event, which the window has to accept,
    // then the drop itself. The mime data is a local that both events point to, so it has to live
    // until the second has been handled.
    const auto drop = [this](const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint centre = mainFrame().rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&mainFrame(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&mainFrame(), &dropped);
    };

    drop(file);
    EXPECT_EQ(app->account().accountName(), "Home") << "a file leaves the open account open";
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first,
              "The account specified:\n\n" + file
                  + "\n\ncould not be opened.  Choose Account->Open to see a list of available accounts.");

    drop(accountPathOf("Dropped"));
    EXPECT_EQ(app->account().accountName(), "Dropped");
    // Still the one message from the dropped file: opening the folder reported nothing.
    EXPECT_EQ(prompts.messages.size(), 1U);
}

TEST_F(CommandsTest, ComputersChosenOnceAreSentToComputerByComputerAndOfferedInTheSendToMenus)
{
    // Declared first and kept to the end of the test, so that the port stays taken while the items
    // are being sent.
    const RefusingPort nobody;
    ASSERT_NE(nobody.port(), 0);
    // Stored before startHome(), so that the program already starts with the refusing port.
    ASSERT_TRUE(stored().set<settings::Setting::Port>(nobody.port()));
    startHome();
    tree().selectGroup("Work");
    clickRows({"One", "Two"});
    int asked = 0;
    // Stands in for the dialog that asks for the computers and counts how often it is called. One
    // answer has to serve both selected items.
    app->networkCommands().setComputerChooser([&]() -> std::optional<std::vector<std::string>> {
        ++asked;
        return std::vector<std::string>{"127.0.0.1", "localhost"}; // nothing listens there
    });
    app->actions().trigger(cmd::SendToComputers);
    EXPECT_EQ(asked, 1);
    // Sending goes on in the background after the command returns, so the messages are counted
    // only when the exchange has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->exchange().sending(); }, 20000));
    ASSERT_EQ(prompts.messages.size(), 4U); // two items to two computers, each refused
    EXPECT_NE(prompts.messages[1].first.find("'127.0.0.1'"), std::string::npos);
    EXPECT_NE(prompts.messages[2].first.find("'localhost'"), std::string::npos);

    // The Item menu's Send To lists them after its own entries, each a command of its own.
    QMenu* sendTo = nullptr;
    // The submenu is looked up by its text in each menu of the menu bar, as no accessor for it is
    // used here.
    for (QAction* top : mainFrame().menuBar()->actions()) {
        for (QAction* entry : top->menu()->actions()) {
            if (entry->menu() != nullptr && entry->text() == u"&Send To"_s) {
                sendTo = entry->menu();
            }
        }
    }
    ASSERT_NE(sendTo, nullptr);
    // The recent computers are put in when the menu is about to show. Emitting the signal by hand
    // fills it without opening a popup that would need closing.
    const auto entries = [&] {
        emit sendTo->aboutToShow();
        QStringList texts;
        for (QAction* entry : sendTo->actions()) {
            texts << entry->text();
        }
        return texts;
    };
    const std::vector<std::string> recent = app->settings().recentComputers();
    ASSERT_EQ(recent.size(), 2U);
    const QStringList shown = entries();
    // Three entries of the menu's own and two computers make five, so mid(3) leaves just the
    // computers, in the order of the settings.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.mid(3), (QStringList{QString::fromStdString(recent[0]), QString::fromStdString(recent[1])}));
    EXPECT_EQ(entries().size(), 5); // opening again does not add them twice
    // Each computer has a command id counted from RecentComputerFirst, so + 1 is the second of the
    // two.
    EXPECT_TRUE(command(cmd::RecentComputerFirst + 1).isEnabled());

    // With the network off the main menu cannot send.
    app->settings().set<settings::Setting::NoNetwork>(true);
    EXPECT_FALSE(command(cmd::SendToComputers).isEnabled());
    EXPECT_FALSE(command(cmd::RecentComputerFirst).isEnabled());
}

} // namespace
} // namespace quorvalen::gui::test
