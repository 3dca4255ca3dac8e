#include "gui/app/AutoSaveTimer.h"

#include <algorithm>
#include <limits>

namespace quorvalen::gui {

AutoSaveTimer::AutoSaveTimer(model::CToDoAccount& account, settings::CAppSettings& settings)
    : m_settings(settings)
    , m_autoSave(account, *this)
    , m_subscription(settings.subscribe(*this))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_autoSave.tick(); });
}

void AutoSaveTimer::applyStoredInterval()
{
    m_started = true;
    applyInterval(m_settings.get<settings::Setting::AutoSaveInterval>());
}

void AutoSaveTimer::settingChanged(settings::Setting setting)
{
    // Before start-up has finished, start-up applies it.
    if (setting == settings::Setting::AutoSaveInterval && m_started) {
        applyStoredInterval();
    }
}

void AutoSaveTimer::start(std::uint32_t milliseconds)
{
    // QTimer takes an int; a larger stored period means "rarely", not a negative one.
    const auto period = std::min<std::uint32_t>(milliseconds, std::numeric_limits<int>::max());
    m_timer.start(static_cast<int>(period));
}

} // namespace quorvalen::gui
