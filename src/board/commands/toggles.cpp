// The Doc menu's display toggles (grid, printable area) with their captions, and the figure
// tools chosen from the menu.
#include "board/board.h"
#include "board/boardshell.h"
#include "board/commands/boardcommands.h"
#include "board/commands/boardmenu.h"

namespace pinloft {

namespace {

// The caption names what choosing the item will do next, not the present state: with the grid
// shown it reads "グリッドを非表示".
QString gridCaption(bool shown)
{
    return shown ? QStringLiteral("グリッドを非表示") : QStringLiteral("グリッドを表示");
}

QString printAreaCaption(bool shown)
{
    return shown ? QStringLiteral("印刷可能領域を非表示") : QStringLiteral("印刷可能領域を表示");
}

// The same constant registers the command and addresses its caption, so the two cannot drift
// apart.
const QString kGridItem = QStringLiteral("DocGrid");
const QString kPrintAreaItem = QStringLiteral("DocPrintRect");

} // namespace

// Callers pass the present flag as hide, which makes the call a toggle: pGrid true gives hide
// true, pGrid becomes false and the caption offers to show the grid. A name other than "Grid" or
// "PArea" changes nothing. The caller has to repaint.
void Board::ToggleMenuItem(const QString &name, bool hide)
{
    if (name == QLatin1String("Grid")) {
        m_page.pGrid = !hide;
        m_view.shell().setMenuCaption(kGridItem, gridCaption(m_page.pGrid));
    } else if (name == QLatin1String("PArea")) {
        m_page.pParea = !hide;
        m_view.shell().setMenuCaption(kPrintAreaItem, printAreaCaption(m_page.pParea));
    }
}

// Derives both captions from the page's flags without touching the flags, so it can be repeated
// freely.
void Board::SetToggleMenuCaption()
{
    m_view.shell().setMenuCaption(kGridItem, gridCaption(m_page.pGrid));
    m_view.shell().setMenuCaption(kPrintAreaItem, printAreaCaption(m_page.pParea));
}

// Writes to the menu passed in instead of the one reached through the shell.
void Board::SetToggleMenuCaption(BoardMenu &menu) const
{
    menu.setCaption(kGridItem, gridCaption(m_page.pGrid));
    menu.setCaption(kPrintAreaItem, printAreaCaption(m_page.pParea));
}

void installBoardDocCommands(BoardCommandTable &table)
{
    // The figure tools, in the palette's order.
    table.enableOnly(QStringLiteral("DocNewFig"));
    // The position in this array is the number handed to selectPaletteTool, so "DocNewFigRect"
    // selects tool 4. Reordering the names would select the wrong tools.
    const char *tools[] = {"DocNewFigNone", "DocNewFigLine", "DocNewFigLineTE",
                           "DocNewFigLineTB", "DocNewFigRect", "DocNewFigOval"};
    // The bound must equal the number of names above. The tool is captured by value because the
    // command runs long after the loop has ended.
    for (qint64 tool = 0; tool < 6; ++tool)
        table.add(QString::fromLatin1(tools[tool]),
                  [tool](Board &b) { b.view().shell().selectPaletteTool(tool); });

    // ToggleMenuItem changes the flag and the caption alone, so the repaint is what makes the
    // change visible on the board.
    table.add(kGridItem, [](Board &b) {
        b.ToggleMenuItem(QStringLiteral("Grid"), b.page().pGrid);
        b.fullRepaint();
    });
    table.add(kPrintAreaItem, [](Board &b) {
        b.ToggleMenuItem(QStringLiteral("PArea"), b.page().pParea);
        b.fullRepaint();
    });
}

} // namespace pinloft
