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
#include <QString>

class QTimer;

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
class NetworkNotices;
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
    // Offers beyond these, waiting for the user, are answered "rejected" at once: the sender keeps
    // its item and can send it again.
    static constexpr std::size_t MaxWaitingOffers = 32;
    static constexpr std::size_t MaxWaitingOfferBytes = std::size_t{32} << 20;
    // A port that cannot be had is tried again after these, doubling in between.
    static constexpr int FirstRetryMs = 2'000;
    static constexpr int LongestRetryMs = 30'000;
    // Answers go out on a few connections at once, so that one computer that does not take its
    // answer holds up no others; past this many waiting answers, new ones are only logged.
    static constexpr std::size_t AnswerSenders = 8;
    static constexpr std::size_t MaxWaitingAnswers = 256;
    static constexpr std::size_t MaxWaitingAnswerBytes = std::size_t{64} << 20;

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
    // Listens on the port of the settings. When that port cannot be had it tells the user once,
    // without waiting for them (unless the network is turned off), and tries again in the
    // background until it can.
    void startListening();
    void restartListening();
    [[nodiscard]] bool listening() const;
    // For the user: whether and where items are received.
    [[nodiscard]] QString listenerStatus() const;
    [[nodiscard]] NetworkNotices& notices() const { return *m_notices; }
    [[nodiscard]] std::size_t waitingOffers() const { return m_offers.size() + (m_asking ? 1 : 0); }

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
    // The listener took its port after it had been taken.
    void listeningStarted();
    // Another offer waits behind the one being asked about.
    void waitingChanged();

private:
    struct Offer
    {
        net::CItemMessage message;
        QHostAddress peer;
    };

    void settingChanged(settings::Setting setting) override;
    bool tryListening();
    void retryListening();
    void announce();
    void arrived(const net::CItemMessage& message, const QHostAddress& peer);
    void takeNextOffer();
    // wanted: the user (or "AskReceive" off) took it; it is answered accepted only once stored.
    void answerOffer(const Offer& offer, bool wanted);
    void showAnswer(const net::CItemMessage& answer, const QHostAddress& peer);
    void showIncompatible();
    void reportFailure(const OutgoingMessage& outgoing, const net::SendFailure& failure);
    void sendAnswer(OutgoingMessage outgoing);
    void reportAnswerFailure(const OutgoingMessage& outgoing, const net::SendFailure& failure);
    [[nodiscard]] net::CItemMessage withOurIdentity(net::CItemMessage message) const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    std::function<std::string()> m_selectedGroup;
    net::SenderIdentity m_identity; // read once: what every message says about this computer and user
    settings::SettingsSubscription m_subscription;
    CItemSocket* m_listener;
    CSendSocket* m_offersOut;
    std::vector<CSendSocket*> m_answersOut;
    NetworkNotices* m_notices;
    QTimer* m_retry;
    int m_retryMs = FirstRetryMs;
    net::SentItems m_sent;
    net::ServiceDiscovery* m_discovery = nullptr;
    std::unique_ptr<net::ServicePublisher> m_announcement;
    std::deque<Offer> m_offers;
    std::size_t m_offerBytes = 0;
    std::size_t m_answerBytes = 0; // of answers not yet sent
    QHostAddress m_localAddress{QHostAddress::Any};
    bool m_asking = false;
    bool m_started = false;
    QElapsedTimer m_lastIncompatible;
    bool m_waitCursor = false;
};

} // namespace quorvalen::gui
