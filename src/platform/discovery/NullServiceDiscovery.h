#pragma once

#include "core/net/ServiceDiscovery.h"

namespace quorvalen::platform {

// Where discovery cannot work: nothing is announced and nothing is ever found.
class NullServiceDiscovery final : public net::ServiceDiscovery
{
public:
    std::unique_ptr<net::ServicePublisher> publish(std::string_view computerName, std::uint16_t port) override;
    std::unique_ptr<net::ServiceBrowser> browse(ComputerCallback found, ComputerCallback removed) override;
};

} // namespace quorvalen::platform
