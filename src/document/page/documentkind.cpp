#include "document/page/documentkind.h"

#include "common/typecodes.h"
#include "document/page/documentfile.h"
#include "document/archive/oldformat.h"
#include "platform/binarystream.h"
#include "platform/container.h"
#include "platform/regularfile.h"

#include <QFile>

#include <limits>

namespace pinloft {

HeaderMark gHeaderMarkIn(const QString &item)
{
    // Any plain file may be one; a FIFO or device is never opened.
    QFile file;
    if (regularfile::open(file, item, std::numeric_limits<qint64>::max()) != regularfile::Status::Ok)
        return HeaderMark::None;
    // One length byte and at most 255 scrambled bytes, or the container's mark.
    const QByteArray start = file.read(256);
    if (start.startsWith(QByteArrayView(container::kMark, container::kMarkSize)))
        return HeaderMark::Container;
    BinaryReader in(start);
    const std::optional<QByteArray> scrambled = in.readPString();
    if (!scrambled)
        return HeaderMark::None;
    const std::optional<OldHeader> header = gOldHeader(*scrambled);
    return header && header->isPanel() ? HeaderMark::Oldest : HeaderMark::None;
}

bool gOldestHeaderIn(const QString &item)
{
    return gHeaderMarkIn(item) == HeaderMark::Oldest;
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
