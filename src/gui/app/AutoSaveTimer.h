#pragma once

#include <cstdint>

#include <QTimer>

#include "core/model/AutoSave.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

// The autosave rule of the account driven by a Qt timer on the user-interface thread. Once
// started, it follows changes of "AutoSave Interval".
class AutoSaveTimer final
    : public model::PeriodicTimer
    , public settings::SettingsListener
{
public:
    AutoSaveTimer(model::CToDoAccount& account, settings::CAppSettings& settings);

    // Starts with the stored "AutoSave Interval" in milliseconds; 0 stops it.
    void applyStoredInterval();
    void applyInterval(std::uint32_t milliseconds) { m_autoSave.applyInterval(milliseconds); }
    [[nodiscard]] bool isRunning() const { return m_timer.isActive(); }

private:
    void start(std::uint32_t milliseconds) override;
    void stop() override { m_timer.stop(); }

    void settingChanged(settings::Setting setting) override;

    settings::CAppSettings& m_settings;
    QTimer m_timer;
    model::CAutoSave m_autoSave;
    bool m_started = false;
    settings::SettingsSubscription m_subscription;
};

} // namespace quorvalen::gui
