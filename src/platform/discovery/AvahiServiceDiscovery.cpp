/*
 * Hands announcements and browses to the Avahi worker, which runs them on an AvahiSession. Calling
 * publish or browse returns an object whose constructor posts the job that starts the work and
 * whose destructor posts the job that ends it. The id taken from m_nextId ties the two jobs
 * together. A browse also shares a BrowseReports with the session, and that carries the results
 * back to the callbacks.
 */
#include "platform/discovery/AvahiServiceDiscovery.h"

#include <string>
#include <utility>

#include "platform/discovery/AvahiSession.h"
#include "platform/discovery/AvahiWorker.h"
#include "platform/discovery/BrowseReports.h"

namespace quorvalen::platform {

namespace {

// Each object keeps the worker alive: the thread ends only after the last announcement and browse.
class AvahiPublisher final : public net::ServicePublisher
{
public:
    AvahiPublisher(std::shared_ptr<AvahiWorker> worker, int id, std::string name, std::uint16_t port)
        : m_worker(std::move(worker))
        , m_id(id)
    {
        // The job holds copies, not this object, which may be gone when it runs. It is mutable so
        // that the name can be moved on into the session.
        m_worker->post([id, name = std::move(name), port](AvahiSession& session) mutable {
            session.publish(id, std::move(name), port);
        });
    }

    ~AvahiPublisher() override
    {
        m_worker->post([id = m_id](AvahiSession& session) { session.unpublish(id); });
    }

    AvahiPublisher(const AvahiPublisher&) = delete;
    AvahiPublisher& operator=(const AvahiPublisher&) = delete;

private:
    std::shared_ptr<AvahiWorker> m_worker;
    int m_id;
};

class AvahiBrowser final : public net::ServiceBrowser
{
public:
    AvahiBrowser(std::shared_ptr<AvahiWorker> worker,
                 int id,
                 net::ServiceDiscovery::ComputerCallback found,
                 net::ServiceDiscovery::ComputerCallback removed)
        : m_worker(std::move(worker))
        , m_id(id)
        , m_reports(std::make_shared<BrowseReports>(std::move(found), std::move(removed)))
    {
        // The job shares ownership of the reports, so they stay valid for the session even when
        // the browser is destroyed first.
        m_worker->post([id, reports = m_reports](AvahiSession& session) { session.browse(id, reports); });
    }

    ~AvahiBrowser() override
    {
        // Closed here, on the asking thread, so that no callback runs once this object is gone.
        m_reports->close();
        m_worker->post([id = m_id](AvahiSession& session) { session.stopBrowsing(id); });
    }

    AvahiBrowser(const AvahiBrowser&) = delete;
    AvahiBrowser& operator=(const AvahiBrowser&) = delete;

private:
    std::shared_ptr<AvahiWorker> m_worker;
    int m_id;
    std::shared_ptr<BrowseReports> m_reports;
};

} // namespace

AvahiServiceDiscovery::AvahiServiceDiscovery(std::shared_ptr<AvahiWorker> worker)
    : m_worker(std::move(worker))
{}

AvahiServiceDiscovery::~AvahiServiceDiscovery() = default;

std::unique_ptr<net::ServicePublisher> AvahiServiceDiscovery::publish(std::string_view computerName, std::uint16_t port)
{
    // Publishers and browsers draw from one counter, starting at 1, so no two objects made here
    // share an id.
    return std::make_unique<AvahiPublisher>(m_worker, ++m_nextId, std::string(computerName), port);
}

std::unique_ptr<net::ServiceBrowser> AvahiServiceDiscovery::browse(ComputerCallback found, ComputerCallback removed)
{
    return std::make_unique<AvahiBrowser>(m_worker, ++m_nextId, std::move(found), std::move(removed));
}

} // namespace quorvalen::platform
