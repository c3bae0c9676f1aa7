#pragma once
// The board's exchanges with the rest of the desktop: Cut, Copy and Paste of one object through
// the system clipboard (and pastes of other programs' text and pictures), the parts palette
// (copying into it, pasting and dropping its parts), and drops of files, text, pictures and
// board objects onto the canvas.
#include "board/boardobjects.h"
#include "board/boardpart.h"
#include "common/fetchedpicture.h"
#include "common/picture.h"
#include "platform/task.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <list>
#include <optional>

class QMimeData;

namespace pinloft {

class BoardEditor;
class BoardObjects;

class BoardClipboard : private BoardPart
{
public:
    BoardClipboard(const BoardContext &board, BoardEditor &editor, BoardObjects &objects);
    BoardClipboard(const BoardClipboard &) = delete;
    BoardClipboard &operator=(const BoardClipboard &) = delete;

    // Edit Cut, Copy and Paste of one board object; false leaves the command to the text field
    // in focus (the in-place editor).
    bool ActionMenuBoardFnc(const QString &name);
    // The first selected live item or figure; 0 for none.
    qint64 ClipboardPutI() const;
    qint64 ClipboardPutF() const;
    // The selected object (the first item, else the first figure) as a record with its
    // companion values; with cut it is then deleted as one undo step. False when none is selected.
    bool ClipboardPut(QString &record, QString &text, QByteArray &style, std::optional<Picture> &picture,
                      bool cut, std::optional<QByteArray> *styledText = nullptr);
    // Makes the object of a record, moved by (dx, dy), as one undo step.
    void ClipboardGet(const QString &record, const QString &text, const QByteArray &style,
                      const std::optional<Picture> &picture, qint64 dx, qint64 dy,
                      const std::optional<QByteArray> &styledText = std::nullopt);
    // Paste of another program's picture or text: a picture card or a text card; what is too
    // large, or was offered but not handed over, is refused with a word to the user. A picture
    // on the X11 clipboard is fetched on a worker and its card made when it has arrived.
    bool pasteForeign(const QMimeData &data);
    // What one card takes from another program: a text card's characters (the document that
    // holds it must stay within what a document file may hold) and a picture's pixels.
    static constexpr qint64 kMaxPastedCharacters = qint64(16) << 20;
    static constexpr qint64 kMaxPastedPixels = qint64(64) << 20;
    // Whether the system clipboard holds a board object; whether it holds anything a paste takes.
    static bool ClipboardChk();
    static bool pasteOffered();
    // Copies the first selected item into the parts palette.
    void PartsCopy();
    QImage PartsCopyTN2(qint64 n) const;
    // Makes a card of the part selected in the parts palette.
    void PartsPaste();
    // Drops at a view position (the drop point on the canvas, plus the sheet's origin on an
    // unbounded sheet): a palette part by its entry number, and a board object record with its
    // companion values, placed with its top-left corner there.
    void MakeItemDropFennik(qint64 entry, qint64 x, qint64 y);
    void MakeItemDropRecord(const QString &record, const QString &text, const QByteArray &style,
                            const std::optional<Picture> &picture, const std::optional<QByteArray> &styledText,
                            qint64 x, qint64 y);
    // A drop point in pane coordinates as that view position.
    QPoint dropViewPosition(const QPoint &drop) const;
    // Drops: each dragged thing goes to the operation that makes objects of it, at a view
    // position (dropViewPosition); refused with a message outside the normal view.
    void Event_DropObject(const QList<BoardDragItem> &items, qint64 x, qint64 y);
    void MakeItemDrop(const BoardDragItem &item, qint64 x, qint64 y);
    void MakeItemDropParts(const BoardDragItem &item, const QString &type, qint64 x, qint64 y);

private:
    // ActionMenuBoardFnc's work, before a lost step is told.
    bool clipboardCommand(const QString &name);
    // The card of a pasted picture, or the word why there is none.
    void pastePicture(const Picture &picture);
    void fetchPicture(const QStringList &types);

    BoardEditor &m_editor;
    BoardObjects &m_objects;
    // Pictures on their way from another program, each asked to stop when the board goes.
    std::list<Task<FetchedPicture>> m_fetches;
    QObject m_arrivals;
};

} // namespace pinloft
