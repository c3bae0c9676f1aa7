// The item settings command: the dialog filled from the current item, and its answer applied
// to the item as one undo step.
#include "board/dialogs/boarddialogs.h"
#include "board/undo/boardrecorder.h"
#include "board/boardobjects_p.h"
#include "board/boardshell.h"
#include "board/boardstate.h"
#include "board/boardview.h"

#include "common/docprefs.h"
#include "common/dialogfields/itemprefdlgfields.h"
#include "common/userinteraction.h"
#include "document/page/page.h"

namespace pinloft {

namespace {

bool isKind(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

} // namespace

// The same rule as for figures: numbering starts at 1 and a missing kind is live.
bool BoardDialogs::liveItem(qint64 n) const
{
    return n >= 1 && n < page().pCItem.size() && page().pCItem[n].kind.value_or(QString()) != QLatin1String("del");
}

// Fills the fields common to all items, then picks one of three dialog pages by kind: 1 for text,
// 2 for pictures, 3 for the rest. n must already be known to be valid.
ItemPrefDlgFields BoardDialogs::itemPrefFields(qint64 n) const
{
    ItemPrefDlgFields d = ItemPrefDlgFields::initial();
    const ItemRecord &item = page().pCItem[n];
    const QString kind = item.kind.value_or(QString());
    DialogFields &f = d.f;
    d.pKind = kind;
    f.texts[QStringLiteral("StaticText1")] = QStringLiteral("種別 : ") + itemKindLabel(kind);
    f.texts[QStringLiteral("StaticText7")] = QStringLiteral("アイテム番号 : ") + QString::number(n);
    f.texts[QStringLiteral("EditField1")] = QString::number(item.x.value_or(0));
    f.texts[QStringLiteral("EditField2")] = QString::number(item.y.value_or(0));
    f.texts[QStringLiteral("EditField3")] = QString::number(item.w.value_or(0));
    f.texts[QStringLiteral("EditField4")] = QString::number(item.h.value_or(0));
    f.popupRows[QStringLiteral("PopupMenu2")] = groupNames(page());
    f.rows[QStringLiteral("PopupMenu2")] = groupRowOf(page(), item.gno.value_or(0));
    ItemPref_RadioButton(d, item.frame.value_or(0) == 1);
    d.pColor = item.bkclr.value_or(0);
    // The box is usable for negative colours alone, and ticked for -2. So -1 gives an enabled,
    // empty box, -2 an enabled, ticked one, and 0 or more a disabled one.
    f.enabled[QStringLiteral("CheckBox4")] = d.pColor < 0;
    f.checks[QStringLiteral("CheckBox4")] = d.pColor == -2;
    ItemPref_CheckBox1(d, item.locked.value_or(false));
    d.pMinX = page().pPref[docpref::MinObjectWidth];
    d.pMinY = page().pPref[docpref::MinObjectHeight];
    if (kind == QLatin1String("text")) {
        d.page = 1;
        // One number drives two boxes: 0 turns CheckBox2 off, 1 turns it on, and 2 turns on
        // CheckBox3 as well.
        const qint64 uflg = item.uflg.value_or(0);
        ItemPref_CheckBox2(d, uflg > 0);
        if (uflg == 2)
            ItemPref_CheckBox3(d, true);
    } else if (isKind(kind, {"pict", "pictFile", "tbloFile"})) {
        d.page = 2;
        // A "pict" item has no linked file, so the controls for the path are hidden; the two
        // linked kinds show their path instead.
        if (kind == QLatin1String("pict")) {
            for (const char *hidden : {"StaticText10", "PushButton4", "EditField5"})
                f.visible[QString::fromLatin1(hidden)] = false;
        } else {
            f.texts[QStringLiteral("EditField5")] = item.path.value_or(QString());
        }
        // Without a loaded picture the two sizes keep the values from initial().
        if (item.pict() && !item.pict()->isNull()) {
            d.pWpict = item.pict()->width();
            d.pHpict = item.pict()->height();
        }
        // A stored scale that is not in the list gives -1, and the popup then keeps its initial
        // row instead of an invalid one.
        const qsizetype row = itemScaleValues().indexOf(item.scale.value_or(0));
        if (row >= 0)
            f.rows[QStringLiteral("PopupMenu1")] = row;
    } else {
        // Every kind not handled above lands here, with a path and a text encoding.
        d.page = 3;
        f.texts[QStringLiteral("EditField6")] = item.path.value_or(QString());
        f.rows[QStringLiteral("PopupMenu3")] = itemEncodingRow(item.enco.value_or(QString()));
    }
    d.pIdxPath = m_documentPath;
    return d;
}

// Builds the complete set of new values first, because the recorder needs it before the item is
// touched. Settings that do not apply to the item's kind take their present value, so they do not
// count as changes.
void BoardDialogs::applyItemPref(qint64 n, const ItemPrefDlgFields &d)
{
    if (!d.pReturn || !liveItem(n))
        return;
    ItemRecord &item = page().pCItem[n];
    const QString kind = item.kind.value_or(QString());
    const bool pictureKind = isKind(kind, {"pict", "pictFile", "tbloFile"});
    const bool textKind = kind == QLatin1String("text");
    ItemPrefChoice after;
    // With 3 groups, row 5 becomes 2. With none it becomes 0 and the item keeps its group number.
    after.groupIndex = std::clamp<qint64>(d.pNo, 0, std::max<qint64>(0, page().pGroup.size() - 1));
    after.x = d.pX;
    after.y = d.pY;
    // Width and height are kept at 1 or more, so an entry of 0 or below cannot collapse the item.
    after.w = std::max<qint64>(1, d.pW);
    after.h = std::max<qint64>(1, d.pH);
    after.frame = d.pFrame;
    after.bkclr = d.pColor;
    after.locked = d.pLock;
    after.uflg = textKind ? d.pUflg : item.uflg.value_or(0);
    // An empty path means that none was chosen, not that the link is to be cleared.
    after.path = d.pPath.isEmpty() ? item.path.value_or(QString()) : d.pPath;
    // A null image stands for "no new picture" in the record; the item's own picture is replaced
    // further down, and only if the dialog supplied one.
    after.picture = d.pPic.value_or(QImage());
    // The scale changes only for picture kinds and for a row inside the list; otherwise the
    // present one is carried over.
    after.scale = pictureKind && d.pIndex >= 0 && d.pIndex < itemScaleValues().size() ? itemScaleValues().at(d.pIndex)
                                                                                       : item.scale.value_or(0);
    after.enco = (!textKind && !pictureKind) ? itemEncodingOfRow(d.pEnc) : item.enco.value_or(QString());
    st.pCsel = n;
    // The recorder gets the item number and the new values, so it must run while the item still
    // holds the old ones.
    m_recorder.recordItemPref(n, after);
    const GroupRecord *group = after.groupIndex < page().pGroup.size() ? &page().pGroup[after.groupIndex] : nullptr;
    if (group)
        item.gno = group->gno.value_or(0);
    item.x = after.x;
    item.y = after.y;
    item.w = after.w;
    item.h = after.h;
    item.frame = after.frame;
    item.bkclr = after.bkclr;
    item.locked = after.locked;
    item.uflg = after.uflg;
    // Path, picture, scale and encoding are written conditionally, unlike the fields above, so
    // that a setting the dialog did not offer is left untouched.
    if (!d.pPath.isEmpty())
        item.path = d.pPath;
    if (d.pPic)
        item.setPict(*d.pPic);
    if (pictureKind)
        item.scale = after.scale;
    if (!textKind && !pictureKind)
        item.enco = after.enco;
    // Locked items and items in an inactive group must not stay selected; a missing gact counts as
    // active.
    if (after.locked || (group && !group->gact.value_or(true)))
        item.selected = false;
    m_acts.repaintAll();
    m_view.documentResized();
    m_acts.markChanged();
}

void BoardDialogs::ItemPref()
{
    const qint64 n = st.pCsel;
    if (!liveItem(n))
        return;
    // The text typed into an open editor belongs to the item before its settings change.
    m_acts.commitEditor();
    // Filled after the editor is committed, so the fields show the item as that left it.
    ItemPrefDlgFields d = itemPrefFields(n);
    {
        AppMenuDisabler modal;
        gUi().runItemPref(d, m_view.shell().dialogParent());
    }
    // Checks again that the item is live, since the dialog ran in between.
    applyItemPref(n, d);
}

} // namespace pinloft
