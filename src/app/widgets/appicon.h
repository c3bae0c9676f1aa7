#pragma once
// The program's icon and desktop entry, as task bars and window switchers find them.
#include <QIcon>
#include <QString>

namespace pinloft {

// The name of the menu entry (pinloft.desktop) and of the installed icon.
QString desktopEntryName();
// The installed icon of the desktop's icon theme (where the program runs uninstalled, the same
// pictures built into it), in the sizes a window carries.
QIcon applicationIcon();
// Names the desktop entry, before the first window is made: Wayland compositors take the
// window's application id, and through it the icon, from it.
void nameDesktopEntry();
// Names the desktop entry and gives every window the icon (_NET_WM_ICON on X11). Reading the
// pictures loads the image-format plugins, so the first window takes it once it is mapped.
void installApplicationIcon();

} // namespace pinloft
