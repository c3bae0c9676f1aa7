/*
 * Puts single undo records for items, figures, groups, sheet size, origin and document settings
 * through the journal and checks what comes back in both directions. The usual path is to bring
 * the page into the state after a change, hand the matching record to UndoPut, then call EditUndo
 * and EditRedo and compare the page with the two states. Changes that need the board or the editor
 * go through the fixture's host, which keeps lists and counters of its calls; these grow during a
 * test, so tests clear them or look at the last entry. Rows in pCItem and pDItem are numbered from
 * 1, and row 0 stays in place even when there are no objects.
 */
#include "document/undo/undojournal.h"

#include "document/undo/undodocpref.h"

#include "document/undofixture.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace pinloft {
namespace {

using test::rec;
using test::s;

// Adds to the shared undo fixture a plain card and a check that takes one item record through undo
// and redo. The helpers work on the fixture's page, so steps from successive calls in one test
// follow each other in the same journal.
class UndoRecordsTest : public test::UndoTest
{
protected:
    // Records the step with the document in its after state, then checks undo and redo.
    void roundTrip(const UndoRecord &record, const ItemRecord &before, const ItemRecord &after)
    {
        // The row is named by the record itself and is indexed without a check, so the caller must
        // have added an item of that number first. An ASSERT that fails in here ends only this
        // helper; the calling loop goes on with its next case.
        const qint64 no = record.value(u"no").toInteger();
        page.pCItem[no] = after;
        ASSERT_TRUE(UndoPut(page, {record}));
        ASSERT_TRUE(EditUndo(page));
        EXPECT_EQ(page.pCItem[no], before);
        ASSERT_TRUE(EditRedo(page));
        EXPECT_EQ(page.pCItem[no], after);
    }
    // The starting state that the records below repeat as their before values: a move starts from
    // 10, 20 and a resize from 100, 50. Changing a number here means changing those records too.
    // Fields not set here, such as path, frame and itemA, stay empty optionals.
    static ItemRecord card()
    {
        ItemRecord item;
        item.kind = s("text");
        item.x = 10, item.y = 20, item.w = 100, item.h = 50;
        item.bkclr = 0xFFFFFF;
        item.locked = false;
        item.selected = true;
        item.gno = 0;
        return item;
    }
};

// The records all name item 2, while item 1 is an identical card that serves as a witness: a
// replay that hits the wrong row shows up there.
TEST_F(UndoRecordsTest, ItemValuesGoBackAndForth)
{
    addItem(card());
    addItem(card());
    // A record together with the same change written as code. The function turns a copy of the
    // before state into the expected after state, so the two descriptions must agree.
    struct Case {
        UndoRecord record;
        std::function<void(ItemRecord &)> change;
    };
    // The before half of each record has to match card(), and the after half what the function
    // does. In the last case 64.6 by 33.2 is expected back as 65 by 33, so sizes are rounded to
    // the nearest whole number, not cut off.
    const QList<Case> cases = {
        {rec({{"kind", s("item")}, {"no", 2}, {"key", s("del")}, {"before", s("pictFile")}, {"after", s("del")}}),
         [](ItemRecord &i) { i.kind = s("del"); }},
        {rec({{"kind", s("item")}, {"no", 2}, {"key", s("lock")}, {"before", false}, {"after", true}}),
         [](ItemRecord &i) { i.locked = true; }},
        {rec({{"kind", s("item")}, {"no", 2}, {"key", s("bkclr")}, {"before", 0xFFFFFF}, {"after", 0}}),
         [](ItemRecord &i) { i.bkclr = 0; }},
        {rec({{"kind", s("item")}, {"no", 2}, {"key", s("move")}, {"beforeX", 10}, {"beforeY", 20},
              {"afterX", -30}, {"afterY", 45}}),
         [](ItemRecord &i) { i.x = -30, i.y = 45; }},
        {rec({{"kind", s("item")}, {"no", 2}, {"key", s("resize")}, {"beforeX", 100}, {"beforeY", 50},
              {"afterX", 120}, {"afterY", 70}}),
         [](ItemRecord &i) { i.w = 120, i.h = 70; }},
        // A fitted size may be fractional; it comes back whole.
        {rec({{"kind", s("item")}, {"no", 2}, {"key", s("sizefit")}, {"before1", 100.0}, {"before2", 50.0},
              {"after1", 64.6}, {"after2", 33.2}}),
         [](ItemRecord &i) { i.w = 65, i.h = 33; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record.key().toStdString());
        ItemRecord before = card();
        // The deletion record holds "pictFile" as the kind to return to, whereas card() is a
        // "text" item. Without this line the undone row would be compared with the wrong kind.
        if (c.record.key() == QLatin1String("del"))
            before.kind = s("pictFile");
        ItemRecord after = before;
        c.change(after);
        roundTrip(c.record, before, after);
        EXPECT_EQ(page.pCItem[1], card()) << "another item was touched";
    }
}

// One step holds four records, three of them with a key that replay does not know, under three
// different kinds. Figure 7 does not even exist, and still the step must not fail: the move in the
// same step has to be carried out, taking x from 90 back to 10.
TEST_F(UndoRecordsTest, UnknownKeyIsSkippedAndTheNextRecordStillReplays)
{
    addItem(card());
    page.pCItem[1].x = 90;
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("sparkle")}}),
                               rec({{"kind", s("fig")}, {"no", 7}, {"key", s("sparkle")}}),
                               rec({{"kind", s("all")}, {"key", s("sparkle")}, {"x", 1}}),
                               rec({{"kind", s("item")}, {"no", 1}, {"key", s("move")}, {"beforeX", 10},
                                    {"beforeY", 20}, {"afterX", 90}, {"afterY", 20}})}));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1], card());
    // The unknown "all" record carries an x, yet it must not be taken for a move of the origin,
    // which would leave an entry here.
    EXPECT_TRUE(host.zeros.isEmpty());
}

