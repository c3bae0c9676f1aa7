/*
 * Checks when markSessionBusAbsentUnlessReachable rewrites the session bus address. Each case sets
 * the address, the runtime folder and the search path for one loop pass, plants a bus or launcher
 * file if asked, and compares the address afterwards. Only the case with no address, bus or
 * launcher ends up as "disabled:".
 */
#include "platform/sessionbus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

// Sets an environment variable for one scope, putting the old value back after.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // A null value unsets the variable, while an empty but non-null one sets it to an empty
        // string.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char *m_name;
    // Kept apart from the old value so that a variable set to nothing is not restored as unset.
    bool m_had;
    QByteArray m_old;
};

TEST(SessionBus, OnlyABusThatCannotBeReachedIsMarkedAbsent)
{
    // Pointing PATH at an empty folder does not hide a launcher at this fixed place.
    if (QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable())
        GTEST_SKIP() << "a bus launcher is installed here";
    QTemporaryDir runtime;
    QTemporaryDir bin;
    const QByteArray runtimePath = QFile::encodeName(runtime.path());
    const QByteArray binPath = QFile::encodeName(bin.path());
    struct Case
    {
        const char *what;
        QByteArray address;
        bool busSocket;
        bool launcher;
        QByteArray addressAfter;
    } cases[] = {
        {"address in the environment", "unix:path=/run/user/1/bus", false, false, "unix:path=/run/user/1/bus"},
        {"bus in the runtime folder", QByteArray(), true, false, QByteArray()},
        {"launcher on the path", QByteArray(), false, true, QByteArray()},
        {"none of them", QByteArray(), false, false, "disabled:"},
    };
    for (const Case &c : cases) {
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedEnv folder("XDG_RUNTIME_DIR", runtimePath);
        const ScopedEnv path("PATH", binPath);
        QFile bus(runtime.filePath(QStringLiteral("bus")));
        QFile launcher(bin.filePath(QStringLiteral("dbus-launch")));
        // An ordinary empty file named "bus" is enough to stand for the socket.
        if (c.busSocket)
            ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
        if (c.launcher) {
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
            launcher.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        markSessionBusAbsentUnlessReachable();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.addressAfter) << c.what;
        // Both folders are shared by the cases, so a file left here would spoil the last one,
        // which needs neither.
        bus.remove();
        launcher.remove();
    }
}

} // namespace
} // namespace pinloft
