#include "app/widgets/appicon.h"

#include <QApplication>

namespace pinloft {

QString desktopEntryName()
{
    return QStringLiteral("pinloft");
}

QIcon applicationIcon()
{
    QIcon builtIn;
    for (int size : {16, 32, 48, 128})
        builtIn.addFile(QStringLiteral(":/pinloft/icons/pinloft-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(desktopEntryName(), builtIn);
}

void installApplicationIcon()
{
    QGuiApplication::setDesktopFileName(desktopEntryName());
    QApplication::setWindowIcon(applicationIcon());
}

} // namespace pinloft
