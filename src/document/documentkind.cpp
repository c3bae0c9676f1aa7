#include "document/documentkind.h"

#include "common/typecodes.h"
#include "document/documentfile.h"
#include "document/oldformat.h"
#include "platform/binarystream.h"
#include "platform/regularfile.h"

#include <QFile>

#include <limits>

namespace pinloft {

bool gOldestHeaderIn(const QString &item)
{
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

bool gOldestHeaderAtStart(const QString &item)
{
    return FolderItemEx::gGetType(item).isEmpty() && gOldestHeaderIn(item);
}

qint64 gDocumentKind(const QString &item)
{
    return DocumentFile::of(item).documentCode;
}

} // namespace pinloft
