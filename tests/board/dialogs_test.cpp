// The board's settings dialogs through their drivers: filled from a document, read back,
// applied as undo steps; the document settings as one step; delete by condition; the picture export's copy.
#include "boardfixture.h"

#include "common/dialogfields/boardwinpreffields.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/dialogfields/figureprefdlgfields.h"
#include "common/dialogfields/itemprefdlgfields.h"
#include "common/dialogfields/seldeldlgfields.h"
#include "document/pagerecords.h"

#include <QFile>

#include <functional>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Builds the answer a user's colour choice would give, to be queued in ui->colourAnswers. The
// value is read as 0xRRGGBB; QColor::fromRgb ignores the alpha byte, so 0x123456 gives an opaque
// colour although its top byte is 0.
ColourAnswer chosen(qint64 rgb, bool transparent = false)
{
    ColourAnswer answer;
    answer.confirmed = true;
    answer.transparent = transparent;
    answer.colour = QColor::fromRgb(QRgb(rgb));
    return answer;
}

// Shared ground for the tests below. Most follow one pattern: put an answer in a queue of ui, run
// the dialog through board.dialogs(), then look at the records, at view.saveStates and at what
// undoRedo brings back. undoRedo(true) takes a step back, undoRedo(false) repeats it.
class Dialogs : public BoardTest
{
protected:
    void SetUp() override
    {
        // The base class must set up first, since newDocument() and the group below work on the
        // board it provides.
        BoardTest::SetUp();
        newDocument();
        GroupRecord second;
        second.gnam = QStringLiteral("二");
        // The number differs from the row on purpose of the checks: group 7 sits in menu row 1, so
        // code that mixed up row and group number would fail here.
        second.gno = 7;
        second.gact = true;
        board.page().pGroup.append(second);
    }
    // The fixture: a vertical text card with smoothing, a picture card at 50 %, a text link
    // read as UTF-8, each with its own frame, lock and group.
    void fixture()
    {
        // Each record reference below is finished with before the next addCard, so none has to
        // stay valid while the item container grows.
        text = addCard(AttributedString(QStringLiteral("縦")), 10, 20, 150, 60, 2);
        ItemRecord &t = board.page().pCItem[text];
        // -2 is a transparent background with smoothing. Without smoothing it is -1, and values
        // from 0 up are colours.
        t.bkclr = -2;
        t.locked = true;
        t.gno = 7;
        picture = addCard(AttributedString(), 200, 30, 120, 90, 0, QStringLiteral("pict"));
        ItemRecord &p = board.page().pCItem[picture];
        // Real pixels are needed because the dialog reports the picture's own size: 300 wide, even
        // though the card shows it at 50 %.
        p.setPict(QImage(300, 30, QImage::Format_RGB32));
        p.scale = 50;
        p.frame = 1;
        link = addCard(AttributedString(), 40, 300, 150, 40, 0, QStringLiteral("textFile"));
        ItemRecord &l = board.page().pCItem[link];
        l.path = QStringLiteral("/tmp/none.txt");
        l.enco = QStringLiteral("UTF-8");
        // An opaque colour, so that the smoothing box is disabled for this card, in contrast to
        // the text card.
        l.bkclr = 0x336699;
    }
    // Indexes into pCItem, set by fixture(). A test that doesn't call it finds 0 in all three and
    // must not use them.
    qint64 text = 0, picture = 0, link = 0;
};

// Takes each card through the whole round trip: record to fields, the confirm button's handler,
// fields to record. The three cards fill three different pages of the dialog, so a field lost on
// one page shows up as a changed record.
TEST_F(Dialogs, ItemSettingsReadBackUnchangedLeaveEveryItemAsItWas)
{
    fixture();
    for (const qint64 n : {text, picture, link}) {
        SCOPED_TRACE(n);
        // A copy, not a reference: applyItemPref writes to this same record, and a reference would
        // compare it with itself.
        const ItemRecord before = board.page().pCItem[n];
        ItemPrefDlgFields d = board.dialogs().itemPrefFields(n);
        // The confirm handler settles derived values such as the background, where the colour and
        // the smoothing box together give -1 or -2. It has to run before the fields are applied.
        ItemPref_PushButton2(d);
        board.dialogs().applyItemPref(n, d);
        EXPECT_EQ(board.page().pCItem[n], before);
        EXPECT_TRUE(board.page().pUndo); // confirming is a step, changed or not
    }
}

