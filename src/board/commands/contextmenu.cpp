// The contextual menu of the board canvas: which selected object a click names, the entries
// for it (or for a new object at the point), and what each entry does. Entries whose
// operation the board does not have are left out, as entries that do not apply are.
#include "board/board.h"
#include "board/boardshell.h"
#include "board/commands/boardcommands.h"

#include "common/cautiondlg.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"

#include <algorithm>

namespace pinloft {

namespace {

const QString kSeparator = QStringLiteral("-");

// The operation that carries out each entry, by caption.
struct Entry {
    const char16_t *caption;
    const char *action;
};
// Several captions may share one action. Captions that need an argument or depend on the
// selection, such as the frame and grid entries, are absent here and handled directly in
// CanvasBack_ContextualMenuAction.
constexpr Entry kEntries[] = {
    {u"アイテムの設定...", "ItemPref"},
    {u"アイテムの背景色...", "ItemBkClr"},
    {u"アイテムを削除...", "ItemDelete"},
    {u"拡張コピー", "PartsCopy"},
    {u"サイズを画像に一致", "ItemSizeFit"},
    {u"サイズをリストに一致", "ItemSizeFit"},
    {u"リンク先を開く", "LinkLaunch"},
    {u"開く", "LinkLaunch"},
    {u"リンクの再読み込み", "LinkReload"},
    {u"リンクを展開...", "LinkExpand"},
    {u"画像として展開...", "LinkExpand"},
    {u"図形設定...", "FigurePref"},
    {u"図形削除...", "FigureDelete"},
    {u"新規リンク...", "MakeItemOpenLink"},
    {u"新規チャイルド...", "MakeItemOpenChild"},
};

// An empty answer means the caption has no entry in the table, not that its command is
// unavailable.
QString actionOf(const QString &caption)
{
    for (const Entry &e : kEntries)
        if (caption == QStringView(e.caption))
            return QString::fromLatin1(e.action);
    return {};
}

// Only the kind "del" marks a removed object; an unset kind still counts as live.
bool isLive(const std::optional<QString> &kind)
{
    return kind.value_or(QString()) != QLatin1String("del");
}

// Builds the undo record for a frame change. It must be called before the item is altered, because
// the item's current frame is taken as the old value.
UndoRecord framePrefRecord(qint64 n, const ItemRecord &item, qint64 frameAfter)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("pref"))
        .set(QStringLiteral("itemkind"), item.kind.value_or(QString()));
    if (item.pict())
        r.setPicture(QStringLiteral("pictB"), *item.pict());
    // Every value is written twice, with suffix B for before and A for after. Only the frame
    // differs: turning it on gives frameB 0 and frameA 1, while xB and xA are equal.
    for (const char side : {'B', 'A'}) {
        const auto key = [side](const char *name) -> QString {
            return QString::fromLatin1(name) + QLatin1Char(side);
        };
        r.set(key("gno"), item.gno.value_or(0))
            .set(key("x"), item.x.value_or(0))
            .set(key("y"), item.y.value_or(0))
            .set(key("w"), item.w.value_or(0))
            .set(key("h"), item.h.value_or(0))
            .set(key("frame"), side == 'B' ? item.frame.value_or(0) : frameAfter)
            .set(key("bkclr"), item.bkclr.value_or(0))
            .set(key("selected"), item.selected.value_or(false))
            .set(key("locked"), item.locked.value_or(false))
            .set(key("scale"), item.scale.value_or(0))
            .set(key("path"), item.path.value_or(QString()))
            .set(key("enco"), item.enco.value_or(QString()))
            .set(key("uflg"), item.uflg.value_or(0));
    }
    return r;
}

} // namespace

// Collects the numbers of the selected, live items under the point and clears pCsel, so an earlier
// click's choice cannot survive a miss. The caller decides what several hits mean.
QList<qint64> Board::MouseDownContextC(qint64 sx, qint64 sy)
{
    m_state.pCsel = 0;
    QList<qint64> hits;
    const DrawDoc doc = drawDocOf(m_page, KeptDrawing::Used);
    // Item numbers start at 1. The size check also stops the loop if the count exceeds the array.
    for (qint64 n = 1; n <= m_page.pCIcnt && n < m_page.pCItem.size(); ++n) {
        const ItemRecord &item = m_page.pCItem[n];
        // While a text is being edited no item is hit at all.
        if (!DrawCanvasGroup(doc, false, n) || !isLive(item.kind) || m_editor.state().pEdit || !item.selected.value_or(false))
            continue;
        // Stored positions are shifted by the sheet offset before the comparison. With x 100,
        // offset 30 and width 50 the item covers 70 to 120, both edges included.
        const qint64 left = item.x.value_or(0) - m_sheet.state().pOSXoff;
        const qint64 top = item.y.value_or(0) - m_sheet.state().pOSYoff;
        if (left <= sx && sx <= left + item.w.value_or(0) && top <= sy && sy <= top + item.h.value_or(0))
            hits.append(n);
    }
    return hits;
}

