/*
 * Keeps announcements and browses going on one Avahi client, through restarts of the daemon.
 * Calling publish or browse records an entry whether or not the daemon runs, and onClientState
 * registers and starts the recorded entries once the client is running. Browse events become
 * sightings, each with a resolver, and reportBest boils the sightings of one name down to a single
 * address for BrowseReports. When the client fails, a timer drops what belonged to it and connects
 * anew, while the recorded entries stay for the next client. Avahi's callbacks get raw pointers to
 * the session and its entries, so an Avahi object has to be freed before the entry it points to.
 */
#include "platform/discovery/AvahiSession.h"

#include <algorithm>
#include <array>
#include <utility>

#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/timeval.h>
#include <net/if.h>

#include <QtGlobal>

#include "core/base/Text.h"
#include "platform/discovery/BrowseReports.h"

namespace quorvalen::platform {

namespace {

// Announcing, browsing and resolving have to use the same type, or the copies would not see each
// other.
constexpr const char* ServiceType = "_quorvalen._tcp";
// DNS-SD service names are one DNS label: at most 63 bytes of UTF-8.
constexpr std::size_t MaxServiceNameBytes = 63;
// Renaming after collisions ends somewhere, even on a network that answers every name with a clash.
constexpr int MaxRenames = 20;
// A network that announces thousands of copies is not a real one; past this the rest are not shown.
constexpr std::size_t MaxComputersPerBrowse = 512;
constexpr unsigned ReconnectDelayMs = 1000;

// Gives the first name to announce; rename works on from it after a collision. A computer name
// that leaves no text gets a fixed one, as a service cannot be announced without a name.
std::string serviceName(std::string_view computerName)
{
    const std::string utf8 = displayText(computerName);
    const std::string_view name = truncateUtf8(utf8, MaxServiceNameBytes);
    return name.empty() ? std::string("Quorvalen") : std::string(name);
}

// Tests for fe80::/10: the first byte is 0xfe and the top two bits of the second are 10. A second
// byte of 0x9a passes, as 0x9a & 0xc0 is 0x80; 0xc0 does not, as it keeps both bits.
bool isLinkLocal(const AvahiAddress& address)
{
    return address.proto == AVAHI_PROTO_INET6 && address.data.ipv6.address[0] == 0xfe
           && (address.data.ipv6.address[1] & 0xc0) == 0x80;
}

// A link-local IPv6 address only works with its interface named ("fe80::1%eth0").
std::string addressText(const AvahiAddress& address, AvahiIfIndex interface)
{
    // An address that cannot be written out gives an empty string, which onResolve takes as no
    // answer.
    std::array<char, AVAHI_ADDRESS_STR_MAX> text{};
    if (avahi_address_snprint(text.data(), text.size(), &address) == nullptr) {
        return {};
    }
    std::string out(text.data());
    std::array<char, IF_NAMESIZE> interfaceName{};
    // Avahi's unspecified interface is negative and would turn into a huge index in the cast, so
    // it is ruled out first.
    if (isLinkLocal(address) && interface >= 0
        && ::if_indextoname(static_cast<unsigned>(interface), interfaceName.data()) != nullptr) {
        out += '%';
        out += interfaceName.data();
    }
    return out;
}

// IPv4 first: it works from every sender; then routable IPv6, then link-local IPv6.
int preference(const net::FoundComputer& computer)
{
    // Works on the text alone: a colon means IPv6, and the '%' comes from addressText. So
    // "fe80::1%eth0" gives 2, and reportBest takes the lowest number.
    if (computer.address.find(':') == std::string::npos) {
        return 0;
    }
    return computer.address.find('%') == std::string::npos ? 1 : 2;
}

} // namespace

AvahiSession::AvahiSession(const AvahiPoll* poll)
    : m_poll(poll)
{
    // The client's state callback can run before this returns, so the members it uses must be
    // initialised by now.
    connect();
}

AvahiSession::~AvahiSession()
{
    // The timer belongs to the poll, not to the client, so freeing the client would leave it to
    // fire on a destroyed session.
    if (m_reconnect != nullptr) {
        m_poll->timeout_free(m_reconnect);
    }
    dropDaemonObjects(false);
    if (m_client != nullptr) {
        avahi_client_free(m_client);
    }
}

void AvahiSession::connect()
{
    int error = 0;
    // Without the daemon the client waits for it to appear instead of failing.
    AvahiClient* client = avahi_client_new(m_poll, AVAHI_CLIENT_NO_FAIL, &AvahiSession::onClientState, this, &error);
    if (client == nullptr) {
        // The state callback may have seen the client that was then given up, and planned a retry.
        m_client = nullptr;
        // Freed and cleared together, so that neither the destructor nor a later failure meets a
        // stale timer.
        if (m_reconnect != nullptr) {
            m_poll->timeout_free(m_reconnect);
            m_reconnect = nullptr;
        }
        sayUnavailable(avahi_strerror(error));
        return;
    }
    m_client = client;
}

// Drops the client but keeps the entries of m_publications and m_browses for the next one.
// Computers already reported are reported as removed, since nothing follows them until a new
// browse finds them again.
void AvahiSession::disconnect()
{
    dropDaemonObjects(true);
    if (m_client != nullptr) {
        avahi_client_free(m_client);
        m_client = nullptr;
    }
    m_running = false;
}

// Browsers, resolvers and entry groups belong to the client: they go before it does.
void AvahiSession::dropDaemonObjects(bool reportRemovals)
{
    for (auto& [id, browse] : m_browses) {
        // This ends the Avahi side of the browse; its entry stays in the map, ready for start.
        stop(*browse, reportRemovals);
    }
    for (auto& [id, publication] : m_publications) {
        if (publication->group != nullptr) {
            avahi_entry_group_free(publication->group);
            // With a null group, register_ makes a new one on the next client.
            publication->group = nullptr;
        }
    }
}

// Logs the first reason only; the flag is cleared when the client runs, so the next outage is
// logged again.
void AvahiSession::sayUnavailable(const char* why)
{
    if (!m_saidUnavailable) {
        qInfo("Other computers cannot be found on the network for now (%s).", why);
        m_saidUnavailable = true;
    }
}

void AvahiSession::onClientState(AvahiClient* client, AvahiClientState state, void* self)
{
    auto& session = *static_cast<AvahiSession*>(self);
    // Called from inside avahi_client_new() already, before that returns the client.
    session.m_client = client;
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        if (session.m_saidUnavailable) {
            qInfo("The Avahi daemon is running: other computers can be found on the network.");
            session.m_saidUnavailable = false;
        }
        // Set before the loops, because register_ and start do nothing while it is false.
        session.m_running = true;
        // The running state can come more than once for one client. Both loops bear that:
        // register_ leaves a filled group alone, and start leaves an open browser alone.
        for (auto& [id, publication] : session.m_publications) {
            session.register_(*publication);
        }
        for (auto& [id, browse] : session.m_browses) {
            session.start(*browse);
        }
        break;
    case AVAHI_CLIENT_S_COLLISION:
    case AVAHI_CLIENT_S_REGISTERING:
        // The host name is being settled; the announcements go out again once the client runs.
        session.m_running = false;
        for (auto& [id, publication] : session.m_publications) {
            if (publication->group != nullptr) {
                // A reset empties the group without freeing it, so register_ finds it empty and
                // adds the service again.
                avahi_entry_group_reset(publication->group);
            }
        }
        break;
    // Comes from AVAHI_CLIENT_NO_FAIL: the client is valid but waits for a daemon, so no reconnect
    // timer is needed.
    case AVAHI_CLIENT_CONNECTING:
        session.m_running = false;
        session.sayUnavailable("the Avahi daemon is not running");
        break;
    case AVAHI_CLIENT_FAILURE:
        session.m_running = false;
        session.sayUnavailable(avahi_strerror(avahi_client_errno(client)));
        // A client cannot be freed inside its own callback; a new one, made a moment later, waits
        // for the daemon to come back.
        if (session.m_reconnect == nullptr) {
            // The time is now plus the delay, 1000 ms; the last argument is the random extra, here
            // none.
            timeval when{};
            avahi_elapse_time(&when, ReconnectDelayMs, 0);
            session.m_reconnect = session.m_poll->timeout_new(session.m_poll, &when, &AvahiSession::onReconnect, self);
        }
        break;
    }
}