TEST_F(Dialogs, ReadingForADialogOrAPointerHitMarksNoRecordChanged)
{
    // A record handed out for writing is drawn and indexed again, and a dialog opened and
    // cancelled must leave the document as it was: the reads go through the const document.
    fixture();
    const qint64 line = addFigure("line", 100, 100, 160, 105, true);
    // Mode 1 together with pCsel or pDsel makes this card and this figure the ones the settings
    // commands work on; without them the cases below would have nothing to read.
    board.state().pCmode = 1;
    board.state().pCsel = picture;
    board.state().pDmode = 1;
    board.state().pDsel = line;
    struct Case {
        const char *what;
        std::function<void()> read;
    };
    // The first two cases queue no answer, which counts as cancelling the dialog. The pointer case
    // hits (210, 40), 10 inside the picture card's left and top edges at (200, 30) and clear of
    // the text card, which ends at x = 160.
    const Case cases[] = {
        {"item settings cancelled", [&] { board.dialogs().ItemPref(); }},
        {"figure settings cancelled", [&] { board.dialogs().FigurePref(); }},
        {"item settings form", [&] { EXPECT_TRUE(board.objects().ItemPrefFill()); }},
        {"figure settings form", [&] { EXPECT_TRUE(board.objects().FigurePrefFill()); }},
        {"card under the pointer", [&] { EXPECT_EQ(board.gestures().itemAt(210, 40), picture); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Handing out a record for writing moves the generation on even if nothing is then
        // written, so equal numbers before and after show more than equal records would. They are
        // taken anew for each case, which keeps one failure from spreading to the next.
        const quint64 items = board.page().pCItem.changes().generation();
        const quint64 figures = board.page().pDItem.changes().generation();
        view.saveStates.clear();
        c.read();
        EXPECT_EQ(board.page().pCItem.changes().generation(), items);
        EXPECT_EQ(board.page().pDItem.changes().generation(), figures);
        EXPECT_TRUE(view.saveStates.isEmpty());
        EXPECT_FALSE(board.pChanged());
    }
}

TEST_F(Dialogs, ItemSettingsFillShowsThePageAndTheRowsOfTheItem)
{
    fixture();
    // Page 1 is for text cards, 2 for pictures and 3 for text links; the rows checked below are
    // translations of record values into menu positions.
    const ItemPrefDlgFields t = board.dialogs().itemPrefFields(text);
    EXPECT_EQ(t.page, 1);
    EXPECT_EQ(t.f.text("StaticText1"), QStringLiteral("種別 : テキスト"));
    EXPECT_EQ(t.f.row("PopupMenu2"), 1); // group 7 is the second row
    EXPECT_TRUE(t.f.on("CheckBox2"));
    EXPECT_TRUE(t.f.on("CheckBox3"));
    EXPECT_EQ(t.pUflg, 2);
    EXPECT_TRUE(t.f.isEnabled("CheckBox4"));
    EXPECT_TRUE(t.f.on("CheckBox4"));
    const ItemPrefDlgFields p = board.dialogs().itemPrefFields(picture);
    EXPECT_EQ(p.page, 2);
    EXPECT_FALSE(p.f.isVisible("EditField5"));
    // Row 3 stands for the scale of 50 %. The size reported two lines on stays the unscaled 300,
    // as fitting the card to the picture starts from it.
    EXPECT_EQ(p.f.row("PopupMenu1"), 3);
    EXPECT_EQ(p.pWpict, 300);
    const ItemPrefDlgFields l = board.dialogs().itemPrefFields(link);
    EXPECT_EQ(l.page, 3);
    // Row 2 is UTF-8, the encoding the fixture gave the link.
    EXPECT_EQ(l.f.row("PopupMenu3"), 2);
    EXPECT_FALSE(l.f.isEnabled("CheckBox4"));
}

TEST_F(Dialogs, ItemSettingsEditsBecomeOneUndoableStep)
{
    fixture();
    // edit plays the user in the open dialog; check looks at the stored record and runs twice,
    // after the dialog and after redo. Both an entered 0 and an empty field end as size 1.
    // Switching vertical off and on again takes uflg from 2 to 1, so the former 2 does not come
    // back.
    struct Case {
        const char *what;
        qint64 n;
        std::function<void(ItemPrefDlgFields &)> edit;
        std::function<void(const ItemRecord &)> check;
    } cases[] = {
        {"position, negative x", link, [](ItemPrefDlgFields &d) { d.f.texts["EditField1"] = "-15"; d.f.texts["EditField2"] = "77"; },
         [](const ItemRecord &r) { EXPECT_EQ(r.x, -15); EXPECT_EQ(r.y, 77); }},
        {"size 0 becomes 1", link, [](ItemPrefDlgFields &d) { d.f.texts["EditField3"] = "0"; d.f.texts["EditField4"] = ""; },
         [](const ItemRecord &r) { EXPECT_EQ(r.w, 1); EXPECT_EQ(r.h, 1); }},
        {"frame and lock", link, [](ItemPrefDlgFields &d) { ItemPref_RadioButton(d, true); ItemPref_CheckBox1(d, true); },
         [](const ItemRecord &r) { EXPECT_EQ(r.frame, 1); EXPECT_EQ(r.locked, true); }},
        {"group", link, [](ItemPrefDlgFields &d) { d.f.rows["PopupMenu2"] = 1; },
         [](const ItemRecord &r) { EXPECT_EQ(r.gno, 7); }},
        {"transparent without smoothing", text, [](ItemPrefDlgFields &d) { d.f.checks["CheckBox4"] = false; },
         [](const ItemRecord &r) { EXPECT_EQ(r.bkclr, -1); }},
        {"vertical off and on again", text, [](ItemPrefDlgFields &d) { ItemPref_CheckBox2(d, false); ItemPref_CheckBox2(d, true); },
         [](const ItemRecord &r) { EXPECT_EQ(r.uflg, 1); }},
        {"scale", picture, [](ItemPrefDlgFields &d) { d.f.rows["PopupMenu1"] = 6; },
         [](const ItemRecord &r) { EXPECT_EQ(r.scale, 200); }},
        {"encoding", link, [](ItemPrefDlgFields &d) { d.f.rows["PopupMenu3"] = 6; },
         [](const ItemRecord &r) { EXPECT_EQ(r.enco, QStringLiteral("EUC")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Copied before the dialog runs, to be compared with the record after undo.
        const ItemRecord before = board.page().pCItem[c.n];
        board.state().pCsel = c.n;
        board.state().pCmode = 1;
        // The answer is called while ItemPref() below has the dialog open. Capturing c by
        // reference works because the answer is used up within the same turn of the loop.
        ui->itemPrefAnswers.push_back([&c](ItemPrefDlgFields &d) {
            c.edit(d);
            ItemPref_PushButton2(d);
        });
        // Emptied so that entry 0 is the first state this edit reports. value(0) yields false on
        // an empty list, so a missing report fails the check instead of reading out of range.
        view.saveStates.clear();
        board.dialogs().ItemPref();
        c.check(board.page().pCItem[c.n]);
        EXPECT_EQ(view.saveStates.value(0), true);
        board.undoRedo(true);
        EXPECT_EQ(board.page().pCItem[c.n], before);
        board.undoRedo(false);
        c.check(board.page().pCItem[c.n]);
        // Leaves the card as the fixture made it; several cases edit the same link and rely on
        // starting from there.
        board.undoRedo(true);
    }
}

// Locking a selected card through the item settings unselects it, and the recorded step says
// so: redone, the card is locked and unselected again; undone, selected and unlocked.
TEST_F(Dialogs, LockingInTheItemSettingsUnselectsTheCardInTheStep)
{
    fixture();
    // Set straight in the record, so selecting is no step of its own and the single undo below has
    // to restore both flags.
    board.page().pCItem[link].selected = true;
    board.state().pCsel = link;
    board.state().pCmode = 1;
    ui->itemPrefAnswers.push_back([](ItemPrefDlgFields &d) {
        ItemPref_CheckBox1(d, true);
        ItemPref_PushButton2(d);
    });
    board.dialogs().ItemPref();
    EXPECT_EQ(board.page().pCItem[link].locked, true);
    EXPECT_EQ(board.page().pCItem[link].selected, false);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem[link].locked, false);
    EXPECT_EQ(board.page().pCItem[link].selected, true);
    board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem[link].locked, true);
    EXPECT_EQ(board.page().pCItem[link].selected, false);
}

// Works on the dialog's fields alone; nothing is applied, so the cards keep their colours.
TEST_F(Dialogs, BackgroundColourComesFromTheColourChooser)
{
    fixture();
    ItemPrefDlgFields d = board.dialogs().itemPrefFields(link);
    ui->colourAnswers = {chosen(0x123456)};
    EXPECT_TRUE(ItemPref_Canvas1(d, nullptr));
    EXPECT_EQ(d.pColor, 0x123456);
    EXPECT_FALSE(ui->colourRequests.last().allowTransparent); // only text cards may be transparent
    EXPECT_EQ(ui->colourRequests.last().prompt, QStringLiteral("背景色を指定して下さい。"));

    ItemPrefDlgFields t = board.dialogs().itemPrefFields(text);
    // An opaque colour on a card that was transparent: smoothing has no meaning there, so its box
    // is disabled.
    ui->colourAnswers = {chosen(0xFF0000)};
    ItemPref_Canvas1(t, nullptr);
    EXPECT_FALSE(t.f.isEnabled("CheckBox4"));
    // The transparent flag wins over the white that comes with it, and the smoothing box becomes
    // available again.
    ui->colourAnswers = {chosen(0xFFFFFF, true)};
    ItemPref_Canvas1(t, nullptr);
    EXPECT_TRUE(t.f.isEnabled("CheckBox4"));
    t.f.checks["CheckBox4"] = true;
    // Confirming joins the two inputs: transparent plus the ticked box gives -2.
    ItemPref_PushButton2(t);
    EXPECT_EQ(t.pColor, -2);
    const qint64 cancelledBefore = t.pColor;
    EXPECT_FALSE(ItemPref_Canvas1(t, nullptr)); // no answer left: cancelled
    EXPECT_EQ(t.pColor, cancelledBefore);
}

// 0 is clear behind styled text: black chosen for a card is stored as a value drawn black,
// through the settings dialog and the background command alike.
TEST_F(Dialogs, BlackChosenForACardIsStoredAsABlackThatShows)
{
    fixture();
    for (const qint64 card : {text, link}) {
        ItemPrefDlgFields d = board.dialogs().itemPrefFields(card);
        ui->colourAnswers = {chosen(0x000000)};
        ASSERT_TRUE(ItemPref_Canvas1(d, nullptr));
        EXPECT_EQ(d.pColor, kChosenBlackBackground) << card;
    }
    // The background command works on the selected card, unlike the handler above, which is given
    // its fields directly.
    board.state().pCmode = 1;
    board.state().pCsel = text;
    ui->colourAnswers = {chosen(0x000000)};
    board.objects().ItemBkClr();
    EXPECT_EQ(board.page().pCItem[text].bkclr, kChosenBlackBackground);
}

// Traces the arithmetic of fitting. Row 3 is 50 %: 300 x 30 becomes 150 x 15, and 15 is raised to
// 20 with the message about the height. Row 2 is 25 %: 101 x 90 gives 25.25 x 22.5, and the
// fractions are dropped. Row 0 is 10 %: 100 x 500 gives 10 x 50, so the width is raised.
TEST_F(Dialogs, FitToPictureRaisesToTheMinimumAndSaysSo)
{
    struct Case {
        qint64 row, w, h, minX, minY, wantW, wantH;
        const char16_t *message;
    } cases[] = {
        {3, 300, 30, 20, 20, 150, 20, u"高さが最小値以下だったので、最小値に合わせました。"},
        {2, 101, 90, 20, 20, 25, 22, u""},
        {5, 20, 100, 20, 20, 20, 100, u""}, // equal to the minimum: no message
        {5, 0, 0, 20, 20, 20, 20, u"幅と高さが最小値以下だったので、最小値に合わせました。"},
        {0, 100, 500, 20, 20, 20, 50, u"幅が最小値以下だったので、最小値に合わせました。"},
    };
    for (const Case &c : cases) {
        // Starts from blank fields without a card, since the handler needs no more than the scale
        // row, the picture size and the minimum sizes.
        ItemPrefDlgFields d = ItemPrefDlgFields::initial();
        d.f.rows["PopupMenu1"] = c.row;
        d.pWpict = c.w;
        d.pHpict = c.h;
        d.pMinX = c.minX;
        d.pMinY = c.minY;
        // The handler returns the message to show, empty when nothing had to be raised; which text
        // comes depends on whether width, height or both were too small.
        EXPECT_EQ(ItemPref_PushButton3(d), QString::fromUtf16(c.message));
        EXPECT_EQ(d.f.text("EditField3"), QString::number(c.wantW));
        EXPECT_EQ(d.f.text("EditField4"), QString::number(c.wantH));
    }
}

TEST_F(Dialogs, LinkTargetChooser)
{
    ItemPrefDlgFields d = ItemPrefDlgFields::initial();
    d.pKind = QStringLiteral("child");
    // The open document's own bundle. Choosing it as a target is refused with a caution and leaves
    // pPath empty.
    d.pIdxPath = QDir::temp().filePath(QStringLiteral("self.pnlds"));
    // A bundle is a directory on disk, so it is created as one for the choice to point at
    // something real.
    QDir().mkpath(d.pIdxPath);
    ui->fileAnswers = {d.pIdxPath};
    ItemPref_FileOpen(d, nullptr);
    EXPECT_TRUE(d.pPath.isEmpty());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("自分自身はリンクできません。"));
    // Document bundles are offered as one file.
    EXPECT_TRUE(ui->fileRequests.last().bundleExtensions.contains(QStringLiteral("pnlds")));

    const QString other = QDir::temp().filePath(QStringLiteral("other.pnlds"));
    ui->fileAnswers = {other};
    ItemPref_FileOpen(d, nullptr);
    EXPECT_EQ(d.pPath, other);
    EXPECT_EQ(d.f.text("EditField6"), other);
    // No value stands for a chooser closed without a choice. pPath is emptied then, even though an
    // earlier choice in the same dialog had filled it.
    ui->fileAnswers = {std::nullopt};
    ItemPref_FileOpen(d, nullptr);
    EXPECT_TRUE(d.pPath.isEmpty()); // a cancelled choice keeps the old target

    // For this kind the target is a folder, so the chooser must be opened in folder mode rather
    // than for files.
    d.pKind = QStringLiteral("binder");
    ui->fileAnswers = {QDir::tempPath()};
    ItemPref_FileOpen(d, nullptr);
    EXPECT_EQ(ui->fileRequests.last().mode, FileRequest::Mode::OpenFolder);
}

TEST_F(Dialogs, FigureSettingsReadBackUnchangedAndRefusals)
{
    // Settings 35 and 36 hold the minimum width and height. With 20 for both, the line, 60 wide
    // and 5 high, is allowed, because a figure is refused when both sides are below the minimum,
    // not just one.
    board.page().pPref[35] = 20;
    board.page().pPref[36] = 20;
    const qint64 line = addFigure("lineTE", 100, 100, 160, 105, true);
    const qint64 rect = addFigure("rect", 300, 300, 400, 360, true);
    board.page().pDItem[line].pen = 3;
    board.page().pDItem[line].color = 0x0000FF;
    // -1 is a transparent fill. The two figures cover opposite cases: the line has a pen and no
    // fill, the rectangle a fill and no pen.
    board.page().pDItem[line].colorF = -1;
    board.page().pDItem[rect].pen = 0;
    board.page().pDItem[rect].color = 0;
    board.page().pDItem[rect].colorF = 0x00FF00;
    for (const qint64 n : {line, rect}) {
        const FigureRecord before = board.page().pDItem[n];
        FigurePrefDlgFields d = board.dialogs().figurePrefFields(n);
        // An empty string means the settings were accepted; otherwise the handler returns the
        // reason and leaves pReturn false.
        EXPECT_EQ(FigurePref_PushButton2(d), QString());
        board.dialogs().applyFigurePref(n, d);
        EXPECT_EQ(board.page().pDItem[n], before);
    }
    // A figure without a line shows "なし".
    FigurePrefDlgFields r = board.dialogs().figurePrefFields(rect);
    EXPECT_EQ(r.f.row("PopupMenu2"), 6);
    EXPECT_EQ(r.pPen, 0);
    // With pen width 0 already set, a transparent fill would leave a figure that can't be seen, so
    // this pair is refused.
    r.pColorF = -1;
    EXPECT_EQ(FigurePref_PushButton2(r), QStringLiteral("線の太さが「なし」で、塗りが透明は設定できません。再設定して下さい。"));
    EXPECT_FALSE(r.pReturn);

    FigurePrefDlgFields l = board.dialogs().figurePrefFields(line);
    // The field is the right edge, not the width: 110 - 100 gives 10, and with the height of 5
    // both sides are below 20. At 120 the width is exactly 20 and passes.
    l.f.texts["EditField3"] = "110";
    EXPECT_EQ(FigurePref_PushButton2(l), QStringLiteral("幅と高さが最小値以下です。再設定して下さい。"));
    l.f.texts["EditField3"] = "120"; // a width equal to the minimum is enough
    EXPECT_EQ(FigurePref_PushButton2(l), QString());

    // A kind change and a colour, applied and undone.
    board.state().pDsel = line;
    board.state().pDmode = 1;
    // Queued before the dialog is opened, because the answer below asks for the colour while the
    // dialog is running.
    ui->colourAnswers = {chosen(0xAA0000)};
    ui->figurePrefAnswers.push_back([](FigurePrefDlgFields &d) {
        FigurePref_PopupMenu1(d, 2);
        FigurePref_Canvas1(d, nullptr);
        FigurePref_PushButton2(d);
    });
    // Still the original line: the refused and accepted edits above changed a set of fields that
    // was never applied.
    const FigureRecord before = board.page().pDItem[line];
    board.dialogs().FigurePref();
    EXPECT_EQ(board.page().pDItem[line].kind, QStringLiteral("lineTB"));
    EXPECT_EQ(board.page().pDItem[line].color, 0xAA0000);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pDItem[line], before);
}

// Sets up one hit and one near miss for each condition: an empty text against a single space, a
// missing text file against a missing child document, a figure small both ways against one that is
// 0 wide but 190 high. The near misses must survive.
TEST_F(Dialogs, DeleteByConditionAsksAndIsOneUndoStep)
{
    const qint64 empty = addCard(QString(), 10, 10);
    const qint64 space = addCard(QStringLiteral(" "), 10, 100);
    const qint64 missing = addCard(AttributedString(), 10, 200, 100, 40, 0, QStringLiteral("textFile"));
    board.page().pCItem[missing].path = QStringLiteral("/nonexistent/pinloft/file.txt");
    const qint64 child = addCard(AttributedString(), 10, 300, 100, 40, 0, QStringLiteral("child"));
    board.page().pCItem[child].path = QStringLiteral("/nonexistent/doc.pnlds");
    const qint64 small = addFigure("rect", 300, 300, 303, 304);
    const qint64 tall = addFigure("line", 10, 10, 10, 200);

    // Makes an answer that ticks both object kinds and the given conditions, picks the threshold
    // row and confirms. The names are copied into a vector because the array behind an
    // initializer_list is gone by the time the answer is called.
    const auto tick = [](std::initializer_list<const char *> ticked, qint64 row) {
        return [boxes = std::vector<const char *>(ticked), row](SelDelDlgFields &d) {
            SelDel_Check(d, "CheckItem", true);
            SelDel_Check(d, "CheckDraw", true);
            for (const char *box : boxes)
                SelDel_Check(d, box, true);
            d.f.rows["PopupMenu1"] = row;
            d.pReturn = true;
        };
    };
    // The user declines the confirmation: nothing changes.
    ui->selDelAnswers.push_back(tick({"CheckEmp", "CheckLink", "CheckSmall"}, 5));
    board.dialogs().GenSelDelDlg();
    ASSERT_EQ(ui->cautions.size(), 1);
    // Three objects match: the empty card, the link to the missing file and the 3 x 4 figure. No
    // caution answer is queued, which counts as declining.
    EXPECT_TRUE(ui->cautions[0].message.contains(QStringLiteral("3個")));
    EXPECT_EQ(board.page().pCItem[empty].kind, QStringLiteral("text"));
    EXPECT_FALSE(board.page().pUndo);

    // The first answer was used up by the declined run, so the same one is queued again.
    ui->selDelAnswers.push_back(tick({"CheckEmp", "CheckLink", "CheckSmall"}, 5));
    ui->cautionAnswers = {CautionAction};
    view.saveStates.clear();
    board.dialogs().GenSelDelDlg();
    // Deleted objects stay in their place with the kind "del". The numbers of the others therefore
    // remain valid, and undo has just to bring the old record back.
    EXPECT_EQ(board.page().pCItem[empty].kind, QStringLiteral("del"));
    EXPECT_EQ(board.page().pCItem[space].kind, QStringLiteral("text"));
    EXPECT_EQ(board.page().pCItem[missing].kind, QStringLiteral("del"));
    EXPECT_EQ(board.page().pCItem[child].kind, QStringLiteral("child"));
    EXPECT_EQ(board.page().pDItem[small].kind, QStringLiteral("del"));
    EXPECT_EQ(board.page().pDItem[tall].kind, QStringLiteral("line"));
    EXPECT_EQ(view.saveStates.value(0), true);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem[empty].kind, QStringLiteral("text"));
    EXPECT_EQ(board.page().pCItem[missing].kind, QStringLiteral("textFile"));
    EXPECT_EQ(board.page().pDItem[small].kind, QStringLiteral("rect"));
    EXPECT_FALSE(board.page().pUndo); // all of it was one step

    // Threshold 4: 3 x 4 is not smaller than 4 in both directions; nothing to ask about.
    ui->cautions.clear();
    // The same figure went at row 5, where 3 and 4 are both below the threshold. Here 4 is not
    // below 4, so it stays.
    ui->selDelAnswers.push_back(tick({"CheckSmall"}, 4));
    board.dialogs().GenSelDelDlg();
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(board.page().pDItem[small].kind, QStringLiteral("rect"));
}

