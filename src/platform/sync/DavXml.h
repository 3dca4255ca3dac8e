#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

namespace quorvalen::platform {

// One <response> of a WebDAV multistatus answer, with the properties the sync reads. Properties
// only count from a propstat whose status is 2xx.
struct DavResponse
{
    std::string href;   // the path, percent-encoding normalised
    std::string origin; // "scheme://host:port" when the href was an absolute URL, else empty
    int status = 0;     // the response's own status, 0 when it has none (its properties say)
    std::string etag;
    long long contentLength = -1; // getcontentlength, -1 when not given
    std::string syncToken;        // the collection's DAV:sync-token property
    std::string displayName;
    bool isCollection = false;
    bool isCalendar = false;
    bool componentsKnown = false; // the server listed which components the calendar takes
    bool takesTodos = false;
    bool takesOthers = false; // components besides to-dos (events, journals)
    std::string principal;    // current-user-principal
    std::string home;         // calendar-home-set
    std::string calendarData;
    bool refusedProps = false; // a propstat with a status other than 2xx (a PROPPATCH refused)

    // A calendar that can hold to-dos; one that does not say what it takes is taken to, as older
    // servers take anything.
    [[nodiscard]] bool isTaskCalendar() const { return isCalendar && (!componentsKnown || takesTodos); }
};

struct MultiStatus
{
    std::vector<DavResponse> responses;
    std::string syncToken;
};

// Reads a multistatus answer. Nothing, with the reason in error, for anything that is not one:
// broken XML, a document type declaration (no entities are ever expanded), a wrong root, or an
// answer that would take far more memory than its size (nesting deeper than any WebDAV answer
// needs, more responses than MaxDavResponses).
inline constexpr std::size_t MaxDavResponses = 500000;
inline constexpr int MaxDavDepth = 64;

std::optional<MultiStatus> parseMultiStatus(const QByteArray& xml, std::string& error);

// The path of an href (a path or an absolute URL) with its percent-encoding made uniform, so the
// same resource always has the same text.
std::string normaliseHref(const QString& href);
// "scheme://host:port" of an absolute URL (the scheme's port when it names none); empty for a path.
std::string urlOrigin(const QString& url);

// Request bodies.
QByteArray propfindPrincipal();
QByteArray propfindHome();
QByteArray propfindCollections();
QByteArray propfindEtags();
QByteArray propfindSyncToken();
QByteArray syncCollection(const std::string& token);
QByteArray calendarMultiget(const std::vector<std::string>& hrefs);
// A calendar-query for the to-dos of a collection (their ETags only).
QByteArray taskQuery();
QByteArray proppatchDisplayName(const QString& displayName);
QByteArray mkcalendar(const QString& displayName);
// The same properties set on a collection that was made otherwise.
QByteArray proppatchTaskCollection(const QString& displayName);

} // namespace quorvalen::platform