// Undoing a creation removes the row; redoing it has the host make the item again from the values
// in the record. The test therefore compares both the request the host receives and the rows that
// result.
TEST_F(UndoRecordsTest, MakingAnItemIsTakenBackAndMadeAgain)
{
    // Takes number 1, so that the item being made is number 2, as the record says.
    addItem(card());
    QImage picture(4, 3, QImage::Format_RGB32); // as PNG gives it back
    picture.fill(Qt::red);
    // The explicit length keeps the zero byte in the middle: 16 bytes before it, the zero itself
    // and 5 after it make 22. Without the length the array would end at the zero and the test
    // would no longer cover binary data.
    const QByteArray attr = QByteArray("bplist00 archive\0bytes", 22);
    // The values are positional and must agree with the named ones in the record below, since the
    // redo is compared with this whole structure. The styled text starts with a zero byte, so it
    // also needs its length given.
    UndoItemMake expected{s("pict"), 5, 6, 70, 80, 1, 0x123456, true, false, s("日本語のテキスト"),
                          QByteArray("\x00\xff\x10", 3), picture, 50, s("/ホーム/絵.png"), true,
                          s("効果"), 3, attr};
    UndoRecord record = rec({{"kind", s("item")}, {"no", 2}, {"key", s("makeItem")},
                             {"itemkind", expected.itemkind}, {"x", 5}, {"y", 6}, {"w", 70}, {"h", 80},
                             {"frame", 1}, {"bkclr", 0x123456}, {"selected", true}, {"locked", false},
                             {"st", expected.st}, {"sy", expected.sy}, {"scale", 50}, {"path", expected.path},
                             {"ef", true}, {"efs", expected.efs}, {"uflg", 3}, {"attr", attr}});
    // The picture is attached by a call of its own and is kept apart from the step's other values,
    // as a file in the picture folder.
    record.setPicture(s("p"), picture);
    // Brings the page into the state after the change. The host notes this call as well, so its
    // list is cleared next; otherwise the count after the redo would be 2 instead of 1.
    host.UndoRedoMakeItem(expected); // the board made it
    host.madeItems.clear();
    const ItemRecords made = page.pCItem;

    ASSERT_TRUE(UndoPut(page, {record}));
    EXPECT_TRUE(QFileInfo::exists(undoPictureFolder(page) + u"/1129"));
    ASSERT_TRUE(EditUndo(page));
    // One item is left but two rows, because row 0 is counted in the size and not in pCIcnt.
    EXPECT_EQ(page.pCIcnt, 1);
    EXPECT_EQ(page.pCItem.size(), 2);
    ASSERT_TRUE(EditRedo(page));
    ASSERT_EQ(host.madeItems.size(), 1);
    EXPECT_EQ(host.madeItems[0], expected);
    EXPECT_EQ(page.pCItem, made);
}

