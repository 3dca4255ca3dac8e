/*
 * Refuses each grab and keeps no action, so release has nothing to undo; m_warned limits the
 * warning to one per object.
 */
#include "platform/desktop/NullHotKeys.h"

#include <QtDebug>

namespace quorvalen::platform {

bool NullHotKeys::grab(HotKey /*key*/, std::function<void()> /*action*/)
{
    if (!m_warned) {
        m_warned = true;
        qWarning("Global hot keys are not available on this desktop.");
    }
    return false;
}

void NullHotKeys::release(HotKey /*key*/) {}

} // namespace quorvalen::platform
