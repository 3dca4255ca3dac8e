#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sync/CalendarServer.h"
#include "platform/sync/DavXml.h"
#include "platform/sync/HttpClient.h"

namespace quorvalen::platform {

// A CalDAV server (RFC 4791) over HTTP: finds the calendar home from the base address, lists task
// collections, and reads and writes to-dos, with sync-collection (RFC 6578) where the server keeps
// sync tokens and a comparison of ETags where it does not.
class CalDavServer final : public sync::CalendarServer
{
public:
    CalDavServer(std::string baseUrl, HttpClient& http);
    // The same, keeping the client it talks through for as long as it lives.
    CalDavServer(std::string baseUrl, std::unique_ptr<HttpClient> http);

    sync::ServerResult<std::string> home(const std::string& knownHome) override;
    sync::ServerResult<std::vector<sync::RemoteCollection>> collections(const std::string& home) override;
    sync::ServerResult<std::string> createCollection(const std::string& home, const std::string& name) override;
    sync::ServerResult<sync::MadeCollection> createFilledCollection(const std::string& home,
                                                                    const std::string& name,
                                                                    const std::vector<ical::VTodo>& todos) override;
    sync::ServerResult<sync::Listing> list(const std::string& url, const std::string& syncToken) override;
    sync::ServerResult<std::vector<sync::FetchedResource>> fetch(const std::string& url,
                                                                 const std::vector<std::string>& hrefs) override;
    sync::RemoteResult put(const std::string& href, const ical::VTodo& todo, const std::string& etag) override;
    sync::RemoteResult remove(const std::string& href, const std::string& etag) override;
    std::vector<sync::RemoteResult> write(std::span<const sync::RemoteOp> ops) override;
    sync::RemoteResult removeCollection(const std::string& url) override;
    sync::RemoteResult renameCollection(const std::string& url, const std::string& name) override;
    sync::ServerResult<bool> holdsTodos(const std::string& url) override;
    std::string syncToken(const std::string& url) override;
    void cancel() override { m_http.cancel(); }

private:
    // The request that writes todo over the server's copy (current, from a GET) of the task at url;
    // advanced says whether a repeating task moved on to its next occurrence instead of being done.
    [[nodiscard]] static HttpRequest changeRequest(const std::string& url,
                                                   const HttpResponse& current,
                                                   const ical::VTodo& todo,
                                                   const std::string& etag,
                                                   bool* advanced);
    // The absolute URL of an href or URL, resolved against base.
    [[nodiscard]] std::string absolute(const std::string& base, const std::string& href) const;
    sync::ServerResult<sync::Listing> listByEtags(const std::string& url);
    // The resources of a listing answer that lie inside the collection at url; others are counted.
    sync::Listing ownResources(const std::string& url, const MultiStatus& status, bool delta);
    // One calendar-multiget, split in halves while its answer is over the size limit.
    std::optional<std::string> fetchBatch(const std::string& url,
                                          const std::vector<std::string>& hrefs,
                                          std::vector<sync::FetchedResource>& fetched,
                                          std::string& skipped,
                                          bool learn);
    // A request whose answer is a WebDAV multi-status, read; or why there is none.
    sync::ServerResult<MultiStatus> multiStatus(const HttpRequest& request);
    // True when a collection made by a whole-calendar PUT is a task calendar; one that is not is
    // taken away again.
    bool keepWholeCalendar(const std::string& url, const std::string& name);
    // What the server says of a task calendar at url; nothing when it is not one.
    std::optional<DavResponse> describe(const std::string& url);
    // True when url is a task calendar named as the group.
    bool isCollectionOf(const std::string& url, const std::string& group);

    std::string m_base;
    std::unique_ptr<HttpClient> m_ownHttp; // set when the server keeps its client
    HttpClient& m_http;
    bool m_noSyncReport = false;     // the server refused sync-collection once
    bool m_noWholeCalendars = false; // the server refused a whole calendar once
    // Resource sizes from the last listings, which size the multiget batches.
    std::map<std::string, long long> m_sizes;
    // Hrefs per multiget: fewer once an answer was too large, for the rest of the server's life.
    std::size_t m_fetchCount = 200; // a server's answer to as many small tasks stays small
};

// Where a group's new collection is made: the same path on every device for the same name.
std::string sharedCollectionUrl(const std::string& home, std::string_view group);

// Why a status cannot be used, in words for the user.
std::string statusText(const HttpResponse& response);

} // namespace quorvalen::platform