// A photograph pasted as JPEG is kept in the step as it came, not made into PNG on the
// window's thread, and comes back from it.
TEST_F(UndoRecordsTest, AJpegPictureIsKeptInTheStepAsItCame)
{
    addItem(card());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG"));
    // Built from the encoded bytes, not from the decoded image, so that the picture still has the
    // original JPEG data to hand on when the step is recorded.
    const Picture picture = Picture::fromBytes(jpeg);
    ASSERT_FALSE(picture.isNull());
    UndoItemMake expected{s("pict"), 5, 6, 40, 30, 1, 0, false, false, QString(), QByteArray(), picture, 100,
                          s("/ホーム/写真.jpg"), false, QString(), 0, QByteArray()};
    UndoRecord record = rec({{"kind", s("item")}, {"no", 2}, {"key", s("makeItem")},
                             {"itemkind", expected.itemkind}, {"x", 5}, {"y", 6}, {"w", 40}, {"h", 30},
                             {"frame", 1}, {"bkclr", 0}, {"selected", false}, {"locked", false},
                             {"st", QString()}, {"sy", QByteArray()}, {"scale", 100}, {"path", expected.path},
                             {"ef", false}, {"efs", QString()}, {"uflg", 0}, {"attr", QByteArray()}});
    record.setPicture(s("p"), picture);
    host.UndoRedoMakeItem(expected);
    host.madeItems.clear();

    ASSERT_TRUE(UndoPut(page, {record}));
    // Recording must not have caused a PNG to be made. The file in the picture folder is then
    // compared byte for byte with the JPEG data, which an encoding done afresh would not be sure
    // to match.
    EXPECT_FALSE(picture.hasPngFile());
    QFile kept(undoPictureFolder(page) + u"/1129");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), jpeg);
    ASSERT_TRUE(EditUndo(page));
    ASSERT_TRUE(EditRedo(page));
    ASSERT_EQ(host.madeItems.size(), 1);
    // The size is enough here, as the stored bytes were already compared above. It shows that the
    // redo could read the picture back from them.
    EXPECT_EQ(host.madeItems[0].picture.size(), QSize(40, 30));
}

TEST_F(UndoRecordsTest, TextItemWithoutStyledTextOrPictureIsMadeWithoutThem)
{
    // A picture left by an earlier step of the same number must not reach the new item.
    QImage stale(2, 2, QImage::Format_RGB32);
    stale.fill(Qt::blue);
    ASSERT_TRUE(QDir().mkpath(undoPictureFolder(page)));
    // Put under the very name that the tests above find the first step's picture under, so a
    // replay that merely looks for a file would pick up this blue square.
    ASSERT_TRUE(stale.save(undoPictureFolder(page) + u"/1129", "png"));

    // No picture is set on this record, and attr is an empty value. The redo has to tell both
    // apart from data that is present but empty.
    UndoRecord record = rec({{"kind", s("item")}, {"no", 1}, {"key", s("makeItem")}, {"itemkind", s("text")},
                             {"x", 0}, {"y", 0}, {"w", 10}, {"h", 10}, {"frame", 0}, {"bkclr", 0},
                             {"selected", false}, {"locked", false}, {"st", s("")}, {"sy", QByteArray()},
                             {"scale", 100}, {"path", s("")}, {"ef", false}, {"efs", s("")}, {"uflg", 0},
                             {"attr", PlistValue()}});
    addItem(card());
    ASSERT_TRUE(UndoPut(page, {record}));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCIcnt, 0);
    ASSERT_TRUE(EditRedo(page));
    ASSERT_EQ(host.madeItems.size(), 1);
    // An empty value comes back as no attr at all, not as a byte array of length zero.
    EXPECT_FALSE(host.madeItems[0].attr.has_value());
    EXPECT_TRUE(host.madeItems[0].picture.isNull());
}

// Follows one editing session as four steps: the editor opens, text is typed, styled text is
// emptied from position 3, and the editor closes. The session is undone to its start, with one
// redo on the way, and then redone to its end, checking where the editor stands and what the item
// holds.
TEST_F(UndoRecordsTest, EditorTextStepsMoveTheEditorAndTheItemText)
{
    ItemRecord item = card();
    item.itemA = QByteArray("opened");
    addItem(item);
    // The same three texts appear as before or after values in the records and as plain byte
    // arrays in the expectations, so each replayed side can be recognised by its word.
    const PlistValue opened(QByteArray("opened")), typed(QByteArray("typed")), more(QByteArray("more"));

    // Opening the editor on the item, at (40, 60), from its parked place.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("efSet")}, {"beforeX", 0},
                                    {"beforeY", -1000}, {"afterX", 40}, {"afterY", 60}, {"itemA", opened}})}));
    // Typing, and a change that emptied the styled text from position 3.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("edit")}, {"at", 0},
                                    {"before", opened}, {"after", typed}})}));
    // The empty after value means that nothing stands there any more. It reaches the host as an
    // empty optional, which is what the replacements checked below expect.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("edit")}, {"at", 3},
                                    {"before", typed}, {"after", PlistValue()}})}));
    // Closing the editor with changed text.
    page.pCItem[1].itemA = QByteArray("more");
    // This record holds two places besides the two texts: 42, 60 where the editor was open and 42,
    // -1000 where it is parked. It has no size, so the 100 by 50 expected later is that of the
    // card.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("textS")}, {"before", opened},
                                    {"after", more}, {"beforeX", 42}, {"beforeY", 60}, {"afterX", 42},
                                    {"afterY", -1000}})}));

    ASSERT_TRUE(EditUndo(page)); // textS: the editor comes back open, the item keeps its text
    EXPECT_EQ(host.editorPlaces.last(), (QList<qint64>{42, 60, 100, 50}));
    EXPECT_EQ(host.editorTexts.last(), QByteArray("more"));
    EXPECT_EQ(page.pCItem[1].itemA, QByteArray("more"));
    // An edit step puts one side in place of the other where the change was made.
    using Replacement = std::tuple<qint64, std::optional<QByteArray>, std::optional<QByteArray>>;
    // The three parts are the position, the text that is taken out and the text that is put in.
    // Undo takes out the after side and puts in the before side, so here nothing is replaced by
    // "typed" at position 3; the redo below swaps the last two.
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(host.editorReplacements.last(), Replacement(3, std::nullopt, QByteArray("typed")));
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(host.editorReplacements.last(), Replacement(3, QByteArray("typed"), std::nullopt));
    ASSERT_TRUE(EditUndo(page));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(host.editorReplacements.last(), Replacement(0, QByteArray("typed"), QByteArray("opened")));
    ASSERT_TRUE(EditUndo(page)); // efSet: parked again, not editing
    EXPECT_EQ(host.editorPlaces.last(), (QList<qint64>{0, -1000, 100, 50}));
    EXPECT_EQ(host.editing.last(), false);
    // With the whole session undone the item holds "opened" again, the value that the opening step
    // carries as itemA. Undoing the closing step alone had left "more" in place.
    EXPECT_EQ(page.pCItem[1].itemA, QByteArray("opened"));

    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(host.editorPlaces.last(), (QList<qint64>{40, 60, 100, 50}));
    EXPECT_EQ(host.editing.last(), true);
    // The opening step has been redone above, so three remain: the two edits and the closing step,
    // which parks the editor again at 42, -1000.
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(host.editorPlaces.last(), (QList<qint64>{42, -1000, 100, 50}));
    EXPECT_EQ(page.pCItem[1].itemA, QByteArray("more"));
    // A lower bound on purpose: ten replays have run by now, and the test does not fix how many of
    // them must reseat the editor.
    EXPECT_GE(host.reseats, 5);
}