// The figure counterpart of MouseDownContextC, clearing pDsel. Unlike items, figures can still be
// hit while a text is being edited.
QList<qint64> Board::MouseDownContextD(qint64 sx, qint64 sy)
{
    m_state.pDsel = 0;
    QList<qint64> hits;
    const DrawDoc doc = drawDocOf(m_page, KeptDrawing::Used);
    for (qint64 n = 1; n <= m_page.pDIcnt && n < m_page.pDItem.size(); ++n) {
        const FigureRecord &f = m_page.pDItem[n];
        if (!DrawCanvasGroup(doc, true, n) || !isLive(f.kind) || !f.selected.value_or(false))
            continue;
        const qint64 x1 = f.x1.value_or(0), x2 = f.x2.value_or(0), y1 = f.y1.value_or(0), y2 = f.y2.value_or(0);
        // The two end points may be stored in either order: x1 90 and x2 40 give a left edge of
        // 40, before the offset, and a width of 50.
        const qint64 left = std::min(x1, x2) - m_sheet.state().pOSXoff;
        const qint64 top = std::min(y1, y2) - m_sheet.state().pOSYoff;
        const qint64 width = std::abs(x2 - x1);
        const qint64 height = std::abs(y2 - y1);
        if (sx < left || sx > left + width || sy < top || sy > top + height)
            continue;
        const QString kind = f.kind.value_or(QString());
        const bool outlined = kind == QLatin1String("rect") || kind == QLatin1String("oval");
        // Rectangles and ovals are hit only within 4 units of their bounding box's edge, so a
        // click in the middle can reach an item inside. With left 10 and width 100, sx hits at up
        // to 14 or from 106, whatever sy is within the box.
        if (outlined && !(sx <= left + 4 || sx >= left + width - 4 || sy <= top + 4 || sy >= top + height - 4))
            continue;
        hits.append(n);
    }
    return hits;
}

// Turns a click into the single object the menu is for. Both hit lists are gathered first, since
// an object is chosen only when the other list is empty; two or more hits of one sort bring the
// caution and leave pCsel and pDsel at 0.
void Board::MouseDownContext(qint64 x, qint64 y)
{
    const QPoint sheet = m_gestures.sheetPointOf(x, y);
    const QList<qint64> items = MouseDownContextC(sheet.x(), sheet.y());
    const QList<qint64> figures = MouseDownContextD(sheet.x(), sheet.y());
    if (items.size() == 1 && figures.isEmpty()) {
        m_state.pCmode = 1;
        m_state.pCsel = items.first();
    } else if (items.isEmpty() && figures.size() == 1) {
        m_state.pDmode = 1;
        m_state.pDsel = figures.first();
    } else if (items.size() >= 2 || figures.size() >= 2) {
        gCautionDlg1(m_view.shell().dialogParent(),
                     QStringLiteral("アイテムを特定できないため、アイテムのコンテキストメニューを表示できません。"),
                     QStringLiteral("アイテムを一つだけ選択するか、特定できる場所をクリックして下さい。"));
    }
}

// Resolves the click first, because pCsel and pDsel decide which of three menus is built: item,
// figure or new object. They stay set after the return, and CanvasBack_ContextualMenuAction acts
// on them.
QStringList Board::CanvasBack_ConstructContextualMenu(qint64 x, qint64 y)
{
    MouseDownContext(x, y);
    QStringList menu;
    // A caption with an action is shown only if the table can run that action; one without an
    // action is always shown.
    const auto offer = [this, &menu](const QString &caption) {
        const QString action = actionOf(caption);
        if (action.isEmpty() || commands().find(action))
            menu.append(caption);
    };
    if (m_state.pCsel > 0 && m_state.pCsel < m_page.pCItem.size()) {
        const ItemRecord &item = m_page.pCItem[m_state.pCsel];
        const QString k = item.kind.value_or(QString());
        const auto is = [&k](std::initializer_list<const char *> kinds) {
            return std::any_of(kinds.begin(), kinds.end(), [&k](const char *kind) { return k == QLatin1String(kind); });
        };
        offer(QStringLiteral("アイテムの設定..."));
        offer(QStringLiteral("アイテムの背景色..."));
        // The caption carries the choice: picking it later passes 1 or 0 to setItemFrame.
        offer(item.frame.value_or(0) == 0 ? QStringLiteral("枠線を表示") : QStringLiteral("枠線を消す"));
        offer(QStringLiteral("アイテムを削除..."));
        // The grid caption serves both items and figures, so it has no single action and offer
        // would show it unconditionally. The command is therefore looked up here.
        if (commands().find(QStringLiteral("ItemGridOn")))
            menu.append(QStringLiteral("グリッドに吸着"));
        offer(QStringLiteral("拡張コピー"));
        menu.append(kSeparator);
        if (is({"text"}))
            offer(QStringLiteral("内容を編集"));
        if (is({"pict", "pictFile"}))
            offer(QStringLiteral("サイズを画像に一致"));
        if (is({"tbloFile"}))
            offer(QStringLiteral("サイズをリストに一致"));
        if (is({"textFile", "pictFile", "tbloFile"})) {
            offer(QStringLiteral("リンク先を開く"));
            offer(QStringLiteral("リンクの再読み込み"));
        }
        if (is({"textFile", "pictFile"}))
            offer(QStringLiteral("リンクを展開..."));
        if (is({"tbloFile"}))
            offer(QStringLiteral("画像として展開..."));
        if (is({"webFile", "mailFile"}))
            offer(QStringLiteral("リンク先を開く"));
        if (is({"child"}))
            offer(QStringLiteral("開く"));
        return menu;
    }
    if (m_state.pDsel > 0) {
        offer(QStringLiteral("図形設定..."));
        offer(QStringLiteral("図形削除..."));
        if (commands().find(QStringLiteral("FigureGridOn")))
            menu.append(QStringLiteral("グリッドに吸着"));
        return menu;
    }
    // New objects go where the menu was opened, on the sheet as it is scrolled.
    const QPoint sheet = m_gestures.sheetPointOf(x, y);
    m_state.pXnew = sheet.x();
    m_state.pYnew = sheet.y();
    if (commands().find(QStringLiteral("MakeItemNew")))
        menu.append(QStringLiteral("新規テキスト"));
    offer(QStringLiteral("新規リンク..."));
    offer(QStringLiteral("新規チャイルド..."));
    return menu;
}

