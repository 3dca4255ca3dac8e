#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/settings/SettingsTable.h"

namespace quorvalen::settings {

// Hears that a setting's value, as the program reads it, has changed: when its setter returns, or
// for the sets of a batch, when the batch commits. Writing the value a setting already has is
// not a change.
class SettingsListener
{
public:
    SettingsListener() = default;
    SettingsListener(const SettingsListener&) = delete;
    SettingsListener& operator=(const SettingsListener&) = delete;
    virtual ~SettingsListener() = default;

    virtual void settingChanged(Setting setting) = 0;
};

// The listeners of one CAppSettings.
class SettingsListenerList
{
public:
    void add(SettingsListener& listener);
    // Removes one subscription of the listener.
    void remove(const SettingsListener& listener);
    // Each change to every listener; one that is unsubscribed meanwhile hears no more.
    void announce(std::span<const Setting> changed) const;

private:
    std::vector<SettingsListener*> m_listeners;
};

// Keeps a listener subscribed while it lives. It holds the list weakly, so it may outlive the
// settings it came from.
class [[nodiscard]] SettingsSubscription
{
public:
    SettingsSubscription() = default;
    SettingsSubscription(const std::shared_ptr<SettingsListenerList>& list, SettingsListener& listener);
    SettingsSubscription(SettingsSubscription&& other) noexcept;
    SettingsSubscription& operator=(SettingsSubscription&& other) noexcept;
    SettingsSubscription(const SettingsSubscription&) = delete;
    SettingsSubscription& operator=(const SettingsSubscription&) = delete;
    ~SettingsSubscription();

    // Ends the subscription now.
    void reset();

private:
    std::weak_ptr<SettingsListenerList> m_list;
    SettingsListener* m_listener = nullptr;
};

} // namespace quorvalen::settings
