/*
 * Runs whole computers against each other over loopback: an item is offered by one, taken or
 * refused by another, and the answer comes back as a dialog at the first. All of them live in one
 * process and thread, so nothing moves unless waitFor runs the event loop, and the dialogs of both
 * sides stand among the same top-level widgets, told apart by their type. Tests therefore wait for
 * a visible result, such as a dialog, a stored item or a signal, before they check the rest.
 * Failed sends, forged answers and a listening port that is taken or changed are covered too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "NetworkPeers.h"
#include "core/net/NetworkTexts.h"
#include "gui/common/QtConvert.h"
#include "gui/network/ItemReceivedDlg.h"
#include "gui/network/ItemSocket.h"
#include "gui/network/NetworkNotices.h"
#include "gui/network/NetworkNotifyDlg.h"
#include "support/ItemBuilder.h"

namespace quorvalen::test {
namespace {

using gui::CItemReceivedDlg;
using gui::CNetworkNotifyDlg;

// Finds the first visible top-level window of the type. Hidden ones are passed over, so a dialog
// that was closed but not yet deleted does not count as open; null means none is showing.
template <typename Dialog>
Dialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The text must match in full, with the ampersand of its shortcut key. A hidden button gives null
// just as a missing one does, which is how the rejection test shows that there is nothing to
// delete.
QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == text && candidate->isVisible()) {
            return candidate;
        }
    }
    return nullptr;
}

bool showsText(QWidget* dialog, const QString& part)
{
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [&](QLabel* label) { return label->text().contains(part); });
}

class ItemExchange : public ::testing::Test
{
protected:
    // Both computers exist by now, since the members are initialised before this body runs. The
    // receiver takes items without asking unless a test turns the question on again.
    ItemExchange()
    {
        sender.exchange->startListening();
        receiver.exchange->startListening();
        receiver.settings.set<settings::Setting::AskReceive>(false);
        sender.account->addItem("Work", ItemBuilder().title("Call Bo").message("About Friday").build());
    }

    // This body runs before the members are destroyed, so dialogs left open go while both
    // computers still exist, and the next test's openDialog cannot find them.
    ~ItemExchange() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            delete widget;
        }
    }

    // Reads the group anew at each call, so items a test has added or replaced since the
    // constructor go out too.
    std::vector<gui::GroupItem> workItems() const
    {
        std::vector<gui::GroupItem> items;
        for (const model::CToDoItem& item : sender.account->itemsOfGroup("Work")) {
            items.emplace_back("Work", item);
        }
        return items;
    }

    void sendToReceiver() { sender.exchange->sendItems({"127.0.0.3"}, workItems()); }

    // Must stay above the two computers: members are initialised in the order of declaration, and
    // both take this port. They can share it because each has its own address.
    quint16 port = freePort();
    Computer sender{QStringLiteral("127.0.0.2"), port, {"Work"}};
    Computer receiver{QStringLiteral("127.0.0.3"), port, {"Inbox", "Shared"}};
};

TEST_F(ItemExchange, AnAcceptedItemIsAddedAndTheSenderMayDeleteItsCopy)
{
    sendToReceiver();
    // The answer is the last step of the exchange, so once its dialog shows, the item is already
    // in the receiver's group and needs no wait of its own.
    ASSERT_TRUE(waitFor([] { return openDialog<CNetworkNotifyDlg>() != nullptr; }));
    const std::vector<model::CToDoItem> received = receiver.account->itemsOfGroup("Inbox");
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received.front().title, "Call Bo");
    EXPECT_EQ(received.front().message, "About Friday");

    CNetworkNotifyDlg* answer = openDialog<CNetworkNotifyDlg>();
    EXPECT_TRUE(showsText(answer, QStringLiteral("was ACCEPTED by")));
    EXPECT_TRUE(showsText(answer, QStringLiteral("127.0.0.3"))); // where the answer really came from
    QPushButton* remove = button(answer, QStringLiteral("&Delete Item"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(sender.account->itemsOfGroup("Work").empty());
    // The dialog stays after the deletion but withdraws the button, so the same item cannot be
    // deleted twice.
    EXPECT_FALSE(remove->isVisible());
    EXPECT_TRUE(sender.prompts.messages.empty());
}

TEST_F(ItemExchange, ReceivedItemsGoToTheirNamedGroupWithoutNotesWhenSoSet)
{
    receiver.settings.set<settings::Setting::DefaultNetworkGroup>("Shared");
    receiver.settings.set<settings::Setting::NoNote>(true);
    // The item made by the constructor is replaced under its own id, so one item goes out, now
    // with its note shown.
    sender.account->storeItem("Work",
                              sender.account->itemsOfGroup("Work").front().id,
                              ItemBuilder().title("With note").noteShown(true).build());
    sendToReceiver();
    ASSERT_TRUE(waitFor([this] { return !receiver.account->itemsOfGroup("Shared").empty(); }));
    EXPECT_FALSE(receiver.account->itemsOfGroup("Shared").front().noteShown);
    // Inbox is the receiver's selected group and would have got the item without the setting.
    EXPECT_TRUE(receiver.account->itemsOfGroup("Inbox").empty());
}

TEST_F(ItemExchange, ARejectionWithDontAskAgainStopsTheQuestions)
{
    receiver.settings.set<settings::Setting::AskReceive>(true);
    sendToReceiver();
    ASSERT_TRUE(waitFor([] { return openDialog<CItemReceivedDlg>() != nullptr; }));
    CItemReceivedDlg* question = openDialog<CItemReceivedDlg>();
    EXPECT_TRUE(showsText(question, QStringLiteral("Title : Call Bo")));
    EXPECT_TRUE(showsText(question, QStringLiteral("127.0.0.2")));
    // The tick takes effect with the answer: the last line of this test finds AskReceive switched
    // off.
    question->findChild<QCheckBox*>()->setChecked(true);
    // The sender deletes its copy meanwhile: the answer then offers nothing to delete.
    sender.account->deleteItem("Work", sender.account->itemsOfGroup("Work").front().id);
    QTest::mouseClick(button(question, QStringLiteral("&Reject")), Qt::LeftButton);

    ASSERT_TRUE(waitFor([] { return openDialog<CNetworkNotifyDlg>() != nullptr; }));
    CNetworkNotifyDlg* answer = openDialog<CNetworkNotifyDlg>();
    EXPECT_TRUE(showsText(answer, QStringLiteral("was REJECTED by")));
    EXPECT_EQ(button(answer, QStringLiteral("&Delete Item")), nullptr);
    EXPECT_TRUE(receiver.account->itemsOfGroup("Inbox").empty());
    EXPECT_FALSE(receiver.settings.get<settings::Setting::AskReceive>());
}

// The dialogs are built directly from a message, with no exchange. Title and text are 1048576
// characters each and have no spaces, so a label that took its width from them would push the
// window far past 800.
TEST(ExchangeDialogs, StayNarrowWhateverThePeerSendsAndShowTheReminderThatCameWithIt)
{
    net::CItemMessage message;
    message.item = ItemBuilder().title(std::string(1 << 20, 'T')).message(std::string(1 << 20, 'M')).build();
    message.senderComputer = "https://example.org/" + std::string(2000, 'c');
    message.senderUser = std::string(1 << 16, 'u');
    message.item.reminder.enabled = true;
    message.item.reminder.email = true;
    // 1800000000 is 20833 days and 8 hours after the epoch, which is 08:00 on 2027-01-15 in UTC,
    // the time expected below.
    message.item.reminder.dueTime = 1'800'000'000;
    message.item.reminder.repeat = static_cast<std::int32_t>(model::RepeatKind::Week);
    test::ScriptedPrompts prompts;
    CItemReceivedDlg offer(message, QStringLiteral("10.0.0.2"));
    CNetworkNotifyDlg answer(
        message, QStringLiteral("10.0.0.2"), true, [] { return true; }, prompts);
    for (QDialog* dialog : {static_cast<QDialog*>(&offer), static_cast<QDialog*>(&answer)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // Shown first, because a window takes its laid-out size only then. The hint is checked as
        // well, since Qt may limit the shown width to the screen and so conceal a layout that
        // wants more.
        dialog->show();
        EXPECT_LT(dialog->width(), 800);
        EXPECT_LT(dialog->sizeHint().width(), 800);
    }
    EXPECT_TRUE(showsText(&offer, QStringLiteral("Reminder: 08:00 AM, 01/15/27, every week")));
    EXPECT_TRUE(showsText(&offer, QStringLiteral("It comes without its e-mail reminder.")));
}

TEST_F(ItemExchange, AnswersAboutItemsNotSentThereAreIgnored)
{
    // Sent to the receiver, then an "answer" about it from a third address.
    QSignalSpy handled(receiver.exchange.get(), &gui::ItemExchange::offerHandled);
    receiver.settings.set<settings::Setting::NoNetwork>(true); // the real answer never comes
    sendToReceiver();
    ASSERT_TRUE(waitFor([this] { return !sender.exchange->sending(); }));

    net::CItemMessage forged;
    forged.reply = 1;
    forged.accepted = 1;
    forged.group = "Work";
    forged.item = sender.account->itemsOfGroup("Work").front();
    const std::vector<std::uint8_t> bytes = net::encodeItemMessage(forged);
    QSignalSpy ignored(sender.exchange.get(), &gui::ItemExchange::answerIgnored);
    sendBytes(QHostAddress(QStringLiteral("127.0.0.4")),
              sender.address,
              port,
              QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // The signal gives a definite moment to wait for; without it, the missing dialog could just
    // mean that the bytes had not been read yet.
    ASSERT_TRUE(waitFor([&] { return ignored.count() == 1; }));
    EXPECT_EQ(openDialog<CNetworkNotifyDlg>(), nullptr);
    EXPECT_EQ(handled.count(), 0); // the receiver with its network off took nothing
    EXPECT_TRUE(receiver.account->itemsOfGroup("Inbox").empty());
    EXPECT_TRUE(sender.prompts.messages.empty()); // and the sender was told nothing
}

TEST_F(ItemExchange, SendsThatFailNameTheComputer)
{
    struct Case
    {
        const char* host;
        const char* expected;
    };
    const Case cases[] = {
        {"127.0.0.9", "The item could not be sent to '127.0.0.9' because the connection was refused."},
        {"no-such-host.invalid",
         "The item could not be sent to 'no-such-host.invalid'.  No computer of that name was found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Cleared so that the message of the case before cannot end the wait for this one.
        sender.prompts.messages.clear();
        sender.exchange->sendItems({c.host}, workItems());
        // Looking up a name can take much longer than a refused connection, hence 20 seconds
        // instead of the usual five.
        ASSERT_TRUE(waitFor([this] { return !sender.prompts.messages.empty(); }, 20000));
        // rfind from position 0 finds the text only at the very start, so whatever follows it in
        // the message is left open.
        EXPECT_EQ(sender.prompts.messages.front().first.rfind(c.expected, 0), 0U)
            << sender.prompts.messages.front().first;
    }
}

TEST_F(ItemExchange, TwoItemsToThreeComputersGoComputerByComputer)
{
    Computer third{QStringLiteral("127.0.0.4"), port, {"Inbox"}};
    third.exchange->startListening();
    third.settings.set<settings::Setting::AskReceive>(false);
    sender.account->addItem("Work", ItemBuilder().title("Second").build());
    // The second computer listens nowhere: its two failures come between the others' items.
    sender.exchange->sendItems({"127.0.0.3", "127.0.0.8", "127.0.0.4"}, workItems());
    // Only the computer named last is waited for. The two checks after it need no wait because the
    // computers before it, with two items taken and two sends failed, are finished by then.
    ASSERT_TRUE(waitFor([&] { return third.account->itemsOfGroup("Inbox").size() == 2; }));
    EXPECT_EQ(receiver.account->itemsOfGroup("Inbox").size(), 2U);
    EXPECT_EQ(sender.prompts.messages.size(), 2U);
}

TEST_F(ItemExchange, APortInUseIsToldOnceWithoutWaitingAndTakenWhenItFrees)
{
    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress(QStringLiteral("127.0.0.5")), port));
    Computer late{QStringLiteral("127.0.0.5"), port, {}};
    // Both spies must be in place before startListening, which reports the taken port before it
    // returns.
    QSignalSpy told(&late.exchange->notices(), &gui::NetworkNotices::shown);
    QSignalSpy started(late.exchange.get(), &gui::ItemExchange::listeningStarted);
    late.exchange->startListening(); // returns: nothing waits for the user
    EXPECT_TRUE(late.prompts.messages.empty());
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.front().front().toString().startsWith(gui::toQString(net::texts::PortUnavailable)));
    QMessageBox* notice = late.exchange->notices().window();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_FALSE(late.exchange->listening());
    EXPECT_TRUE(late.exchange->listenerStatus().contains(QStringLiteral("taken")));

    // Tried again in the background; the port is taken once it frees, and nobody is told again.
    ASSERT_TRUE(waitFor([&] { return started.count() == 0 && !late.exchange->listening(); }, 100));
    holder.reset();
    // The next try comes in its own time, so this wait is longer than the default.
    ASSERT_TRUE(waitFor([&] { return started.count() == 1; }, 15000));
    EXPECT_TRUE(late.exchange->listening());
    EXPECT_TRUE(late.exchange->listenerStatus().startsWith(QStringLiteral("Receiving")));
    EXPECT_EQ(told.count(), 1);

    QTcpServer again;
    ASSERT_TRUE(again.listen(QHostAddress(QStringLiteral("127.0.0.5")), freePort()));
    // The network goes off before the port changes. In the other order the exchange would meet
    // another taken port while still on, and could report it.
    late.settings.set<settings::Setting::NoNetwork>(true);
    late.settings.set<settings::Setting::Port>(again.serverPort());
    ASSERT_TRUE(waitFor([&] { return !late.exchange->listening(); }));
    EXPECT_EQ(told.count(), 1); // with the network off nobody is told
}

TEST_F(ItemExchange, AChangedPortIsListenedOn)
{
    const quint16 other = freePort();
    receiver.settings.set<settings::Setting::Port>(other);
    // Each try uses a new socket. waitForConnected blocks without the event loop, but the system
    // accepts a connection as soon as the port is listened on; the receiver gets its chance to
    // change ports in waitFor's pauses between the tries.
    EXPECT_TRUE(waitFor([&] {
        QTcpSocket probe;
        probe.connectToHost(receiver.address, other);
        return probe.waitForConnected(200);
    }));
}

} // namespace
} // namespace quorvalen::test
