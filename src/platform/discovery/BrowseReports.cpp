/*
 * Hands reports to the receiving thread as queued Qt calls aimed at a QObject made in the
 * constructor, whose thread decides where the callbacks run. The mutex keeps close() from deleting
 * that object while post() is using it.
 */
#include "platform/discovery/BrowseReports.h"

#include <utility>

#include <QMetaObject>
#include <QObject>

namespace quorvalen::platform {

BrowseReports::BrowseReports(net::ServiceDiscovery::ComputerCallback found,
                             net::ServiceDiscovery::ComputerCallback removed)
    : m_receiver(std::make_unique<QObject>())
    , m_found(std::move(found))
    , m_removed(std::move(removed))
{}

// Defined here, where QObject is a complete type, since the header only forward-declares it.
BrowseReports::~BrowseReports() = default;

void BrowseReports::found(const net::FoundComputer& computer)
{
    post(&m_found, computer);
}

void BrowseReports::removed(const net::FoundComputer& computer)
{
    post(&m_removed, computer);
}

void BrowseReports::post(const net::ServiceDiscovery::ComputerCallback* callback, const net::FoundComputer& computer)
{
    // The computer is copied into the queued call, but the callback is reached by pointer.
    const std::scoped_lock lock(m_mutex);
    if (!m_receiver) {
        return;
    }
    // The call runs on the receiver's thread, where close() also runs, so the callback is intact.
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [callback, computer] {
            if (*callback) {
                (*callback)(computer);
            }
        },
        Qt::QueuedConnection);
}

void BrowseReports::close()
{
    const std::scoped_lock lock(m_mutex);
    m_receiver.reset();
    m_found = nullptr;
    m_removed = nullptr;
}

} // namespace quorvalen::platform
