#include "platform/sync/CalDavServer.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <QUrl>
#include <QUuid>

#include "core/base/Text.h"
#include "platform/ical/IcsFile.h"
#include "platform/sync/DavXml.h"

namespace quorvalen::platform {

namespace {

// The listed sizes a multiget asks for at once: the answer, escaped as XML, stays well within the
// answer limit, and the reading of it within a few times that in memory.
constexpr long long FetchBytes = static_cast<long long>(MaxResponseBytes / 8);

constexpr std::size_t WholeCalendarBytes = std::size_t{8} * 1024 * 1024;

const char* const XmlType = "Content-Type: application/xml; charset=utf-8";

// Only 404 sets notFound, which lets the caller tell a vanished resource from other failures.
template <typename T>
sync::ServerResult<T> failed(const HttpResponse& response)
{
    return sync::ServerResult<T>::failure(statusText(response), response.status == 404);
}

// The failure of another request, passed on as the caller's.
template <typename T, typename U>
sync::ServerResult<T> failedAs(const sync::ServerResult<U>& result)
{
    return sync::ServerResult<T>::failure(result.error, result.notFound);
}

sync::ServerResult<MultiStatus> readMultiStatus(const HttpResponse& answer)
{
    if (answer.status != 207) {
        return failed<MultiStatus>(answer);
    }
    std::string error;
    // Read in place: a copy of a large answer would double what it takes.
    std::optional<MultiStatus> status = parseMultiStatus(
        QByteArray::fromRawData(answer.body.data(), static_cast<qsizetype>(answer.body.size())), error);
    if (!status) {
        return sync::ServerResult<MultiStatus>::failure(error);
    }
    return {std::move(status), "", false};
}

// Collection URLs are kept with a closing slash, because relative references resolve differently
// without it and because they are compared as strings.
std::string withSlash(std::string url)
{
    if (url.empty() || url.back() != '/') {
        url += '/';
    }
    return url;
}

// Reduces the answer to a write or delete to what the caller must act on. 412 means the If-Match
// or If-None-Match condition did not hold; 410 counts as not found, like 404. Only Done carries an
// ETag, and only Failed carries a text.
sync::RemoteResult outcome(const HttpResponse& response)
{
    if (response.status >= 200 && response.status <= 299) {
        return {sync::Outcome::Done, response.etag, ""};
    }
    if (response.status == 412) {
        return {sync::Outcome::PreconditionFailed, "", ""};
    }
    if (response.status == 404 || response.status == 410) {
        return {sync::Outcome::NotFound, "", ""};
    }
    return {sync::Outcome::Failed, "", statusText(response)};
}

} // namespace

std::string statusText(const HttpResponse& response)
{
    // Status 0 stands for a request that got no HTTP answer, so the client's own error text is
    // shown instead of a number.
    if (response.status == 0) {
        return "no answer from the server (" + response.error + ")";
    }
    if (response.status == 401) {
        return "the server refused the user name or password (401)";
    }
    if (response.status == 403) {
        return "the server does not allow this (403)";
    }
    return "the server answered " + std::to_string(response.status);
}

CalDavServer::CalDavServer(std::string baseUrl, HttpClient& http)
    : m_base(std::move(baseUrl))
    , m_http(http)
{}

// m_http is bound to *m_ownHttp, so m_ownHttp must be declared before m_http in the class: members
// are initialised in declaration order, not in the order written here. The pointer must not be
// null.
CalDavServer::CalDavServer(std::string baseUrl, std::unique_ptr<HttpClient> http)
    : m_base(std::move(baseUrl))
    , m_ownHttp(std::move(http))
    , m_http(*m_ownHttp)
{}

// Follows the usual URL rules: an href starting with "/" replaces the whole path of base, a
// relative one is added to its last folder, and a full URL replaces base altogether.
std::string CalDavServer::absolute(const std::string& base, const std::string& href) const
{
    return QUrl(QString::fromStdString(base))
        .resolved(QUrl(QString::fromStdString(href)))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

sync::ServerResult<MultiStatus> CalDavServer::multiStatus(const HttpRequest& request)
{
    return readMultiStatus(m_http.send(request));
}

// Works in two steps: asks the base address for the current user's principal, then asks the
// principal for its calendar home. A failed request ends the search with that failure, while an
// answer that merely lacks the property leads to a fallback.
sync::ServerResult<std::string> CalDavServer::home(const std::string& knownHome)
{
    // A home found earlier is given back unchecked, which saves both requests.
    if (!knownHome.empty()) {
        return {knownHome, "", false};
    }
    // The base address may be the server's root, the principal, or the home itself.
    std::string principal = m_base;
    const auto found = multiStatus({"PROPFIND", m_base, {XmlType, "Depth: 0"}, propfindPrincipal().toStdString()});
    if (!found.value) {
        return failedAs<std::string>(found);
    }
    for (const DavResponse& response : found.value->responses) {
        if (!response.principal.empty()) {
            // Without a principal in the answer, the base address itself is asked for the home in
            // the next step.
            principal = absolute(m_base, response.principal);
        }
    }
    const auto status = multiStatus({"PROPFIND", principal, {XmlType, "Depth: 0"}, propfindHome().toStdString()});
    if (!status.value) {
        return failedAs<std::string>(status);
    }
    for (const DavResponse& response : status.value->responses) {
        if (!response.home.empty()) {
            // The home is resolved against the principal's address, which gave the answer, not
            // against m_base.
            return {withSlash(absolute(principal, response.home)), "", false};
        }
    }
    // No calendar-home-set was named, so the base address is taken to be the home itself.
    return {withSlash(m_base), "", false};
}

sync::ServerResult<std::vector<sync::RemoteCollection>> CalDavServer::collections(const std::string& home)
{
    const auto status = multiStatus({"PROPFIND", home, {XmlType, "Depth: 1"}, propfindCollections().toStdString()});
    if (!status.value) {
        return failedAs<std::vector<sync::RemoteCollection>>(status);
    }
    std::vector<sync::RemoteCollection> found;
    for (const DavResponse& response : status.value->responses) {
        if (!response.isTaskCalendar()) {
            continue;
        }
        const std::string url = withSlash(absolute(home, response.href));
        if (url == withSlash(home)) {
            continue;
        }
        std::string name = response.displayName;
        if (name.empty()) {
            const QStringList parts = QUrl(QString::fromStdString(url)).path().split(u'/', Qt::SkipEmptyParts);
            name = parts.isEmpty() ? std::string() : parts.last().toStdString();
        }
        found.push_back({url, name, response.takesTodos && !response.takesOthers});
    }
    return {found, "", false};
}

namespace {

// A random UUID as the last path segment makes a clash with an existing collection practically
// impossible.
std::string freshCollectionUrl(const std::string& home)
{
    return withSlash(home) + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "/";
}

bool taken(const HttpResponse& answer)
{
    return answer.status >= 200 && answer.status <= 299;
}

} // namespace

std::string sharedCollectionUrl(const std::string& home, std::string_view group)
{
    // FNV-1a over the name in lower case: the same on every device and every version.
    std::uint64_t hash = 14695981039346656037ULL;
    std::string slug;
    for (const char raw : group) {
        const char c = raw >= 'A' && raw <= 'Z' ? static_cast<char>(raw - 'A' + 'a') : raw;
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Letters and digits are kept, and a run of other bytes becomes one "-", except at the
        // start, where it is dropped. "Work & Home" gives "work-home". The slug stops at 40 bytes,
        // but the hash goes on over the whole name, so long names with the same beginning still
        // get different paths.
        if (slug.size() < 40 && (plain || (!slug.empty() && slug.back() != '-'))) {
            slug += plain ? c : '-';
        }
    }
    // Sixteen hexadecimal digits for 64 bits, and the closing null. The zero padding keeps the
    // length fixed.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    // The "-" before the digest is left out when the slug is empty or already ends in one: "Work!"
    // gives the slug "work-", and the digest follows directly.
    return withSlash(home) + slug + (slug.empty() || slug.back() == '-' ? "" : "-") + digest + "/";
}

sync::ServerResult<sync::MadeCollection> CalDavServer::createFilledCollection(const std::string& home,
                                                                              const std::string& name,
                                                                              const std::vector<ical::VTodo>& todos)
{
    // Every device makes a group's collection at the same path, so that two devices making the
    // same group at once meet in one collection (the pass then matches their tasks) instead of
    // keeping two apart for ever. If-None-Match and MKCALENDAR never replace what is there; a path
    // already holding something other than this group's collection sends it to a fresh path.
    std::string url = sharedCollectionUrl(home, name);
    // A server reads a whole calendar before it answers; one of many megabytes would keep it silent
    // past the time a stalled answer is given up, so large ones go task by task.
    // The texts tell the size well enough to spare writing out a calendar that will not be sent.
    std::size_t texts = 0;
    for (const ical::VTodo& todo : todos) {
        texts += todo.summary.size() + todo.description.size();
    }
    const bool whole = !todos.empty() && !m_noWholeCalendars && texts <= WholeCalendarBytes;
    const std::string calendar = whole ? ical::writeIcs(todos, name) : std::string();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (whole && !m_noWholeCalendars) {
            // WebDAV leaves a PUT of a collection to the server: some (Radicale among them) take it
            // as the whole calendar, which turns a first upload of a thousand tasks from minutes into
            // seconds. Any refusal means the usual way.
            const HttpResponse answer =
                m_http.send({"PUT", url, {"Content-Type: text/calendar; charset=utf-8", "If-None-Match: *"}, calendar});
            if (answer.status == 0 || answer.status == 401) {
                return failed<sync::MadeCollection>(answer);
            }
            if (taken(answer) && keepWholeCalendar(url, name)) {
                return {sync::MadeCollection{url, true}, "", false};
            }
            if (answer.status == 412) {
                if (isCollectionOf(url, name)) {
                    return {sync::MadeCollection{url, false}, "", false};
                }
                url = freshCollectionUrl(home);
                continue;
            }
            m_noWholeCalendars = true;
        }
        const HttpResponse answer =
            m_http.send({"MKCALENDAR", url, {XmlType}, mkcalendar(QString::fromStdString(name)).toStdString()});
        if (taken(answer)) {
            return {sync::MadeCollection{url, false}, "", false};
        }
        // Something is there already (405 in RFC 4791, 409 from some servers).
        if ((answer.status == 405 || answer.status == 409) && attempt == 0) {
            if (isCollectionOf(url, name)) {
                return {sync::MadeCollection{url, false}, "", false};
            }
            url = freshCollectionUrl(home);
            continue;
        }
        return failed<sync::MadeCollection>(answer);
    }
    return sync::ServerResult<sync::MadeCollection>::failure("the server has no room for a new collection");
}

// A failed request and a resource that is not a task calendar both give nothing; the caller cannot
// tell them apart.
std::optional<DavResponse> CalDavServer::describe(const std::string& url)
{
    const auto status = multiStatus({"PROPFIND", url, {XmlType, "Depth: 0"}, propfindCollections().toStdString()});
    if (status.value) {
        for (const DavResponse& response : status.value->responses) {
            if (response.isTaskCalendar()) {
                return response;
            }
        }
    }
    return std::nullopt;
}

bool CalDavServer::isCollectionOf(const std::string& url, const std::string& group)
{
    const std::optional<DavResponse> found = describe(url);
    // Compared without regard to case, because sharedCollectionUrl lowers ASCII letters before
    // hashing: "Work" and "work" share a path and so must count as the same group.
    return found && equalsNoCase(found->displayName, group);
}

bool CalDavServer::keepWholeCalendar(const std::string& url, const std::string& name)
{
    // The name and the to-dos-only mark, as a collection made by MKCALENDAR has them; a server
    // that keeps neither still holds the tasks.
    m_http.send({"PROPPATCH", url, {XmlType}, proppatchTaskCollection(QString::fromStdString(name)).toStdString()});
    // Asked only after the PROPPATCH, so that the answer reflects the properties just set. The
    // PROPPATCH's own status is ignored.
    if (describe(url)) {
        return true;
    }
    // Something else was made at the new path: it is ours, and not what was wanted.
    m_http.send({"DELETE", url, {}, ""});
    return false;
}

sync::ServerResult<std::string> CalDavServer::createCollection(const std::string& home, const std::string& name)
{
    // With no tasks the PUT step is skipped, so this is MKCALENDAR with the same handling of a
    // path already in use.
    sync::ServerResult<sync::MadeCollection> made = createFilledCollection(home, name, {});
    if (!made.value) {
        return sync::ServerResult<std::string>::failure(std::move(made.error), made.notFound);
    }
    return {made.value->url, "", false};
}

sync::ServerResult<sync::Listing> CalDavServer::list(const std::string& url, const std::string& syncToken)
{
    if (m_noSyncReport) {
        return listByEtags(url);
    }
    // The sync level rides in the body; servers refuse this report with any depth but 0.
    const HttpResponse answer =
        m_http.send({"REPORT", url, {XmlType, "Depth: 0"}, syncCollection(syncToken).toStdString()});
    if (answer.status == 404) {
        return failed<sync::Listing>(answer);
    }
    if (answer.status == 403 || answer.status == 409) {
        // An expired token: the whole listing again.
        if (!syncToken.empty()) {
            return list(url, "");
        }
    }
    if (answer.status != 207) {
        if (answer.status == 0 || answer.status == 401) {
            return failed<sync::Listing>(answer);
        }
        m_noSyncReport = true;
        return listByEtags(url);
    }
    const auto status = readMultiStatus(answer);
    if (!status.value) {
        return failedAs<sync::Listing>(status);
    }
    sync::Listing listing = ownResources(url, *status.value, !syncToken.empty());
    listing.syncToken = status.value->syncToken;
    return {listing, "", false};
}

sync::Listing CalDavServer::ownResources(const std::string& url, const MultiStatus& status, bool delta)
{
    // A server (or anyone between) naming resources elsewhere must not make us read, write or
    // delete them with the user's login: only those below the collection on its own host count.
    sync::Listing listing;
    listing.delta = delta;
    const std::string own = withSlash(std::string(sync::urlPath(url)));
    const std::string origin = urlOrigin(QString::fromStdString(url));
    for (const DavResponse& response : status.responses) {
        if (response.href.empty() || withSlash(response.href) == own) {
            continue;
        }
        if ((!response.origin.empty() && response.origin != origin) || !sync::insideCollection(url, response.href)) {
            ++listing.outside;
            continue;
        }
        if (response.status == 404 || response.status == 410) {
            listing.removed.push_back(response.href);
            m_sizes.erase(response.href);
        } else if (!response.isCollection) {
            listing.resources.push_back({response.href, response.etag});
            m_sizes[response.href] = response.contentLength;
        }
    }
    return listing;
}

sync::ServerResult<sync::Listing> CalDavServer::listByEtags(const std::string& url)
{
    const auto status = multiStatus({"PROPFIND", url, {XmlType, "Depth: 1"}, propfindEtags().toStdString()});
    if (!status.value) {
        return failedAs<sync::Listing>(status);
    }
    return {ownResources(url, *status.value, false), "", false};
}

sync::ServerResult<std::vector<sync::FetchedResource>> CalDavServer::fetch(const std::string& url,
                                                                           const std::vector<std::string>& hrefs)
{
    // Batches by count and by the sizes the listing gave, so that tasks of a megabyte each do not
    // make an answer over the limit; a size the server did not give counts as nothing, and an
    // answer that is too large all the same is asked for again in halves.
    std::vector<sync::FetchedResource> fetched;
    std::string skipped;
    std::vector<std::string> batch;
    long long bytes = 0;
    const auto flush = [&]() -> std::optional<std::string> {
        std::optional<std::string> failure =
            batch.empty() ? std::nullopt : fetchBatch(url, batch, fetched, skipped, true);
        batch.clear();
        bytes = 0;
        return failure;
    };
    for (const std::string& href : hrefs) {
        const auto size = m_sizes.find(href);
        const long long length = size == m_sizes.end() ? 0 : std::max(0LL, size->second);
        if (!batch.empty() && (batch.size() >= m_fetchCount || bytes + length > FetchBytes)) {
            if (std::optional<std::string> failure = flush()) {
                return sync::ServerResult<std::vector<sync::FetchedResource>>::failure(std::move(*failure));
            }
        }
        batch.push_back(href);
        bytes += length;
    }
    if (std::optional<std::string> failure = flush()) {
        return sync::ServerResult<std::vector<sync::FetchedResource>>::failure(std::move(*failure));
    }
    return {std::move(fetched), std::move(skipped), false};
}

std::optional<std::string> CalDavServer::fetchBatch(const std::string& url,
                                                    const std::vector<std::string>& hrefs,
                                                    std::vector<sync::FetchedResource>& fetched,
                                                    std::string& skipped,
                                                    bool learn)
{
    const HttpResponse answer =
        m_http.send({"REPORT", url, {XmlType, "Depth: 1"}, calendarMultiget(hrefs).toStdString()});
    if (answer.tooLarge) {
        if (hrefs.size() == 1) {
            skipped = "A task on the server is larger than " + std::to_string(MaxResponseBytes / (1024 * 1024))
                      + " MB and was left out (" + hrefs.front() + ").";
            return std::nullopt;
        }
        if (learn) {
            // Batches as large as this do not fit: later ones are smaller. The halves teach
            // nothing, as one very large task would shrink every later batch to one.
            m_fetchCount = std::min(m_fetchCount, hrefs.size() / 2);
        }
        const auto half = hrefs.begin() + static_cast<std::ptrdiff_t>(hrefs.size() / 2);
        if (std::optional<std::string> failure = fetchBatch(url, {hrefs.begin(), half}, fetched, skipped, false)) {
            return failure;
        }
        return fetchBatch(url, {half, hrefs.end()}, fetched, skipped, false);
    }
    sync::ServerResult<MultiStatus> status = readMultiStatus(answer);
    if (!status.value) {
        return std::move(status.error);
    }
    // Only what was asked for: an answer naming other resources is not taken for them.
    const std::set<std::string> asked(hrefs.begin(), hrefs.end());
    for (DavResponse& response : status.value->responses) {
        if (response.calendarData.empty() || !asked.contains(response.href)
            || (!response.origin.empty() && response.origin != urlOrigin(QString::fromStdString(url)))) {
            continue; // gone meanwhile, or refused: seen again next time
        }
        sync::FetchedResource resource{response.href, response.etag, std::nullopt};
        const ical::IcsReadResult calendar = ical::readIcs(response.calendarData);
        std::string().swap(response.calendarData); // what is read need not stay twice in memory
        if (calendar.ok() && !calendar.todos.empty()) {
            resource.todo = calendar.todos.front();
        }
        fetched.push_back(std::move(resource));
    }
    return std::nullopt;
}

HttpRequest CalDavServer::changeRequest(const std::string& url,
                                        const HttpResponse& current,
                                        const ical::VTodo& todo,
                                        const std::string& etag,
                                        bool* advanced)
{
    // A change is written into the server's own copy, so that what other programs keep in the
    // task (categories, start, alarms, their own properties) stays byte for byte.
    std::string body;
    if (!etag.empty()) {
        if (std::optional<ical::IcsUpdate> update = ical::updateIcs(current.body, todo)) {
            body = std::move(update->text);
            if (advanced != nullptr) {
                *advanced = update->advanced;
            }
        }
    }
    if (body.empty()) {
        body = ical::writeIcs({todo});
    }
    const std::string condition = etag.empty() ? "If-None-Match: *" : "If-Match: " + etag;
    return {"PUT", url, {"Content-Type: text/calendar; charset=utf-8", condition}, std::move(body)};
}

namespace {

// What a GET of the copy to be changed says about the change: nothing when it can go ahead.
std::optional<sync::RemoteResult> beforeChange(const HttpResponse& current, const std::string& etag)
{
    if (current.status != 200) {
        // A success other than 200, such as 204, brings no copy to change. outcome would report it
        // as Done although nothing has been written, so it is turned into a failure here.
        return current.status >= 200 && current.status <= 299
                   ? sync::RemoteResult{sync::Outcome::Failed, "", statusText(current)}
                   : outcome(current);
    }
    // The copy is newer than the one the caller's change was based on, so the PUT is spared. If
    // the GET gave no ETag, the If-Match of the PUT decides.
    if (!current.etag.empty() && current.etag != etag) {
        return sync::RemoteResult{sync::Outcome::PreconditionFailed, "", ""};
    }
    return std::nullopt;
}

} // namespace

sync::RemoteResult CalDavServer::put(const std::string& href, const ical::VTodo& todo, const std::string& etag)
{
    const std::string url = absolute(m_base, href);
    HttpResponse current;
    if (!etag.empty()) {
        current = m_http.send({"GET", url, {}, ""});
        if (const auto refused = beforeChange(current, etag)) {
            return *refused;
        }
    }
    bool advanced = false;
    sync::RemoteResult result = outcome(m_http.send(changeRequest(url, current, todo, etag, &advanced)));
    result.reread = advanced && result.outcome == sync::Outcome::Done;
    return result;
}

std::vector<sync::RemoteResult> CalDavServer::write(std::span<const sync::RemoteOp> ops)
{
    // Changes first read the server's copies, all at once; then every write goes, all at once.
    std::vector<std::optional<sync::RemoteResult>> results(ops.size());
    std::vector<HttpRequest> reads;
    std::vector<std::size_t> readFor;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].action != sync::RemoteAction::Delete && !ops[i].etag.empty()) {
            reads.push_back({"GET", absolute(m_base, ops[i].href), {}, ""});
            readFor.push_back(i);
        }
    }
    std::vector<HttpResponse> copies(ops.size());
    const std::vector<HttpResponse> read = m_http.sendAll(reads);
    for (std::size_t r = 0; r < read.size(); ++r) {
        results[readFor[r]] = beforeChange(read[r], ops[readFor[r]].etag);
        copies[readFor[r]] = read[r];
    }
    std::vector<HttpRequest> writes;
    std::vector<std::size_t> writeFor;
    std::vector<char> advanced(ops.size(), 0);
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (results[i]) {
            continue;
        }
        const sync::RemoteOp& op = ops[i];
        const std::string url = absolute(m_base, op.href);
        if (op.action == sync::RemoteAction::Delete) {
            writes.push_back(
                {"DELETE",
                 url,
                 op.etag.empty() ? std::vector<std::string>{} : std::vector<std::string>{"If-Match: " + op.etag},
                 ""});
        } else {
            bool moved = false;
            writes.push_back(changeRequest(url, copies[i], op.todo, op.etag, &moved));
            advanced[i] = moved ? 1 : 0;
        }
        writeFor.push_back(i);
    }
    const std::vector<HttpResponse> written = m_http.sendAll(writes);
    for (std::size_t w = 0; w < written.size(); ++w) {
        results[writeFor[w]] = outcome(written[w]);
        results[writeFor[w]]->reread =
            advanced[writeFor[w]] != 0 && results[writeFor[w]]->outcome == sync::Outcome::Done;
    }
    std::vector<sync::RemoteResult> out;
    out.reserve(ops.size());
    for (std::optional<sync::RemoteResult>& result : results) {
        out.push_back(result.value_or(sync::RemoteResult{}));
    }
    return out;
}

