#include "platform/sync/CalDavServer.h"

#include <QUrl>
#include <QUuid>

#include "platform/ical/IcsFile.h"
#include "platform/sync/DavXml.h"

namespace quorvalen::platform {

namespace {

constexpr std::size_t FetchBatch = 200; // hrefs per calendar-multiget

const char* const XmlType = "Content-Type: application/xml; charset=utf-8";

template <typename T>
sync::ServerResult<T> failed(const HttpResponse& response)
{
    return sync::ServerResult<T>::failure(statusText(response), response.status == 404);
}

std::string withSlash(std::string url)
{
    if (url.empty() || url.back() != '/') {
        url += '/';
    }
    return url;
}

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

std::string CalDavServer::absolute(const std::string& base, const std::string& href) const
{
    return QUrl(QString::fromStdString(base))
        .resolved(QUrl(QString::fromStdString(href)))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

sync::ServerResult<std::string> CalDavServer::home(const std::string& knownHome)
{
    if (!knownHome.empty()) {
        return {knownHome, "", false};
    }
    std::string error;
    // The base address may be the server's root, the principal, or the home itself.
    std::string principal = m_base;
    HttpResponse answer = m_http.send({"PROPFIND", m_base, {XmlType, "Depth: 0"}, propfindPrincipal().toStdString()});
    if (answer.status != 207) {
        return failed<std::string>(answer);
    }
    if (const auto status = parseMultiStatus(QByteArray::fromStdString(answer.body), error)) {
        for (const DavResponse& response : status->responses) {
            if (!response.principal.empty()) {
                principal = absolute(m_base, response.principal);
            }
        }
    } else {
        return sync::ServerResult<std::string>::failure(error);
    }
    answer = m_http.send({"PROPFIND", principal, {XmlType, "Depth: 0"}, propfindHome().toStdString()});
    if (answer.status != 207) {
        return failed<std::string>(answer);
    }
    const auto status = parseMultiStatus(QByteArray::fromStdString(answer.body), error);
    if (!status) {
        return sync::ServerResult<std::string>::failure(error);
    }
    for (const DavResponse& response : status->responses) {
        if (!response.home.empty()) {
            return {withSlash(absolute(principal, response.home)), "", false};
        }
    }
    return {withSlash(m_base), "", false};
}

sync::ServerResult<std::vector<sync::RemoteCollection>> CalDavServer::collections(const std::string& home)
{
    const HttpResponse answer =
        m_http.send({"PROPFIND", home, {XmlType, "Depth: 1"}, propfindCollections().toStdString()});
    if (answer.status != 207) {
        return failed<std::vector<sync::RemoteCollection>>(answer);
    }
    std::string error;
    const auto status = parseMultiStatus(QByteArray::fromStdString(answer.body), error);
    if (!status) {
        return sync::ServerResult<std::vector<sync::RemoteCollection>>::failure(error);
    }
    std::vector<sync::RemoteCollection> found;
    for (const DavResponse& response : status->responses) {
        // A calendar that does not say what it takes is offered too: older servers take anything.
        if (!response.isCalendar || (response.componentsKnown && !response.takesTodos)) {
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
        found.push_back({url, name});
    }
    return {found, "", false};
}

sync::ServerResult<std::string> CalDavServer::createCollection(const std::string& home, const std::string& name)
{
    // A fresh name for the path: group names may hold anything, and two devices making the same
    // group at once then get two collections rather than one overwritten.
    const std::string url = withSlash(home) + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "/";
    const HttpResponse answer =
        m_http.send({"MKCALENDAR", url, {XmlType}, mkcalendar(QString::fromStdString(name)).toStdString()});
    if (answer.status != 201 && answer.status != 200) {
        return failed<std::string>(answer);
    }
    return {url, "", false};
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
    std::string error;
    const auto status = parseMultiStatus(QByteArray::fromStdString(answer.body), error);
    if (!status) {
        return sync::ServerResult<sync::Listing>::failure(error);
    }
    sync::Listing listing;
    listing.delta = !syncToken.empty();
    listing.syncToken = status->syncToken;
    const std::string own = std::string(sync::urlPath(url));
    for (const DavResponse& response : status->responses) {
        if (response.href.empty() || withSlash(response.href) == withSlash(own)) {
            continue;
        }
        if (response.status == 404 || response.status == 410) {
            listing.removed.push_back(response.href);
        } else if (!response.isCollection) {
            listing.resources.push_back({response.href, response.etag});
        }
    }
    return {listing, "", false};
}

sync::ServerResult<sync::Listing> CalDavServer::listByEtags(const std::string& url)
{
    const HttpResponse answer = m_http.send({"PROPFIND", url, {XmlType, "Depth: 1"}, propfindEtags().toStdString()});
    if (answer.status != 207) {
        return failed<sync::Listing>(answer);
    }
    std::string error;
    const auto status = parseMultiStatus(QByteArray::fromStdString(answer.body), error);
    if (!status) {
        return sync::ServerResult<sync::Listing>::failure(error);
    }
    sync::Listing listing;
    for (const DavResponse& response : status->responses) {
        if (!response.isCollection && !response.href.empty()) {
            listing.resources.push_back({response.href, response.etag});
        }
    }
    return {listing, "", false};
}

sync::ServerResult<std::vector<sync::FetchedResource>> CalDavServer::fetch(const std::string& url,
                                                                           const std::vector<std::string>& hrefs)
{
    std::vector<sync::FetchedResource> fetched;
    for (std::size_t start = 0; start < hrefs.size(); start += FetchBatch) {
        const std::vector<std::string> batch(
            hrefs.begin() + static_cast<std::ptrdiff_t>(start),
            hrefs.begin() + static_cast<std::ptrdiff_t>(std::min(hrefs.size(), start + FetchBatch)));
        const HttpResponse answer =
            m_http.send({"REPORT", url, {XmlType, "Depth: 1"}, calendarMultiget(batch).toStdString()});
        if (answer.status != 207) {
            return failed<std::vector<sync::FetchedResource>>(answer);
        }
        std::string error;
        const auto status = parseMultiStatus(QByteArray::fromStdString(answer.body), error);
        if (!status) {
            return sync::ServerResult<std::vector<sync::FetchedResource>>::failure(error);
        }
        for (const DavResponse& response : status->responses) {
            if (response.calendarData.empty()) {
                continue; // gone meanwhile, or refused: seen again next time
            }
            sync::FetchedResource resource{response.href, response.etag, std::nullopt};
            const ical::IcsReadResult calendar = ical::readIcs(response.calendarData);
            if (calendar.ok() && !calendar.todos.empty()) {
                resource.todo = calendar.todos.front();
            }
            fetched.push_back(std::move(resource));
        }
    }
    return {fetched, "", false};
}

sync::RemoteResult CalDavServer::put(const std::string& href, const ical::VTodo& todo, const std::string& etag)
{
    const std::string url = absolute(m_base, href);
    std::string body;
    if (etag.empty()) {
        body = ical::writeIcs({todo});
    } else {
        // A change is written into the server's own copy, so that what other programs keep in the
        // task (categories, start, their own properties) stays.
        const HttpResponse current = m_http.send({"GET", url, {}, ""});
        if (current.status != 200) {
            return current.status >= 200 && current.status <= 299
                       ? sync::RemoteResult{sync::Outcome::Failed, "", statusText(current)}
                       : outcome(current);
        }
        if (!current.etag.empty() && current.etag != etag) {
            return {sync::Outcome::PreconditionFailed, "", ""};
        }
        body = ical::updateIcs(current.body, todo).value_or(ical::writeIcs({todo}));
    }
    const std::string condition = etag.empty() ? "If-None-Match: *" : "If-Match: " + etag;
    return outcome(m_http.send({"PUT", url, {"Content-Type: text/calendar; charset=utf-8", condition}, body}));
}

sync::RemoteResult CalDavServer::remove(const std::string& href, const std::string& etag)
{
    std::vector<std::string> headers;
    if (!etag.empty()) {
        headers.push_back("If-Match: " + etag);
    }
    return outcome(m_http.send({"DELETE", absolute(m_base, href), headers, ""}));
}

sync::RemoteResult CalDavServer::removeCollection(const std::string& url)
{
    const sync::RemoteResult result = outcome(m_http.send({"DELETE", withSlash(absolute(m_base, url)), {}, ""}));
    if (result.outcome == sync::Outcome::NotFound) {
        return {sync::Outcome::Done, "", ""};
    }
    return result;
}

} // namespace quorvalen::platform
