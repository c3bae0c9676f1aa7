/*
 * Joins a board to the main window in both directions. WindowBoardShell serves the board's
 * requests from the window's tabs, palette, menus and parts pane, while BoardTab passes the
 * window's menu updates and keys on to its board. The window deals in Pane pointers, so code that
 * needs the board behind one casts to BoardTab and takes null to mean that the tab holds something
 * else. The parts pane is fetched anew for each request, because it may be absent.
 */
#include "app/widgets/boardtab.h"

#include "parts/partentry.h"
#include "parts/widgets/containerparts.h"
#include "board/widgets/boardcanvas.h"

#include "common/menutable.h"
#include "common/platformhelpers.h"
#include "common/printdialog.h"
#include "app/docopen.h"
#include "app/recent.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/containerpalette.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/window1.h"
#include "board/commands/boardmenu.h"
#include "document/widgets/printcommand.h"

#include <QGuiApplication>

namespace pinloft {

namespace {

// The menu bar's state as the board's enabling pass writes it.
class MenuModelSink : public BoardMenu
{
public:
    explicit MenuModelSink(MenuModel &menu) : m_menu(menu) {}
    // Items are switched on here and never off, so one that the board does not name keeps the
    // state it had before the pass.
    void enable(const QString &name) override { m_menu.setEnabled(name, true); }
    void setCaption(const QString &name, const QString &caption) override { m_menu.setText(name, caption); }

private:
    MenuModel &m_menu;
};

} // namespace

void WindowBoardShell::showSaveState(bool)
{
    // The display belongs to the tab in front, whichever board changed.
    m_window.StatusSaveGet(m_window.book().pDocIdxCurrent);
}

void WindowBoardShell::focusBoardKeys()
{
    // Key focus goes to the window's EditField1, not to the board's canvas.
    m_window.EditField1()->setFocus(Qt::OtherFocusReason);
}

QObject *WindowBoardShell::dialogParent() const
{
    return &m_window;
}

void WindowBoardShell::documentRenamed(const QString &path, const QString &title)
{
    gRecentList().MenuAddRecent(path, title);
    // Repaints the tab strip, which would otherwise go on showing the old title.
    m_window.canvasBack()->update();
}

void WindowBoardShell::setMenuCaption(const QString &name, const QString &caption)
{
    MainMenuBar().setText(name, caption);
}

qint64 WindowBoardShell::paletteTool() const
{
    return m_window.ContainerPalette1()->pIndexF();
}

void WindowBoardShell::selectPaletteTool(qint64 tool)
{
    m_window.ContainerPalette1()->ButtonSelect(tool);
}

QSize WindowBoardShell::printableSize() const
{
    // The same size as every other new sheet (a binder's new document): the paper less its
    // margins, not Qt's paint rectangle, which rounds both to whole points first.
    qint64 width = 0, height = 0;
    gGetPaperSize(gPrintDialog().printInfo, width, height);
    return QSize(int(width), int(height));
}

void WindowBoardShell::printDocument(const Page &page)
{
    PrintFileNS(page, dialogParent());
}

void WindowBoardShell::DocOpen2(const QString &kind, const QString &path)
{
    // The namespace qualifier is essential: a plain DocOpen2 would find this member first and call
    // itself without end.
    pinloft::DocOpen2(kind, path);
}

Board *WindowBoardShell::GetDestBoard(const QString &path)
{
    // The cast gives null both when no pane was found and when the pane is not a board, so the
    // caller gets null in either case.
    auto *tab = dynamic_cast<BoardTab *>(m_window.GetDestBoard(path));
    return tab ? &tab->board() : nullptr;
}

void WindowBoardShell::showBoard(const Board &board)
{
    // Positions start at 1, since element 0 of the tab arrays is unused; with two tabs the loop
    // visits 1 and 2.
    for (qint64 position = 1; position <= m_window.book().tabCount(); ++position) {
        Pane *pane = nullptr;
        // The returned kind is ignored, as the cast below decides whether the pane is a board.
        m_window.GetBrdBnd(position, &pane);
        auto *tab = dynamic_cast<BoardTab *>(pane);
        // Boards are compared by address, so another board with equal content does not match. If
        // no tab holds this one, the current tab stays.
        if (tab && &tab->board() == &board) {
            m_window.showTab(position);
            return;
        }
    }
}

void BoardTab::enableMenuItems(MenuModel &menu)
{
    // The sink only refers to the menu and lives for this one call, so the board must not keep it.
    MenuModelSink sink(menu);
    board().EnableMenuItemsBoard(sink);
}

void BoardTab::setToggleMenuCaption(MenuModel &menu)
{
    MenuModelSink sink(menu);
    board().SetToggleMenuCaption(sink);
}

void BoardTab::spaceKey(bool held)
{
    canvas()->setSpaceHeld(held);
}

void BoardTab::actionKeyDown(const QString &key)
{
    KeyModifiers modifiers;
    // As they were when the key was pressed, not as they are by the time it is handled.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    // Shift and Alt are the two modifiers handed on, Alt under the name option; a held Ctrl does
    // not reach the board this way.
    modifiers.shift = held & Qt::ShiftModifier;
    modifiers.option = held & Qt::AltModifier;
    board().gestures().ActionKeyDownBoard(key, modifiers);
}

void WindowBoardShell::partsAdd(const PartEntry &e)
{
    ContainerParts *pane = m_window.partsPane();
    // Without a parts pane the entry is dropped, and the board is not told.
    if (!pane)
        return;
    // The arguments go by position, so their order must match MakeItem(). The eighth is a fixed
    // false that takes nothing from the entry, and a missing style becomes an empty byte array.
    pane->clipSet().MakeItem(partText(e.kind), partInt(e.x), partInt(e.y), partInt(e.w), partInt(e.h),
                             partInt(e.frame), partInt(e.bkclr), false, partBool(e.locked), partText(e.item),
                             e.style.value_or(QByteArray()), e.pict, partInt(e.scale), partText(e.path), e.thumb,
                             partBool(e.effect), partText(e.effStr), partInt(e.uflg), e.itemA);
    // Called after MakeItem(), so that the pane finds the new item already in its clip set.
    pane->entriesChanged();
}

std::optional<PartEntry> WindowBoardShell::partsCurrent() const
{
    ContainerParts *pane = m_window.partsPane();
    // An empty result also stands for a missing parts pane, so the board has to test it before
    // use.
    return pane ? pane->currentPart() : std::nullopt;
}

std::optional<PartEntry> WindowBoardShell::partsEntry(qint64 number) const
{
    ContainerParts *pane = m_window.partsPane();
    return pane ? pane->partByNumber(number) : std::nullopt;
}

} // namespace pinloft