sync::RemoteResult CalDavServer::remove(const std::string& href, const std::string& etag)
{
    std::vector<std::string> headers;
    // With an ETag the server deletes only the version the caller knew, and a newer one gives
    // PreconditionFailed. Without one, whatever is there is deleted.
    if (!etag.empty()) {
        headers.push_back("If-Match: " + etag);
    }
    return outcome(m_http.send({"DELETE", absolute(m_base, href), headers, ""}));
}

sync::RemoteResult CalDavServer::renameCollection(const std::string& url, const std::string& name)
{
    const HttpResponse answer = m_http.send({"PROPPATCH",
                                             withSlash(absolute(m_base, url)),
                                             {XmlType},
                                             proppatchDisplayName(QString::fromStdString(name)).toStdString()});
    if (answer.status != 207) {
        return outcome(answer);
    }
    // A multi-status says per property whether it was set.
    std::string error;
    const std::optional<MultiStatus> status = parseMultiStatus(
        QByteArray::fromRawData(answer.body.data(), static_cast<qsizetype>(answer.body.size())), error);
    if (!status) {
        return {sync::Outcome::Failed, "", error};
    }
    const bool refused = std::any_of(status->responses.begin(), status->responses.end(), [](const DavResponse& r) {
        return r.refusedProps || (r.status != 0 && (r.status < 200 || r.status > 299));
    });
    return refused ? sync::RemoteResult{sync::Outcome::Failed, "", "the server did not take the new name"}
                   : sync::RemoteResult{sync::Outcome::Done, "", ""};
}

