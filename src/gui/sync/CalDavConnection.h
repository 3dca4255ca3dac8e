#pragma once

#include <memory>
#include <string>

#include "core/sync/CalendarServer.h"

namespace quorvalen::gui {

// A CalDAV server reached over HTTP with the login given; made and used on the worker thread.
std::unique_ptr<sync::CalendarServer>
connectCalDav(const std::string& server, const std::string& user, const std::string& password);

} // namespace quorvalen::gui
