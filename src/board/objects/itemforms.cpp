// One card's settings, deletion, background colour and fitted size, each one undo step.
#include "board/objects/boardobjects.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"
#include "board/undo/boardrecorder.h"
#include "document/page/page.h"
#include "board/boardobjects_p.h"

#include "board/boardshell.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/userinteraction.h"
#include "document/model/cardkinds.h"
#include "document/page/linkresolve.h"

#include <algorithm>
#include <cmath>

namespace pinloft {

namespace {

// The caption is a bare pointer to a null-terminated UTF-16 literal, which is why captionOf can
// hand it to QString::fromUtf16 without a length.
struct KindCaption {
    QLatin1StringView kind;
    const char16_t *caption;
};
const KindCaption kKindCaptions[] = {
    {cardkind::Text, u"テキスト"},
    {cardkind::Pict, u"画像"},
    {cardkind::TextFile, u"リンク（テキスト）"},
    {cardkind::PictFile, u"リンク（画像）"},
    {cardkind::TbloFile, u"リンク（Tabulo）"},
    {cardkind::Child, u"チャイルド"},
    {cardkind::WebFile, u"リンク（webページ）"},
    {cardkind::MailFile, u"リンク（mailアドレス）"},
    {cardkind::Binder, u"リンク（バインダ）"},
};

// Scans the table from the top and returns the first match. A kind that has no row gives a null
// string, so the form's kind line then ends right after its label.
QString captionOf(const QString &kind)
{
    for (const KindCaption &k : kKindCaptions)
        if (kind == k.kind)
            return QString::fromUtf16(k.caption);
    return {};
}

// The kinds whose cards take a picture and a scale. ItemPrefFill uses this to pick the dialog
// page, ItemPrefApply to accept a scale, and ItemSizeFit to turn other cards away.
bool isPictureKind(const QString &kind)
{
    return kind == cardkind::Pict || kind == cardkind::PictFile || kind == cardkind::TbloFile;
}

// The kinds whose content is read out of the target file itself. ItemPrefApply sends these through
// reloadLink; for the other kinds a changed path just gives the card a new line of text from
// linkTargetText.
bool readsTarget(const QString &kind)
{
    return kind == cardkind::TextFile || kind == cardkind::PictFile || kind == cardkind::TbloFile;
}

} // namespace

// Besides filling the dialog, this is the test of whether the selected card can be edited at all:
// ItemPrefApply calls it again and gives up when it returns nullopt.
std::optional<ItemPrefForm> BoardObjects::ItemPrefFill() const
{
    // Card numbers start at 1 and slot 0 is not a card, so a list of size 4 allows selections 1 to
    // 3.
    if (st.pCmode != 1 || st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return std::nullopt;
    const ItemRecord &item = page().pCItem[st.pCsel];
    const QString kind = item.kind.value_or(QString());
    // A deleted card can keep its slot in the list, marked by its kind, so passing the range test
    // is not enough.
    if (kind == cardkind::Deleted)
        return std::nullopt;
    ItemPrefForm form;
    form.pKind = kind;
    form.kindLine = QStringLiteral("種別 : ") + captionOf(kind);
    form.numberLine = QStringLiteral("アイテム番号 : ") + QString::number(st.pCsel);
    // Text gets page 1, the three picture kinds page 2, the rest page 3. A linked picture
    // therefore lands on page 2, and the next line still gives it the link controls that page 3
    // cards have.
    form.page = kind == cardkind::Text ? 1 : isPictureKind(kind) ? 2 : 3;
    form.linkControls = form.page == 3 || kind == cardkind::PictFile || kind == cardkind::TbloFile;
    form.shownPath = form.linkControls ? linkNativePath(item.path.value_or(QString())) : QString();
    form.groups = pinloft::groupNames(page());
    // The form holds a row in the group list, not the group's own number; ItemPrefApply turns the
    // row back with groupAtRow.
    form.pNo = groupRowOf(page(), item.gno.value_or(0));
    form.pX = item.x.value_or(0);
    form.pY = item.y.value_or(0);
    form.pW = item.w.value_or(0);
    form.pH = item.h.value_or(0);
    form.pFrame = item.frame.value_or(0) == 1 ? 1 : 0;
    form.pColor = item.bkclr.value_or(0);
    // The sign of the colour value decides this: any negative value enables smoothing, while 0,
    // which also stands in for a missing colour, does not.
    form.smoothingEnabled = form.pColor < 0;
    form.pLock = item.locked.value_or(false);
    form.pMinX = pref(docpref::MinObjectWidth);
    form.pMinY = pref(docpref::MinObjectHeight);
    if (kind == cardkind::Text) {
        // Values beyond the three the dialog knows show as plain vertical text.
        const qint64 uflg = item.uflg.value_or(0);
        // So 0 and -4 give 0, 2 stays 2, and 1 or 7 gives 1.
        form.pUflg = uflg <= 0 ? 0 : uflg == 2 ? 2 : 1;
    }
    if (item.pict()) {
        form.pWpict = item.pict()->width();
        form.pHpict = item.pict()->height();
    }
    // A scale that is not in the list leaves the iterator at the end, and the form then shows row
    // 0.
    const auto scaleRow = std::find(kItemPrefScales.begin(), kItemPrefScales.end(), item.scale.value_or(0));
    form.pIndex = scaleRow == kItemPrefScales.end() ? 0 : scaleRow - kItemPrefScales.begin();
    // A missing encoding is looked up as "auto". For an unlisted one indexOf returns -1, which the
    // max raises to row 0.
    form.pEnc = std::max<qint64>(0, kItemPrefEncodings.indexOf(item.enco.value_or(QStringLiteral("auto"))));
    form.pIdxPath = m_documentPath;
    return form;
}

// Builds the changed card as a copy, records the step, and then replaces the card in one
// assignment. The page thus still holds the old card when the recorder is called and when the old
// and new paths are compared.
void BoardObjects::ItemPrefApply(const ItemPrefForm &answer)
{
    if (!ItemPrefFill())
        return;
    const qint64 n = st.pCsel;
    ItemRecord &item = page().pCItem[n];
    const QString kind = item.kind.value_or(QString());
    // This is null when the row names no group; the card then keeps the group it had.
    const GroupRecord *group = groupAtRow(page(), answer.pNo);

    ItemRecord after = item;
    if (group)
        after.gno = group->gno.value_or(0);
    after.x = answer.pX;
    after.y = answer.pY;
    // Sizes are raised to the document's minimum whatever the dialog returned: with a minimum of
    // 20, an answer of 5 is stored as 20.
    after.w = std::max(answer.pW, pref(docpref::MinObjectWidth));
    after.h = std::max(answer.pH, pref(docpref::MinObjectHeight));
    after.frame = answer.pFrame == 1 ? 1 : 0;
    after.bkclr = answer.pColor;
    after.locked = answer.pLock;
    // A card that becomes locked, or moves to a group whose gact is not set, must not stay
    // selected.
    if ((group && !group->gact.value_or(false)) || answer.pLock)
        after.selected = false;
    // Each kind takes only the settings it has.
    if (kind == cardkind::Text)
        after.uflg = std::clamp<qint64>(answer.pUflg, 0, 2);
    // A row outside the list leaves the old scale in place and also keeps the index below from
    // running past the array.
    if (isPictureKind(kind) && answer.pIndex >= 0 && answer.pIndex < qint64(kItemPrefScales.size()))
        after.scale = kItemPrefScales[size_t(answer.pIndex)];
    // An entry of "-" in the list is not an encoding, so choosing it changes nothing.
    if (kind == cardkind::TextFile && answer.pEnc >= 0 && answer.pEnc < kItemPrefEncodings.size()
        && kItemPrefEncodings[answer.pEnc] != u"-")
        after.enco = kItemPrefEncodings[answer.pEnc];
    // An empty path means no new target was given, and the card keeps its link.
    if (cardkind::isLink(kind) && !answer.pPath.isEmpty())
        after.path = linkStoredPath(answer.pPath);
    // The dialog can hand over a picture it has already loaded. It is stored directly, and the
    // flag then stops reloadLink from reading the file again further down.
    const bool newPicture = kind == cardkind::PictFile && !answer.pPic.isNull();
    if (newPicture)
        after.setPict(answer.pPic);

    // Most values are taken from the finished copy rather than from the answer, so the undo step
    // holds the sizes and settings after limiting, exactly as the card will have them.
    ItemPrefChoice choice;
    choice.groupIndex = answer.pNo;
    choice.x = after.x.value_or(0), choice.y = after.y.value_or(0);
    choice.w = after.w.value_or(0), choice.h = after.h.value_or(0);
    choice.frame = after.frame.value_or(0);
    choice.bkclr = after.bkclr.value_or(0);
    choice.locked = answer.pLock;
    choice.uflg = after.uflg.value_or(0);
    choice.path = after.path.value_or(QString());
    choice.picture = newPicture ? answer.pPic : QImage();
    choice.scale = after.scale.value_or(0);
    choice.enco = after.enco.value_or(QString());
    m_recorder.recordItemPref(st.pCsel, choice);

    // Both comparisons have to come before the assignment below; after it the two records are
    // equal and no change would be seen.
    const bool pathChanged = after.path != item.path;
    const bool encodingChanged = after.enco != item.enco;
    item = after;
    m_acts.growSheetFor(after.x.value_or(0), after.y.value_or(0), after.w.value_or(0), after.h.value_or(0));
    // The target is read once, and only when what is read has changed.
    if (readsTarget(kind) && !newPicture && (pathChanged || encodingChanged || kind != cardkind::TextFile))
        reloadLink(n, false);
    else if (pathChanged && !readsTarget(kind))
        page().pCItem[n].item = linkTargetText(kind, linkNativePath(after.path.value_or(QString())));
    documentChanged();
}

// Deletion is left to deleteObject, which gets the recorder as a callback. When it returns false,
// the editing field and the document's changed state are left as they were.
void BoardObjects::ItemDelete()
{
    const auto record = [this](const UndoStep &step) { return m_recorder.recordOrRefuse(step); };
    if (st.pCmode != 1 || !deleteObject(page().pCItem, st.pCsel, QStringLiteral("item"), record))
        return;
    // The editing field is switched off before documentChanged repaints the board.
    m_editor.EditFieldDisable();
    documentChanged();
}

// The number n, not a reference to the card, is kept while the dialog is open, so the record is
// looked up afresh afterwards.
void BoardObjects::ItemBkClr()
{
    if (st.pCmode != 1 || st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return;
    const qint64 n = st.pCsel;
    const QString kind = page().pCItem[n].kind.value_or(QString());
    if (kind == cardkind::Deleted)
        return;
    // This copy both seeds the dialog and receives its answer; a cancelled dialog therefore leaves
    // the card alone.
    qint64 colour = page().pCItem[n].bkclr.value_or(0);
    if (!gCardBackgroundDlg(m_view.shell().dialogParent(), colour, kind == cardkind::Text))
        return;
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("bkclr"))
        .set(QStringLiteral("before"), page().pCItem[n].bkclr.value_or(0))
        .set(QStringLiteral("after"), colour);
    // The step is recorded before the card changes. If the recorder refuses, the old colour stays
    // and there is no change without an undo step.
    if (!m_recorder.recordOrRefuse({r}))
        return;
    page().pCItem[n].bkclr = colour;
    documentChanged();
}

// Gives the card the size of its picture at the card's scale. The scale itself is not changed.
void BoardObjects::ItemSizeFit()
{
    if (st.pCsel < 1 || st.pCsel >= page().pCItem.size())
        return;
    const qint64 n = st.pCsel;
    ItemRecord &item = page().pCItem[n];
    if (!isPictureKind(item.kind.value_or(QString()))) {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("このアイテムは処理できません。"), QString());
        return;
    }
    // A link whose file was missing has no picture to measure.
    if (!item.pict() || item.pict()->isNull()) {
        gUi().beep();
        return;
    }
    // A card without a stored scale is measured at 100 percent.
    const qint64 scale = item.scale.value_or(100);
    // A picture 301 wide at scale 50 gives 150.5, which llround takes to 151; the document's
    // minimum width applies after that. The height is worked out the same way.
    const qint64 w = std::max<qint64>(std::llround(double(item.pict()->width()) * double(scale) / 100.0),
                                      pref(docpref::MinObjectWidth));
    const qint64 h = std::max<qint64>(std::llround(double(item.pict()->height()) * double(scale) / 100.0),
                                      pref(docpref::MinObjectHeight));
    // Width and height go into a single record as two numbered pairs, 1 for width and 2 for
    // height, so one undo restores both.
    UndoRecord r;
    r.set(QStringLiteral("kind"), QStringLiteral("item"))
        .set(QStringLiteral("no"), n)
        .set(QStringLiteral("key"), QStringLiteral("sizefit"))
        .set(QStringLiteral("before1"), item.w.value_or(0))
        .set(QStringLiteral("before2"), item.h.value_or(0))
        .set(QStringLiteral("after1"), w)
        .set(QStringLiteral("after2"), h);
    if (!m_recorder.recordOrRefuse({r}))
        return;
    item.w = w;
    item.h = h;
    documentChanged();
}

} // namespace pinloft
