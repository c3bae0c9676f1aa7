#include "document/documentkind.h"

#include "platform/binarystream.h"
#include "common/filekinds.h"
#include "common/typecodes.h"
#include "document/oldformat.h"
#include "platform/regularfile.h"

#include <QFile>

#include <limits>

namespace pinloft {

bool gOldestHeaderAtStart(const QString &item)
{
    if (!FolderItemEx::gGetType(item).isEmpty())
        return false;
    // Any plain file may be one; a FIFO or device is never opened.
    QFile file;
    if (regularfile::open(file, item, std::numeric_limits<qint64>::max()) != regularfile::Status::Ok)
        return false;
    // One length byte and at most 255 scrambled bytes.
    BinaryReader in(file.read(256));
    const std::optional<QByteArray> scrambled = in.readPString();
    if (!scrambled)
        return false;
    const std::optional<OldHeader> header = gOldHeader(*scrambled);
    return header && header->isPanel();
}

qint64 gSingleFileKind(const QString &item)
{
    if (gFileMatch(item, QStringLiteral("qWv4"), QStringLiteral("Panl")) || gOldestHeaderAtStart(item))
        return kOldestSingleFile;
    if (gFileMatch(item, QStringLiteral("qWv4"), QStringLiteral("Pnl2")))
        return kOlderSingleFile;
    return kNotDocument;
}

qint64 gDocumentKind(const QString &item)
{
    const qint64 kind = gGetFileType(item);
    if (kind > 0)
        return kind;
    return gOldestHeaderAtStart(item) ? kOldestSingleFile : kNotDocument;
}

} // namespace pinloft
