/*
 * Starts the discovery thread and gives it to the Avahi version; if start() returns nothing, it
 * logs that and falls back to the null version, so the result is never a null pointer.
 */
#include "platform/discovery/ServiceDiscoveryFactory.h"

#include <QtGlobal>

#include "platform/discovery/AvahiServiceDiscovery.h"
#include "platform/discovery/AvahiWorker.h"
#include "platform/discovery/NullServiceDiscovery.h"

namespace quorvalen::platform {

std::unique_ptr<net::ServiceDiscovery> makeServiceDiscovery()
{
    if (auto worker = AvahiWorker::start()) {
        return std::make_unique<AvahiServiceDiscovery>(std::move(worker));
    }
    qInfo("Other computers cannot be found on the network: the discovery thread could not start.");
    return std::make_unique<NullServiceDiscovery>();
}

} // namespace quorvalen::platform
