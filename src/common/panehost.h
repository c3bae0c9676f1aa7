#pragma once
// The one interface through which the main window reaches the pane of a tab: a board, a
// binder or the find-in-files panel. Panes plug in behind it; the window never needs to know
// their classes. Every operation has a harmless default, so a pane implements only its own.
#include <QString>

namespace pinloft {

class MenuModel;
class Page;

// What a tab holds, as GetBrdBnd answers it.
enum PaneKind : qint64 { PaneNone = 0, PaneBoard = 1, PaneBinder = 2, PaneFind = 5 };

class Pane
{
public:
    virtual ~Pane() = default;

    virtual PaneKind paneKind() const = 0;
    // The display title; the tab adds " - ページ" or " - バインダ".
    virtual QString pTitle() const { return {}; }
    // The document's or binder's native path; empty for an untitled document.
    virtual QString panePath() const { return {}; }
    // Unsaved changes.
    virtual bool pChanged() const { return false; }

    // The command dispatcher: a board's ActionMenuBoard, a binder's ActionMenuBinder.
    virtual void actionMenu(const QString &name) { Q_UNUSED(name); }
    // The answering dispatcher: a board's ActionMenuBoardFnc (Cut, Copy, Paste), a binder's
    // ActionMenuBinderFnc (Undo, Redo). True when the pane carried the command out.
    virtual bool actionMenuFnc(const QString &name) { Q_UNUSED(name); return false; }
    // Whether the dispatcher carries the command out; a menu item or toolbar button whose
    // command the pane in front would drop is disabled.
    virtual bool handlesCommand(const QString &name) const { Q_UNUSED(name); return true; }
    // Enables the pane's own menu items (EnableMenuItemsBoard / EnableMenuItemsBinder).
    virtual void enableMenuItems(MenuModel &menu) { Q_UNUSED(menu); }
    // One typed key (ActionKeyDownBoard).
    virtual void actionKeyDown(const QString &key) { Q_UNUSED(key); }
    // The space bar went down or up where the board's keys arrive (a held space pans the view).
    virtual void spaceKey(bool held) { Q_UNUSED(held); }
    // Asked before the tab closes or the program quits; true means the user cancelled.
    virtual bool closeWin() { return false; }
    // Captions of the grid and printable-area items for this board.
    virtual void setToggleMenuCaption(MenuModel &menu) { Q_UNUSED(menu); }
    // The toolbar's search inside the board (GenFindDlg1).
    virtual void genFindDlg1(const QString &text) { Q_UNUSED(text); }
    // The board's figure tool, written only by the figure palette.
    virtual void setDrawMode(qint64 tool) { Q_UNUSED(tool); }
    virtual qint64 drawMode() const { return 0; }

    // A board's document (ContainerBoard.pPage), read by find in files; none for other panes.
    virtual const Page *boardPage() const { return nullptr; }
    // Find in files opened this board at a hit (GenFindDlgFromFind): show item itemNo (from 1)
    // selected and scrolled into view; a board with its own find also selects the first
    // occurrence of the words (a search text, split as the find splits it) in the item's
    // text from position (counted from 0). An item number the document does not have is
    // ignored.
    virtual void showFoundItem(qint64 itemNo, qint64 position, const QString &words)
    {
        Q_UNUSED(itemNo);
        Q_UNUSED(position);
        Q_UNUSED(words);
    }

    // The find-in-files panel: next match in its preview, and whether there is a hit shown.
    virtual void showNextText() {}
    virtual bool pFindNext() const { return false; }
    // Gives the keyboard focus to the panel's search-word field.
    virtual void focusSearchField() {}
};

} // namespace pinloft
