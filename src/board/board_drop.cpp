// Drops onto the board: what a drag carries, taken apart into the things it holds, and each
// thing handed to the operation that makes objects of it.
#include "board/board.h"

#include "board/boardshell.h"
#include "common/cautiondlg.h"

#include <QMimeData>
#include <QUrl>

namespace pinloft {

namespace {

// The entry number of the palette's private drag data: "from_Fennik_of_Pinloft:" and a
// positive decimal number, nothing else.
std::optional<qint64> fennikEntryOf(const QByteArray &data)
{
    static const QByteArray marker = QByteArrayLiteral("from_Fennik_of_Pinloft:");
    if (!data.startsWith(marker))
        return std::nullopt;
    const QByteArray digits = data.mid(marker.size()).trimmed();
    bool ok = false;
    const qint64 entry = digits.toLongLong(&ok);
    if (!ok || entry < 1 || digits.size() > 9)
        return std::nullopt;
    return entry;
}

std::optional<QByteArray> rawData(const QMimeData &data, const char *type)
{
    const QString name = QString::fromLatin1(type);
    if (!data.hasFormat(name))
        return std::nullopt;
    return data.data(name);
}

} // namespace

QList<BoardDragItem> boardDragItems(const QMimeData &data)
{
    QList<BoardDragItem> items;
    // Files come one thing each; whatever else the drag holds is one more thing.
    for (const QUrl &url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        BoardDragItem file;
        file.file = url.toLocalFile();
        items.append(file);
    }
    BoardDragItem other;
    if (const auto palette = rawData(data, kFennikMimeType))
        other.fennikEntry = fennikEntryOf(*palette);
    other.plfz = rawData(data, kPlfzMimeType);
    other.plf2 = rawData(data, kPlf2MimeType);
    other.styl = rawData(data, kStylMimeType);
    if (data.hasImage())
        other.picture = qvariant_cast<QImage>(data.imageData());
    if (data.hasText() && items.isEmpty())
        other.text = data.text();
    if (other.fennikEntry || other.plfz || other.plf2 || !other.picture.isNull() || !other.text.isEmpty())
        items.append(other);
    return items;
}

void Board::Event_DropObject(const QList<BoardDragItem> &items, qint64 x, qint64 y)
{
    if (st.pMode != ViewNormal) {
        gCautionDlg1(m_view.shell().dialogParent(),
                     QStringLiteral("リストモードまたは全体表示ではドロップできません。"), QString());
        return;
    }
    if (unbounded()) {
        x += st.pOSXmin;
        y += st.pOSYmin;
    }
    for (const BoardDragItem &item : items) {
        if (item.fennikEntry)
            MakeItemDropFennik(*item.fennikEntry, x, y);
        else if (item.plfz)
            MakeItemDropParts(item, QStringLiteral("plfz"), x, y);
        else if (item.plf2)
            MakeItemDropParts(item, QStringLiteral("plf2"), x, y);
        else
            MakeItemDrop(item, x, y);
    }
}

void Board::MakeItemDrop(const BoardDragItem &item, qint64 x, qint64 y)
{
    if (!item.file.isEmpty()) {
        MakeItemLink(item.file, x, y);
    } else if (!item.picture.isNull()) {
        MakeItemPict(item.picture, x, y);
    } else if (!item.text.isEmpty()) {
        MakeItemText(item.text, x, y, true, std::nullopt);
    } else {
        gCautionDlg1(m_view.shell().dialogParent(),
                     QStringLiteral("未対応のファイルタイプなので、ドロップできません。"), QString());
    }
}

} // namespace pinloft
