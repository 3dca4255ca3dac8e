#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/ical/VTodo.h"
#include "core/sync/SyncEngine.h"

namespace quorvalen::sync {

// A value from the server, or why there is none (never with a password in it).
template <typename T>
struct ServerResult
{
    std::optional<T> value;
    std::string error;
    bool notFound = false; // the server answered 404

    static ServerResult failure(std::string why, bool missing = false)
    {
        return {std::nullopt, std::move(why), missing};
    }
};

// A task collection offered by the server.
struct RemoteCollection
{
    std::string url; // absolute, ending in '/'
    std::string displayName;
    bool todosOnly = false; // the server says it takes to-dos and nothing else
};

// A collection made for a group, and whether it already holds the group's tasks.
struct MadeCollection
{
    std::string url;
    bool filled = false;
};

// The resources of a collection: all of them, or (delta) what changed since the token given.
struct Listing
{
    bool delta = false;
    std::vector<ListedResource> resources; // all, or the changed ones
    std::vector<std::string> removed;      // with delta: hrefs gone since the token
    std::string syncToken;                 // empty when the server keeps none
    std::size_t outside = 0;               // resources listed outside the collection, left alone
};

// The CalDAV server as the sync pass needs it; the shell implements it over HTTP.
class CalendarServer
{
public:
    CalendarServer() = default;
    CalendarServer(const CalendarServer&) = delete;
    CalendarServer& operator=(const CalendarServer&) = delete;
    virtual ~CalendarServer() = default;

    // The calendar home: where collections are found and made. knownHome saves the look-up.
    virtual ServerResult<std::string> home(const std::string& knownHome) = 0;
    // The collections of the home that take to-dos.
    virtual ServerResult<std::vector<RemoteCollection>> collections(const std::string& home) = 0;
    // Makes a to-do collection in the home; its URL.
    virtual ServerResult<std::string> createCollection(const std::string& home, const std::string& name) = 0;
    // Makes a to-do collection holding these to-dos, in one request where the server takes a whole
    // calendar at once (a first upload of many tasks is then one write instead of one per task);
    // elsewhere it is made empty, and the tasks follow one by one.
    virtual ServerResult<MadeCollection>
    createFilledCollection(const std::string& home, const std::string& name, const std::vector<ical::VTodo>& /*todos*/)
    {
        ServerResult<std::string> made = createCollection(home, name);
        if (!made.value) {
            return ServerResult<MadeCollection>::failure(std::move(made.error), made.notFound);
        }
        return {MadeCollection{*made.value, false}, "", false};
    }
    // Sets the collection's display name.
    virtual RemoteResult renameCollection(const std::string& /*url*/, const std::string& /*name*/)
    {
        return {Outcome::Failed, "", "the server cannot rename collections"};
    }
    // Whether a collection holds any to-do; a server that cannot say is taken to hold some.
    virtual ServerResult<bool> holdsTodos(const std::string& /*url*/) { return {true, "", false}; }
    // The collection's sync token now; empty where the server keeps none.
    virtual std::string syncToken(const std::string& /*url*/) { return {}; }
    // With an empty or refused token the whole listing. Only resources inside the collection are
    // listed: others the server names are counted in outside.
    virtual ServerResult<Listing> list(const std::string& url, const std::string& syncToken) = 0;
    // The resources of hrefs that are still there. With a value, error says what could not be
    // fetched (seen again next time).
    virtual ServerResult<std::vector<FetchedResource>> fetch(const std::string& url,
                                                             const std::vector<std::string>& hrefs) = 0;
    // PUT with If-Match etag, or If-None-Match: * when etag is empty.
    virtual RemoteResult put(const std::string& href, const ical::VTodo& todo, const std::string& etag) = 0;
    virtual RemoteResult remove(const std::string& href, const std::string& etag) = 0;
    // The writes of a round (PUT or DELETE as each says), which a server may send several at once:
    // a result for each write tried, in order. This one sends them one by one and stops after the
    // first that failed outright.
    virtual std::vector<RemoteResult> write(std::span<const RemoteOp> ops)
    {
        std::vector<RemoteResult> results;
        for (const RemoteOp& op : ops) {
            results.push_back(op.action == RemoteAction::Delete ? remove(op.href, op.etag)
                                                                : put(op.href, op.todo, op.etag));
            if (results.back().outcome == Outcome::Failed) {
                break;
            }
        }
        return results;
    }
    // Deletes a collection with whatever it still holds; a collection already gone counts as done.
    virtual RemoteResult removeCollection(const std::string& url) = 0;
    // Ends the request on its way and fails every later one, so that a pass stops within moments
    // (its files stay as a pass killed there leaves them). Called from another thread.
    virtual void cancel() {}
};

} // namespace quorvalen::sync
