// Drops onto the board: what a drag carries, taken apart into the things it holds, and each
// thing handed to the operation that makes objects of it.
#include "board/clipboard/boardclipboard.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"
#include "board/objects/boardobjects.h"

#include "board/boardrecord.h"
#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "common/editordrag.h"
#include "common/offeredpicture.h"
#include "common/userinteraction.h"
#include "document/undo/undojournal.h"

#include <QMimeData>
#include <QUrl>

namespace pinloft {

namespace {

// The entry number of the palette's private drag data: the text holds the marker
// "from_Fennik_of_Pinloft" and its second ":"-separated field is a positive number (its
// integer part; "from_Fennik_of_Pinloft:12:3" names entry 12).
std::optional<qint64> fennikEntryOf(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    if (!text.contains(QLatin1String("from_Fennik_of_Pinloft")))
        return std::nullopt;
    const QString field = text.section(QLatin1Char(':'), 1, 1).trimmed();
    if (field.size() > 9)
        return std::nullopt;
    const qint64 entry = recordInteger(field);
    if (entry < 1)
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

QList<BoardDragItem> boardDragFiles(const QMimeData &data)
{
    QList<BoardDragItem> files;
    for (const QUrl &url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        BoardDragItem file;
        file.file = url.toLocalFile();
        files.append(file);
    }
    return files;
}

QList<BoardDragItem> boardDragItems(const QMimeData &data)
{
    // Files come one thing each; whatever else the drag holds is one more thing.
    QList<BoardDragItem> items = boardDragFiles(data);
    BoardDragItem other;
    if (const auto palette = rawData(data, kFennikMimeType))
        other.fennikEntry = fennikEntryOf(*palette);
    other.plfz = rawData(data, kPlfzMimeType);
    other.plf2 = rawData(data, kPlf2MimeType);
    other.styl = rawData(data, kStylMimeType);
    other.picture = offeredPicture(data);
    if (data.hasText() && items.isEmpty()) {
        other.text = data.text();
        other.editorText = isOwnEditorDrag(data);
    }
    if (other.fennikEntry || other.plfz || other.plf2 || !other.picture.isNull() || !other.text.isEmpty())
        items.append(other);
    return items;
}

namespace {

// What each dragged thing becomes, tested in this order: a palette part, board object data
// ("plfz" before "plf2"), and whatever else (a file, a picture, text) by the general drop.
struct DropHandler {
    bool (*takes)(const BoardDragItem &item);
    void (*make)(BoardClipboard &board, const BoardDragItem &item, qint64 x, qint64 y);
};

const DropHandler kDropHandlers[] = {
    {[](const BoardDragItem &i) { return i.fennikEntry.has_value(); },
     [](BoardClipboard &b, const BoardDragItem &i, qint64 x, qint64 y) { b.MakeItemDropFennik(*i.fennikEntry, x, y); }},
    {[](const BoardDragItem &i) { return i.plfz.has_value(); },
     [](BoardClipboard &b, const BoardDragItem &i, qint64 x, qint64 y) { b.MakeItemDropParts(i, QStringLiteral("plfz"), x, y); }},
    {[](const BoardDragItem &i) { return i.plf2.has_value(); },
     [](BoardClipboard &b, const BoardDragItem &i, qint64 x, qint64 y) { b.MakeItemDropParts(i, QStringLiteral("plf2"), x, y); }},
    {[](const BoardDragItem &) { return true; },
     [](BoardClipboard &b, const BoardDragItem &i, qint64 x, qint64 y) { b.MakeItemDrop(i, x, y); }},
};

} // namespace

void BoardClipboard::Event_DropObject(const QList<BoardDragItem> &items, qint64 x, qint64 y)
{
    if (views.pMode != ViewNormal) {
        gCautionDlg1(m_view.shell().dialogParent(),
                     QStringLiteral("リストモードまたは全体表示ではドロップできません。"), QString());
        return;
    }
    // A drop of many things is one undo step, shows how far it has come and can be stopped
    // between two things; what was made before the stop stays.
    const qint64 total = items.size();
    const bool many = total > 1;
    ProgressRequest progress;
    progress.parent = m_view.shell().dialogParent();
    progress.message = QStringLiteral("ドロップしています…");
    if (many)
        UndoGatherBegin(page());
    for (qint64 k = 0; k < total; ++k) {
        if (many && !gUi().stepProgress(progress, k, total))
            break;
        const BoardDragItem &item = items[k];
        for (const DropHandler &handler : kDropHandlers) {
            if (handler.takes(item)) {
                handler.make(*this, item, x, y);
                break;
            }
        }
    }
    if (many) {
        gUi().stepProgress(progress, total, total);
        UndoGatherEnd(page());
    }
}

void BoardClipboard::MakeItemDrop(const BoardDragItem &item, qint64 x, qint64 y)
{
    if (!item.file.isEmpty()) {
        m_objects.MakeItemLink(item.file, x, y);
    } else if (!item.picture.isNull()) {
        m_objects.MakeItemPict(item.picture, x, y);
    } else if (item.editorText || !item.text.isEmpty()) {
        // Text becomes a card only beside a card being edited: the editor's selection moves
        // out of it, text from elsewhere is copied. With no card in editing the drop is
        // ignored and the document stays as it was.
        if (!m_editor.state().pEdit)
            return;
        if (item.editorText)
            m_editor.MakeItemDropTcut(x, y);
        else
            m_objects.MakeItemText(item.text, x, y, true, std::nullopt);
    } else {
        gCautionDlg1(m_view.shell().dialogParent(),
                     QStringLiteral("未対応のファイルタイプなので、ドロップできません。"), QString());
    }
}

} // namespace pinloft
