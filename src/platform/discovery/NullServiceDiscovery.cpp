/*
 * Answers both requests with plain base-class handles and ignores the arguments, so callers get an
 * object to hold rather than null, and neither callback is ever called.
 */
#include "platform/discovery/NullServiceDiscovery.h"

namespace quorvalen::platform {

std::unique_ptr<net::ServicePublisher> NullServiceDiscovery::publish(std::string_view /*computerName*/,
                                                                     std::uint16_t /*port*/)
{
    return std::make_unique<net::ServicePublisher>();
}

std::unique_ptr<net::ServiceBrowser> NullServiceDiscovery::browse(ComputerCallback /*found*/,
                                                                  ComputerCallback /*removed*/)
{
    return std::make_unique<net::ServiceBrowser>();
}

} // namespace quorvalen::platform
