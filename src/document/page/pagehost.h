#pragma once
// What a document needs of the pane that shows it. The model never sees a widget: the board
// pane implements this and hands itself to Page::pBrd; documents without a pane (made by the
// binder or its exports) have none.
#include <QByteArray>
#include "common/picture.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

namespace pinloft {

// The pane's view state that a save records in the document's second settings.
struct PageViewState {
    qint64 left = 0, top = 0, width = 0, height = 0; // the pane's frame
    qint64 separator = 0;                            // pSepY
    qint64 scrollX = 0, scrollY = 0;                 // pScrX, pScrY
};

// The values an item is made with again when its making is redone.
struct UndoItemMake {
    QString itemkind;
    qint64 x = 0, y = 0, w = 0, h = 0, frame = 0, bkclr = 0;
    bool selected = false, locked = false;
    QString st;       // the item's text
    QByteArray sy;    // its style runs
    Picture picture;  // null: none
    qint64 scale = 0;
    QString path;
    bool ef = false;
    QString efs;
    qint64 uflg = 0;
    std::optional<QByteArray> attr; // archived styled text

    friend bool operator==(const UndoItemMake &, const UndoItemMake &) = default;
};

// The values a figure is made with again when its making is redone.
struct UndoFigureMake {
    QString kind;
    qint64 pen = 0, color = 0, colorF = -1, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool selected = false;

    friend bool operator==(const UndoFigureMake &, const UndoFigureMake &) = default;
};

class PageHost
{
public:
    virtual ~PageHost() = default;

    // The current size of the board canvas in pixels.
    virtual QSize canvasSize() const = 0;
    // The pane's changed flag, shown by the main window's save state.
    virtual void wChanged(bool changed) = 0;
    // The second changed flag read by the pane's close question; saves clear it.
    virtual void clearChanged2() = 0;
    // The window that questions about this document are modal to; may be null.
    virtual QObject *parentWindow() const = 0;
    virtual PageViewState viewState() const = 0;
    // The document now lives in a new bundle: the pane takes its title from the name, records
    // it among the recent items and redraws the tab bar.
    virtual void savedAs(const QString &path, const QString &title) = 0;

    // What undo and redo need of the pane. None of them records a step of its own; every
    // pane that shows a document must answer them.
    // The sheet settings were restored: lay the pane out again for them.
    virtual void UndoSize() = 0;
    // The document settings were restored: draw, lay out and edit the board by them again.
    virtual void UndoDocPref() = 0;
    // Shift every object and the view extent by (-dx, -dy), as moving the origin does.
    virtual void UndoZero(qint64 dx, qint64 dy) = 0;
    // Read the linked file of item n again (its path or encoding was restored); a missing
    // file leaves the item as it is, without a question.
    virtual void UndoReload(qint64 n) = 0;
    // Make an item (appended as the next number) or a figure again, without recording it.
    virtual void UndoRedoMakeItem(const UndoItemMake &values) = 0;
    virtual void MakeFigure2Redo(const UndoFigureMake &values) = 0;
    // Item n, the newest, is about to be taken back: the pane lets go of it (an editor open
    // on it closes without recording).
    virtual void UndoItemTakenBack(qint64 n) = 0;
    // The in-place editor: its content (none empties it), its place and size, a nudge that
    // makes it lay its text out again, and whether the pane counts it as open (on item n).
    virtual void UndoEditorSetText(const std::optional<QByteArray> &styledText) { Q_UNUSED(styledText) }
    // Puts the archived text replacement in place of the characters from at that read as
    // replaced.
    virtual void UndoEditorReplace(qint64 at, const std::optional<QByteArray> &replaced,
                                   const std::optional<QByteArray> &replacement)
    {
        Q_UNUSED(at) Q_UNUSED(replaced) Q_UNUSED(replacement)
    }
    virtual void UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height)
    {
        Q_UNUSED(left) Q_UNUSED(top) Q_UNUSED(width) Q_UNUSED(height)
    }
    virtual void UndoEditorReseat() {}
    virtual void UndoEditorSetEditing(bool editing, qint64 n) { Q_UNUSED(editing) Q_UNUSED(n) }
    // A step could not be recorded or replayed; the document is as it was before the call.
    virtual void UndoFailed(const QString &detail) { Q_UNUSED(detail) }
    // The step of a change that is made anyway could not be written: the change can no longer
    // be undone, nor any before it. Told while the change is being made; the pane says it to
    // the user once that change is done.
    virtual void UndoLost(const QString &detail) { Q_UNUSED(detail) }
};

} // namespace pinloft
