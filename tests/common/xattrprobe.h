#pragma once
// Whether the folder's file system keeps user extended attributes, where the Mac codes live.
#include "platform/extattr.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>

namespace pinloft::test {

inline bool hasUserXattrs(const QDir &dir)
{
    const QString probe = dir.filePath(".xattr-probe");
    const bool ok = writeFile(probe, "x") && extattr::write(probe, extattr::kFinderInfo, "probe");
    QFile::remove(probe);
    return ok;
}

} // namespace pinloft::test