// Runs from the poll's timer, outside the client's callbacks, where the failed client may be
// freed.
void AvahiSession::onReconnect(AvahiTimeout* timeout, void* self)
{
    auto& session = *static_cast<AvahiSession*>(self);
    // The timer is freed and forgotten first: connect may meet a failure at once, and
    // onClientState plans a new retry only when m_reconnect is null.
    session.m_poll->timeout_free(timeout);
    session.m_reconnect = nullptr;
    // Has to come before connect, which overwrites m_client.
    session.disconnect();
    session.connect();
}

// Records the announcement even when register_ can do nothing yet; onClientState tries again once
// the client runs. The Publication sits behind a pointer because Avahi keeps its address for
// onGroupState, and that address must not change when it moves into the map.
void AvahiSession::publish(int id, std::string computerName, std::uint16_t port)
{
    auto publication = std::make_unique<Publication>();
    publication->session = this;
    publication->name = serviceName(computerName);
    publication->port = port;
    register_(*publication);
    m_publications[id] = std::move(publication);
}

void AvahiSession::unpublish(int id)
{
    // An unknown id is ignored.
    const auto found = m_publications.find(id);
    if (found == m_publications.end()) {
        return;
    }
    if (found->second->group != nullptr) {
        // Freeing the group withdraws the announcement. It goes before the erase, since its
        // callback points at the Publication.
        avahi_entry_group_free(found->second->group);
    }
    m_publications.erase(found);
}

