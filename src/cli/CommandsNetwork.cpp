// Sending an item to another computer running the program, and waiting for its answer.
#include <charconv>
#include <map>
#include <memory>
#include <optional>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "core/net/ItemMessage.h"
#include "core/net/SendFailure.h"
#include "platform/NetworkIdentity.h"
#include "platform/SocketFailure.h"

namespace quorvalen::cli {

namespace {

constexpr int ConnectLimitMs = 20'000;
// Limits a single wait, not a whole transfer: the wait starts again each time bytes move, so a
// slow but steady send may take longer than 30 seconds in all.
constexpr int SilenceLimitMs = 30'000;

// Connects and writes the message; the failure message when it could not.
std::optional<std::string>
sendMessage(const std::string& host, quint16 port, net::CItemMessage message, QHostAddress& peer)
{
    QTcpSocket socket;
    socket.connectToHost(QString::fromStdString(host), port);
    if (!socket.waitForConnected(ConnectLimitMs)) {
        // UnknownSocketError is also what a socket reports when no error was recorded, so it is
        // told as a time limit too, not as an unknown failure.
        const bool timedOut = socket.error() == QAbstractSocket::SocketTimeoutError
                              || socket.error() == QAbstractSocket::UnknownSocketError;
        return net::sendFailureText(timedOut ? platform::timeLimitFailure(ConnectLimitMs)
                                             : platform::socketFailure(socket.error(), socket.errorString()),
                                    false,
                                    host);
    }
    // Taken while the connection is up, because closing it clears the address. sendItem later
    // compares the sender of each answer with it.
    peer = socket.peerAddress();
    // The local address is known only once connected, as it depends on the route to the host. So
    // the message is encoded after connecting, and it is taken by value so that it can be filled
    // in here.
    message.senderAddress = platform::plainAddress(socket.localAddress()).toStdString();
    const std::vector<std::uint8_t> bytes = net::encodeItemMessage(message);
    socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // write only queues the bytes. No event loop runs here, so these waits are what moves them out
    // to the system.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(SilenceLimitMs)) {
            return net::sendFailureText(socket.error() == QAbstractSocket::SocketTimeoutError
                                            ? platform::timeLimitFailure(SilenceLimitMs)
                                            : platform::socketFailure(socket.error(), socket.errorString()),
                                        false,
                                        host);
        }
    }
    // Closing may finish at once, and waiting on a socket that is already unconnected is not
    // allowed, hence the check of the state. The result of the wait is not looked at, since by now
    // no bytes are left in the queue.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        socket.waitForDisconnected(SilenceLimitMs);
    }
    return std::nullopt;
}

// One message from a connection, read until the peer closes, within the deadline and the size of
// any message of ours.
std::optional<net::CItemMessage> readMessage(QTcpSocket& socket, const QDeadlineTimer& deadline)
{
    // The whole buffer is decoded again after each read. If a message comes as 100 and then 50
    // bytes, the first round finds it unfinished and the second decodes all 150. A complete
    // message is returned at once, without waiting for the peer to close.
    QByteArray bytes;
    for (;;) {
        // The smaller of the time left and the silence limit: with 10 seconds left it waits at
        // most 10, with 60 left at most 30.
        const int wait = static_cast<int>(std::min<qint64>(deadline.remainingTime(), SilenceLimitMs));
        // Bytes already received are used without waiting. When nothing more comes, the buffer is
        // still decoded once before giving up. The wait must be above zero, since a negative one
        // would mean no time limit to Qt.
        const bool more = socket.bytesAvailable() > 0 || (wait > 0 && socket.waitForReadyRead(wait));
        bytes.append(socket.readAll());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        const net::DecodeResult result = net::decodeItemMessage({data, static_cast<std::size_t>(bytes.size())});
        if (result.status == net::DecodeStatus::Complete) {
            return result.message;
        }
        if (result.status == net::DecodeStatus::Bad || !more || deadline.hasExpired()) {
            return std::nullopt;
        }
    }
}

} // namespace

