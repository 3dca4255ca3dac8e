#include "platform/sync/Secrets.h"

#include <cstring>

#include <sys/prctl.h>

namespace quorvalen::platform {

void guardSecrets()
{
    ::prctl(PR_SET_DUMPABLE, 0L, 0L, 0L, 0L);
}

void wipe(std::string& secret)
{
    // The whole buffer: a shorter value written over a longer one left its tail behind.
    secret.resize(secret.capacity());
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

void wipe(QString& secret)
{
    if (!secret.isDetached()) {
        secret.clear(); // shared with another copy that is wiped, or not ours, where it lives
        return;
    }
    ::explicit_bzero(secret.data(), static_cast<std::size_t>(secret.capacity()) * sizeof(QChar));
    secret.clear();
}

} // namespace quorvalen::platform
