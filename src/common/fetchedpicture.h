#pragma once
// A picture another program offers on the X11 clipboard, its bytes fetched on a worker over a
// connection of the program's own (platform/xselection.h): Qt's clipboard would receive a
// photograph of megabytes on the window's thread. Elsewhere a picture is read as offered
// (offeredpicture.h).
#include "common/picture.h"
#include "platform/xselection.h"

#include <QStringList>

#include <functional>

class QMimeData;

namespace pinloft {

// The picture types of clipboard data to fetch that way, in the order offered; empty where the
// platform is no X11 and for data this program made (which holds its picture already).
QStringList clipboardPictureTypesToFetch(const QMimeData &data);

struct FetchedPicture {
    Picture picture; // null when no type gave a picture
    // How the last type asked for was answered: Received or Refused when it was no picture.
    SelectionBytes::Outcome outcome = SelectionBytes::Outcome::Refused;
};

// The first of types whose bytes on the clipboard are a picture, checked by its header as a
// pasted picture is. Stops at the first type the owner does not answer for.
FetchedPicture fetchClipboardPicture(const QStringList &types, const std::function<bool()> &stop);

} // namespace pinloft
