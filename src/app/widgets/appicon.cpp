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
    for (int size : {16, 32, 48, 64})
        builtIn.addFile(QStringLiteral(":/pinloft/icons/pinloft-%1.png").arg(size), QSize(size, size));
    const QIcon source = QIcon::fromTheme(desktopEntryName(), builtIn);
    // A few small sizes only: X11 sends every size (twice as large on a double-density screen)
    // in one request, and the theme's large ones made it too long to be sent at all.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(source.pixmap(QSize(size, size), 1.0));
    return icon;
}

void nameDesktopEntry()
{
    QGuiApplication::setDesktopFileName(desktopEntryName());
}

void installApplicationIcon()
{
    nameDesktopEntry();
    QApplication::setWindowIcon(applicationIcon());
}

} // namespace pinloft
