// The board's steps into its document's undo journal: new objects, the settings dialogs, and
// the steps whose change waits for them.
#include "board/undo/boardrecorder.h"

#include "board/boardshell.h"
#include "board/boardview.h"
#include "common/cautiondlg.h"
#include "document/model/cardkinds.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undojournal.h"

#include <utility>

namespace pinloft {

namespace {

// Turns changes to a board's objects into undo records and puts them into the page's journal. The
// record of a new item joins m_made while a larger change is gathering, and is a step of its own
// otherwise. The settings records pair the stored object's values, with keys ending in B, with the
// chosen ones, ending in A, so they must be made while the object is still unchanged. Failures to
// write are told to the user in two ways: at once for a change that is then refused, or later
// through m_lostUntold for one already made.
bool isFilled(const QString &kind)
{
    return kind == figurekind::Rect || kind == figurekind::Oval;
}

// The group chosen in a settings dialog by its row in the group list: its number and whether
// it is shown. A row the list does not have leaves the object in its own group.
std::pair<qint64, bool> chosenGroup(const Page &page, qint64 index, qint64 ownGroup)
{
    // Returning true as well as the object's own number keeps its selection from being dropped on
    // account of the group.
    if (index < 0 || index >= page.pGroup.size())
        return {ownGroup, true};
    // The index is a row in the list, while objects refer to groups by gno, so the number has to
    // be looked up. A group whose gact is unset counts as hidden.
    const GroupRecord &group = page.pGroup[index];
    return {group.gno.value_or(0), group.gact.value_or(false)};
}

// Codes 1 to 3 choose among the line kinds. Any other code keeps the current kind, so a rectangle
// or an oval stays what it is.
QString figureKindOf(qint64 code, const QString &current)
{
    switch (code) {
    case 1: return figurekind::Line;
    case 2: return figurekind::LineTE;
    case 3: return figurekind::LineTB;
    default: return current;
    }
}

} // namespace

// Call this before making the change, and make the change only on true. On false the dialog has
// already been shown, so the caller has nothing more to report.
bool BoardRecorder::recordOrRefuse(const UndoStep &step)
{
    if (UndoPutOrRefuse(m_page, step))
        return true;
    gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("変更できませんでした。"),
                 QStringLiteral("取り消しのための記録を書き込めなかったため、変更しませんでした。"
                                "ディスクの空き容量を確認してください。"));
    return false;
}

void BoardRecorder::tellJournalLost()
{
    // The flag is cleared before the dialog opens, so a further call finds it false and stays
    // silent until another step is lost.
    if (!std::exchange(m_lostUntold, false))
        return;
    gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("この変更は取り消せません。"),
                 QStringLiteral("取り消しのための記録を書き込めませんでした。ここまでの変更は取り消せなくなりました。"
                                "ディスクの空き容量を確認してください。"));
}

// An engaged m_made, even with no records in it, is what marks gathering as under way. Starting
// again drops records that were gathered but not taken.
void BoardRecorder::gatherMade()
{
    m_made.emplace();
}

// Empties m_made, which also ends the gathering, so later items are again steps of their own.
// Without a gathering under way the result is an empty step, which the caller can append to as
// usual.
UndoStep BoardRecorder::takeMade()
{
    return std::exchange(m_made, std::nullopt).value_or(UndoStep());
}

// Stores the complete set of values under the key "makeItem", with the item's slot number to find
// it by. An item without attributes still gets an "attr" entry, holding an empty PlistValue.
void BoardRecorder::recordItemMade(qint64 no, const UndoItemMake &v)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("makeItem"))
        .set(QStringLiteral("itemkind"), v.itemkind)
        .set(QStringLiteral("x"), v.x)
        .set(QStringLiteral("y"), v.y)
        .set(QStringLiteral("w"), v.w)
        .set(QStringLiteral("h"), v.h)
        .set(QStringLiteral("frame"), v.frame)
        .set(QStringLiteral("bkclr"), v.bkclr)
        .set(QStringLiteral("selected"), v.selected)
        .set(QStringLiteral("locked"), v.locked)
        .set(QStringLiteral("st"), v.st)
        .set(QStringLiteral("sy"), v.sy)
        .set(QStringLiteral("scale"), v.scale)
        .set(QStringLiteral("path"), v.path)
        .set(QStringLiteral("ef"), v.ef)
        .set(QStringLiteral("efs"), v.efs)
        .set(QStringLiteral("uflg"), v.uflg)
        .set(QStringLiteral("attr"), v.attr ? PlistValue(*v.attr) : PlistValue());
    // Pictures go in through setPicture rather than set, so this stands apart from the chain
    // above.
    r.setPicture(QStringLiteral("p"), v.picture);
    // Tests whether gathering is on, not whether records exist: the first item of a larger change
    // must already land in m_made. Those records reach the journal only when whoever calls
    // takeMade puts them there.
    if (m_made)
        m_made->append(r);
    else
        UndoPut(m_page, {r});
}

// The fill colour is kept for rectangles and ovals; for other kinds -1 is stored whatever the
// caller passed, the same value that stands for an unset fill in the settings record.
void BoardRecorder::recordFigureMade(qint64 no, const UndoFigureMake &v)
{
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("fig"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("makeFig"))
        .set(QStringLiteral("figkind"), v.kind)
        .set(QStringLiteral("x1"), v.x1)
        .set(QStringLiteral("y1"), v.y1)
        .set(QStringLiteral("x2"), v.x2)
        .set(QStringLiteral("y2"), v.y2)
        .set(QStringLiteral("pen"), v.pen)
        .set(QStringLiteral("color"), v.color)
        .set(QStringLiteral("selected"), v.selected)
        .set(QStringLiteral("colorF"), isFilled(v.kind) ? v.colorF : qint64(-1));
    UndoPut(m_page, {r});
}

