#pragma once
// The two path notations: colon paths ("Volume:folder:item"), which files made on a Mac and
// older records hold, and the POSIX paths from which this program makes file references
// and which it stores. A name that shows "/" in a colon path shows ":" in a POSIX path and
// the other way round.
#include <QString>

namespace pinloft {

// The volume name given to this system's one file tree when a POSIX path is written as a
// colon path.
inline constexpr char16_t kRootVolumeName[] = u"root";

// The POSIX path of a colon path. The volume name is dropped: this system has one tree. A
// folder's trailing ":" gives no trailing "/". A path that already starts with "/" is
// returned as it is, cleaned, so records that mix both notations read alike. Empty in,
// empty out.
QString asAbsPosix(const QString &colonPath);

// The colon path of an absolute POSIX path, on the volume kRootVolumeName; empty for an
// empty or relative path.
QString asPosixAbs(const QString &posixPath);

} // namespace pinloft
