#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

#include "core/model/ToDoItem.h"
#include "core/net/ItemMessage.h"
#include "core/net/SendFailure.h"
#include "core/net/SentItems.h"
#include "core/net/ServiceDiscovery.h"
#include "core/settings/SettingsListener.h"

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CItemSocket;
class CSendSocket;
struct OutgoingMessage;

// An item and the name of the group it belongs to.
using GroupItem = std::pair<std::string, model::CToDoItem>;

// Items exchanged with other computers: the listener on the port of the settings, what happens to
// an item or an answer that arrives, and items sent out. Lives as long as the program.
class ItemExchange final
    : public QObject
    , private settings::SettingsListener
{
    Q_OBJECT

public:
    static constexpr std::size_t MaxWaitingOffers = 32;

    // selectedGroup: where received items go when no group is named for them.
    ItemExchange(model::CToDoAccount& account,
                 settings::CAppSettings& settings,
                 model::UserPrompts& prompts,
                 std::function<std::string()> selectedGroup,
                 QObject* parent = nullptr);
    ~ItemExchange() override;

    // Announces this copy on the local network while it listens with the network on.
    void setDiscovery(net::ServiceDiscovery& discovery) { m_discovery = &discovery; }
    // One address to listen on and send from instead of all, so that two copies can share a port
    // on one computer. Before listening.
    void setLocalAddress(const QHostAddress& address);
    // Listens on the port of the settings; tells the user once when that port cannot be had,
    // unless the network is turned off.
    void startListening();
    void restartListening();
    [[nodiscard]] bool listening() const;

    // Every item to every computer, computer by computer, each on its own connection.
    void sendItems(const std::vector<std::string>& computers, const std::vector<GroupItem>& items);
    [[nodiscard]] bool sending() const;

    [[nodiscard]] CItemSocket& listener() const { return *m_listener; }

signals:
    // After an arrived item was added, or turned down, and its answer is on its way.
    void offerHandled(bool accepted);
    // An answer arrived that matches no item sent from here to that computer.
    void answerIgnored();
    void sendsFinished();

private:
    struct Offer
    {
        net::CItemMessage message;
        QHostAddress peer;
    };

    void settingChanged(settings::Setting setting) override;
    void announce();
    void arrived(const net::CItemMessage& message, const QHostAddress& peer);
    void takeNextOffer();
    void answerOffer(const Offer& offer, bool accepted);
    void showAnswer(const net::CItemMessage& answer, const QHostAddress& peer);
    void showIncompatible();
    void reportFailure(const OutgoingMessage& outgoing, net::SendFailure failure, int errorNumber, bool answer);
    [[nodiscard]] net::CItemMessage withOurIdentity(net::CItemMessage message) const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    std::function<std::string()> m_selectedGroup;
    net::SenderIdentity m_identity; // read once: what every message says about this computer and user
    settings::SettingsSubscription m_subscription;
    CItemSocket* m_listener;
    CSendSocket* m_offersOut;
    CSendSocket* m_answersOut;
    net::SentItems m_sent;
    net::ServiceDiscovery* m_discovery = nullptr;
    std::unique_ptr<net::ServicePublisher> m_announcement;
    std::deque<Offer> m_offers;
    QHostAddress m_localAddress{QHostAddress::Any};
    bool m_asking = false;
    bool m_incompatibleShown = false;
    QElapsedTimer m_lastIncompatible;
    bool m_waitCursor = false;
};

} // namespace quorvalen::gui
