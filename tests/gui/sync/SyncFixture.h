/*
 * Lets the sync code run whole passes against a real account folder, with server and keyring held
 * in memory where a test can prepare and inspect them. The callbacks from keyring() and connect()
 * capture the fixture and must not outlive it. A pass reads the settings and password that
 * configure() stores, logs in through the connect() callback and gets the one shared
 * ObservedServer, which forwards to the fake server the test fills directly. Worker and test
 * thread share these objects, so hooks and server contents are set between passes.
 */
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QThread>

#include "core/base/FileIo.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncState.h"
#include "gui/sync/SyncRunner.h"
#include "platform/sync/SyncKeyring.h"
#include "support/AccountFixture.h"
#include "support/FakeCalendarServer.h"

namespace quorvalen::gui::test {

// The server in memory as the worker reaches it, with a hook before each listing (on the worker).
class ObservedServer final : public sync::CalendarServer
{
public:
    explicit ObservedServer(quorvalen::test::FakeServer& server)
        : m_server(server)
    {}
    // May be empty. The worker calls it without a lock, so replace it only while no pass runs, and
    // keep alive whatever it captures by reference.
    std::function<void()> beforeList;

    sync::ServerResult<std::string> home(const std::string& known) override { return m_server.home(known); }
    sync::ServerResult<std::vector<sync::RemoteCollection>> collections(const std::string& home) override
    {
        return m_server.collections(home);
    }
    sync::ServerResult<std::string> createCollection(const std::string& home, const std::string& name) override
    {
        return m_server.createCollection(home, name);
    }
    sync::RemoteResult renameCollection(const std::string& url, const std::string& name) override
    {
        return m_server.renameCollection(url, name);
    }
    sync::ServerResult<bool> holdsTodos(const std::string& url) override { return m_server.holdsTodos(url); }
    sync::ServerResult<sync::Listing> list(const std::string& url, const std::string& token) override
    {
        if (beforeList) {
            beforeList();
        }
        return m_server.list(url, token);
    }
    sync::ServerResult<std::vector<sync::FetchedResource>> fetch(const std::string& url,
                                                                 const std::vector<std::string>& hrefs) override
    {
        return m_server.fetch(url, hrefs);
    }
    sync::RemoteResult put(const std::string& href, const ical::VTodo& todo, const std::string& etag) override
    {
        return m_server.put(href, todo, etag);
    }
    sync::RemoteResult remove(const std::string& href, const std::string& etag) override
    {
        // Counts the attempt before the server answers, so a refused removal counts too. Whole
        // collections removed through removeCollection() are not counted.
        ++removes;
        return m_server.remove(href, etag);
    }
    sync::RemoteResult removeCollection(const std::string& url) override { return m_server.removeCollection(url); }
    // Only raises the flag, which stays up; a beforeList hook that blocks has to poll it to end
    // early.
    void cancel() override { cancelled = true; }

    std::atomic<int> removes = 0;
    std::atomic<bool> cancelled = false;

private:
    quorvalen::test::FakeServer& m_server;
};

// An open account "Me" with the group "Work", a server in memory holding a "Work" collection,
// and a keyring in memory.
class SyncFixture : public quorvalen::test::AccountFixture
{
protected:
    static constexpr const char* ServerUrl = "https://dav.example.com/";

    SyncFixture()
    {
        account->newAccount("Me", model::FirstRunContent::Leave);
        account->addGroup("Work");
        server.createCollection("", "Work");
        observed = std::make_shared<ObservedServer>(server);
    }

    [[nodiscard]] std::string folder() const { return account->path(); }

    // Overwrites the settings as a whole, so skipped groups and chosen collections are reset too.
    // With the defaults neither timer starts a pass, and only syncNow() does.
    void configure(int interval = 0, bool onChange = false)
    {
        sync::SyncSettings wanted;
        wanted.server = ServerUrl;
        wanted.user = "me";
        wanted.intervalMinutes = interval;
        wanted.onChange = onChange;
        ASSERT_TRUE(sync::saveSyncSettings(folder(), wanted));
        passwords[platform::syncKeyringKey("me", ServerUrl)] = QStringLiteral("pw");
    }

    // file is both the UID and the resource name, as in "a" for /cal/Work/a.ics, so each task
    // needs its own.
    void addServerTask(const std::string& file, const std::string& title)
    {
        ical::VTodo todo;
        todo.uid = file;
        todo.summary = title;
        ASSERT_EQ(server.put("/cal/Work/" + file + ".ics", todo, "").outcome, sync::Outcome::Done);
    }

    // Both callbacks look at keyringError when called, so a test can lock the keyring after the
    // runner has been built.
    SyncKeyring keyring()
    {
        return {[this](const QString& key) {
                    if (keyringError) {
                        return platform::KeyringRead{platform::KeyringStatus::Failed, {}, *keyringError};
                    }
                    const auto found = passwords.find(key);
                    return found == passwords.end()
                               ? platform::KeyringRead{platform::KeyringStatus::Missing, {}, {}}
                               : platform::KeyringRead{platform::KeyringStatus::Found, found->second, {}};
                },
                [this](const QString& key, const QString& password) -> std::optional<QString> {
                    // An error leaves the map untouched; nullopt means the password was stored.
                    if (keyringError) {
                        return keyringError;
                    }
                    passwords[key] = password;
                    return std::nullopt;
                }};
    }

    ServerFactory connect()
    {
        return [this](const std::string& url, const std::string& user, const std::string& password) {
            logins.push_back(url + " " + user + " " + password);
            // Each login gets the same object, so its hook, counters and cancel flag span passes.
            return std::static_pointer_cast<sync::CalendarServer>(observed);
        };
    }

    // A missing file gives the same empty string as an empty one; tests take it to mean that no
    // state was written.
    [[nodiscard]] std::string stateText() const
    {
        const auto bytes = readWholeFile(folder() + "/" + std::string(sync::StateFileName));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    [[nodiscard]] std::vector<std::string> titles(const std::string& group = "Work") const
    {
        std::vector<std::string> out;
        for (const model::CToDoItem& item : account->itemsOfGroup(group)) {
            out.push_back(item.title);
        }
        // Sorted, so expectations do not depend on the order of arrival.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before observed, which refers to it.
    quorvalen::test::FakeServer server;
    std::shared_ptr<ObservedServer> observed;
    std::map<QString, QString> passwords;
    std::optional<QString> keyringError;
    std::vector<std::string> logins; // written on the worker, read after the pass
};

} // namespace quorvalen::gui::test
