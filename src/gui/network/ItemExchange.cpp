/*
 * Exchanges to-do items with other computers: it sends offers, receives them, and handles the
 * answers in both directions. An arriving message goes through arrived(), which passes an answer
 * to showAnswer() and queues an offer for takeNextOffer(); answerOffer() then stores or declines
 * the item and sendAnswer() replies. Offers that went out are recorded in m_sent, and an answer
 * counts only if it matches such a record. Offers and answers use separate senders, so a failed
 * offer's message box does not hold up the answers. Byte totals for waiting offers and answers
 * grow on queueing and must shrink by the same amount afterwards.
 */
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
#include "gui/network/NetworkNotices.h"
#include "gui/network/NetworkNotifyDlg.h"
#include "gui/network/SendSocket.h"
#include "platform/NetworkIdentity.h"

namespace quorvalen::gui {

using settings::Setting;

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcExchange, "quorvalen.network")

constexpr auto PortRetried = "Items from other computers are received as soon as the port is free again.";

// What an answer holds while it waits; its sender address is filled in only as it goes.
std::size_t answerBytes(const net::CItemMessage& message)
{
    return message.item.title.size() + message.item.message.size() + message.group.size()
           + message.senderComputer.size() + message.senderUser.size();
}

std::size_t offerBytes(const net::CItemMessage& message)
{
    // The address can be counted here because a queued offer is not changed, so adding and later
    // subtracting give the same figure.
    return answerBytes(message) + message.senderAddress.size();
}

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
    , m_listener(new CItemSocket([this] { return m_settings.get<Setting::NoNetwork>(); }, this))
    , m_offersOut(new CSendSocket(this))
    , m_notices(new NetworkNotices(this))
    , m_retry(new QTimer(this))
{
    // Single shot, because retryListening() starts the timer again itself with a longer delay.
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &ItemExchange::retryListening);
    connect(m_listener, &CItemSocket::received, this, &ItemExchange::arrived);
    connect(m_listener, &CItemSocket::incompatible, this, &ItemExchange::showIncompatible);

    connect(m_offersOut, &CSendSocket::sent, this, [this](const OutgoingMessage& outgoing, const QHostAddress& peer) {
        // Recorded under the address actually reached, not the host name the user gave, since
        // showAnswer() looks the answer up by the address it comes from.
        m_sent.recordSent(toStdString(platform::plainAddress(peer)), outgoing.message.group, outgoing.message.item.id);
    });
    connect(m_offersOut, &CSendSocket::failed, this, &ItemExchange::reportFailure);
    connect(m_offersOut, &CSendSocket::idle, this, [this] {
        // Qt keeps override cursors on a stack, so each one set needs exactly one restore; the
        // flag keeps the two paired.
        if (m_waitCursor) {
            m_waitCursor = false;
            QApplication::restoreOverrideCursor();
        }
        emit sendsFinished();
    });
}

ItemExchange::~ItemExchange()
{
    // The cursor stack belongs to the application and outlives this object, so a wait cursor still
    // set would stay on.
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
    }
}

void ItemExchange::setLocalAddress(const QHostAddress& address)
{
    // The senders get the address at once, the listener only with the next tryListening().
    m_localAddress = address;
    m_offersOut->setLocalAddress(address);
    for (CSendSocket* sender : m_answersOut) {
        sender->setLocalAddress(address);
    }
}

void ItemExchange::startListening()
{
    m_started = true;
    // A pending retry is dropped and the delay goes back to its shortest, so a newly set port is
    // tried at once and not at the pace the old one had reached.
    m_retry->stop();
    m_retryMs = FirstRetryMs;
    if (tryListening()) {
        return;
    }
    qCWarning(lcExchange) << "cannot listen for items on port" << m_settings.get<Setting::Port>()
                          << "; trying again in the background";
    // With the network turned off the user expects no items, so there is no notice, but the
    // retries still run.
    if (!m_settings.get<Setting::NoNetwork>()) {
        m_notices->show(toQString(net::texts::PortUnavailable) + u"\n\n"_s + QLatin1String(PortRetried));
    }
    m_retry->start(m_retryMs);
}

bool ItemExchange::tryListening()
{
    const std::uint32_t port = m_settings.get<Setting::Port>();
    // The range is checked before the cast, which would wrap silently: 65616 would become port 80.
    const bool listening = port > 0 && port <= 0xFFFF && m_listener->listen(static_cast<quint16>(port), m_localAddress);
    announce();
    return listening;
}

void ItemExchange::retryListening()
{
    if (tryListening()) {
        qCWarning(lcExchange) << "listening for items on port" << m_settings.get<Setting::Port>()
                              << "now that it is free";
        emit listeningStarted();
        return;
    }
    // The first retry waits FirstRetryMs; each further failure doubles the wait until it reaches
    // LongestRetryMs.
    m_retryMs = std::min(m_retryMs * 2, LongestRetryMs);
    m_retry->start(m_retryMs);
}

