/*
 * Builds the computers for the network tests and gives them ways to send raw bytes and to wait. A
 * computer gets a real account folder on disk, opened before its exchange is made; listening is
 * left to the test.
 */
#include "NetworkPeers.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "core/model/AccountFile.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::test {

// The exchange keeps a callback holding this object's address, so a Computer must stay where it
// was built. The callback reads selectedGroup when called, so a later change counts.
Computer::Computer(const QString& text, quint16 port, const std::vector<std::string>& groups)
    : address(text)
{
    const std::filesystem::path folder = dataDir.path() / "Home";
    std::filesystem::create_directories(folder);
    writeBytes(folder / "Home.acf", model::accountFileBytes(model::CurrentFormatTag, folder.string()));
    for (const std::string& group : groups) {
        writeBytes(folder / (group + ".grp"), model::CToDoGroup{group}.toBytes(model::CurrentFormatTag));
    }
    settings.set<settings::Setting::Port>(port);
    account = std::make_unique<model::CToDoAccount>(dataDir.path().string(),
                                                    model::AccountServices{settings, clock, lock, prompts});
    // The account and group files must be written by now, as this reads them.
    account->openAccount(folder.string());
    selectedGroup = groups.empty() ? std::string() : groups.front();
    exchange = std::make_unique<gui::ItemExchange>(*account, settings, prompts, [this] { return selectedGroup; });
    exchange->setLocalAddress(address);
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose. The probe closes on return, so the number is free but not
    // reserved.
    probe.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0);
    return probe.serverPort();
}

void sendBytes(const QHostAddress& from, const QHostAddress& to, quint16 port, const QByteArray& bytes)
{
    // The receiver lives in this thread too: wait with its event loop running.
    QTcpSocket socket;
    socket.bind(from);
    socket.connectToHost(to, port);
    // Without a connection in two seconds nothing is sent, and the caller is not told.
    if (!waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 2000)) {
        return;
    }
    socket.write(bytes);
    // Also ends when the peer hangs up early, as it may on an oversized message.
    waitFor([&] { return socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState; }, 2000);
    socket.disconnectFromHost();
    waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 2000);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    // The condition is tried before the deadline, so one that already holds returns true without
    // running any events, even with a time of 0.
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(2);
    }
    return true;
}

} // namespace quorvalen::test
