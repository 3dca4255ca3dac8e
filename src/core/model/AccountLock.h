#pragma once

#include <string>

namespace quorvalen::model {

// Keeps two programs from changing one account folder at the same time.
class AccountLock
{
public:
    AccountLock() = default;
    AccountLock(const AccountLock&) = delete;
    AccountLock& operator=(const AccountLock&) = delete;
    virtual ~AccountLock() = default;

    // Takes the lock of the account folder for this process; false when another holder has it.
    virtual bool acquire(const std::string& accountFolder) = 0;
    virtual void release() = 0;
};

// For callers that need no protection (tests, a folder nobody else opens).
class NullAccountLock final : public AccountLock
{
public:
    bool acquire(const std::string& /*accountFolder*/) override { return true; }
    void release() override {}
};

} // namespace quorvalen::model
