#include "gui/network/ItemExchange.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QTimer>

#include "core/model/AccountPorts.h"
#include "core/model/ToDoAccount.h"
#include "core/net/NetworkTexts.h"
#include "core/net/ReceivedItems.h"
#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"
#include "gui/network/ItemReceivedDlg.h"
#include "gui/network/ItemSocket.h"
#include "gui/network/NetworkNotifyDlg.h"
#include "gui/network/SendSocket.h"
#include "platform/NetworkIdentity.h"

namespace quorvalen::gui {

namespace {
Q_LOGGING_CATEGORY(lcExchange, "quorvalen.network")

} // namespace

ItemExchange::ItemExchange(model::CToDoAccount& account,
                           settings::CAppSettings& settings,
                           model::UserPrompts& prompts,
                           std::function<std::string()> selectedGroup,
                           QObject* parent)
    : QObject(parent)
    , m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_selectedGroup(std::move(selectedGroup))
    , m_identity(net::senderIdentity(platform::computerName(), platform::userName(), std::nullopt))
    , m_subscription(settings.subscribe(*this))
    , m_listener(new CItemSocket([this] { return m_settings.noNetwork(); }, this))
    , m_offersOut(new CSendSocket(this))
    , m_answersOut(new CSendSocket(this))
{
    connect(m_listener, &CItemSocket::received, this, &ItemExchange::arrived);
    connect(m_listener, &CItemSocket::incompatible, this, &ItemExchange::showIncompatible);

    connect(m_offersOut, &CSendSocket::sent, this, [this](const OutgoingMessage& outgoing, const QHostAddress& peer) {
        m_sent.recordSent(toStdString(platform::plainAddress(peer)), outgoing.message.group, outgoing.message.item.id);
    });
    connect(m_offersOut,
            &CSendSocket::failed,
            this,
            [this](const OutgoingMessage& outgoing, net::SendFailure failure, int errorNumber) {
                reportFailure(outgoing, failure, errorNumber, false);
            });
    connect(m_offersOut, &CSendSocket::idle, this, [this] {
        if (m_waitCursor) {
            m_waitCursor = false;
            QApplication::restoreOverrideCursor();
        }
        emit sendsFinished();
    });
    connect(m_answersOut,
            &CSendSocket::failed,
            this,
            [this](const OutgoingMessage& outgoing, net::SendFailure failure, int errorNumber) {
                reportFailure(outgoing, failure, errorNumber, true);
            });
}

ItemExchange::~ItemExchange()
{
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
    }
}

void ItemExchange::setLocalAddress(const QHostAddress& address)
{
    m_localAddress = address;
    m_offersOut->setLocalAddress(address);
    m_answersOut->setLocalAddress(address);
}

void ItemExchange::startListening()
{
    const std::uint32_t port = m_settings.port();
    const bool listening = port > 0 && port <= 0xFFFF && m_listener->listen(static_cast<quint16>(port), m_localAddress);
    announce();
    if (!listening) {
        qCWarning(lcExchange) << "cannot listen for items on port" << port;
        if (!m_settings.noNetwork()) {
            m_prompts.inform(std::string(net::texts::PortUnavailable), model::MessageIcon::Warning);
        }
    }
}

void ItemExchange::announce()
{
    m_announcement.reset();
    if (m_discovery != nullptr && m_listener->isListening() && !m_settings.noNetwork()) {
        m_announcement = m_discovery->publish(m_identity.computer, static_cast<std::uint16_t>(m_settings.port()));
    }
}

void ItemExchange::restartListening()
{
    startListening();
}

bool ItemExchange::listening() const
{
    return m_listener->isListening();
}

void ItemExchange::settingChanged(settings::Setting setting)
{
    // Not from inside whatever stored the setting.
    if (setting == settings::Setting::Port) {
        QTimer::singleShot(0, this, &ItemExchange::restartListening);
    } else if (setting == settings::Setting::NoNetwork) {
        QTimer::singleShot(0, this, &ItemExchange::announce);
    }
}

net::CItemMessage ItemExchange::withOurIdentity(net::CItemMessage message) const
{
    message.senderComputer = m_identity.computer;
    message.senderUser = m_identity.user;
    message.senderAddress.clear(); // the address the connection goes out from
    return message;
}

