// The palette's entry editor and settings sheet as plain values: filling them from an entry
// or the palette, their handlers, and what a confirm writes back.
#include "clipsetfixture.h"

#include "parts/partentry.h"
#include "parts/partsdlgfields.h"

namespace pinloft::test {
namespace {

// An entry as a clip set on disk holds it: numbers and flags as text.
PartEntry storedEntry(const QString &kind)
{
    // Everything but the selection is text on purpose, so the tests show that a confirm turns it
    // into numbers and flags.
    PartEntry e;
    e.kind = kind;
    e.x = QStringLiteral("12"), e.y = QStringLiteral("-7"), e.w = QStringLiteral("140"), e.h = QStringLiteral("90");
    e.frame = QStringLiteral("1"), e.bkclr = QStringLiteral("3368601"), e.locked = QStringLiteral("False");
    e.selected = true;
    e.uflg = QStringLiteral("0");
    e.scale = QStringLiteral("50");
    // Kinds without a picture stay without one, and the dialog then reports a picture width of 0.
    if (partHasPicture(kind))
        e.pict = QImage(400, 300, QImage::Format_RGB32);
    return e;
}

using PartsDialogFields = ClipSetFixture;

TEST_F(PartsDialogFields, AConfirmWithoutChangesStoresTheEntryAsNumbers)
{
    // The stored scale is "50" in each case. Kinds whose popup is disabled come back with 100. The
    // unknown kind has the popup enabled but ends on 10, the first row.
    struct Case {
        const char *kind;
        const char *heading;
        bool picture;        // popup and fit button enabled
        qint64 scaleStored;  // "scale" after the confirm
    } cases[] = {
        {"text", "種別 : テキスト", false, 100},
        {"text2", "種別 : テキスト", false, 100},
        {"pict", "種別 : 画像", true, 50},
        {"pictFile", "種別 : リンク（画像）", true, 50},
        {"tbloFile", "種別 : リンク（Tabulo）", true, 50},
        {"binder", "種別 : リンク（バインダ）", false, 100},
        {"oddKind", "種別 : ", true, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        PartEntry entry = storedEntry(QString::fromLatin1(c.kind));
        ItemInfoDlgFields d = GenItemDlgFill(palette, entry);
        EXPECT_EQ(d.f.text(QStringLiteral("StaticText1")), QString::fromUtf8(c.heading));
        EXPECT_EQ(d.f.text(QStringLiteral("StaticText7")), QStringLiteral("アイテム番号 : "));
        EXPECT_EQ(d.f.isEnabled(QStringLiteral("PushButton3")), c.picture);
        EXPECT_EQ(d.f.isEnabled(QStringLiteral("PopupMenu1")), c.picture);
        EXPECT_EQ(d.pWpict, c.picture && partHasPicture(QString::fromLatin1(c.kind)) ? 400 : 0);
        // Stands for the confirm button. Without this call GenItemDlgApply would leave the entry
        // alone.
        ItemInfo_PushButton2(d);
        GenItemDlgApply(d, entry);
        EXPECT_EQ(entry.x, PlistValue(qint64(12)));
        EXPECT_EQ(entry.y, PlistValue(qint64(-7)));
        EXPECT_EQ(entry.w, PlistValue(qint64(140)));
        EXPECT_EQ(entry.h, PlistValue(qint64(90)));
        EXPECT_EQ(entry.frame, PlistValue(qint64(1)));
        EXPECT_EQ(entry.bkclr, PlistValue(qint64(3368601)));
        EXPECT_EQ(entry.locked, PlistValue(false));
        EXPECT_EQ(entry.selected, PlistValue(true)); // an unlocked entry keeps its selection
        EXPECT_EQ(entry.uflg, PlistValue(qint64(0)));
        // Shows that a confirm without edits is not neutral for the scale: for the text kinds, the
        // binder and the unknown kind it replaces the stored 50.
        EXPECT_EQ(entry.scale, PlistValue(c.scaleStored));
    }
}

TEST_F(PartsDialogFields, EditsReachTheEntryOnlyWhenConfirmed)
{
    // The three functions run in order: before changes the stored entry, edit works on the filled
    // fields, and check looks at the entry after the confirm.
    struct Case {
        const char *what;
        const char *kind;
        std::function<void(PartEntry &)> before;
        std::function<void(ItemInfoDlgFields &)> edit;
        std::function<void(const PartEntry &)> check;
    } cases[] = {
        {"vertical text stays vertical", "text", [](PartEntry &e) { e.uflg = QStringLiteral("2"); },
         [](ItemInfoDlgFields &) {}, [](const PartEntry &e) { EXPECT_EQ(e.uflg, PlistValue(qint64(1))); }},
        {"vertical off", "text2", [](PartEntry &e) { e.uflg = QStringLiteral("1"); },
         [](ItemInfoDlgFields &d) { ItemInfo_CheckBox2(d, false); },
         [](const PartEntry &e) { EXPECT_EQ(e.uflg, PlistValue(qint64(0))); }},
        {"a picture opens horizontal", "pict", [](PartEntry &e) { e.uflg = QStringLiteral("1"); },
         [](ItemInfoDlgFields &) {}, [](const PartEntry &e) { EXPECT_EQ(e.uflg, PlistValue(qint64(0))); }},
        {"locking clears the selection", "text", [](PartEntry &) {},
         [](ItemInfoDlgFields &d) { ItemInfo_CheckBox1(d, true); },
         [](const PartEntry &e) {
             EXPECT_EQ(e.locked, PlistValue(true));
             // The stored entry starts out selected, so this false comes from the locking.
             EXPECT_EQ(e.selected, PlistValue(false));
         }},
        {"frame off, typed size, scale row", "pict", [](PartEntry &) {},
         [](ItemInfoDlgFields &d) {
             ItemInfo_RadioButton2(d);
             // Typed text is read up to the first character that is no digit and cut to a whole
             // number, here 77. The empty height below reads as 0.
             d.f.texts[QStringLiteral("EditField3")] = QStringLiteral("77.9px");
             d.f.texts[QStringLiteral("EditField4")] = QString();
             // Row 6 is 200%; the popup is set by row, not by value.
             d.f.rows[QStringLiteral("PopupMenu1")] = 6;
         },
         [](const PartEntry &e) {
             EXPECT_EQ(e.frame, PlistValue(qint64(0)));
             EXPECT_EQ(e.w, PlistValue(qint64(77)));
             EXPECT_EQ(e.h, PlistValue(qint64(0))); // no minimum check on confirm
             EXPECT_EQ(e.scale, PlistValue(qint64(200)));
         }},
        {"a scale outside the table opens on 10%", "pict", [](PartEntry &e) { e.scale = QStringLiteral("33"); },
         [](ItemInfoDlgFields &) {}, [](const PartEntry &e) { EXPECT_EQ(e.scale, PlistValue(qint64(10))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PartEntry entry = storedEntry(QString::fromLatin1(c.kind));
        c.before(entry);
        // Taken before the fill, so a fill or an edit that wrote to the entry directly would also
        // be caught.
        const PartEntry original = entry;
        ItemInfoDlgFields d = GenItemDlgFill(palette, entry);
        c.edit(d);
        // Cancelled: nothing changes.
        GenItemDlgApply(d, entry);
        EXPECT_EQ(entry, original);
        // The same fields are applied a second time, so the confirm is the only difference between
        // the two calls.
        ItemInfo_PushButton2(d);
        GenItemDlgApply(d, entry);
        c.check(entry);
    }
}

TEST_F(PartsDialogFields, FitToThePictureKeepsTheMinimumAndSaysWhatItRaised)
{
    // Row 4 is 75%: 333 gives 249.75, cut to 249, and 101 gives 75.75, cut to 75. Row 0 is 10%:
    // 200 x 300 gives exactly 20 x 30 and passes without a message, while 199 x 50 gives 19 x 5
    // and has both sides raised.
    struct Case {
        qint64 wPict, hPict, row, w, h;
        const char *message; // empty: none
    } cases[] = {
        {333, 101, 4, 249, 75, ""},
        {200, 300, 0, 20, 30, ""},
        {100, 300, 0, 20, 30, "幅が最小値以下だったので、最小値に合わせました。"},
        {300, 100, 0, 30, 20, "高さが最小値以下だったので、最小値に合わせました。"},
        {199, 50, 0, 20, 20, "幅と高さが最小値以下だったので、最小値に合わせました。"},
    };
    // The minimum comes from the palette's settings, so it must be set before the fill in the loop
    // below.
    palette.pPref[partspref::FitMinWidth] = 20;
    palette.pPref[partspref::FitMinHeight] = 20;
    for (const Case &c : cases) {
        PartEntry entry = storedEntry(QStringLiteral("pictFile"));
        entry.pict = QImage(int(c.wPict), int(c.hPict), QImage::Format_RGB32);
        ItemInfoDlgFields d = GenItemDlgFill(palette, entry);
        d.f.rows[QStringLiteral("PopupMenu1")] = c.row;
        // Messages pile up across the rounds, and the count below is meant for this one alone.
        ui->cautions.clear();
        ItemInfo_PushButton3(d, nullptr);
        EXPECT_EQ(d.f.text(QStringLiteral("EditField3")), QString::number(c.w)) << c.wPict;
        EXPECT_EQ(d.f.text(QStringLiteral("EditField4")), QString::number(c.h)) << c.hPict;
        // Fitting only fills the two size fields. It must not count as a confirm.
        EXPECT_FALSE(d.pReturn);
        const QString message = QString::fromUtf8(c.message);
        ASSERT_EQ(ui->cautions.size(), message.isEmpty() ? 0 : 1) << c.wPict;
        if (!message.isEmpty())
            EXPECT_EQ(ui->cautions[0].message, message);
    }
}

TEST_F(PartsDialogFields, TheBackgroundChooserOffersTransparencyToTextOnly)
{
    for (const char *kind : {"text", "text2", "pict"}) {
        ItemInfoDlgFields d = GenItemDlgFill(palette, storedEntry(QString::fromLatin1(kind)));
        ui->colourRequests.clear();
        // One answer for two calls: the first chooser takes it and the second finds none, which
        // acts as a cancel.
        ui->colourAnswers.push_back({true, true, QColor()});
        EXPECT_TRUE(ItemInfo_Canvas1(d, nullptr));
        ASSERT_EQ(ui->colourRequests.size(), 1);
        // Only the plain "text" kind is offered transparency; "text2" is refused it like a
        // picture.
        EXPECT_EQ(ui->colourRequests[0].allowTransparent, QByteArray(kind) == "text") << kind;
        EXPECT_EQ(ui->colourRequests[0].prompt, QStringLiteral("背景色を指定して下さい。"));
        // A cancelled chooser keeps the colour.
        const qint64 before = d.pColor;
        EXPECT_FALSE(ItemInfo_Canvas1(d, nullptr));
        EXPECT_EQ(d.pColor, before);
    }
}

TEST_F(PartsDialogFields, SettingsSheetFillsFromThePaletteAndSavesAllThree)
{
    // The place in this list is the popup row: "Beta" is 1 and the default font is 2.
    const QStringList installed{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Default Sans")};
    palette.pPrefS = {QStringLiteral("10"), QStringLiteral("Beta")};
    palette.pPref[partspref::CaptionSize] = 12;
    palette.pPref[partspref::Background] = 0x123456;
    PartsWinPrefFields d = GenPartsDlgFill(palette, installed, QStringLiteral("Default Sans"), nullptr);
    EXPECT_EQ(d.f.popupRows.at(QStringLiteral("PopupMenu3")), installed);
    EXPECT_EQ(d.f.row(QStringLiteral("PopupMenu3")), 1);
    // The sizes are shown by row as well: 12 is row 2, and row 0 is 9, as the save below shows.
    EXPECT_EQ(d.f.row(QStringLiteral("PopupMenu4")), 2);
    EXPECT_EQ(d.f.swatches.at(QStringLiteral("Canvas1")).Clr, 0x123456);
    EXPECT_TRUE(ui->cautions.isEmpty());

    // Cancelled after changes: nothing moves.
    d.f.rows[QStringLiteral("PopupMenu4")] = 0;
    d.f.swatches[QStringLiteral("Canvas1")].Clr = 0xFF;
    // The sheet works on its own copy of the values, and without pReturn nothing is taken over
    // from it.
    GenPartsDlgApply(d, palette);
    EXPECT_EQ(palette.pPref[partspref::CaptionSize], 12);
    EXPECT_EQ(palette.pPref[partspref::Background], 0x123456);

    // Saved: all three, and the entries do not count as changed.
    d.pReturn = true;
    GenPartsDlgApply(d, palette);
    EXPECT_EQ(palette.pPref[partspref::CaptionSize], 9);
    EXPECT_EQ(palette.pPref[partspref::Background], 0xFF);
    EXPECT_EQ(palette.pPrefS[partsprefS::CaptionFont], QStringLiteral("Beta"));
    // These are settings of the palette and not part of its entries, so they must not cause a save
    // of the clip set by themselves.
    EXPECT_FALSE(palette.pChanged);

    // A size the sheet does not offer is said first and shows "9"; a font not installed
    // shows the default font; neither: no row, saved as the empty name.
    palette.pPref[partspref::CaptionSize] = 14;
    palette.pPrefS[partsprefS::CaptionFont] = QStringLiteral("Gone");
    d = GenPartsDlgFill(palette, installed, QStringLiteral("Default Sans"), nullptr);
    // The earlier fill left no message, so this one belongs to the size 14.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("フォントサイズが未定義です。再設定して下さい。"));
    EXPECT_EQ(d.f.row(QStringLiteral("PopupMenu4")), 0);
    EXPECT_EQ(d.f.row(QStringLiteral("PopupMenu3")), 2);
    // The default font is not in the list either, so there is no row left to fall back on.
    d = GenPartsDlgFill(palette, installed, QStringLiteral("Also Gone"), nullptr);
    EXPECT_EQ(d.f.row(QStringLiteral("PopupMenu3")), -1);
    d.pReturn = true;
    GenPartsDlgApply(d, palette);
    // The palette still held 14. The sheet showed row 0 for it, so saving without touching the
    // popup stores 9.
    EXPECT_EQ(palette.pPref[partspref::CaptionSize], 9);
    EXPECT_EQ(palette.pPrefS[partsprefS::CaptionFont], QString());
}

} // namespace
} // namespace pinloft::test
