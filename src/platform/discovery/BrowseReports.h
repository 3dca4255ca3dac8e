#pragma once

#include <memory>
#include <mutex>

#include "core/net/ServiceDiscovery.h"

class QObject;

namespace quorvalen::platform {

// Carries the computers a browse finds from the discovery thread to the thread that asked for them,
// and calls the browse's callbacks there. Once closed, nothing more arrives, not even reports that
// were already on their way.
class BrowseReports final
{
public:
    // Made on the thread that is to receive the reports.
    BrowseReports(net::ServiceDiscovery::ComputerCallback found, net::ServiceDiscovery::ComputerCallback removed);
    ~BrowseReports();
    BrowseReports(const BrowseReports&) = delete;
    BrowseReports& operator=(const BrowseReports&) = delete;

    // From any thread.
    void found(const net::FoundComputer& computer);
    void removed(const net::FoundComputer& computer);
    // On the receiving thread.
    void close();

private:
    void post(const net::ServiceDiscovery::ComputerCallback* callback, const net::FoundComputer& computer);

    std::mutex m_mutex;
    // Reports travel as queued calls to this object; deleting it discards those not yet delivered.
    std::unique_ptr<QObject> m_receiver;
    net::ServiceDiscovery::ComputerCallback m_found;
    net::ServiceDiscovery::ComputerCallback m_removed;
};

} // namespace quorvalen::platform