// Checks id, wait and port before anything is sent, then sends the items one by one and collects
// the answers in outcome, which decides both the printed lines and the exit code.
ExitCode sendItem(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& idText = call.args.at(2);
    const bool all = idText == "all";
    std::uint32_t id = 0;
    if (!all) {
        const std::optional<std::uint32_t> parsed = idFromText(idText);
        if (!parsed) {
            return usageError(session.io(), "the item id must be a number from 1 to 4294967295, or all.");
        }
        id = *parsed;
    }
    // With 0 the command does not listen at all, and each item counts as done once it is sent.
    int waitSeconds = 10;
    if (call.options.wait) {
        const std::string& text = *call.options.wait;
        // from_chars stops at the first character that is no digit, so the end is compared too:
        // "10s" stops at the 's' and is refused. "-1" parses, but falls to the range check.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), waitSeconds);
        if (error != std::errc{} || end != text.data() + text.size() || waitSeconds < 0 || waitSeconds > 3600) {
            return usageError(session.io(), "--wait takes a number of seconds from 0 to 3600.");
        }
    }
    AccountSnapshot snapshot;
    std::vector<const model::CToDoGroup*> chosen;
    if (const ExitCode read = readChosenGroups(session, call.args, snapshot, chosen); read != ExitCode::Success) {
        return read;
    }
    const model::CToDoGroup* group = chosen.front();
    std::vector<const model::CToDoItem*> items;
    // An empty group leaves items empty: nothing is sent, nothing is waited for, and the command
    // succeeds.
    if (all) {
        for (const model::CToDoItem& item : group->items()) {
            items.push_back(&item);
        }
    } else if (const model::CToDoItem* item = group->find(id)) {
        items.push_back(item);
    } else {
        return session.failNoItem(group->name(), id);
    }
    const std::uint32_t port = session.settings().get<settings::Setting::Port>();
    // Checked before the casts to quint16, which would wrap: 65537 would become port 1.
    if (port == 0 || port > 0xFFFF) {
        return session.fail("The \"Port\" setting (" + std::to_string(port) + ") is not a port.");
    }

    // Listening before sending, so that a quick answer is not missed.
    QTcpServer answers;
    // The same port number serves for sending to the host and for hearing answers here. False
    // means either that no wait was asked for or that the port could not be taken.
    const bool listening = waitSeconds > 0 && answers.listen(QHostAddress::Any, static_cast<quint16>(port));

    net::CItemMessage message;
    const net::SenderIdentity identity =
        net::senderIdentity(platform::computerName(), platform::userName(), std::nullopt);
    message.senderComputer = identity.computer;
    message.senderUser = identity.user;
    message.group = group->name();
    const std::string& host = call.args.at(3);
    // Each item on its own connection; an item not sent stops the rest, as its reason holds for them too.
    std::map<std::uint32_t, std::string> outcome; // by item id, in id order
    // Counts the items whose outcome is still "no answer". It grows only while listening, so
    // without a listener it stays 0 and the last loop does not wait.
    std::size_t waiting = 0;
    QHostAddress peer;
    // Only an answer from the computer the items went to, about one of them, counts. Answers are
    // taken between the sends too, so that they never pile up unaccepted.
    const auto takeAnswer = [&](int waitMs, const QDeadlineTimer& deadline) {
        // Connections that came together are all taken from the system at once, and waiting is
        // only for one that has not come yet.
        if (!answers.hasPendingConnections() && !answers.waitForNewConnection(waitMs)) {
            return false;
        }
        // The socket is a child of the server and would otherwise live as long as it does. The
        // unique_ptr frees it at the end of each call.
        std::unique_ptr<QTcpSocket> connection(answers.nextPendingConnection());
        if (!connection) {
            return false;
        }
        const std::optional<net::CItemMessage> answer = readMessage(*connection, deadline);
        if (!answer || answer->reply == 0
            || platform::plainAddress(connection->peerAddress()) != platform::plainAddress(peer)
            || answer->group != message.group) {
            // True means that a connection was used up, not that its answer counted, so the caller
            // goes on to the next one.
            return true;
        }
        const auto found = outcome.find(answer->item.id);
        // Only the first answer for an item counts. A repeated one would lower waiting again, and
        // below zero the unsigned count would wrap to a huge number.
        if (found != outcome.end() && found->second == "no answer") {
            found->second = answer->accepted != 0 ? "accepted" : "rejected";
            --waiting;
        }
        return true;
    };
    for (const model::CToDoItem* item : items) {
        message.item = *item;
        if (const std::optional<std::string> failure = sendMessage(host, static_cast<quint16>(port), message, peer)) {
            return session.fail(*failure);
        }
        // Entered before any answer is taken, because takeAnswer finds items only through this
        // map.
        outcome[item->id] = waitSeconds == 0 ? "sent" : "no answer";
        if (listening) {
            ++waiting;
            // With a wait of 0 ms this takes only connections that are already there and ends as
            // soon as none is left. The deadline bounds the reading of each one.
            while (takeAnswer(0, QDeadlineTimer{std::chrono::seconds(waitSeconds)})) {
            }
        }
    }
    if (waitSeconds > 0 && !listening) {
        session.io().err << "The items were sent, but their answers cannot be heard here: port " << port
                         << " is taken (by the desktop program?), which hears them instead.\n";
    }
    // Starts after the last send, so the time spent sending does not shorten the wait for answers.
    const QDeadlineTimer deadline{std::chrono::seconds(waitSeconds)};
    while (waiting > 0 && !deadline.hasExpired()) {
        // The result is not needed: after a foreign or useless connection the loop just checks
        // waiting and the deadline again.
        takeAnswer(static_cast<int>(deadline.remainingTime()), deadline);
    }
    bool allGood = true;
    for (const auto& [sentId, result] : outcome) {
        // "sent" occurs only with --wait 0. If the port was taken, the items stay at "no answer"
        // and the command fails although they went out.
        allGood = allGood && (result == "accepted" || result == "sent");
        if (idText == "all") {
            session.io().out << sentId << ' ';
        }
        session.io().out << result << '\n';
    }
    if (!allGood) {
        return session.fail(outcome.size() == 1 && outcome.begin()->second == "rejected"
                                ? "The item was rejected on " + host + "."
                                : "Not every item was accepted on " + host + " within " + std::to_string(waitSeconds)
                                      + " seconds.");
    }
    return ExitCode::Success;
}

} // namespace quorvalen::cli