sync::ServerResult<bool> CalDavServer::holdsTodos(const std::string& url)
{
    const HttpResponse answer =
        m_http.send({"REPORT", withSlash(absolute(m_base, url)), {XmlType, "Depth: 1"}, taskQuery().toStdString()});
    if (answer.status == 0 || answer.status == 401) {
        return failed<bool>(answer);
    }
    sync::ServerResult<MultiStatus> status = readMultiStatus(answer);
    if (!status.value) {
        return {true, "", false}; // a server that cannot say: as before, the collection counts
    }
    const sync::Listing own = ownResources(url, *status.value, false);
    return {!own.resources.empty(), "", false};
}

std::string CalDavServer::syncToken(const std::string& url)
{
    const auto status = multiStatus(
        {"PROPFIND", withSlash(absolute(m_base, url)), {XmlType, "Depth: 0"}, propfindSyncToken().toStdString()});
    if (status.value) {
        for (const DavResponse& response : status.value->responses) {
            if (!response.syncToken.empty()) {
                return response.syncToken;
            }
        }
    }
    return {};
}

sync::RemoteResult CalDavServer::removeCollection(const std::string& url)
{
    const sync::RemoteResult result = outcome(m_http.send({"DELETE", withSlash(absolute(m_base, url)), {}, ""}));
    // A collection that is already gone is what the caller wanted, so repeating the removal
    // succeeds.
    if (result.outcome == sync::Outcome::NotFound) {
        return {sync::Outcome::Done, "", ""};
    }
    return result;
}

} // namespace quorvalen::platform
