#pragma once
// What a path is, worked out once when a file is opened, listed in a binder or searched: its
// cleaned path, its name taken apart, its Mac codes and Finder flags, its kind and the data file
// to read. The opener, the header check, the loader, the binder scan, find in files and recent
// items take this value rather than asking the file system again.
#include "document/page/pagebundle.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace pinloft {

namespace nativename {
class Held;
}

struct DocumentFile {
    enum class Kind {
        CurrentBundle, // ".pnlds" (a plain file of that name is a damaged one)
        OlderBundle,   // ".pnld"
        ContainerFile, // the older single file: codes "Pnl2"/"qWv4", or a ".pnl" name without another type
        OldestFile,    // codes "Panl"/"qWv4", or no codes and the oldest header at the start
        Text,
        Table,
        ClipSet,
        BinderFolder, // any other folder
        Unknown,
    };

    QString path;      // absolute and cleaned ("/a/./b/" is "/a/b"); empty for an empty path
    QString canonical; // links resolved; empty when the path leads nowhere
    QString name;      // the last component
    QString body;      // the name without its extension
    QString extension; // without its "."; empty for none (digits are no extension)
    bool exists = false;
    bool isDir = false;
    bool isFile = false;
    QDateTime modified;
    QString macType;    // of a plain file; empty for none
    QString macCreator; // of a plain file; empty for none
    bool extensionHidden = false;
    QString displayName; // the name, without its extension when the Finder flag hides it
    // Which reader reads the file: our creator's codes, or a ".pnl" name, or the oldest header.
    Kind kind = Kind::Unknown;
    std::optional<QString> dataFile; // the file the document's data is read from
    // The document kind code (kCurrentPackage … kOldestSingleFile, 0 for none) as lists of
    // documents take it: by extension first, then by Mac type alone, then by the oldest header.
    // It answers another question than kind, and the two differ on purpose: a "Pnl2" or "Panl"
    // file of another creator is listed (the open dialog, a binder, a file handed over) but no
    // reader takes it, so opening it is refused as unregistered; a ".pnl" name without codes is
    // read as a container but listed nowhere.
    qint64 documentCode = 0;
    // A ".pnlds" bundle that was missing and was put back from an interrupted save as this
    // value was made (gRestoreInterruptedSave): the opener tells the user.
    std::optional<RestoredSave> restored;
    // An item whose name is not UTF-8, held open (path is its handle's path, name the readable
    // one): the document that opens from this value keeps it, saves by it and is never listed
    // among recent items or reopened at the next start.
    std::shared_ptr<nativename::Held> held;

    // Whether working a path out may ask the user, in a box: only its caller knows that it
    // runs on the window's thread with nothing to interrupt. The one question: a missing
    // ".pnlds" bundle of which a save that cannot be told ended left a complete copy; unasked,
    // the copy stays where it is.
    enum class Ask { No, MayAsk };

    static DocumentFile of(const QString &path, Ask ask = Ask::No);
    // An item reached through a path that does not end with its name (a handle of the
    // process's own, for a name that is not UTF-8): judged by the name given.
    static DocumentFile of(const QString &path, const QString &name, Ask ask = Ask::No);
    // For a reader of many documents, such as find in files: a ".pnlds" or ".pnld" name is read
    // by its name whatever its codes, so for one only the path, the name, the kind, the list
    // code and the data file are filled in, without the dozen system calls of the codes, dates
    // and canonical path. Any other path gets of().
    static DocumentFile byName(const QString &path);

    bool isDocument() const { return documentCode > 0; }
    // A ".pnlds" or ".pnld" name, folder or not.
    bool bundleName() const;
};

} // namespace pinloft
