#pragma once

#include <memory>

#include "core/net/ServiceDiscovery.h"

namespace quorvalen::platform {

// Discovery through the Avahi daemon, which it waits for when it is not running yet; the null version
// only when the discovery thread itself cannot start.
std::unique_ptr<net::ServiceDiscovery> makeServiceDiscovery();

} // namespace quorvalen::platform
