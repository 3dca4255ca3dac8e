#include "gui/sync/CalDavConnection.h"

#include "platform/sync/CalDavServer.h"
#include "platform/sync/HttpClient.h"

namespace quorvalen::gui {

namespace {

// The server together with the HTTP client it talks through, which must outlive it.
class CalDavConnection final : public sync::CalendarServer
{
public:
    CalDavConnection(const std::string& server, const std::string& user, const std::string& password)
        : m_http(user, password)
        , m_server(server, m_http)
    {}

    sync::ServerResult<std::string> home(const std::string& knownHome) override { return m_server.home(knownHome); }
    sync::ServerResult<std::vector<sync::RemoteCollection>> collections(const std::string& home) override
    {
        return m_server.collections(home);
    }
    sync::ServerResult<std::string> createCollection(const std::string& home, const std::string& name) override
    {
        return m_server.createCollection(home, name);
    }
    sync::ServerResult<sync::Listing> list(const std::string& url, const std::string& syncToken) override
    {
        return m_server.list(url, syncToken);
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
        return m_server.remove(href, etag);
    }
    sync::RemoteResult removeCollection(const std::string& url) override { return m_server.removeCollection(url); }

private:
    platform::HttpClient m_http;
    platform::CalDavServer m_server;
};

} // namespace

std::unique_ptr<sync::CalendarServer>
connectCalDav(const std::string& server, const std::string& user, const std::string& password)
{
    return std::make_unique<CalDavConnection>(server, user, password);
}

} // namespace quorvalen::gui
