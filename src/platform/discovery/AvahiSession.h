/*
 * Declares the state behind announcing this program and finding others through one avahi-client
 * connection. Callers name each announcement or browse by an integer id, which keys a Publication
 * or a Browse record. The static callbacks get one void pointer as context, so the records point
 * back to their owners: a Sighting leads to its Browse, and a Browse to the session. Sightings are
 * grouped by computer name, so a computer seen over several interfaces has one entry. There is no
 * lock here: calls and callbacks belong on the thread that runs the poll loop.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/watch.h>

#include "core/net/ServiceDiscovery.h"

namespace quorvalen::platform {

class BrowseReports;

// The program's announcements and browses over one avahi-client connection, on the discovery thread.
// It follows the daemon: while the daemon is away nothing is announced or found; when it comes (back),
// every announcement and browse starts again.
class AvahiSession final
{
public:
    // The poll object must outlive the session, because the client registers its watches and
    // timeouts with it. AvahiWorker::run() keeps to this by ending the session's scope before the
    // loop is freed.
    explicit AvahiSession(const AvahiPoll* poll);
    ~AvahiSession();
    // Callbacks receive raw pointers to the session, which a copy would not take over.
    AvahiSession(const AvahiSession&) = delete;
    AvahiSession& operator=(const AvahiSession&) = delete;

    void publish(int id, std::string computerName, std::uint16_t port);
    void unpublish(int id);
    void browse(int id, std::shared_ptr<BrowseReports> reports);
    void stopBrowsing(int id);

private:
    struct Publication
    {
        // onGroupState() is handed only the publication, so this is its way back to the session.
        AvahiSession* session = nullptr;
        std::string name;
        std::uint16_t port = 0;
        AvahiEntryGroup* group = nullptr;
    };
    struct Browse;
    // One sighting of a computer: mDNS reports it once per interface and protocol.
    struct Sighting
    {
        // lost() gets the same interface, protocol and name as sighted(); together they pick out
        // one sighting within this browse.
        Browse* browse = nullptr;
        std::string name;
        AvahiIfIndex interface = AVAHI_IF_UNSPEC;
        AvahiProtocol protocol = AVAHI_PROTO_UNSPEC;
        AvahiServiceResolver* resolver = nullptr;
        std::optional<net::FoundComputer> resolved;
    };
    struct Computer
    {
        // Held by pointer so that a Sighting keeps its address when the vector grows; onResolve()
        // receives that address as its context.
        std::vector<std::unique_ptr<Sighting>> sightings;
        std::optional<net::FoundComputer> reported;
    };
    struct Browse
    {
        AvahiSession* session = nullptr;
        // Shared, so the reports object stays alive for as long as this browse holds it, even if
        // the asking side has let go.
        std::shared_ptr<BrowseReports> reports;
        AvahiServiceBrowser* browser = nullptr;
        std::map<std::string, Computer> computers;
    };

    void connect();
    void disconnect();
    void dropDaemonObjects(bool reportRemovals);
    void register_(Publication& publication);
    void rename(Publication& publication);
    void start(Browse& browse);
    void stop(Browse& browse, bool reportRemovals);
    void sighted(Browse& browse, AvahiIfIndex interface, AvahiProtocol protocol, const char* name, const char* domain);
    void lost(Browse& browse, AvahiIfIndex interface, AvahiProtocol protocol, const char* name);
    void reportBest(Browse& browse, const std::string& name);
    void sayUnavailable(const char* why);

    static void onClientState(AvahiClient* client, AvahiClientState state, void* self);
    static void onGroupState(AvahiEntryGroup* group, AvahiEntryGroupState state, void* publication);
    static void onBrowse(AvahiServiceBrowser* browser,
                         AvahiIfIndex interface,
                         AvahiProtocol protocol,
                         AvahiBrowserEvent event,
                         const char* name,
                         const char* type,
                         const char* domain,
                         AvahiLookupResultFlags flags,
                         void* browse);
    static void onResolve(AvahiServiceResolver* resolver,
                          AvahiIfIndex interface,
                          AvahiProtocol protocol,
                          AvahiResolverEvent event,
                          const char* name,
                          const char* type,
                          const char* domain,
                          const char* hostName,
                          const AvahiAddress* address,
                          std::uint16_t port,
                          AvahiStringList* txt,
                          AvahiLookupResultFlags flags,
                          void* sighting);
    static void onReconnect(AvahiTimeout* timeout, void* self);

    const AvahiPoll* m_poll;
    AvahiClient* m_client = nullptr;
    bool m_running = false;
    bool m_saidUnavailable = false;
    AvahiTimeout* m_reconnect = nullptr;
    std::map<int, std::unique_ptr<Publication>> m_publications;
    std::map<int, std::unique_ptr<Browse>> m_browses;
};

} // namespace quorvalen::platform
