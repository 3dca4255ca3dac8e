/*
 * Floods one listening computer with idle connections and malformed bytes from a single peer
 * address, then checks that it keeps its connection limits and still takes a proper item. Two
 * helpers build and encode a real message, and the broken variants are made by damaging its bytes.
 * Sender and receiver share one thread, so the receiver reads only while sendBytes or one of the
 * waits runs the event loop.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include "NetworkPeers.h"
#include "core/net/ItemMessage.h"
#include "core/net/NetworkTexts.h"
#include "gui/network/ItemSocket.h"
#include "gui/network/NetworkNotices.h"
#include "support/ItemBuilder.h"

namespace quorvalen::test {
namespace {

QByteArray bytesOf(const net::CItemMessage& message)
{
    const std::vector<std::uint8_t> bytes = net::encodeItemMessage(message);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

net::CItemMessage offer(const std::string& title)
{
    net::CItemMessage message;
    message.group = "Work";
    message.item = ItemBuilder().title(title).build();
    message.senderComputer = "elsewhere";
    return message;
}

TEST(HostilePeers, LeaveTheReceiverBoundedAndAGoodItemStillArrives)
{
    const quint16 port = freePort();
    Computer receiver{QStringLiteral("127.0.0.3"), port, {"Inbox"}};
    // With the question on, the good item would wait for a click that nobody makes here.
    receiver.settings.set<settings::Setting::AskReceive>(false);
    receiver.exchange->startListening();
    const QHostAddress peer(QStringLiteral("127.0.0.6"));
    QSignalSpy handled(receiver.exchange.get(), &gui::ItemExchange::offerHandled);
    QSignalSpy told(&receiver.exchange->notices(), &gui::NetworkNotices::shown);

    // Silent connections that stay open, more than are read at once.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    // The vector holds the sockets to the end of the test, so this side closes none of them while
    // the later messages are sent. connectToHost only starts a connection; it completes once a
    // later wait runs the event loop.
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(peer);
        socket->connectToHost(receiver.address, port);
        silent.push_back(std::move(socket));
    }
    // Junk, a message cut short, one that says it is longer than any of ours, an unknown tag.
    QByteArray cut = bytesOf(offer("cut"));
    cut.chop(5);
    QByteArray oversized = bytesOf(offer("x"));
    // 17 << 20 is 17825792, so with the 40 bytes kept the whole comes to 17825832.
    oversized.truncate(40);                         // the tag only
    oversized.append(QByteArray(17 << 20, '\xFF')); // and then more than any message holds
    QByteArray unknownTag = bytesOf(offer("tag"));
    unknownTag[3] = 'Z';
    for (int i = 0; i < 200; ++i) {
        sendBytes(peer, receiver.address, port, QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n"));
    }
    sendBytes(peer, receiver.address, port, cut);
    sendBytes(peer, receiver.address, port, unknownTag);
    sendBytes(peer, receiver.address, port, oversized);
    QTest::qWait(200);
    EXPECT_LE(receiver.exchange->listener().readConnections(), gui::CItemSocket::MaxConnections);
    EXPECT_LE(receiver.exchange->listener().openConnections(),
              gui::CItemSocket::MaxConnections + gui::CItemSocket::MaxWaitingConnections);

    // Sent from the same address as the junk, so a receiver that shut that peer out altogether
    // would fail here.
    sendBytes(peer, receiver.address, port, bytesOf(offer("Good one")));
    ASSERT_TRUE(waitFor([&] { return !receiver.account->itemsOfGroup("Inbox").empty(); }));
    const std::vector<model::CToDoItem> items = receiver.account->itemsOfGroup("Inbox");
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items.front().title, "Good one");
    // One offer handled means that none of the 203 bad messages before it counted as an offer.
    EXPECT_EQ(handled.count(), 1);
    // Junk is reported, but not once per connection, and without waiting for the user.
    EXPECT_EQ(std::count_if(told.begin(),
                            told.end(),
                            [](const QList<QVariant>& shown) {
                                return shown.front().toString().toStdString() == net::texts::IncompatibleSender;
                            }),
              1);
    EXPECT_TRUE(receiver.prompts.messages.empty());
}

} // namespace
} // namespace quorvalen::test
