#include "platform/filelock.h"

#include "support/testutil.h"

#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pinloft {
namespace {

TEST(FileLock, OneHolderAtATimeAndTheFileGoesWithTheLastOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.lock"));
    FileLock first(path);
    FileLock second(path);
    ASSERT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock(0));
    // A program that locks with QLockFile sees it held too.
    QLockFile other(path);
    other.setStaleLockTime(0);
    EXPECT_FALSE(other.tryLock(0));

    first.unlock();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(second.tryLock(0));
    EXPECT_TRUE(QFileInfo::exists(path));
    second.unlock();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(FileLock, AWaitingTakerGetsTheLockOnTheFileThatIsThereNow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.lock"));
    FileLock holder(path);
    ASSERT_TRUE(holder.tryLock());
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.unlock();
    });
    // The waiter locks the file its holder removes; it must take the new one, or a third
    // taker would lock that and both would hold the lock.
    FileLock waiter(path);
    EXPECT_TRUE(waiter.tryLock(10000));
    letGo.join();
    FileLock third(path);
    EXPECT_FALSE(third.tryLock(0));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(FileLock, HeldByQLockFileExcludesAndLeftByAProgramThatEndedDoesNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.lock"));
    {
        QLockFile other(path);
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_FALSE(FileLock(path).tryLock(0));
    }
    // What a program that ended abnormally leaves: the file, with no one holding its lock.
    ASSERT_TRUE(test::writeFile(path, "4242\npinloft\nhost\n"));
    FileLock taker(path);
    EXPECT_TRUE(taker.tryLock(0));
}

} // namespace
} // namespace pinloft
