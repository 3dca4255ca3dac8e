#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Finding the other copies of the program on the local network, and being found by them.
namespace quorvalen::net {

// A copy of the program that announces itself on the network.
struct FoundComputer
{
    std::string name;    // the computer name it announces
    std::string address; // where it was reached, as text ("192.168.1.7", "fe80::1%eth0")
    std::uint16_t port = 0;

    bool operator==(const FoundComputer&) const = default;
};

// This computer stays announced for as long as the object lives.
class ServicePublisher
{
public:
    virtual ~ServicePublisher() = default;
};

// Reports computers as they appear and go, for as long as the object lives; no report arrives after
// it is destroyed. A computer found again under a name already reported has moved to a new address
// or port.
class ServiceBrowser
{
public:
    virtual ~ServiceBrowser() = default;
};

// Announcing and browsing; every report reaches its callback on the thread that asked for it (the
// user interface's), so callbacks may touch widgets. Where the network offers no discovery both
// return objects that do nothing.
class ServiceDiscovery
{
public:
    using ComputerCallback = std::function<void(const FoundComputer&)>;

    virtual ~ServiceDiscovery() = default;

    [[nodiscard]] virtual std::unique_ptr<ServicePublisher> publish(std::string_view computerName,
                                                                    std::uint16_t port) = 0;
    [[nodiscard]] virtual std::unique_ptr<ServiceBrowser> browse(ComputerCallback found, ComputerCallback removed) = 0;
};

} // namespace quorvalen::net
