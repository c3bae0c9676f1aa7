#pragma once
// Replacing a document bundle (a folder) as a whole: the new contents are written into a
// fresh folder beside the old one, and only a complete folder takes the old one's place, so a
// failed or interrupted save leaves the old bundle as it was.
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pinloft {

// Writes the contents into the folder it is given.
using BundleFiller = std::function<Result(const QString &folder)>;

// Makes the new folder, lets fill write into it, carries over from an existing bundle every
// entry that is not named in ownedEntries (with the bundle folder's comment and Finder info),
// and swaps the new folder in. A failure carries the reason and the bundle's path; the bundle
// at the path is then unchanged and no scratch folder is left behind.
//
// A bundle reached through a link is saved where the link leads, and the link stays. Only
// folders, plain files and links are carried over; anything else (a FIFO, a device) is left
// out and named in skipped. Scratch folders that earlier saves of the same bundle left behind
// when their program ended are removed first.
Result gReplaceBundle(const QString &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                      QStringList *skipped = nullptr);

// The scratch folders of interrupted saves of the bundle (".Name.pnlds.saving-PID-N") whose
// program no longer runs, and removes them. Answers how many were removed.
int gRemoveAbandonedSaves(const QString &bundle);

// The Finder's hidden-extension flag of a file or folder.
bool gExtensionHidden(const QString &item);
// The same flag in Finder info already read.
bool gExtensionHiddenIn(const QByteArray &finderInfo);
void gSetExtensionHidden(const QString &item, bool hidden);

} // namespace pinloft