QString ItemExchange::listenerStatus() const
{
    const auto port = QString::number(m_settings.get<Setting::Port>());
    // The order matters: a network turned off explains the silence whatever the socket does, and a
    // copy that never started listening must not blame the port.
    if (m_settings.get<Setting::NoNetwork>()) {
        return tr("Items from other computers are not received: sending and receiving are turned off.");
    }
    if (!m_started) {
        return tr("This copy of the program does not receive items.");
    }
    if (listening()) {
        return tr("Receiving items from other computers on port %1.").arg(port);
    }
    return tr("Not receiving items: port %1 is taken by another program. Quorvalen tries again every "
              "%2 seconds.")
        .arg(port)
        .arg(LongestRetryMs / 1000);
}

void ItemExchange::announce()
{
    // The old announcement is dropped in every case, so a failed listen or a network turned off
    // leaves none behind. A new one needs a discovery service, an open listener and the network
    // allowed.
    m_announcement.reset();
    if (m_discovery != nullptr && m_listener->isListening() && !m_settings.get<Setting::NoNetwork>()) {
        m_announcement =
            m_discovery->publish(m_identity.computer, static_cast<std::uint16_t>(m_settings.get<Setting::Port>()));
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
    if (setting == Setting::Port) {
        QTimer::singleShot(0, this, &ItemExchange::restartListening);
    } else if (setting == Setting::NoNetwork) {
        // Only the announcement has to follow this setting; the listener reads it itself through
        // the function given to it in the constructor.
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
    // Other computers are reached on the port set here, as answers are too, so both ends must use
    // the same number.
    const auto port = static_cast<quint16>(m_settings.get<Setting::Port>());
    for (const std::string& computer : computers) {
        for (const auto& [group, item] : items) {
            net::CItemMessage message;
            message.group = group;
            message.item = item;
            message.reply = 0;
            message.accepted = 1;
            // One cursor covers the whole batch: 3 items for 2 computers make 6 messages but set
            // it once, and the idle handler takes it off once.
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
    // Zero marks an offer, as sendItems() sets it; anything else is taken as an answer.
    if (message.reply != 0) {
        showAnswer(message, peer);
        return;
    }
    const std::size_t bytes = offerBytes(message);
    // The limits hold only while the user is asked, and the byte limit counts the new offer as
    // well. An offer over either one never enters the queue, so m_offerBytes stays as it was.
    if (m_settings.get<Setting::AskReceive>()
        && (waitingOffers() >= MaxWaitingOffers || m_offerBytes + bytes > MaxWaitingOfferBytes)) {
        // The sender hears of it and keeps its item; nothing is lost without a word.
        qCWarning(lcExchange) << "too many items wait for the user; turned one down from"
                              << platform::plainAddress(peer);
        answerOffer({message, peer}, false);
        return;
    }
    m_offerBytes += bytes;
    m_offers.push_back({message, peer});
    emit waitingChanged();
    takeNextOffer();
}

void ItemExchange::takeNextOffer()
{
    // One question at a time; the others wait their turn.
    while (!m_asking && !m_offers.empty()) {
        Offer offer = std::move(m_offers.front());
        m_offers.pop_front();
        // Taken off before the question opens, so the offer on screen no longer counts towards the
        // bytes waiting.
        m_offerBytes -= offerBytes(offer.message);
        if (!m_settings.get<Setting::AskReceive>()) {
            answerOffer(offer, true);
            continue;
        }
        m_asking = true;
        auto* dialog = new CItemReceivedDlg(offer.message, platform::plainAddress(offer.peer));
        // The offer shown has already left the queue, so the number is of those behind it. The
        // connection below keeps it current as more arrive and ends with the dialog.
        dialog->setWaiting(m_offers.size());
        connect(this, &ItemExchange::waitingChanged, dialog, [this, dialog] { dialog->setWaiting(m_offers.size()); });
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The offer is captured by value, because show() returns at once and the local is gone
        // long before the user decides.
        connect(dialog, &QDialog::finished, this, [this, dialog, offer](int result) {
            // Stored before the next offer is taken, as that offer's handling depends on it: with
            // 3 more waiting and the box ticked, the next takeNextOffer() accepts all 3 without a
            // question.
            m_settings.set<Setting::AskReceive>(!dialog->dontAskAgain());
            answerOffer(offer, result == QDialog::Accepted);
            m_asking = false;
            // Deferred so that this dialog's finished handler has returned before another dialog
            // opens.
            QTimer::singleShot(0, this, &ItemExchange::takeNextOffer);
        });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

void ItemExchange::answerOffer(const Offer& offer, bool wanted)
{
    bool accepted = false;
    if (wanted) {
        // "Accepted" tells the sender it may delete its copy, so it is said only of a stored item.
        accepted =
            net::addReceivedItem(m_account, m_settings, offer.message.item, m_selectedGroup ? m_selectedGroup() : "")
                .has_value();
        if (!accepted) {
            qCWarning(lcExchange) << "turned down an item from" << platform::plainAddress(offer.peer)
                                  << "as no account group is open to take it";
            m_notices->show(tr("An item from %1 could not be received: no account is open. The sender keeps it.")
                                .arg(platform::plainAddress(offer.peer)));
        }
    }
    // Without an address there is nowhere to reply, but an item stored above stays stored and the
    // signal still reports it.
    if (offer.peer.isNull()) {
        qCWarning(lcExchange) << "cannot answer an item: the address it came from is not known";
        emit offerHandled(accepted);
        return;
    }
    // A copy of the offer, so it carries back the group and item id by which the sender finds its
    // record; only the names are replaced by ours.
    net::CItemMessage answer = withOurIdentity(offer.message);
    answer.reply = 1;
    answer.accepted = accepted ? 1 : 0;
    // To the address the item came from, never to the one the message names.
    sendAnswer(
        {platform::plainAddress(offer.peer), static_cast<quint16>(m_settings.get<Setting::Port>()), std::move(answer)});
    emit offerHandled(accepted);
}

void ItemExchange::showAnswer(const net::CItemMessage& answer, const QHostAddress& peer)
{
    const QString from = platform::plainAddress(peer);
    // Checked before anything is shown, because the dialog below is handed a function that deletes
    // the local item. Address, group and id must all match an offer that went out.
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
    // Junk can come by the hundred: the user hears of it once a minute at most (each is logged),
    // in a notice that waits for nobody.
    if (m_lastIncompatible.isValid() && !m_lastIncompatible.hasExpired(60'000)) {
        return;
    }
    m_lastIncompatible.start();
    m_notices->show(toQString(net::texts::IncompatibleSender));
}

void ItemExchange::reportFailure(const OutgoingMessage& outgoing, const net::SendFailure& failure)
{
    const std::string text = net::sendFailureText(failure, false, toStdString(outgoing.host));
    qCInfo(lcExchange).noquote() << toQString(text);
    // The wait cursor is lifted while the message is up and set again for the sends still to come.
    // m_waitCursor stays true meanwhile, so taking the cursor off for good is left to the idle
    // handler.
    const bool cursor = m_waitCursor;
    if (cursor) {
        QApplication::restoreOverrideCursor();
    }
    // The user's own send: the next one waits for this message, as each is answered in turn.
    m_prompts.inform(text, model::MessageIcon::Warning);
    if (cursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void ItemExchange::sendAnswer(OutgoingMessage outgoing)
{
    std::size_t waiting = 0;
    CSendSocket* least = nullptr;
    for (CSendSocket* sender : m_answersOut) {
        waiting += sender->pending();
        // The strict comparison keeps the earlier sender on a tie: with 2, 1 and 1 pending, the
        // second is chosen.
        if (least == nullptr || sender->pending() < least->pending()) {
            least = sender;
        }
    }
    const std::size_t bytes = answerBytes(outgoing.message);
    // The limits apply to all senders together. An answer over them is dropped with only a log
    // entry, before any bytes are counted.
    if (waiting >= MaxWaitingAnswers || m_answerBytes + bytes > MaxWaitingAnswerBytes) {
        qCWarning(lcExchange) << "too many answers wait to be sent; did not answer" << outgoing.host;
        return;
    }
    // Senders are made on demand: the first answer creates one, and another is added only when
    // even the least loaded is busy. Once there are AnswerSenders of them, answers queue at the
    // one with the fewest pending.
    if ((least == nullptr || least->busy()) && m_answersOut.size() < AnswerSenders) {
        least = new CSendSocket(this);
        // setLocalAddress() reached only the senders that existed then, so a new one has to be
        // given the address here.
        if (m_localAddress != QHostAddress(QHostAddress::Any)) {
            least->setLocalAddress(m_localAddress);
        }
        connect(least, &CSendSocket::failed, this, &ItemExchange::reportAnswerFailure);
        connect(least, &CSendSocket::sent, this, [this](const OutgoingMessage& done) {
            m_answerBytes -= answerBytes(done.message);
        });
        m_answersOut.push_back(least);
    }
    // Counted before send(), so a sent or failed handler cannot take off bytes that were never
    // added. The size was worked out earlier because the message is moved away here.
    m_answerBytes += bytes;
    least->send(std::move(outgoing));
}

void ItemExchange::reportAnswerFailure(const OutgoingMessage& outgoing, const net::SendFailure& failure)
{
    // The counterpart of the sent handler: a failed answer must give its bytes back too, or the
    // total would creep up to the limit and block later answers.
    m_answerBytes -= answerBytes(outgoing.message);
    // Answers never wait for the user: later ones go out while this is on screen.
    const QString text = toQString(net::sendFailureText(failure, true, toStdString(outgoing.host)));
    qCWarning(lcExchange).noquote() << "the answer to" << outgoing.host << "could not be sent:" << text;
    m_notices->show(text);
}

} // namespace quorvalen::gui