// The two selections disagree on purpose: the record marks a, the list marks b. In the list view
// the list's selection decides; in the whole view neither card is deleted.
TEST_F(Dialogs, DeleteByConditionSelectionFollowsTheView)
{
    const qint64 a = addCard(QStringLiteral("a"), 10, 10);
    const qint64 b = addCard(QStringLiteral("b"), 10, 100);
    board.page().pCItem[a].selected = true;
    SelDelDlgFields d = SelDelDlgFields::initial();
    SelDel_Check(d, "CheckItem", true);
    SelDel_Check(d, "CheckSelItem", true);
    // Enough confirmations for both calls, so the 0 in the whole view can't come from a declined
    // question.
    ui->cautionAnswers = {CautionAction, CautionAction};
    showView(board, ViewWhole);
    EXPECT_EQ(board.dialogs().deleteByCondition(d), 0);
    showView(board, ViewList);
    // The fake list needs its rows as well as the selection, both given as item numbers.
    view.items.rows = {a, b};
    view.items.selected = {b};
    EXPECT_EQ(board.dialogs().deleteByCondition(d), 1);
    EXPECT_EQ(board.page().pCItem[b].kind, QStringLiteral("del"));
    EXPECT_EQ(board.page().pCItem[a].kind, QStringLiteral("text"));
}

