#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QHostAddress>

#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "gui/network/ItemExchange.h"
#include "support/FakeClock.h"
#include "support/RecordingPorts.h"
#include "support/TempDir.h"

namespace quorvalen::test {

// One computer on the network: its own account, settings and exchange, on one loopback address of
// its own so that several share a port in one test.
struct Computer
{
    Computer(const QString& address, quint16 port, const std::vector<std::string>& groups);

    TempDir dataDir;
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    FakeClock clock;
    FakeAccountLock lock;
    ScriptedPrompts prompts;
    std::unique_ptr<model::CToDoAccount> account;
    std::string selectedGroup;
    std::unique_ptr<gui::ItemExchange> exchange;
    QHostAddress address;
};

// A port free on the loopback addresses the tests use.
quint16 freePort();

// Raw bytes to address:port from another address, as a peer of any kind would send them; the
// connection is closed after writing unless kept.
void sendBytes(const QHostAddress& from, const QHostAddress& to, quint16 port, const QByteArray& bytes);

// Waits, running the event loop, until done() or the time is up.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace quorvalen::test