// Two steps on two different items, undone in reverse order. The text step has no before value,
// and the link step must also make the host reload the item whose path changed.
TEST_F(UndoRecordsTest, JoinedTextAndRelinkedPathGoBack)
{
    addItem(card());
    ItemRecord link = card();
    link.kind = s("textFile");
    addItem(link);
    page.pCItem[1].itemA = QByteArray("joined");
    page.pCItem[2].path = s("/新しい/ファイル.txt");
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("textP")},
                                    {"before", PlistValue()}, {"after", QByteArray("joined")}})}));
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 2}, {"key", s("linkCng")},
                                    {"before", s("/古い/ファイル.txt")}, {"after", s("/新しい/ファイル.txt")}})}));

    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[2].path, s("/古い/ファイル.txt"));
    // Exactly one reload, for item 2. The test compares the whole list, so a second reload or one
    // for another item fails.
    EXPECT_EQ(host.reloads, QList<qint64>{2});
    ASSERT_TRUE(EditUndo(page));
    // An empty before value removes the text, so the optional has no value; an empty byte array
    // would not pass.
    EXPECT_FALSE(page.pCItem[1].itemA.has_value());
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pCItem[1].itemA, QByteArray("joined"));
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pCItem[2].path, s("/新しい/ファイル.txt"));
}

// Texts and archives of a long card are written from where the record holds them, the text
// a stretch at a time: what comes back is the whole text as UTF-8 gives it, however its
// surrogate pairs fall across stretches, and lone halves as replacement characters.
TEST_F(UndoRecordsTest, ALongCardsTextsComeBackWhole)
{
    QString text;
    // Each round fills up to one unit short of the boundary and then adds a character of two
    // units. For 64 * 1024 its halves are units 65535 and 65536. The third boundary is one unit
    // further on, so that pair lies at 196608 and 196609, both past the multiple of 64 * 1024.
    for (const qsizetype boundary : {qsizetype(64 * 1024), qsizetype(128 * 1024), qsizetype(192 * 1024) + 1}) {
        // Mixes characters of three, two and one bytes in UTF-8, so that positions in the text and
        // in the written bytes drift apart. An empty text starts with the three-byte one, since 0
        // is divisible by 7.
        while (text.size() < boundary - 1)
            text += text.size() % 7 == 0 ? QStringLiteral("日") : text.size() % 5 == 0 ? QStringLiteral("é") : QStringLiteral("a");
        text += QStringLiteral("\U0001F600"); // its halves on either side of the boundary
    }
    text += QChar(0xD800); // a lone high half
    text += QStringLiteral("x");
    // The "x" in between matters: directly after the high half this low half would complete a
    // pair, and neither would be alone any more.
    text += QChar(0xDC00); // a lone low half
    const QString before = text + QStringLiteral("前");
    const QByteArray beforeArchive(300 * 1024, 'B'), afterArchive(200 * 1024, 'A');
    const QByteArray beforeStyle(100 * 1024, 's');

    addItem(card());
    ItemRecord &item = page.pCItem[1];
    item.itemA = afterArchive;
    item.item = s("after");
    // This form of the text record carries three pairs: the archive, the plain text and the style.
    // The page was given the after archive and text beforehand, so the undo has to change them.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("textP")}, {"before", beforeArchive},
                                    {"after", afterArchive}, {"beforeItem", before}, {"afterItem", s("after")},
                                    {"beforeStyle", beforeStyle}, {"afterStyle", QByteArray()}})}));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].itemA, beforeArchive);
    EXPECT_EQ(page.pCItem[1].item, QString::fromUtf8(before.toUtf8()));
    // The length stays the same although the lone halves change: each is one unit, and so is the
    // replacement character that takes its place.
    EXPECT_EQ(page.pCItem[1].item->size(), before.size());
    EXPECT_EQ(page.pCItem[1].style(), beforeStyle);
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pCItem[1].itemA, afterArchive);
    EXPECT_EQ(page.pCItem[1].item, s("after"));
}

