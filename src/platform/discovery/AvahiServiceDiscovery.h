#pragma once

#include <memory>

#include "core/net/ServiceDiscovery.h"

namespace quorvalen::platform {

class AvahiWorker;

// DNS-SD through the Avahi daemon: announces "_quorvalen._tcp" under the computer name and browses for
// the other copies. The daemon is reached from a thread of its own; reports come back to the thread
// that asked. While no daemon runs, nothing is announced or found and the log says so once.
class AvahiServiceDiscovery final : public net::ServiceDiscovery
{
public:
    explicit AvahiServiceDiscovery(std::shared_ptr<AvahiWorker> worker);
    ~AvahiServiceDiscovery() override;

    std::unique_ptr<net::ServicePublisher> publish(std::string_view computerName, std::uint16_t port) override;
    std::unique_ptr<net::ServiceBrowser> browse(ComputerCallback found, ComputerCallback removed) override;

private:
    std::shared_ptr<AvahiWorker> m_worker;
    int m_nextId = 0;
};

} // namespace quorvalen::platform