// Judges the exported picture by single pixels on either side of the red card's left edge at x =
// 300: 370 lies inside, 290 outside.
TEST_F(Dialogs, PictureExportShowsTheBoardAsTheNormalViewDoes)
{
    Page &page = board.page();
    page.pPref[docpref::Paper] = 0;
    page.pPref[docpref::SheetWidth] = 601;
    page.pPref[docpref::SheetHeight] = 401;
    page.pPref[docpref::MinX] = 0;
    page.pPref[docpref::MinY] = 0;
    const qint64 card = addCard(QString(), 300, 200);
    page.pCItem[card].bkclr = 0xFF0000;
    view.scroll = QPoint(250, 150); // a sheet of fixed size is shown whole, wherever the view is

    board.dialogs().GenPreviewGDlg();
    ASSERT_EQ(ui->pictureExports.size(), 1);
    // Held by value, since the list of exports grows with the next call and a reference into it
    // could dangle.
    const QImage whole = ui->pictureExports[0];
    EXPECT_EQ(whole.size(), QSize(601, 401));
    EXPECT_EQ(whole.pixelColor(370, 230), QColor(Qt::red));
    EXPECT_NE(whole.pixelColor(290, 230), QColor(Qt::red));
    EXPECT_TRUE(page.pOffScr.isNull()); // the dialog keeps its own copy

    // A sheet of unbounded size: the part in view, as large as the canvas.
    page.pPref[docpref::Paper] = 999;
    board.dialogs().GenPreviewGDlg();
    ASSERT_EQ(ui->pictureExports.size(), 2);
    const QImage part = ui->pictureExports[1];
    EXPECT_EQ(part.size(), view.canvas.size());
    // The picture starts at the scroll position, so sheet coordinates lose (250, 150): the point
    // 70 right and 30 below the card's corner lands at (120, 80). The one outside, 10 left of the
    // card, lands at (40, 80).
    EXPECT_EQ(part.pixelColor(300 - 250 + 70, 200 - 150 + 30), QColor(Qt::red));
    EXPECT_NE(part.pixelColor(300 - 250 - 10, 200 - 150 + 30), QColor(Qt::red));

    // No picture can be made of a sheet with no size or of a huge one.
    page.pPref[docpref::Paper] = 0;
    for (qint64 width : {0, 40000}) {
        ui->cautions.clear();
        page.pPref[docpref::SheetWidth] = width;
        board.dialogs().GenPreviewGDlg();
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("プレビュー画面が生成できませんでした。"));
    }
    // Still the two pictures from before: a failed export shows the caution and opens no dialog.
    EXPECT_EQ(ui->pictureExports.size(), 2);
    EXPECT_FALSE(board.pChanged());
}