// Builds the record of a settings change from two whole items. Both must have group, place, size,
// colour, selected and locked set, because these are dereferenced without a check; the other
// fields fall back to 0, an empty text or a null picture.
UndoRecord itemPref(qint64 no, const QString &kind, const ItemRecord &b, const ItemRecord &a)
{
    UndoRecord r = rec({{"kind", s("item")}, {"no", no}, {"key", s("pref")}, {"itemkind", kind}});
    // Writes one side of the change. The side's letter is appended to each name, so "gno" becomes
    // "gnoB" for the state before and "gnoA" for the state after, and both sides fit in one
    // record.
    const auto half = [&r](const char *side, const ItemRecord &i) {
        const auto k = [side](const char *name) -> QString { return QString::fromLatin1(name) + QLatin1String(side); };
        r.set(k("gno"), *i.gno).set(k("x"), *i.x).set(k("y"), *i.y).set(k("w"), *i.w).set(k("h"), *i.h);
        r.set(k("frame"), i.frame.value_or(0)).set(k("bkclr"), *i.bkclr).set(k("selected"), *i.selected);
        r.set(k("locked"), *i.locked).set(k("uflg"), i.uflg.value_or(0)).set(k("scale"), i.scale.value_or(0));
        r.set(k("path"), i.path.value_or(QString())).set(k("enco"), i.enco.value_or(QString()));
        r.setPicture(k("pict"), i.pict().value_or(QImage()));
    };
    half("B", b);
    half("A", a);
    return r;
}

// Which settings a replay touches depends on the kind of card. The record always holds the full
// set, and the test works out for each kind which of them must stay as they are when the change is
// undone.
TEST_F(UndoRecordsTest, SettingsOfACardGoBackAndForth)
{
    QImage own(3, 3, QImage::Format_RGB32), chosen(5, 5, QImage::Format_RGB32);
    own.fill(Qt::green);
    chosen.fill(Qt::yellow);
    // newPicture says that the change also chose another picture, and reloads that the host must
    // load the card's content again on undo and on redo.
    struct Case {
        const char *kind;
        bool newPicture;
        bool reloads;
    };
    for (const Case &c : {Case{"text", false, false}, Case{"pict", false, false}, Case{"pictFile", true, true},
                          Case{"child", false, false}, Case{"textFile", false, true}}) {
        SCOPED_TRACE(c.kind);
        // Starts each kind with an empty document and journal: row 0 stays, so the next item is
        // number 1 again, and the step positions go back to 0.
        page.pCItem.resize(1);
        page.pCIcnt = 0;
        page.pUndoPos = page.pUndoMax = 0;
        page.pUndo = page.pRedo = false;
        host.reloads.clear();
        ItemRecord before = card();
        before.kind = s(c.kind);
        before.frame = 0, before.uflg = 0, before.scale = 100;
        before.path = s("/old"), before.enco = s("UTF-8");
        before.setPict(own);
        ItemRecord after = before;
        after.gno = 3, after.x = -5, after.w = 300, after.bkclr = 0, after.locked = true, after.selected = false;
        after.uflg = 2, after.scale = 50, after.path = s("/new"), after.enco = s("Shift-JIS");
        if (c.newPicture)
            after.setPict(chosen);
        const qint64 no = addItem(after);
        // What the record is built from, as opposed to what the page holds. Without a new picture
        // the after side is recorded as a null one, and the redo is still expected to leave the
        // card's own picture in place.
        ItemRecord recorded = after;
        if (!c.newPicture)
            recorded.setPict(std::nullopt); // the dialog hands over a picture only for a new file
        const UndoRecord record = itemPref(no, s(c.kind), before, recorded);

        // Settings that a kind does not replay keep their after value even when undone. A "text"
        // card, for example, goes from scale 100 to 50 and is still expected at 50 after the undo,
        // while a "pict" card returns to 100. The adjustments below list these exceptions kind by
        // kind.
        ItemRecord expectBefore = before, expectAfter = after;
        const QString kind = s(c.kind);
        if (kind == u"text" || kind == u"child") { // neither picture nor scale nor encoding
            expectBefore.setPict(after.pict()), expectBefore.scale = after.scale, expectBefore.enco = after.enco;
        }
        if (kind == u"text")
            expectBefore.path = after.path;
        if (kind == u"textFile")
            expectBefore.setPict(after.pict()), expectBefore.scale = after.scale;
        if (kind == u"pict")
            expectBefore.path = after.path, expectBefore.enco = after.enco;
        if (kind == u"pictFile")
            expectBefore.enco = after.enco;
        roundTrip(record, expectBefore, expectAfter);
        // Two reloads are one for the undo and one for the redo, both run by roundTrip.
        EXPECT_EQ(host.reloads.size(), c.reloads ? 2 : 0);
    }
}