// Puts the service into the publication's group and commits it. Called for a new publication,
// whenever the client starts running, and after a collision; it returns without effect if the
// client is not running or the group is already filled.
void AvahiSession::register_(Publication& publication)
{
    if (!m_running || m_client == nullptr) {
        return;
    }
    if (publication.group == nullptr) {
        publication.group = avahi_entry_group_new(m_client, &AvahiSession::onGroupState, &publication);
        if (publication.group == nullptr) {
            qInfo("This computer cannot be announced on the network (%s).",
                  avahi_strerror(avahi_client_errno(m_client)));
            return;
        }
    }
    if (avahi_entry_group_is_empty(publication.group) == 0) {
        return;
    }
    // A name already taken at the local daemon is refused right here, so the next one is tried at
    // once; a clash found on the network comes later, through onGroupState. If every attempt
    // collides, nothing is committed and the group stays empty.
    for (int attempt = 0; attempt < MaxRenames; ++attempt) {
        // Unspecified interface and protocol announce on all of them, and the null domain and host
        // stand for the daemon's defaults. The last argument ends the variadic list of TXT
        // strings; the cast makes sure a pointer is passed there.
        const int added = avahi_entry_group_add_service(publication.group,
                                                        AVAHI_IF_UNSPEC,
                                                        AVAHI_PROTO_UNSPEC,
                                                        AvahiPublishFlags{},
                                                        publication.name.c_str(),
                                                        ServiceType,
                                                        nullptr,
                                                        nullptr,
                                                        publication.port,
                                                        static_cast<const char*>(nullptr));
        if (added == AVAHI_ERR_COLLISION) {
            rename(publication);
            continue;
        }
        // A failed add skips the commit and passes its error on, so both failures share one
        // message.
        const int committed = added < 0 ? added : avahi_entry_group_commit(publication.group);
        if (committed < 0) {
            qInfo("This computer cannot be announced on the network (%s).", avahi_strerror(committed));
        }
        return;
    }
}

// Avahi derives the next name from the current one: "Desk" becomes "Desk #2", then "Desk #3". The
// result stays in the publication, so a later registration, also on a new client, starts from it.
void AvahiSession::rename(Publication& publication)
{
    char* alternative = avahi_alternative_service_name(publication.name.c_str());
    if (alternative != nullptr) {
        publication.name = alternative;
        // The string comes from Avahi's allocator and has to go back through avahi_free.
        avahi_free(alternative);
    }
    qInfo("Another computer on the network uses this name; this one is announced as \"%s\".", publication.name.c_str());
}

void AvahiSession::onGroupState(AvahiEntryGroup* group, AvahiEntryGroupState state, void* publication)
{
    auto& entry = *static_cast<Publication*>(publication);
    if (state == AVAHI_ENTRY_GROUP_COLLISION) {
        entry.session->rename(entry);
        // Without the reset register_ would see a filled group and return, leaving the new name
        // unannounced.
        avahi_entry_group_reset(group);
        entry.session->register_(entry);
    } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
        qInfo("This computer cannot be announced on the network (%s).",
              avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group))));
    }
}

