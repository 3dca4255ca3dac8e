#pragma once

#include <string>

#include "core/model/AccountLock.h"

namespace quorvalen::platform {

// Locks an account folder with flock() on its ".lock" file, so a second program (or a second
// lock object in this one) cannot open the same account; the system drops the lock when the
// process ends, however it ends.
class FileAccountLock final : public model::AccountLock
{
public:
    FileAccountLock() = default;
    ~FileAccountLock() override;

    // Holding the lock of another folder, that one is released first; the folder already held
    // is kept.
    bool acquire(const std::string& accountFolder) override;
    void release() override;

    [[nodiscard]] bool holds() const { return m_fd >= 0; }
    [[nodiscard]] const std::string& folder() const { return m_folder; }

private:
    int m_fd = -1;
    std::string m_folder;
};

} // namespace quorvalen::platform
