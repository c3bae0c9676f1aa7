#pragma once
// What a board pane needs of the main window around it: the window's save-state display, the
// keyboard focus for board keys, the window questions are modal to, a document saved under a
// new name (recent items, tab titles), menu captions, the figure palette and the page setup.
// The main window implements it; the pane is given it when it is made.
#include "document/model/records.h"

#include <QSize>
#include <QString>

#include <optional>

class QObject;

namespace pinloft {

class Board;
class Page;

class BoardShell
{
public:
    virtual ~BoardShell() = default;

    // The document in front has unsaved changes (or not): the toolbar's Save and the window's
    // changed mark follow the tab in front.
    virtual void showSaveState(bool changed) = 0;
    // The keys go to the board again (the window's key catcher takes the focus).
    virtual void focusBoardKeys() = 0;
    virtual QObject *dialogParent() const = 0;
    virtual void documentRenamed(const QString &path, const QString &title) = 0;
    virtual void setMenuCaption(const QString &name, const QString &caption) = 0;
    // The figure palette's tool (0 none .. 5 oval), and choosing one there.
    virtual qint64 paletteTool() const = 0;
    virtual void selectPaletteTool(qint64 tool) = 0;
    // The printable width and height of the current page setup in points, cut to whole points.
    virtual QSize printableSize() const = 0;
    // Prints the document through the print dialog.
    virtual void printDocument(const Page &page) = 0;
    // Opens a board document ("doc") or a binder folder ("bind") in a tab, or brings its tab
    // to the front when it is open already.
    virtual void DocOpen2(const QString &kind, const QString &path) = 0;
    // A card dropped onto a child card: opens the child document at path in a tab (or brings
    // its tab to the front) and answers the board of the tab then in front; none when that
    // is no board. showBoard brings a board's tab to the front again.
    virtual Board *GetDestBoard(const QString &path) = 0;
    virtual void showBoard(const Board &board) = 0;
    // The parts palette of the main window. Appends a part (the palette's MakeItem, which
    // redraws it); the part the last press in the palette hit; the live part of an entry
    // number.
    virtual void partsAdd(const PartEntry &entry) = 0;
    virtual std::optional<PartEntry> partsCurrent() const = 0;
    virtual std::optional<PartEntry> partsEntry(qint64 number) const = 0;
};

} // namespace pinloft