// Records the browse even while the client is not running; onClientState starts it later. As with
// publish, the entry's address is handed to Avahi and must stay the same.
void AvahiSession::browse(int id, std::shared_ptr<BrowseReports> reports)
{
    auto browse = std::make_unique<Browse>();
    browse->session = this;
    browse->reports = std::move(reports);
    start(*browse);
    m_browses[id] = std::move(browse);
}

void AvahiSession::stopBrowsing(int id)
{
    const auto found = m_browses.find(id);
    if (found != m_browses.end()) {
        // No removals are reported, since whoever asked for this browse has ended it.
        stop(*found->second, false);
        m_browses.erase(found);
    }
}

// Does nothing if the browser is already open, so it may be called at each running state. If
// opening fails the pointer stays null, and the next running state tries again.
void AvahiSession::start(Browse& browse)
{
    if (!m_running || m_client == nullptr || browse.browser != nullptr) {
        return;
    }
    browse.browser = avahi_service_browser_new(m_client,
                                               AVAHI_IF_UNSPEC,
                                               AVAHI_PROTO_UNSPEC,
                                               ServiceType,
                                               nullptr,
                                               AvahiLookupFlags{},
                                               &AvahiSession::onBrowse,
                                               &browse);
    if (browse.browser == nullptr) {
        qInfo("Other computers cannot be found on the network (%s).", avahi_strerror(avahi_client_errno(m_client)));
    }
}

// Frees the resolvers before the sightings they point to, then the browser. The Browse itself
// remains usable, and start can open it again.
void AvahiSession::stop(Browse& browse, bool reportRemovals)
{
    for (auto& [name, computer] : browse.computers) {
        for (const auto& sighting : computer.sightings) {
            if (sighting->resolver != nullptr) {
                avahi_service_resolver_free(sighting->resolver);
            }
        }
        // Computers that were sighted but never resolved to an address were not reported, so there
        // is nothing to take back.
        if (reportRemovals && computer.reported) {
            browse.reports->removed(*computer.reported);
        }
    }
    browse.computers.clear();
    if (browse.browser != nullptr) {
        avahi_service_browser_free(browse.browser);
        browse.browser = nullptr;
    }
}

void AvahiSession::onBrowse(AvahiServiceBrowser* browser,
                            AvahiIfIndex interface,
                            AvahiProtocol protocol,
                            AvahiBrowserEvent event,
                            const char* name,
                            const char* /*type*/,
                            const char* domain,
                            AvahiLookupResultFlags /*flags*/,
                            void* browse)
{
    auto& entry = *static_cast<Browse*>(browse);
    // Avahi's other events, such as the end of the first batch, carry no name and need no action.
    if (event == AVAHI_BROWSER_FAILURE) {
        qInfo("Browsing for other computers failed (%s).",
              avahi_strerror(avahi_client_errno(avahi_service_browser_get_client(browser))));
    } else if (name != nullptr && event == AVAHI_BROWSER_NEW) {
        entry.session->sighted(entry, interface, protocol, name, domain);
    } else if (name != nullptr && event == AVAHI_BROWSER_REMOVE) {
        entry.session->lost(entry, interface, protocol, name);
    }
}

// Avahi announces a name once for each interface and protocol it is seen on. A computer reached by
// cable and wireless, over IPv4 and IPv6, gives four sightings under one Computer, each resolved
// on its own.
void AvahiSession::sighted(
    Browse& browse, AvahiIfIndex interface, AvahiProtocol protocol, const char* name, const char* domain)
{
    // At the limit new names are dropped, but a name already listed still gains sightings.
    if (browse.computers.size() >= MaxComputersPerBrowse && !browse.computers.contains(name)) {
        return;
    }
    Computer& computer = browse.computers[name];
    const bool known = std::ranges::any_of(computer.sightings, [&](const auto& sighting) {
        return sighting->interface == interface && sighting->protocol == protocol;
    });
    if (known) {
        return;
    }
    // Held by pointer, because the resolver keeps the sighting's address while the vector may grow
    // and move its elements.
    auto sighting = std::make_unique<Sighting>();
    sighting->browse = &browse;
    sighting->name = name;
    sighting->interface = interface;
    sighting->protocol = protocol;
    // The resolver stays open, so a computer whose address changes is reported again.
    sighting->resolver = avahi_service_resolver_new(m_client,
                                                    interface,
                                                    protocol,
                                                    name,
                                                    ServiceType,
                                                    domain,
                                                    AVAHI_PROTO_UNSPEC,
                                                    AvahiLookupFlags{},
                                                    &AvahiSession::onResolve,
                                                    sighting.get());
    // Kept even if no resolver could be made: it stays unresolved, and lost and stop check for the
    // null pointer.
    computer.sightings.push_back(std::move(sighting));
}