void ItemExchange::sendItems(const std::vector<std::string>& computers, const std::vector<GroupItem>& items)
{
    if (computers.empty() || items.empty()) {
        return;
    }
    const auto port = static_cast<quint16>(m_settings.port());
    for (const std::string& computer : computers) {
        for (const auto& [group, item] : items) {
            net::CItemMessage message;
            message.group = group;
            message.item = item;
            message.reply = 0;
            message.accepted = 1;
            if (!m_waitCursor) {
                m_waitCursor = true;
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            m_offersOut->send({toQString(computer), port, withOurIdentity(std::move(message))});
        }
    }
}

bool ItemExchange::sending() const
{
    return m_offersOut->busy();
}

void ItemExchange::arrived(const net::CItemMessage& message, const QHostAddress& peer)
{
    if (message.reply != 0) {
        showAnswer(message, peer);
        return;
    }
    if (m_offers.size() >= MaxWaitingOffers) {
        qCWarning(lcExchange) << "too many items waiting for an answer; dropped one from"
                              << platform::plainAddress(peer);
        return;
    }
    m_offers.push_back({message, peer});
    takeNextOffer();
}

void ItemExchange::takeNextOffer()
{
    // One question at a time; the others wait their turn.
    while (!m_asking && !m_offers.empty()) {
        Offer offer = std::move(m_offers.front());
        m_offers.pop_front();
        if (!m_settings.askReceive()) {
            answerOffer(offer, true);
            continue;
        }
        m_asking = true;
        auto* dialog = new CItemReceivedDlg(offer.message, platform::plainAddress(offer.peer));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::finished, this, [this, dialog, offer](int result) {
            m_settings.setAskReceive(!dialog->dontAskAgain());
            answerOffer(offer, result == QDialog::Accepted);
            m_asking = false;
            QTimer::singleShot(0, this, &ItemExchange::takeNextOffer);
        });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

void ItemExchange::answerOffer(const Offer& offer, bool accepted)
{
    if (accepted) {
        // Without an account open the item is dropped, and still answered as accepted.
        net::addReceivedItem(m_account, m_settings, offer.message.item, m_selectedGroup ? m_selectedGroup() : "");
    }
    net::CItemMessage answer = withOurIdentity(offer.message);
    answer.reply = 1;
    answer.accepted = accepted ? 1 : 0;
    // To the address the item came from, never to the one the message names.
    m_answersOut->send(
        {platform::plainAddress(offer.peer), static_cast<quint16>(m_settings.port()), std::move(answer)});
    emit offerHandled(accepted);
}

void ItemExchange::showAnswer(const net::CItemMessage& answer, const QHostAddress& peer)
{
    const QString from = platform::plainAddress(peer);
    if (!m_sent.takeAnswer(toStdString(from), answer.group, answer.item.id)) {
        qCWarning(lcExchange) << "ignored an answer from" << from << "about an item not sent there";
        emit answerIgnored();
        return;
    }
    model::CToDoItem local;
    const bool exists = m_account.getItem(answer.group, answer.item.id, local);
    auto* dialog = new CNetworkNotifyDlg(
        answer,
        from,
        exists,
        [this, group = answer.group, id = answer.item.id] { return m_account.deleteItem(group, id); },
        m_prompts);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
}

void ItemExchange::showIncompatible()
{
    // Junk can come by the hundred: the user hears of it once a minute at most (each is logged).
    if (m_incompatibleShown || (m_lastIncompatible.isValid() && !m_lastIncompatible.hasExpired(60'000))) {
        return;
    }
    m_incompatibleShown = true;
    m_prompts.inform(std::string(net::texts::IncompatibleSender), model::MessageIcon::Warning);
    m_incompatibleShown = false;
    m_lastIncompatible.start();
}

void ItemExchange::reportFailure(const OutgoingMessage& outgoing,
                                 net::SendFailure failure,
                                 int errorNumber,
                                 bool answer)
{
    qCInfo(lcExchange) << "could not send to" << outgoing.host << "error" << errorNumber;
    const bool cursor = m_waitCursor;
    if (cursor) {
        QApplication::restoreOverrideCursor();
    }
    m_prompts.inform(net::sendFailureText(failure, answer, toStdString(outgoing.host), errorNumber),
                     model::MessageIcon::Warning);
    if (cursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

} // namespace quorvalen::gui