// Dispatches on the caption text, so each string must match the one the menu was built with.
// Captions with special handling are tried first, then kEntries; a separator matches neither and
// does nothing.
void Board::CanvasBack_ContextualMenuAction(const QString &caption)
{
    if (caption.isEmpty())
        return;
    if (caption == QStringView(u"枠線を表示")) {
        setItemFrame(1);
    } else if (caption == QStringView(u"枠線を消す")) {
        setItemFrame(0);
    } else if (caption == QStringView(u"内容を編集")) {
        m_editor.openEditorOnItem(m_state.pCsel, true);
    } else if (caption == QStringView(u"グリッドに吸着")) {
        // One caption, two commands: the mode set when the menu was opened tells which kind of
        // object is meant.
        if (m_state.pCmode == 1)
            run(QStringLiteral("ItemGridOn"));
        else if (m_state.pDmode == 1)
            run(QStringLiteral("FigureGridOn"));
    } else if (caption == QStringView(u"新規テキスト")) {
        m_editor.EditFieldDone();
        run(QStringLiteral("MakeItemNew"));
    } else if (caption == QStringView(u"設定...")) {
        // The settings and delete captions without an object name come from listRowMenu, which has
        // already stored the row they apply to.
        ListBoxCMM(0);
    } else if (caption == QStringView(u"削除...")) {
        ListBoxCMM(1);
    } else if (const QString action = actionOf(caption); !action.isEmpty()) {
        run(action);
    }
}

void Board::setItemFrame(qint64 frame)
{
    if (m_state.pCsel < 1 || m_state.pCsel >= m_page.pCItem.size())
        return;
    ItemRecord &item = m_page.pCItem[m_state.pCsel];
    // An unchanged frame returns early, so it neither adds an undo record nor marks the board as
    // changed.
    if (item.frame.value_or(0) == frame)
        return;
    // Recording comes before the change: if it is refused, the item keeps its old frame.
    if (!m_recorder.recordOrRefuse({framePrefRecord(m_state.pCsel, item, frame)}))
        return;
    item.frame = frame;
    fullRepaint();
    wChanged(true);
}

// Remembers the list row for ListBoxCMM, with pLkind 0 for items and 1 for figures, and offers
// only the entries whose commands can run.
QStringList Board::listRowMenu(bool figures, qint64 number)
{
    m_state.pLkind = figures ? 1 : 0;
    m_state.pLidx = number;
    QStringList menu;
    const QString settings = figures ? QStringLiteral("FigurePref") : QStringLiteral("ItemPref");
    const QString remove = figures ? QStringLiteral("FigureDelete") : QStringLiteral("ItemDelete");
    if (commands().find(settings))
        menu.append(QStringLiteral("設定..."));
    if (commands().find(remove))
        menu.append(QStringLiteral("削除..."));
    return menu;
}

// Makes the remembered row the chosen object, then runs the same command the canvas menu would.
// For item row 3, command 1 sets pCmode to 1 and pCsel to 3 and runs ItemDelete; command 0 opens
// the settings instead.
void Board::ListBoxCMM(qint64 command)
{
    if (command != 0 && command != 1)
        return;
    if (m_state.pLkind == 0) {
        m_state.pCmode = 1;
        m_state.pCsel = m_state.pLidx;
        run(command == 0 ? QStringLiteral("ItemPref") : QStringLiteral("ItemDelete"));
    } else if (m_state.pLkind == 1) {
        m_state.pDmode = 1;
        m_state.pDsel = m_state.pLidx;
        run(command == 0 ? QStringLiteral("FigurePref") : QStringLiteral("FigureDelete"));
    } else {
        return;
    }
    m_view.viewModeChanged();
}

} // namespace pinloft
