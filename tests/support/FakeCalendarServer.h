#pragma once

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
    };
    std::map<std::string, std::string> names;                        // collection URL → display name
    std::map<std::string, std::map<std::string, Resource>> contents; // collection path → href → resource
    bool down = false;
    int putsUntilDown = -1; // stops answering after this many writes
    std::function<void()> beforePut;

    // An edit as another program makes it.
    void edit(const std::string& href, const std::function<void(ical::VTodo&)>& change)
    {
        Resource& r = resource(href);
        change(r.todo);
        r.etag = nextEtag();
    }
    std::vector<ical::VTodo> todos(const std::string& name)
    {
        std::vector<ical::VTodo> out;
        for (auto& [href, r] : contents["/cal/" + name + "/"]) {
            out.push_back(r.todo);
        }
        return out;
    }
    Resource& resource(const std::string& href) { return contents[collectionOf(href)][href]; }

    sync::ServerResult<std::string> home(const std::string& /*known*/) override
    {
        return down ? sync::ServerResult<std::string>::failure("down")
                    : sync::ServerResult<std::string>{"http://fake/cal/", "", false};
    }
    sync::ServerResult<std::vector<sync::RemoteCollection>> collections(const std::string& /*home*/) override
    {
        std::vector<sync::RemoteCollection> out;
        for (const auto& [url, name] : names) {
            out.push_back({url, name});
        }
        return {out, "", false};
    }
    // Like a real server, a second collection of a name gets a path of its own ("Name-2").
    sync::ServerResult<std::string> createCollection(const std::string& /*home*/, const std::string& name) override
    {
        std::string path = name;
        for (int n = 2; names.contains("http://fake/cal/" + path + "/"); ++n) {
            path = name + "-" + std::to_string(n);
        }
        const std::string url = "http://fake/cal/" + path + "/";
        names[url] = name;
        contents["/cal/" + path + "/"];
        return {url, "", false};
    }
    sync::ServerResult<sync::Listing> list(const std::string& url, const std::string& /*token*/) override
    {
        if (down) {
            return sync::ServerResult<sync::Listing>::failure("down");
        }
        sync::Listing listing;
        for (const auto& [href, r] : contents[std::string(sync::urlPath(url))]) {
            listing.resources.push_back({href, r.etag});
        }
        return {listing, "", false};
    }
    sync::ServerResult<std::vector<sync::FetchedResource>> fetch(const std::string& url,
                                                                 const std::vector<std::string>& hrefs) override
    {
        ++fetches;
        std::vector<sync::FetchedResource> out;
        for (const std::string& href : hrefs) {
            const Resource& r = contents[std::string(sync::urlPath(url))].at(href);
            out.push_back({href, r.etag, r.todo});
        }
        return {out, "", false};
    }
    sync::RemoteResult put(const std::string& href, const ical::VTodo& todo, const std::string& etag) override
    {
        if (beforePut) {
            std::exchange(beforePut, nullptr)();
        }
        if (down || putsUntilDown == 0) {
            down = true;
            return {sync::Outcome::Failed, "", "down"};
        }
        --putsUntilDown;
        auto& collection = contents[collectionOf(href)];
        const auto found = collection.find(href);
        if (etag.empty() ? found != collection.end() : (found == collection.end() || found->second.etag != etag)) {
            return {found == collection.end() ? sync::Outcome::NotFound : sync::Outcome::PreconditionFailed, "", ""};
        }
        collection[href] = {nextEtag(), todo};
        return {sync::Outcome::Done, collection[href].etag, ""};
    }
    sync::RemoteResult remove(const std::string& href, const std::string& etag) override
    {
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

    int fetches = 0;

private:
    static std::string collectionOf(const std::string& href) { return href.substr(0, href.rfind('/') + 1); }
    std::string nextEtag() { return "\"" + std::to_string(++m_etags) + "\""; }
    int m_etags = 0;
};

} // namespace quorvalen::test
