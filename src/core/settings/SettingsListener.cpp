/*
 * Passes setting changes to registered listeners, and ties each registration to the life of a
 * SettingsSubscription. The subscription adds its listener when built and removes it when reset,
 * destroyed or assigned over. It holds the list weakly, so either may go first. The list stores
 * plain pointers, so a listener must outlive its registration.
 */
#include "core/settings/SettingsListener.h"

#include <algorithm>
#include <utility>

namespace quorvalen::settings {

void SettingsListenerList::add(SettingsListener& listener)
{
    m_listeners.push_back(&listener);
}

void SettingsListenerList::remove(const SettingsListener& listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (it != m_listeners.end()) {
        // Takes out one registration; a listener added twice stays on the list once.
        m_listeners.erase(it);
    }
}

void SettingsListenerList::announce(std::span<const Setting> changed) const
{
    // A listener may subscribe or unsubscribe others while it hears a change, so each call goes
    // to a listener that was there at the start and is still there now.
    const std::vector<SettingsListener*> listeners = m_listeners;
    // Listeners hear one setting in turn before the next is announced. If A unsubscribes B on the
    // first, B misses that one too, unless it was called before A.
    for (const Setting setting : changed) {
        for (SettingsListener* listener : listeners) {
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
                listener->settingChanged(setting);
            }
        }
    }
}

SettingsSubscription::SettingsSubscription(const std::shared_ptr<SettingsListenerList>& list,
                                           SettingsListener& listener)
    : m_list(list)
    , m_listener(&listener)
{
    list->add(listener);
}

// Clearing the source's listener keeps its destructor from ending the registration that moved
// here.
SettingsSubscription::SettingsSubscription(SettingsSubscription&& other) noexcept
    : m_list(std::move(other.m_list))
    , m_listener(std::exchange(other.m_listener, nullptr))
{}

SettingsSubscription& SettingsSubscription::operator=(SettingsSubscription&& other) noexcept
{
    // Without this check, a self-move would reset the subscription and lose it.
    if (this != &other) {
        reset();
        m_list = std::move(other.m_list);
        m_listener = std::exchange(other.m_listener, nullptr);
    }
    return *this;
}

SettingsSubscription::~SettingsSubscription()
{
    reset();
}

void SettingsSubscription::reset()
{
    // lock() gives null once the list is gone, and then there is nothing to remove from.
    if (const std::shared_ptr<SettingsListenerList> list = m_list.lock(); list && m_listener != nullptr) {
        list->remove(*m_listener);
    }
    m_list.reset();
    m_listener = nullptr;
}

} // namespace quorvalen::settings