// Takes away one way of reaching a computer. The computer itself goes only with its last sighting;
// until then reportBest may switch to another address.
void AvahiSession::lost(Browse& browse, AvahiIfIndex interface, AvahiProtocol protocol, const char* name)
{
    const auto found = browse.computers.find(name);
    // Names turned away at the limit in sighted end up here.
    if (found == browse.computers.end()) {
        return;
    }
    auto& sightings = found->second.sightings;
    std::erase_if(sightings, [&](const std::unique_ptr<Sighting>& sighting) {
        if (sighting->interface != interface || sighting->protocol != protocol) {
            return false;
        }
        if (sighting->resolver != nullptr) {
            // Freed before the sighting goes, as onResolve would otherwise be called with a
            // dangling pointer.
            avahi_service_resolver_free(sighting->resolver);
        }
        return true;
    });
    // Has to come before the erase: it looks the computer up again and needs what was last
    // reported, and the name passed is the map's own key. With no sightings left it reports the
    // removal.
    reportBest(browse, found->first);
    if (sightings.empty()) {
        browse.computers.erase(found);
    }
}

void AvahiSession::onResolve(AvahiServiceResolver* resolver,
                             AvahiIfIndex interface,
                             AvahiProtocol /*protocol*/,
                             AvahiResolverEvent event,
                             const char* /*name*/,
                             const char* /*type*/,
                             const char* /*domain*/,
                             const char* /*hostName*/,
                             const AvahiAddress* address,
                             std::uint16_t port,
                             AvahiStringList* /*txt*/,
                             AvahiLookupResultFlags /*flags*/,
                             void* sighting)
{
    auto& entry = *static_cast<Sighting*>(sighting);
    // Each event replaces the earlier answer. After a failure the sighting counts for nothing, and
    // reportBest falls back to another one or reports the computer as removed.
    entry.resolved.reset();
    if (event == AVAHI_RESOLVER_FOUND && address != nullptr) {
        std::string text = addressText(*address, interface);
        if (!text.empty()) {
            entry.resolved = net::FoundComputer{entry.name, std::move(text), port};
        }
    } else if (event == AVAHI_RESOLVER_FAILURE) {
        avahi_service_resolver_free(resolver);
        // Cleared so that lost and stop do not free the resolver a second time.
        entry.resolver = nullptr;
    }
    entry.browse->session->reportBest(*entry.browse, entry.name);
}

// Chooses the best address among a computer's sightings and reports it only if it differs from the
// last report, so several resolvers with the same outcome cause one call.
void AvahiSession::reportBest(Browse& browse, const std::string& name)
{
    const auto found = browse.computers.find(name);
    if (found == browse.computers.end()) {
        return;
    }
    Computer& computer = found->second;
    std::optional<net::FoundComputer> best;
    for (const auto& sighting : computer.sightings) {
        // The comparison is strict, so the earlier of two equal sightings stays chosen. With
        // preferences 2, 0 and 0 the second one wins.
        if (sighting->resolved && (!best || preference(*sighting->resolved) < preference(*best))) {
            best = sighting->resolved;
        }
    }
    // Two empty values are equal as well, so a computer not yet resolved causes no report.
    if (best == computer.reported) {
        return;
    }
    if (best) {
        // A changed address is reported as found again, without a removal in between.
        browse.reports->found(*best);
    } else {
        // Here best is empty and differs from reported, so reported is sure to hold a value.
        browse.reports->removed(*computer.reported);
    }
    computer.reported = std::move(best);
}

} // namespace quorvalen::platform
