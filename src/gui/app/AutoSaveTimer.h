#pragma once

#include <cstdint>

#include <QTimer>

#include "core/model/AutoSave.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

// The autosave rule of the account driven by a Qt timer on the user-interface thread.
class AutoSaveTimer final : public model::PeriodicTimer
{
public:
    explicit AutoSaveTimer(model::CToDoAccount& account);

    // "AutoSave Interval" in milliseconds; 0 stops it.
    void applyInterval(std::uint32_t milliseconds) { m_autoSave.applyInterval(milliseconds); }
    [[nodiscard]] bool isRunning() const { return m_timer.isActive(); }

private:
    void start(std::uint32_t milliseconds) override;
    void stop() override { m_timer.stop(); }

    QTimer m_timer;
    model::CAutoSave m_autoSave;
};

} // namespace quorvalen::gui