// Covers deleting, moving and changing the settings of a figure, then the special case of lines,
// which never take a fill.
TEST_F(UndoRecordsTest, FigureChangesGoBackAndForth)
{
    FigureRecord rect;
    rect.kind = s("rect"), rect.gno = 0, rect.x1 = 1, rect.y1 = 2, rect.x2 = 30, rect.y2 = 40;
    rect.pen = 1, rect.color = 0, rect.colorF = -1, rect.selected = true;
    addFigure(rect);
    struct Case {
        UndoRecord record;
        std::function<void(FigureRecord &)> change;
    };
    // The before side repeats the rectangle set up above and must stay in step with it. Only the
    // kinds, the fill after the change and the selection vary, as the line case at the end needs
    // other kinds and a fill.
    const auto pref = [](const char *kindB, const char *kindA, qint64 fillA, bool selA) {
        return rec({{"kind", s("fig")}, {"no", 1}, {"key", s("pref")}, {"figkindB", s(kindB)}, {"gnoB", 0},
                    {"x1B", 1}, {"y1B", 2}, {"x2B", 30}, {"y2B", 40}, {"penB", 1}, {"colorB", 0},
                    {"colorFB", -1}, {"selectedB", true}, {"figkindA", s(kindA)}, {"gnoA", 4}, {"x1A", 5},
                    {"y1A", 6}, {"x2A", 7}, {"y2A", 8}, {"penA", 3}, {"colorA", 0xFF0000},
                    {"colorFA", fillA}, {"selectedA", selA}});
    };
    const QList<Case> cases = {
        {rec({{"kind", s("fig")}, {"no", 1}, {"key", s("del")}, {"before", s("rect")}, {"after", s("del")}}),
         [](FigureRecord &f) { f.kind = s("del"); }},
        {rec({{"kind", s("fig")}, {"no", 1}, {"key", s("move")}, {"beforeX1", 1}, {"beforeY1", 2},
              {"beforeX2", 30}, {"beforeY2", 40}, {"afterX1", 11}, {"afterY1", 12}, {"afterX2", 45},
              {"afterY2", 52}}),
         [](FigureRecord &f) { f.x1 = 11, f.y1 = 12, f.x2 = 45, f.y2 = 52; }},
        {pref("rect", "rect", 0xFFFFFF, false),
         [](FigureRecord &f) {
             f.gno = 4, f.x1 = 5, f.y1 = 6, f.x2 = 7, f.y2 = 8, f.pen = 3, f.color = 0xFF0000;
             f.colorF = 0xFFFFFF, f.selected = false;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record.key().toStdString());
        const FigureRecord before = rect;
        FigureRecord after = before;
        c.change(after);
        // Replaces the whole row, so a case does not depend on what the previous one left behind.
        page.pDItem[1] = after;
        ASSERT_TRUE(UndoPut(page, {c.record}));
        ASSERT_TRUE(EditUndo(page));
        EXPECT_EQ(page.pDItem[1], before);
        ASSERT_TRUE(EditRedo(page));
        EXPECT_EQ(page.pDItem[1], after);
    }

    // A line has no fill on either side, whatever the record holds.
    page.pDItem[1].kind = s("line");
    ASSERT_TRUE(UndoPut(page, {pref("line", "lineTE", 0x00FF00, true)}));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pDItem[1].kind, s("line"));
    EXPECT_EQ(page.pDItem[1].colorF, -1);
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pDItem[1].kind, s("lineTE"));
    // The redo is the telling half: the record holds 0x00FF00 as the fill after the change, and
    // the line must still end up with -1.
    EXPECT_EQ(page.pDItem[1].colorF, -1);
}

