/*
 * Builds the preference folder's path and checks for it on disk, without creating it.
 */
#include "common/preffolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace pinloft {

QString gPrefFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QString::fromUtf8(kPrefFolderName);
}

bool gPrefFolderExists()
{
    // False too for a plain file there.
    return QFileInfo(gPrefFolderPath()).isDir();
}

} // namespace pinloft
