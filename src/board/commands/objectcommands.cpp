// The board's commands for making, opening, reloading, expanding and deleting objects, by the
// names of the menu items and of the contextual menu's operations.
#include "board/board.h"
#include "board/commands/boardcommands.h"

#include "document/model/cardkinds.h"

namespace pinloft {

namespace {

// The kind of the first selected live card while exactly one card is selected; the link
// items of the menu follow it.
QString selectedCardKind(const Board &b)
{
    if (b.state().pCmode != 1)
        return {};
    return b.selection().firstSelectedCard().kind;
}

bool fileLinkSelected(const Board &b)
{
    const QString kind = selectedCardKind(b);
    return kind == cardkind::TextFile || kind == cardkind::PictFile || kind == cardkind::TbloFile;
}

// A new object at the contextual click: pXnew, pYnew hold the sheet point, the makers take a
// canvas point.
void makeAtContextPoint(Board &b, qint64 type)
{
    const QPoint scroll = b.view().scrollPosition();
    const qint64 x = b.state().pXnew - scroll.x();
    const qint64 y = b.state().pYnew - scroll.y();
    if (type == 0)
        b.objects().MakeItemNew(x, y);
    else
        b.objects().MakeItemOpen(type, x, y);
}

} // namespace

void installBoardObjectCommands(BoardCommandTable &table)
{
    const char *newItems[] = {"DocNewText", "DocNewLink", "DocNewChild", "DocNewBind"};
    for (qint64 type = 0; type < 4; ++type)
        table.add(QString::fromLatin1(newItems[type]), [type](Board &b) {
            b.objects().DocNewPos();
            b.objects().MakeItemOpen(type, b.state().pSgX, b.state().pSgY);
        });

    table.add(QStringLiteral("DocLinkOpen"), [](Board &b) { b.objects().LinkLaunch(); }, fileLinkSelected);
    table.add(QStringLiteral("DocLinkReload"), [](Board &b) { b.objects().LinkReload(false); }, fileLinkSelected);
    table.add(QStringLiteral("DocLinkExpand"), [](Board &b) { b.objects().LinkExpand(); }, fileLinkSelected).caption =
        [](const Board &b) -> std::optional<QString> {
        if (!fileLinkSelected(b))
            return std::nullopt;
        return selectedCardKind(b) == cardkind::TbloFile ? QStringLiteral("画像として展開...")
                                                         : QStringLiteral("リンクを展開...");
    };
    table.add(QStringLiteral("DocItemDel"), [](Board &b) { b.objects().ItemDelete(); },
              [](const Board &b) { return b.state().pCmode == 1; });
    table.add(QStringLiteral("DocFigDel"), [](Board &b) { b.objects().FigureDelete(); },
              [](const Board &b) { return b.state().pDmode == 1; });

    table.action(QStringLiteral("MakeItemNew"), [](Board &b) { makeAtContextPoint(b, 0); });
    table.action(QStringLiteral("MakeItemOpenLink"), [](Board &b) { makeAtContextPoint(b, 1); });
    table.action(QStringLiteral("MakeItemOpenChild"), [](Board &b) { makeAtContextPoint(b, 2); });
    table.action(QStringLiteral("ItemDelete"), [](Board &b) { b.objects().ItemDelete(); });
    table.action(QStringLiteral("FigureDelete"), [](Board &b) { b.objects().FigureDelete(); });
    table.action(QStringLiteral("ItemBkClr"), [](Board &b) { b.objects().ItemBkClr(); });
    table.action(QStringLiteral("ItemSizeFit"), [](Board &b) { b.objects().ItemSizeFit(); });
    table.action(QStringLiteral("LinkLaunch"), [](Board &b) { b.objects().LinkLaunch(); });
    table.action(QStringLiteral("LinkLaunchBind"), [](Board &b) { b.objects().LinkLaunchBind(); });
    table.action(QStringLiteral("LinkReload"), [](Board &b) { b.objects().LinkReload(false); });
    table.action(QStringLiteral("LinkExpand"), [](Board &b) { b.objects().LinkExpand(); });
}

} // namespace pinloft