TEST_F(Dialogs, DocumentSettingsAreOneUndoableStep)
{
    board.page().pPref[31] = 1; // styled text
    board.page().pPrefS[1] = QStringLiteral("Noto Sans CJK JP");
    // A first save gives the fixture's empty settings the values the window stores.
    const auto untouched = [](BoardWinPrefFields &d) { d.pReturn = true; };
    ui->boardWinPrefAnswers.push_back(untouched);
    // This must come before the first snapshot. Otherwise the values filled in by saving would
    // count as part of the first case's change, and the untouched save at the end could find
    // something to store.
    board.dialogs().GenPrefDlg();
    // As with the item settings, edit changes the open dialog's fields and check runs after saving
    // and after redo. The last case also queues the confirmation that switching styled text off
    // asks for, which is why its edit captures this.
    struct Case {
        const char *what;
        std::function<void(BoardWinPrefFields &)> edit;
        std::function<void(const Page &)> check;
    } cases[] = {
        {"font name", [](BoardWinPrefFields &d) { d.f.texts["TextField1"] = QStringLiteral("IPAGothic"); },
         [](const Page &p) { EXPECT_EQ(p.pPrefS[1], QStringLiteral("IPAGothic")); }},
        {"document background", [](BoardWinPrefFields &d) { d.f.swatches["Canvas2"].Clr = 0x123456; },
         [](const Page &p) { EXPECT_EQ(p.pPref[12], 0x123456); }},
        {"grid pitch, 0 kept at 1", [](BoardWinPrefFields &d) {
             d.f.texts["EditField9"] = QStringLiteral("0");
             d.f.texts["EditField10"] = QStringLiteral("8");
         },
         [](const Page &p) { EXPECT_EQ(p.pPref[41], 1); EXPECT_EQ(p.pPref[42], 8); }},
        {"unbounded sheet", [](BoardWinPrefFields &d) { d.f.setRadio({"RadioButton1", "RadioButton2", "RadioButton6"}, "RadioButton6"); },
         [](const Page &p) { EXPECT_EQ(p.pPref[5], 999); }},
        {"styled text off, confirmed", [this](BoardWinPrefFields &d) {
             d.f.checks["CheckBox6"] = false;
             ui->cautionAnswers = {CautionAction};
         },
         [](const Page &p) { EXPECT_EQ(p.pPref[31], 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A snapshot of number settings, text settings and undo position, so that one undo can be
        // shown to restore all of them, not just the edited value.
        const test::PageRecords before = test::PageRecords::of(board.page());
        ui->boardWinPrefAnswers.push_back([&c](BoardWinPrefFields &d) {
            c.edit(d);
            d.pReturn = true;
        });
        view.saveStates.clear();
        board.dialogs().GenPrefDlg();
        c.check(board.page());
        EXPECT_EQ(view.saveStates.value(0), true);
        // Stops here if no step was recorded, since the undo checks below would then say nothing
        // about this change.
        ASSERT_TRUE(board.page().pUndo);
        board.undoRedo(true);
        EXPECT_EQ(board.page().pPref, before.pref);
        EXPECT_EQ(board.page().pPrefS, before.prefS);
        EXPECT_EQ(board.page().pUndoPos, before.undoPos); // the whole change was one step
        board.undoRedo(false);
        c.check(board.page());
        // Takes the redone change back, so the next case starts from the same settings and undo
        // position.
        board.undoRedo(true);
    }
    // Cancelled: nothing stored, nothing recorded, nothing marked.
    const auto pref = board.page().pPref;
    ui->boardWinPrefAnswers.push_back([](BoardWinPrefFields &d) {
        d.f.texts["TextField1"] = QStringLiteral("IPAMincho");
        // The font was edited, but without pReturn the caller must throw the fields away.
        d.pReturn = false;
    });
    view.saveStates.clear();
    board.dialogs().GenPrefDlg();
    EXPECT_EQ(board.page().pPrefS[1], QStringLiteral("Noto Sans CJK JP"));
    EXPECT_TRUE(view.saveStates.isEmpty());
    // Saved untouched: marked changed, but there is nothing to take back.
    const qint64 steps = board.page().pUndoPos;
    ui->boardWinPrefAnswers.push_back(untouched);
    board.dialogs().GenPrefDlg();
    EXPECT_EQ(board.page().pPref, pref);
    EXPECT_EQ(view.saveStates.value(0), true);
    EXPECT_EQ(board.page().pUndoPos, steps);
}

TEST_F(Dialogs, MenuCommandsAreThere)
{
    // Looks the commands up by name without running them, so a name dropped from the table or
    // misspelt there fails here with that name printed.
    for (const char *name : {"ItemPref", "DocItemPref", "FigurePref", "DocFigPref", "DocSelDel", "FileExportPic", "DocPref", "GenPrefDlg"})
        EXPECT_NE(board.commands().find(QString::fromLatin1(name)), nullptr) << name;
}

// Not a check: writes a document with one text card where PINLOFT_DEMO_DOC names a bundle, for
// trying the dialogs by hand.
TEST_F(Dialogs, DemoDocument)
{
    const QString path = qEnvironmentVariable("PINLOFT_DEMO_DOC");
    // Unset and empty are treated alike: an ordinary test run is skipped here and writes nothing
    // to disk.
    if (path.isEmpty())
        GTEST_SKIP();
    addCard(AttributedString(QStringLiteral("カードの文字")), 60, 60, 220, 90);
    ASSERT_TRUE(board.page().SaveContent2s(QStringLiteral("new"), path));
}

} // namespace