TEST_F(UndoRecordsTest, MakingAFigureIsTakenBackAndMadeAgain)
{
    // Positional again, and in another order than the record: here pen and colours come before the
    // coordinates. The redo must bring each named value to its own place.
    const UndoFigureMake line{s("lineTB"), 2, 0x102030, -1, 1, 2, 300, 400, false};
    host.MakeFigure2Redo(line);
    host.madeFigures.clear();
    const FigureRecords made = page.pDItem;
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("fig")}, {"no", 1}, {"key", s("makeFig")},
                                    {"figkind", s("lineTB")}, {"x1", 1}, {"y1", 2}, {"x2", 300}, {"y2", 400},
                                    {"pen", 2}, {"color", 0x102030}, {"selected", false}, {"colorF", -1}})}));
    // Fixes the length of the step file at 54 bytes, so a change in how this record is stored is
    // noticed here even if it still replays correctly.
    EXPECT_EQ(QFileInfo(undoStepFile(page, 1)).size(), 4 + 4 + 2 + 8 + 7 + 28 + 1);
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pDIcnt, 0);
    EXPECT_EQ(page.pDItem.size(), 1);
    ASSERT_TRUE(EditRedo(page));
    ASSERT_EQ(host.madeFigures.size(), 1);
    EXPECT_EQ(host.madeFigures[0], line);
    EXPECT_EQ(page.pDItem, made);
}

// Dissolving a group is one step of two records: the group numbers of the members and the list of
// groups. A single undo has to restore both, otherwise members would point to a group that is not
// in the list.
TEST_F(UndoRecordsTest, DissolvingAGroupRestoresMembersThenTheList)
{
    ItemRecord member = card();
    member.gno = 0;
    addItem(member); // 1
    addItem(member); // 2
    FigureRecord figure;
    figure.kind = s("oval"), figure.gno = 0;
    addFigure(figure);
    page.pGroup = {GroupRecord{s("未分類"), 0, true}};

    // maxItem and maxFig are the last index, not the count: 1 stands for the two rows noI0 and
    // noI1, and 0 for the single row noF0.
    const UndoRecord clear = rec({{"kind", s("group")}, {"key", s("clear")}, {"maxItem", 1}, {"noI0", 1},
                                  {"beforeI0", 2}, {"afterI0", 0}, {"noI1", 2}, {"beforeI1", 2},
                                  {"afterI1", 0}, {"maxFig", 0}, {"noF0", 1}, {"beforeF0", 2},
                                  {"afterF0", 0}});
    // The list counts the same way, two groups before and one after. One group number is given as
    // the real number 2.0 and must come back as the whole number 2, or the group would not match
    // its members.
    const UndoRecord list = rec({{"kind", s("group")}, {"key", s("makeGroup")}, {"maxB", 1}, {"gnoB0", 0},
                                 {"gnamB0", s("未分類")}, {"gactB0", true}, {"gnoB1", 2.0},
                                 {"gnamB1", s("名称未設定")}, {"gactB1", false}, {"maxA", 0}, {"gnoA0", 0},
                                 {"gnamA0", s("未分類")}, {"gactA0", true}});
    ASSERT_TRUE(UndoPut(page, {clear, list}));

    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].gno, 2);
    EXPECT_EQ(page.pCItem[2].gno, 2);
    EXPECT_EQ(page.pDItem[1].gno, 2);
    EXPECT_EQ(page.pGroup, (GroupRecords{GroupRecord{s("未分類"), 0, true}, GroupRecord{s("名称未設定"), 2, false}}));
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pCItem[1].gno, 0);
    EXPECT_EQ(page.pDItem[1].gno, 0);
    EXPECT_EQ(page.pGroup, (GroupRecords{GroupRecord{s("未分類"), 0, true}}));
}

// A dissolved group's member rows name objects by number: a number equal to the count of
// rows (one past the last object) is refused, and the step changes nothing.
TEST_F(UndoRecordsTest, MemberRowsPastTheLastObjectAreRefused)
{
    ItemRecord member = card();
    member.gno = 2;
    addItem(member); // 1
    FigureRecord figure;
    figure.kind = s("oval"), figure.gno = 2;
    addFigure(figure); // 1
    // With one object each, both lists have size 2, so number 2 is the first that does not exist.
    // Each case pairs one such number with a valid one, so a single bad row in either part must be
    // enough to refuse the step.
    const struct {
        const char *name;
        qint64 item, figure;
    } cases[] = {{"item", page.pCItem.size(), 1}, {"figure", 1, page.pDItem.size()}};
    for (const auto &c : cases) {
        const UndoRecord clear = rec({{"kind", s("group")}, {"key", s("clear")}, {"maxItem", 0}, {"noI0", c.item},
                                      {"beforeI0", 2}, {"afterI0", 0}, {"maxFig", 0}, {"noF0", c.figure},
                                      {"beforeF0", 2}, {"afterF0", 0}});
        // Recording accepts the record; the numbers are checked against the page only when the
        // step is replayed, which is why the refusal is expected from EditUndo.
        ASSERT_TRUE(UndoPut(page, {clear})) << c.name;
        const ItemRecords items = page.pCItem;
        const FigureRecords figures = page.pDItem;
        EXPECT_FALSE(EditUndo(page)) << c.name;
        EXPECT_EQ(page.pCItem, items) << c.name;
        EXPECT_EQ(page.pDItem, figures) << c.name;
    }
}

