/*
 * Keeps collections and tasks in maps and answers the sync code's requests from them, with etags
 * that change on every store so that conflicts behave as on a real server. Display names are keyed
 * by full URL, contents by path, and urlPath() leads from one to the other. Requests pass through
 * answers(), which counts them and can take the server down part way through a sync. Tests change
 * the maps directly or through edit() to play another program, which counts as no request.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/sync/CalendarServer.h"

namespace quorvalen::test {

// A task server in memory. Its URLs are http://fake/cal/<name>/, its resources /cal/<name>/<file>.
class FakeServer final : public sync::CalendarServer
{
public:
    struct Resource
    {
        std::string etag;
        ical::VTodo todo;
        bool event = false; // holds no to-do
    };
    std::map<std::string, std::string> names;                        // collection URL → display name
    std::map<std::string, std::map<std::string, Resource>> contents; // collection path → href → resource
    std::vector<sync::RemoteCollection> stale;                       // still listed, though gone
    bool down = false;
    // With 2, two writes go through and the third fails and sets down, which then fails every
    // other request too. Negative means no limit. It stays at 0 afterwards, so clearing down alone
    // does not let writes through again.
    int putsUntilDown = -1;  // stops answering after this many writes
    int callsUntilDown = -1; // stops answering after this many requests of any kind
    // Runs once, at the start of the next put, to slip a change in between the caller's last look
    // and its write.
    std::function<void()> beforePut;
    // What the server does to a task it stores (some strip white space); true when it then holds
    // more than was sent (a repeating task moved on to its next occurrence), which it says.
    std::function<bool(ical::VTodo&)> onStore;

    // An edit as another program makes it.
    void edit(const std::string& href, const std::function<void(ical::VTodo&)>& change)
    {
        // The new etag is what makes a later put or remove with the old one fail its precondition.
        Resource& r = resource(href);
        change(r.todo);
        r.etag = nextEtag();
    }
    // Takes the name in the path, not the display name: a second "Work" is found under "Work-2".
    std::vector<ical::VTodo> todos(const std::string& name)
    {
        std::vector<ical::VTodo> out;
        for (auto& [href, r] : contents["/cal/" + name + "/"]) {
            out.push_back(r.todo);
        }
        return out;
    }
    // Makes an empty resource when the href is not there yet, so tests can also use it to add one.
    Resource& resource(const std::string& href) { return contents[collectionOf(href)][href]; }

    sync::ServerResult<std::string> home(const std::string& /*known*/) override
    {
        return !answers() ? sync::ServerResult<std::string>::failure("down")
                          : sync::ServerResult<std::string>{"http://fake/cal/", "", false};
    }
    sync::ServerResult<std::vector<sync::RemoteCollection>> collections(const std::string& /*home*/) override
    {
        if (!answers()) {
            return sync::ServerResult<std::vector<sync::RemoteCollection>>::failure("down");
        }
        std::vector<sync::RemoteCollection> out;
        for (const auto& [url, name] : names) {
            // The third value is true for a collection without events, an empty one included.
            out.push_back({url, name, !hasEvents(url)});
        }
        // These URLs need not be in names; list() then answers 404 for them, as for a collection
        // deleted since the listing.
        out.insert(out.end(), stale.begin(), stale.end());
        return {out, "", false};
    }
    // Like a real server, a second collection of a name gets a path of its own ("Name-2").
    sync::ServerResult<std::string> createCollection(const std::string& /*home*/, const std::string& name) override
    {
        if (!answers()) {
            return sync::ServerResult<std::string>::failure("down");
        }
        std::string path = name;
        // With "Work" and "Work-2" taken, n goes from 2 to 3 and the path becomes "Work-3". The
        // display name stays "Work" for all of them.
        for (int n = 2; names.contains("http://fake/cal/" + path + "/"); ++n) {
            path = name + "-" + std::to_string(n);
        }
        const std::string url = "http://fake/cal/" + path + "/";
        names[url] = name;
        // The lookup alone creates the empty collection.
        contents["/cal/" + path + "/"];
        return {url, "", false};
    }
    // Like the servers that take a whole calendar in one PUT, when asked to.
    sync::ServerResult<sync::MadeCollection> createFilledCollection(const std::string& home,
                                                                    const std::string& name,
                                                                    const std::vector<ical::VTodo>& todos) override
    {
        // Leaves the check for a server that is down to createCollection, so the whole upload
        // counts as one request.
        const sync::ServerResult<std::string> made = createCollection(home, name);
        if (!made.value) {
            return sync::ServerResult<sync::MadeCollection>::failure(made.error);
        }
        const std::string url = *made.value;
        if (!takesWholeCalendars || todos.empty()) {
            // False tells the caller that the collection was made but holds none of the tasks,
            // which still have to be put one by one.
            return {sync::MadeCollection{url, false}, "", false};
        }
        ++wholeUploads;
        const std::string path(sync::urlPath(url));
        // A copy, since onStore may change it; the caller's tasks stay as they were.
        for (ical::VTodo todo : todos) {
            if (onStore) {
                onStore(todo);
            }
            contents[path][sync::hrefFor(path, todo.uid)] = {nextEtag(), todo};
        }
        return {sync::MadeCollection{url, true}, "", false};
    }
    bool takesWholeCalendars = false;
    int wholeUploads = 0;

    sync::ServerResult<sync::Listing> list(const std::string& url, const std::string& /*token*/) override
    {
        if (!answers()) {
            return sync::ServerResult<sync::Listing>::failure("down");
        }
        if (!names.contains(url)) {
            // The flag sets a collection that is gone apart from a server that is down, which
            // fails without it.
            return sync::ServerResult<sync::Listing>::failure("404 Not Found", true);
        }
        // The token is ignored: each listing is complete and hands out no changes since an earlier
        // one.
        sync::Listing listing;
        for (const auto& [href, r] : contents[std::string(sync::urlPath(url))]) {
            listing.resources.push_back({href, r.etag});
        }
        return {listing, "", false};
    }
    sync::ServerResult<std::vector<sync::FetchedResource>> fetch(const std::string& url,
                                                                 const std::vector<std::string>& hrefs) override
    {
        if (!answers()) {
            return sync::ServerResult<std::vector<sync::FetchedResource>>::failure("down");
        }
        ++fetches;
        std::vector<sync::FetchedResource> out;
        for (const std::string& href : hrefs) {
            // Throws std::out_of_range for an href that is not in the collection, so callers may
            // only ask for what is there.
            const Resource& r = contents[std::string(sync::urlPath(url))].at(href);
            out.push_back({href, r.etag, r.event ? std::nullopt : std::optional(r.todo)});
        }
        return {out, "", false};
    }
    sync::RemoteResult put(const std::string& href, const ical::VTodo& todo, const std::string& etag) override
    {
        if (beforePut) {
            // The hook is cleared before it is called, so a put made inside it does not run it
            // again. It comes before the etag check, so an edit made in it counts as a conflict.
            std::exchange(beforePut, nullptr)();
        }
        if (!answers() || putsUntilDown == 0) {
            down = true;
            return {sync::Outcome::Failed, "", "down"};
        }
        // Counted before the precondition is checked, so a refused write uses up one too.
        --putsUntilDown;
        auto& collection = contents[collectionOf(href)];
        const auto found = collection.find(href);
        // An empty etag means create and is refused when the href exists. Otherwise the etag must
        // be the stored one: with "3" stored, a put with "2" gives PreconditionFailed, and a put
        // to a missing href gives NotFound.
        if (etag.empty() ? found != collection.end() : (found == collection.end() || found->second.etag != etag)) {
            return {found == collection.end() ? sync::Outcome::NotFound : sync::Outcome::PreconditionFailed, "", ""};
        }
        ical::VTodo stored = todo;
        // Only a true from onStore is passed on to the caller; a change such as stripped white
        // space is stored without a word.
        const bool more = onStore && onStore(stored);
        collection[href] = {nextEtag(), stored};
        return {sync::Outcome::Done, collection[href].etag, "", more};
    }
    sync::RemoteResult remove(const std::string& href, const std::string& etag) override
    {
        if (!answers()) {
            return {sync::Outcome::Failed, "", "down"};
        }
        auto& collection = contents[collectionOf(href)];
        const auto found = collection.find(href);
        if (found == collection.end()) {
            return {sync::Outcome::NotFound, "", ""};
        }
        if (found->second.etag != etag) {
            return {sync::Outcome::PreconditionFailed, "", ""};
        }
        collection.erase(found);
        return {sync::Outcome::Done, "", ""};
    }

    sync::RemoteResult removeCollection(const std::string& url) override
    {
        if (!answers()) {
            return {sync::Outcome::Failed, "", "down"};
        }
        // Erasing what is not there does nothing, so removing a collection twice is Done both
        // times.
        names.erase(url);
        contents.erase(std::string(sync::urlPath(url)));
        return {sync::Outcome::Done, "", ""};
    }

    sync::RemoteResult renameCollection(const std::string& url, const std::string& name) override
    {
        if (!answers() || !names.contains(url)) {
            return {sync::Outcome::Failed, "", "down"};
        }
        names[url] = name;
        return {sync::Outcome::Done, "", ""};
    }
    sync::ServerResult<bool> holdsTodos(const std::string& url) override
    {
        if (!answers()) {
            return sync::ServerResult<bool>::failure("down");
        }
        ++todoQueries;
        // False for an empty collection and for one with events only.
        const auto& held = contents[std::string(sync::urlPath(url))];
        return {
            std::any_of(held.begin(), held.end(), [](const auto& entry) { return !entry.second.event; }), "", false};
    }
    // A collection with an event is taken for a calendar of events and tasks, an empty one or one
    // with tasks only for a task list.
    bool hasEvents(const std::string& url)
    {
        const auto& held = contents[std::string(sync::urlPath(url))];
        return std::any_of(held.begin(), held.end(), [](const auto& entry) { return entry.second.event; });
    }

    int fetches = 0;
    int todoQueries = 0;

private:
    bool answers()
    {
        // With 1, the first request is answered and the second sets down. The counter then moves
        // on to -1, so a test that clears down gets a server without a limit.
        if (callsUntilDown == 0) {
            down = true;
        }
        --callsUntilDown;
        return !down;
    }
    // Keeps the last slash: "/cal/Work/a.ics" gives "/cal/Work/", the form of the keys in
    // contents.
    static std::string collectionOf(const std::string& href) { return href.substr(0, href.rfind('/') + 1); }
    // One counter serves all collections, so an etag does not come back, even for a resource
    // deleted and made again at the same href.
    std::string nextEtag() { return "\"" + std::to_string(++m_etags) + "\""; }
    int m_etags = 0;
};

} // namespace quorvalen::test
