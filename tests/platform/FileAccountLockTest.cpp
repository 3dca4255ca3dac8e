/*
 * Checks that an account folder can be held by one lock object at a time, first between objects in
 * one process and then against a forked child. The tests work in a temporary directory of their
 * own and follow the lock through acquire, release, a switch to another folder and destruction.
 */
#include "platform/FileAccountLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

namespace quorvalen::platform {
namespace {

class FileAccountLockTest : public testing::Test
{
protected:
    std::string folder(const QString& name)
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(name));
        return QDir(m_dir.path()).filePath(name).toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(FileAccountLockTest, SecondHolderIsRefusedUntilTheFirstReleases)
{
    const std::string work = folder(QStringLiteral("Work"));
    FileAccountLock first;
    FileAccountLock second;
    ASSERT_TRUE(first.acquire(work));
    EXPECT_TRUE(first.acquire(work)) << "taking the held folder again keeps it";
    EXPECT_FALSE(second.acquire(work));
    EXPECT_FALSE(second.holds());
    first.release();
    EXPECT_TRUE(second.acquire(work));
    EXPECT_FALSE(first.acquire(work));
}

TEST_F(FileAccountLockTest, DestructionAndSwitchingFoldersRelease)
{
    const std::string work = folder(QStringLiteral("Work"));
    const std::string home = folder(QStringLiteral("Home"));
    FileAccountLock other;
    {
        FileAccountLock lock;
        ASSERT_TRUE(lock.acquire(work));
        // Taking a second folder lets go of the first, which is why other can have work below
        // while home stays refused.
        ASSERT_TRUE(lock.acquire(home));
        EXPECT_EQ(lock.folder(), home);
        EXPECT_TRUE(other.acquire(work));
        EXPECT_FALSE(other.acquire(home)) << "the failed attempt also gave up the folder held before";
        EXPECT_FALSE(other.holds());
    }
    EXPECT_TRUE(other.acquire(home));
}

TEST_F(FileAccountLockTest, MissingFolderCannotBeLocked)
{
    FileAccountLock lock;
    EXPECT_FALSE(lock.acquire(QDir(m_dir.path()).filePath(QStringLiteral("gone")).toStdString()));
    EXPECT_FALSE(lock.holds());
}

TEST_F(FileAccountLockTest, AnotherProcessIsRefused)
{
    const std::string work = folder(QStringLiteral("Work"));
    FileAccountLock lock;
    ASSERT_TRUE(lock.acquire(work));
    auto childAcquires = [&] {
        const pid_t child = fork();
        if (child == 0) {
            FileAccountLock childLock;
            // _exit ends the child at once, so it runs neither the rest of the test nor its
            // destructors, which would delete the parent's temporary folder. The exit code carries
            // the result: 0 for acquired, 1 for refused.
            _exit(childLock.acquire(work) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(childAcquires());
    lock.release();
    EXPECT_TRUE(childAcquires());
}

} // namespace
} // namespace quorvalen::platform