TEST_F(UndoRecordsTest, ClearWithoutMembersChangesNothing)
{
    addItem(card());
    page.pGroup = {GroupRecord{s("未分類"), 0, true}};
    // A last index of -1 means no rows at all, and the record then holds none. Read as a count or
    // without this case in mind, it would lead to looking up rows that are not there.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("group")}, {"key", s("clear")}, {"maxItem", -1},
                                    {"maxFig", -1}})}));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1], card());
    EXPECT_EQ(page.pGroup.size(), 1);
}

TEST_F(UndoRecordsTest, SheetSizeAndOriginMoveReplayThroughThePane)
{
    page.pPref[3] = 900, page.pPref[4] = 700;
    // Entries 27 to 30 are the largest x and y and the smallest x and y, entries 3 and 4 the width
    // and height. They agree with each other: 800 - (-100) is 900, and 600 - (-100) is 700.
    page.pPref[27] = 800, page.pPref[28] = 600, page.pPref[29] = -100, page.pPref[30] = -100;
    const UndoRecord size = rec({{"kind", s("size")}, {"beforeWidth", 500}, {"beforeHeight", 400},
                                 {"beforeXmax", 500}, {"beforeYmax", 400}, {"beforeXmin", 0},
                                 {"beforeYmin", 0}, {"afterWidth", 900}, {"afterHeight", 700},
                                 {"afterXmax", 800}, {"afterYmax", 600}, {"afterXmin", -100},
                                 {"afterYmin", -100}});
    ASSERT_TRUE(UndoPut(page, {size}));
    EXPECT_EQ(QFileInfo(undoStepFile(page, 1)).size(), 57);
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pPref[3], 500);
    EXPECT_EQ(page.pPref[4], 400);
    EXPECT_EQ(page.pPref[27], 500);
    EXPECT_EQ(page.pPref[29], 0);
    EXPECT_EQ(host.sizes, 1);
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pPref[28], 600);
    EXPECT_EQ(page.pPref[30], -100);

    // An origin move stores only one offset and no before side. Undo applies it with both signs
    // turned, so -150, 40 is replayed as 150, -40, and redo applies it as it stands.
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("all")}, {"key", s("zeroMove")}, {"x", -150}, {"y", 40}})}));
    EXPECT_EQ(QFileInfo(undoStepFile(page, 2)).size(), 4 + 4 + 9 + 8);
    ASSERT_TRUE(EditUndo(page));
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(host.zeros, (QList<std::pair<qint64, qint64>>{{150, -40}, {-150, 40}}));
}

// The settings travel as one encoded text per side, so a side is either decoded completely or
// refused. The first half uses values that are hard to encode, the second half damages the text.
TEST_F(UndoRecordsTest, DocumentSettingsGoBackWholeAndADamagedSideChangesNothing)
{
    DocPrefSettings before = docPrefSettingsOf(page);
    before.pref[12] = 0xFFFFFF;
    before.prefS[1] = s("Noto Sans CJK JP");
    DocPrefSettings after = before;
    after.pref[12] = 0x123456;
    after.pref[3] = 1234567890123; // wider than 32 bits
    // Quotes, a comma and a line break inside a name would split the encoded text if they were not
    // escaped.
    after.prefS[1] = s("IPA \"ゴシック\",\n2");
    page.pPref = after.pref;
    page.pPrefS = after.prefS;
    ASSERT_TRUE(UndoPut(page, {docPrefRecord(before, after)}));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(docPrefSettingsOf(page), before);
    EXPECT_EQ(host.docPrefs, 1);
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(docPrefSettingsOf(page), after);

    // An empty text, a list given as a string and a bare array must all yield no settings, rather
    // than a partly filled set.
    for (const QString &damaged : {s(""), s("{\"pref\":\"1,2\",\"prefS\":[]}"), s("[1]")})
        EXPECT_FALSE(decodeDocPrefSettings(damaged).has_value()) << damaged.toStdString();
    // Every zero standing between two commas becomes a letter, which leaves the outer form intact
    // but makes a number unreadable. It relies on the encoded settings containing such a zero.
    QString shortSide = encodeDocPrefSettings(before);
    shortSide.replace(s(",0,"), s(",x,"));
    UndoRecord bad = docPrefRecord(before, after);
    bad.set(s("before"), shortSide);
    ASSERT_TRUE(UndoPut(page, {bad}));
    EXPECT_FALSE(EditUndo(page));
    EXPECT_EQ(docPrefSettingsOf(page), after);
    // Still the two calls from the undo and redo above: the refused step must not reach the host,
    // just as it leaves the page unchanged.
    EXPECT_EQ(host.docPrefs, 2);
}

} // namespace
} // namespace pinloft
