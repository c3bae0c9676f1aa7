#include "platform/sessionbus.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace pinloft {

bool sessionBusReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return true;
    // The library tries its own installation folder before the PATH.
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty()
           || QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable();
}

void markSessionBusAbsentUnlessReachable()
{
    // An address of no known kind: the library reports it as unusable without a fork.
    if (!sessionBusReachable())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace pinloft
