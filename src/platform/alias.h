#pragma once
// Alias records (version 2): the 150-byte fixed part followed by tagged entries. The program
// writes only what it reads back (the colon path and the POSIX path of the target) and reads
// the same two entries from records made on a Mac.
#include <QByteArray>

#include <optional>

namespace pinloft::alias {

inline constexpr int kMaxVolumeNameBytes = 27;
inline constexpr int kMaxNameBytes = 63;

struct Target {
    QByteArray volumeName;  // first component of the colon path, at most kMaxVolumeNameBytes
    QByteArray name;        // the item's own name, at most kMaxNameBytes (longer is cut)
    QByteArray colonPath;   // "Volume:folder:item"
    QByteArray posixPath;   // "/folder/item"
    bool folder = false;
};

// The record for the target, or nothing when it does not fit the record's 16-bit size.
std::optional<QByteArray> make(const Target &target);

// The entries of a version 2 record; nothing when the bytes are not one or its tagged part
// is broken.
struct Paths {
    QByteArray colonPath;     // tag 2, empty when absent
    QByteArray posixPath;     // tag 18, relative to the volume's mount point
    QByteArray mountPoint;    // tag 19, empty when absent
};
std::optional<Paths> read(const QByteArray &record);

} // namespace pinloft::alias
