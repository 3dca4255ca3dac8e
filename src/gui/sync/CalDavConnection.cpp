/*
 * Builds the CalDAV calendar server for a sync from its address and an HTTP client that carries
 * the login.
 */
#include "gui/sync/CalDavConnection.h"

#include "platform/sync/CalDavServer.h"
#include "platform/sync/HttpClient.h"

namespace quorvalen::gui {

std::unique_ptr<sync::CalendarServer>
connectCalDav(const std::string& server, const std::string& user, const std::string& password)
{
    return std::make_unique<platform::CalDavServer>(server, std::make_unique<platform::HttpClient>(user, password));
}

} // namespace quorvalen::gui
