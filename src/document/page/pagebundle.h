#pragma once
// Replacing a document bundle (a folder) as a whole: the new contents are written into a
// fresh folder beside the old one, and only a complete folder takes the old one's place, so a
// failed or interrupted save leaves the old bundle as it was.
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pinloft {

namespace durable {
class FolderBatch;
}
namespace nativename {
class Held;
}

// Writes the contents into the folder it is given, each file with the batch, which flushes
// them all before the folder moves in.
using BundleFiller = std::function<Result(const QString &folder, durable::FolderBatch &batch)>;

// Makes the new folder, lets fill write into it, carries over from an existing bundle every
// entry that is not named in ownedEntries (with the bundle folder's comment and Finder info),
// and swaps the new folder in. A failure carries the reason and the bundle's path; the bundle
// at the path is then unchanged and no scratch folder is left behind.
//
// A bundle reached through a link is saved where the link leads, and the link stays. Only
// folders, plain files and links are carried over; anything else (a FIFO, a device) is left
// out and named in skipped. Scratch folders that earlier saves of the same bundle left behind
// when their program ended are removed first, but only while the bundle exists: where it is
// missing and such a save left a complete folder, that folder is put back at the bundle's
// name instead and the save is refused, so that it never replaces the only copy unasked.
Result gReplaceBundle(const QString &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                      QStringList *skipped = nullptr);

// The same for a bundle held open by the process (its name is not UTF-8), worked by the bytes
// of its name in the folder it was opened from: saved under the name it has now, also after a
// rename meanwhile, and held again once replaced. A bundle that has left that folder, or was
// removed or replaced by another, is not saved. Dead saves' scratch folders of it are removed
// first (it exists, so none is the only copy).
Result gReplaceBundle(nativename::Held &bundle, const QStringList &ownedEntries, const BundleFiller &fill,
                      QStringList *skipped = nullptr);

// A save that changes one file of an existing bundle and nothing else of it: write replaces
// that file alone, in place (durable::Writer: written beside it, flushed, renamed over it, the
// folder flushed), in the folder it is given, where the bundle really is. The folder and its
// other entries stay as they are, so only the new file and the one folder entry wait for the
// disk, and a save cut short leaves the old file or the new one.
using BundleFileWriter = std::function<Result(const QString &folder)>;
// The folder that a replacement in place writes into: where the bundle really is (a link
// followed), when that is a folder.
std::optional<QString> gBundleFolder(const QString &bundle);
// That folder made ready for a replacement in place: scratch folders of ended saves and fresh
// files that writers cut short left in the bundle are removed (a fresh file a writer holds
// open stays). nullopt, with nothing done, where only a whole replacement does what a save
// must: the bundle is missing or no folder (a link leads nowhere), or it holds beside
// ownedEntries (which the caller has checked) something gReplaceBundle would leave out
// (neither folder, plain file nor link). It only reads and removes litter, so it may run
// while the save's file is still being written.
std::optional<QString> gReadyInBundle(const QString &bundle, const QStringList &ownedEntries);
// The replacement in folder, made ready for it: fails while another save of the bundle is
// under way in this program.
Result gReplaceInBundle(const QString &bundle, const QString &folder, const BundleFileWriter &write);

// Removes the scratch folders of interrupted saves of the bundle (".Name.pnlds.saving-PID-N")
// whose saves have ended, with their marks. Answers how many were removed. While the bundle
// is missing nothing is removed: a leftover may then be the only copy.
//
// A save holds a mark beside its scratch folder while it runs (platform/savemark.h): a save
// of this machine is told ended by the mark's lock, whatever its process number; one of
// another machine, or of an older program under a process number in use, cannot be told
// ended, and its leftovers are neither removed nor put back unasked.
int gRemoveAbandonedSaves(const QString &bundle);

// A save on a file system that cannot exchange two names moves the old bundle aside
// (".Name.pnlds.saving-PID-N.old") before the new one, complete and flushed, takes its name
// from ".Name.pnlds.saving-PID-N"; a save cut short between the two leaves no bundle at all.
struct RestoredSave {
    QString from;      // the leftover that took the bundle's name
    bool newContents;  // the interrupted save's own contents, rather than those before it
};
// Where the bundle is missing and an ended save (evenInDoubt: also one that cannot be told
// ended) left a complete folder of it, puts the newest such folder back at the bundle's name:
// the newest by the order of the saves, which their marks keep (by the times their data was
// written for older programs' saves), never by where a link leads. Once the folder is there
// on the disk, the other leftovers of those saves go, so nothing can be put back again.
std::optional<RestoredSave> gRestoreInterruptedSave(const QString &bundle, bool evenInDoubt = false);
// Whether the bundle is missing and only saves that cannot be told ended left complete
// folders of it: the user is asked before one is put back.
bool gInterruptedSaveInDoubt(const QString &bundle);
// The same for every bundle of the folder, whatever the bytes of its name (a binder is
// opened by its folder, and a bundle at no name is listed nowhere): answers the names put
// back, as shown.
QStringList gRestoreInterruptedSaves(const QString &folder, bool evenInDoubt = false);
// The names of the folder's missing bundles of which only such saves left complete folders.
QStringList gInterruptedSavesInDoubt(const QString &folder);

// The Finder's hidden-extension flag of a file or folder.
bool gExtensionHidden(const QString &item);
// The same flag in Finder info already read.
bool gExtensionHiddenIn(const QByteArray &finderInfo);
void gSetExtensionHidden(const QString &item, bool hidden);

} // namespace pinloft