// Must run before the choice is written into the item, since the B values are read from the page
// here. Unset fields are recorded as 0, false or empty text.
void BoardRecorder::recordItemPref(qint64 no, const ItemPrefChoice &c)
{
    const Page &page = m_page;
    // Slot 0 is not an object, and a number has to lie within both the item count and the list.
    // Outside them nothing is recorded and the caller is not told.
    if (no < 1 || no > page.pCIcnt || no >= page.pCItem.size())
        return;
    const ItemRecord &item = page.pCItem[no];
    // Resolved from the chosen row before the record is built, because both the new group number
    // and the selection afterwards depend on it.
    const auto [gno, shown] = chosenGroup(page, c.groupIndex, item.gno.value_or(0));
    const bool selectedB = item.selected.value_or(false);
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("pref"))
        .set(QStringLiteral("itemkind"), item.kind.value_or(QString()))
        .set(QStringLiteral("gnoB"), item.gno.value_or(0))
        .set(QStringLiteral("xB"), item.x.value_or(0))
        .set(QStringLiteral("yB"), item.y.value_or(0))
        .set(QStringLiteral("wB"), item.w.value_or(0))
        .set(QStringLiteral("hB"), item.h.value_or(0))
        .set(QStringLiteral("frameB"), item.frame.value_or(0))
        .set(QStringLiteral("bkclrB"), item.bkclr.value_or(0))
        .set(QStringLiteral("lockedB"), item.locked.value_or(false))
        .set(QStringLiteral("uflgB"), item.uflg.value_or(0))
        .set(QStringLiteral("pathB"), item.path.value_or(QString()))
        .set(QStringLiteral("encoB"), item.enco.value_or(QString()))
        .set(QStringLiteral("selectedB"), selectedB)
        .set(QStringLiteral("scaleB"), item.scale.value_or(0))
        .set(QStringLiteral("gnoA"), gno)
        .set(QStringLiteral("xA"), c.x)
        .set(QStringLiteral("yA"), c.y)
        .set(QStringLiteral("wA"), c.w)
        .set(QStringLiteral("hA"), c.h)
        .set(QStringLiteral("frameA"), c.frame)
        .set(QStringLiteral("bkclrA"), c.bkclr)
        .set(QStringLiteral("lockedA"), c.locked)
        .set(QStringLiteral("uflgA"), c.uflg)
        .set(QStringLiteral("pathA"), c.path)
        .set(QStringLiteral("encoA"), c.enco)
        // As the driver leaves it: deselected in a hidden group or once locked, else as it was.
        .set(QStringLiteral("selectedA"), shown && !c.locked && selectedB)
        .set(QStringLiteral("scaleA"), c.scale);
    // "pictB" is left out when the item had no picture, whereas "pictA" is always set from the
    // choice, so a reader of the record must cope with a missing "pictB".
    if (item.pict())
        r.setPicture(QStringLiteral("pictB"), *item.pict());
    r.setPicture(QStringLiteral("pictA"), c.picture);
    UndoPut(m_page, {r});
}

// The figure's counterpart of recordItemPref, with the same demand that the figure still holds its
// old values.
void BoardRecorder::recordFigurePref(qint64 no, const FigurePrefChoice &c)
{
    const Page &page = m_page;
    if (no < 1 || no > page.pDIcnt || no >= page.pDItem.size())
        return;
    const FigureRecord &fig = page.pDItem[no];
    // Serves twice: as the kind before, and as the kind kept when the dialog's code is not one of
    // the lines.
    const QString kind = fig.kind.value_or(QString());
    const auto [gno, shown] = chosenGroup(page, c.groupIndex, fig.gno.value_or(0));
    // The selection afterwards can only stay or be lost: a selected figure moved to a hidden group
    // is recorded as true before and false after, an unselected one as false in both.
    const bool selectedB = fig.selected.value_or(false);
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("fig"))
        .set(QStringLiteral("no"), no)
        .set(QStringLiteral("key"), QStringLiteral("pref"))
        .set(QStringLiteral("figkindB"), kind)
        .set(QStringLiteral("gnoB"), fig.gno.value_or(0))
        .set(QStringLiteral("x1B"), fig.x1.value_or(0))
        .set(QStringLiteral("y1B"), fig.y1.value_or(0))
        .set(QStringLiteral("x2B"), fig.x2.value_or(0))
        .set(QStringLiteral("y2B"), fig.y2.value_or(0))
        .set(QStringLiteral("penB"), fig.pen.value_or(0))
        .set(QStringLiteral("colorB"), fig.color.value_or(0))
        .set(QStringLiteral("colorFB"), fig.colorF.value_or(-1))
        .set(QStringLiteral("selectedB"), selectedB)
        .set(QStringLiteral("figkindA"), figureKindOf(c.kindCode, kind))
        .set(QStringLiteral("gnoA"), gno)
        .set(QStringLiteral("x1A"), c.x1)
        .set(QStringLiteral("y1A"), c.y1)
        .set(QStringLiteral("x2A"), c.x2)
        .set(QStringLiteral("y2A"), c.y2)
        .set(QStringLiteral("penA"), c.pen)
        .set(QStringLiteral("colorA"), c.colorL)
        .set(QStringLiteral("colorFA"), c.colorF)
        .set(QStringLiteral("selectedA"), shown && selectedB);
    UndoPut(m_page, {r});
}

} // namespace pinloft
