// A save after changes of a few records redraws the kept preview only around them: the file
// it writes must be, byte for byte, the one a whole redraw makes, whatever lies where the
// redrawn area's edge runs (scaled pictures and thick lines give other pixels when a clip
// cuts them).
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/docprefs.h"
#include "common/encodepicture.h"
#include "document/archive/attributedarchive.h"
#include "document/draw/drawcache.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "document/pagetesthost.h"
#include "document/draw/previewreach.h"
#include "document/recordmaker.h"
#include "platform/disklog.h"
#include "support/heldpool.h"
#include "support/testutil.h"

#include <QPainter>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pinloft {
namespace {

// A picture of fine noise, so that every sample of a scaled copy shows.
QImage noise(int w, int h, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    return image;
}

class PreviewRedrawTest : public test::ScriptedDocumentTest
{
protected:
    void SetUp() override
    {
        ScriptedDocumentTest::SetUp();
        gAppSettings().gPref[30] = 0;
        gAppSettings().gPref[20] = 1200;
        gAppSettings().gPref[21] = 900;
        newPage();
        overlappingObjects();
        bundle = dir.filePath(QStringLiteral("Plan.pnlds"));
    }

    // Cards of every painter and figures lying over each other, so that an area around any
    // of them cuts others.
    void overlappingObjects()
    {
        ItemRecord plain = test::cardRecord(QStringLiteral("text"), 50, 40, 300, 150);
        plain.item = QStringLiteral("plain text card\nwith a second line");
        plain.bkclr = 0xFFFFE0;
        plain.frame = 1;
        ItemRecord vertical = test::cardRecord(QStringLiteral("text"), 250, 100, 200, 300);
        vertical.itemA = EncodeNSData(AttributedString(QStringLiteral("縦書きのカード 12 ab")), 0);
        vertical.uflg = 1;
        vertical.bkclr = 0xE0F0FF;
        // Pictures at percentages whose scaled samples a cut moves (55) and whose don't (70).
        const auto picture = [](qint64 x, qint64 y, qint64 w, qint64 h, QImage noise, qint64 percentage) {
            ItemRecord item = test::cardRecord(QStringLiteral("pict"), x, y, w, h);
            item.setPict(std::move(noise));
            item.scale = percentage;
            return item;
        };
        const ItemRecord shrunk = picture(400, 60, 260, 200, noise(160, 120, 1), 37);
        ItemRecord whole = picture(520, 150, 300, 200, noise(300, 200, 2), 70);
        whole.frame = 1;
        ItemRecord seeThrough = test::cardRecord(QStringLiteral("webFile"), 560, 230, 260, 120);
        seeThrough.item = QStringLiteral("https://example.org/");
        seeThrough.bkclr = -1;
        seeThrough.frame = 1;
        ItemRecord locked = test::cardRecord(QStringLiteral("text"), 380, 280, 400, 260);
        locked.item = QStringLiteral("locked beneath the others");
        locked.bkclr = 0xC0FFC0;
        locked.locked = true;
        ItemRecord far = test::cardRecord(QStringLiteral("text"), 950, 700, 180, 120);
        far.item = QStringLiteral("far away");
        const ItemRecord small = picture(700, 500, 90, 70, noise(40, 30, 3), 140);
        const ItemRecord apart = picture(820, 20, 300, 200, noise(320, 220, 4), 55);
        ItemRecord onIt = test::cardRecord(QStringLiteral("text"), 900, 40, 100, 60);
        onIt.item = QStringLiteral("on it");
        onIt.bkclr = 0xFFE0FF;
        for (const ItemRecord &item : {plain, vertical, shrunk, whole, seeThrough, locked, far, small, apart, onIt})
            page.pCItem.append(item);
        page.pCIcnt = page.pCItem.size() - 1;

        page.pDItem.append(test::figureRecord(QStringLiteral("lineTE"), 100, 500, 500, 420, 3, 0xFF0000));
        page.pDItem.append(test::figureRecord(QStringLiteral("line"), 300, 700, 700, 650, 1, 0x0000FF));
        page.pDItem.append(test::figureRecord(QStringLiteral("oval"), 600, 400, 1000, 800, 2, 0x008000, 0xFFE0E0));
        page.pDItem.append(test::figureRecord(QStringLiteral("rect"), 20, 300, 420, 600, 5, 0x800080, 0xE0E0FF));
        page.pDItem.append(test::figureRecord(QStringLiteral("lineTB"), 480, 20, 560, 300, 2, 0x000000));
        page.pDIcnt = page.pDItem.size() - 1;
    }

    QByteArray savedPreview()
    {
        const Result saved = page.SaveContent2s(QStringLiteral("open"), bundle);
        EXPECT_TRUE(saved) << saved.message().toStdString();
        return test::readFile(bundle + QStringLiteral("/PICT/1127.png"));
    }

    QString bundle;
};

TEST_F(PreviewRedrawTest, ASaveAfterChangesWritesThePreviewOfAWholeRedraw)
{
    struct Case {
        const char *what;
        std::function<void(Page &)> change;
    };
    const std::vector<Case> cases = {
        {"a text card moved a little", [](Page &p) { p.pCItem[1].x = 57; }},
        {"a picture card moved across another", [](Page &p) { p.pCItem[3].x = 313; }},
        {"a picture card moved into another's left edge", [](Page &p) { p.pCItem[8].x = 500; }},
        {"a picture's percentage", [](Page &p) { p.pCItem[4].scale = 55; }},
        {"a vertical card's text and place", [](Page &p) {
             p.pCItem[2].itemA = EncodeNSData(AttributedString(QStringLiteral("書き換えた縦書き")), 0);
             p.pCItem[2].x = 263;
         }},
        {"a see-through card over a picture", [](Page &p) { p.pCItem[5].y = 331; }},
        {"a card over a picture's middle", [](Page &p) { p.pCItem[10].bkclr = 0xE0FFFF; }},
        {"a locked card", [](Page &p) { p.pCItem[6].locked = false; }},
        {"a line moved", [](Page &p) { p.pDItem[1].y1 = 540; }},
        {"a line's pen", [](Page &p) { p.pDItem[2].pen = 4; }},
        {"an arrow's end beneath cards", [](Page &p) { p.pDItem[5].x2 = 600; }},
        {"a filled figure", [](Page &p) { p.pDItem[4].colorF = 0xFFFF00; }},
        {"a card deleted", [](Page &p) { p.pCItem[3].kind = QStringLiteral("del"); }},
        {"two cards in far corners", [](Page &p) {
             p.pCItem[7].x = 960;
             p.pCItem[1].y = 45;
         }},
        {"a card moved across the sheet", [](Page &p) {
             p.pCItem[7].x = 10;
             p.pCItem[7].y = 10;
         }},
        {"a card added over a picture", [](Page &p) {
             ItemRecord card = test::cardRecord(QStringLiteral("text"), 430, 90, 160, 80);
             card.item = QStringLiteral("added");
             card.bkclr = 0xFFF0E0;
             p.pCItem.append(card);
             p.pCIcnt = p.pCItem.size() - 1;
         }},
        {"a card made at the end as the board makes one", [](Page &p) {
             ItemRecord card = test::cardRecord(QStringLiteral("text"), 150, 450, 200, 90);
             card.item = QStringLiteral("made");
             card.bkclr = 0xE0FFE0;
             const qint64 n = p.pCItem.size();
             p.pCItem.resize(n + 1);
             p.pCItem[n] = card;
             p.pCIcnt = n;
         }},
        {"a line added across cards", [](Page &p) {
             p.pDItem.append(test::figureRecord(QStringLiteral("lineTE"), 60, 60, 700, 200, 2, 0x0000FF));
             p.pDIcnt = p.pDItem.size() - 1;
         }},
        {"the last card no longer counted", [](Page &p) { p.pCIcnt = p.pCItem.size() - 2; }},
    };
    ASSERT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle));
    for (const Case &c : cases) {
        const QByteArray before = test::readFile(bundle + QStringLiteral("/PICT/1127.png"));
        c.change(page);
        const QByteArray saved = savedPreview();
        EXPECT_EQ(saved, encodePicture(page.previewPicture(), "png")) << c.what;
        EXPECT_NE(saved, before) << c.what;
    }
}

// A redraw lays out afresh only the cards whose text changed: the others it redraws with the
// text the redraws of the saves before laid out. A card whose text, or anything its text is
// laid out from, changed since must show as it is now.
TEST_F(PreviewRedrawTest, ACardRedrawnAfterItsTextChangedShowsItsTextAsItIsNow)
{
    // Two cards over each other where nothing else lies: a vertical card of styled text and a
    // plain one.
    ItemRecord vertical = test::cardRecord(QStringLiteral("text"), 860, 250, 150, 220);
    vertical.itemA = EncodeNSData(AttributedString(QStringLiteral("縦書きの本文 34 cd")), 0);
    vertical.uflg = 1;
    vertical.bkclr = 0xFFFFFF;
    ItemRecord plain = test::cardRecord(QStringLiteral("text"), 940, 300, 230, 110);
    plain.item = QStringLiteral("a plain card\nof two lines");
    plain.bkclr = 0xF0F0FF;
    const qint64 v = page.pCItem.size();
    const qint64 p = v + 1;
    page.pCItem.append(vertical);
    page.pCItem.append(plain);
    page.pCIcnt = page.pCItem.size() - 1;
    struct Case {
        const char *what;
        std::function<void(Page &)> change;
    };
    const std::vector<Case> cases = {
        {"its text", [p](Page &d) { d.pCItem[p].item = QStringLiteral("other words\nin lines"); }},
        {"its styled text", [v](Page &d) {
             QTextCharFormat red;
             red.setForeground(QColor(255, 0, 0));
             d.pCItem[v].itemA = EncodeNSData(AttributedString(QStringLiteral("別の縦書きです"), red), 0);
         }},
        {"its writing mode", [v](Page &d) { d.pCItem[v].uflg = 0; }},
        {"its box's size", [p](Page &d) { d.pCItem[p].w = 150; }},
        {"its kind", [p](Page &d) { d.pCItem[p].kind = QStringLiteral("webFile"); }},
        {"the document's font size", [](Page &d) { d.pPref[docpref::FontSize] += 6; }},
        {"the document's font", [](Page &d) { d.pPrefS[docprefS::FontName] = QStringLiteral("Monospace"); }},
        {"styles drawn or no longer", [](Page &d) { d.pPref[docpref::Styled] = d.pPref[docpref::Styled] ? 0 : 1; }},
    };
    ASSERT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle));
    for (const Case &c : cases) {
        // The plain card nudged: the redraw around it lays out both cards.
        page.pCItem[p].y = *page.pCItem[p].y == 300 ? 305 : 300;
        const QByteArray before = savedPreview();
        c.change(page);
        const QByteArray saved = savedPreview();
        EXPECT_EQ(saved, encodePicture(page.previewPicture(), "png")) << c.what;
        EXPECT_NE(saved, before) << c.what;
    }
}

// A save whose preview comes out as the one it kept, every pixel as it was, shares the file
// of the bundle it replaces: not encoded, written nor flushed again. One that shows a change
// writes a new file, and so does one whose file another program wrote over meanwhile.
TEST_F(PreviewRedrawTest, APreviewThatShowsNoChangeSharesTheFileOfTheBundleItReplaces)
{
    struct Case {
        const char *what;
        std::function<void(Page &, const QString &file)> change;
        bool shared;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](Page &, const QString &) {}, true},
        {"a card moved by a point", [](Page &p, const QString &) { p.pCItem[7].x = *p.pCItem[7].x + 1; }, true},
        {"a text card moved a little", [](Page &p, const QString &) { p.pCItem[1].x = *p.pCItem[1].x + 7; }, false},
        {"a line's pen", [](Page &p, const QString &) { p.pDItem[2].pen = *p.pDItem[2].pen + 1; }, false},
        {"nothing changed, the file written over", [](Page &, const QString &file) {
             QFile::remove(file);
             ASSERT_TRUE(test::writeFile(file, "not the preview"));
         }, false},
        {"a card moved by a point, the file written over", [](Page &p, const QString &file) {
             p.pCItem[7].x = *p.pCItem[7].x + 1;
             QFile::remove(file);
             ASSERT_TRUE(test::writeFile(file, "not the preview"));
         }, false},
    };
    const QString file = bundle + QStringLiteral("/PICT/1127.png");
    const auto inode = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
    };
    ASSERT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle));
    for (const Case &c : cases) {
        c.change(page, file);
        const ino_t before = inode();
        durable::DiskLog log;
        const QByteArray saved = savedPreview();
        EXPECT_EQ(saved, encodePicture(page.previewPicture(), "png")) << c.what;
        EXPECT_EQ(inode() == before, c.shared) << c.what;
        EXPECT_EQ(log.count(durable::DiskStep::FileFlush), c.shared ? 1 : 2) << c.what << ": the data file, the preview";
    }
}

// A document opened in a window has its preview drawn on a worker from copies of its records;
// the first save takes it and redraws around what changed since, or draws it all when what it
// was drawn from changed otherwise. Changes come right after the drawing starts, while it
// still reads its copies.
TEST_F(PreviewRedrawTest, APreviewDrawnAheadGivesTheFileOfAWholeRedraw)
{
    struct Case {
        const char *what;
        std::function<void(Page &)> change;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](Page &) {}},
        {"a text card moved a little", [](Page &p) { p.pCItem[1].x = 61; }},
        {"a picture card moved across another", [](Page &p) { p.pCItem[3].x = 330; }},
        {"a line moved", [](Page &p) { p.pDItem[1].y1 = 560; }},
        {"a card added", [](Page &p) {
             ItemRecord card = test::cardRecord(QStringLiteral("text"), 700, 100, 150, 90);
             card.item = QStringLiteral("added");
             card.bkclr = 0xFFFFFF;
             p.pCItem.append(card);
             p.pCIcnt = p.pCItem.size() - 1;
         }},
        {"the document's font size", [](Page &p) { p.pPref[docpref::FontSize] += 4; }},
        {"the records replaced as a reload does", [](Page &p) {
             QList<ItemRecord> items = p.pCItem.list();
             items[1].y = 90;
             p.pCItem = items;
         }},
    };
    ASSERT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle));
    for (const Case &c : cases) {
        page.pPreviewFile.reset();
        page.drawPreviewAhead();
        ASSERT_TRUE(page.pPreviewAhead.valid()) << c.what;
        c.change(page);
        EXPECT_EQ(savedPreview(), encodePicture(page.previewPicture(), "png")) << c.what;
        EXPECT_FALSE(page.pPreviewAhead.valid()) << c.what;
    }
}

// A save that first encodes pictures (a photograph pasted as JPEG) draws the preview meanwhile,
// from copies of the records, and writes the file of a whole redraw, whether an older preview
// was kept or none.
TEST_F(PreviewRedrawTest, ASaveThatEncodesPicturesDrawsThePreviewWhileItWaits)
{
    for (const bool keptBefore : {true, false}) {
        page.pPreviewFile.reset();
        if (keptBefore)
            ASSERT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle));
        ItemRecord photo = test::cardRecord(QStringLiteral("pict"), 100 + 40 * int(keptBefore), 300, 200, 150);
        photo.setPict(Picture::fromBytes(encodePicture(noise(200, 150, 3), "jpeg")));
        page.pCItem.append(photo);
        page.pCIcnt = page.pCItem.size() - 1;
        ASSERT_TRUE(page.EncodePictureFiles());
        EXPECT_TRUE(page.pPreviewAhead.valid()) << keptBefore;
        EXPECT_EQ(savedPreview(), encodePicture(page.previewPicture(), "png")) << keptBefore;
    }
}

// A document that goes asks its preview's drawing to stop: the drawing ends between objects
// and leaves no preview. Every pool thread is held, so that the drawing begins only when
// asked for, after the stop.
TEST_F(PreviewRedrawTest, APreviewDrawnAheadThatIsStoppedDrawsNothingMore)
{
    page.pPreviewFile.reset();
    {
        const test::HeldPool held;
        page.drawPreviewAhead();
        ASSERT_TRUE(page.pPreviewAhead.valid());
        page.pPreviewAhead.cancel();
        EXPECT_FALSE(page.pPreviewAhead.get());
    }
    // The save then draws the preview itself.
    EXPECT_EQ(savedPreview(), encodePicture(page.previewPicture(), "png"));
}

// The preview is drawn at a fifth of the board's scale: its pass must leave the cards the
// board laid out as they were, or the board lays out every card it shows again after a save.
TEST_F(PreviewRedrawTest, ASaveLeavesTheBoardsLaidOutCardsAsTheyWere)
{
    ui->whileLongTask = {}; // paints of its own would lay out cards of their own
    QImage view(1200, 900, QImage::Format_RGB32);
    DrawCanvas(drawDocOf(page, KeptDrawing::Used), view, false);
    const CardTextCache &board = page.pDrawCache.get()->text;
    const quint64 laidOut = board.laidOut();
    ASSERT_GT(laidOut, 0u);
    ASSERT_TRUE(page.SaveContent2s(QStringLiteral("new"), bundle)); // the whole preview
    page.pCItem[7].x = 900;
    (void)savedPreview(); // the preview redrawn around a change
    page.pCItem[7].x = 950;
    DrawCanvas(drawDocOf(page, KeptDrawing::Used), view, false);
    EXPECT_EQ(board.laidOut(), laidOut); // a moved card keeps its laid-out text
}

// The areas of a redraw grow over scaled pictures whose rows they would start inside and
// over lines they would cut, and nowhere else.
TEST(PreviewReachTest, AreasGrowOnlyOverWhatACutWouldChange)
{
    const QRect bounds(0, 0, 200, 150);
    const auto card = [](const char *kind, qint64 x, qint64 y, qint64 w, qint64 h) {
        return itemReach(test::cardRecord(QString::fromLatin1(kind), x, y, w, h), 0, 0, 1.0);
    };
    const auto line = [](qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
        return figureReach(test::figureRecord(QStringLiteral("line"), x1, y1, x2, y2, 2), 0, 0, 1.0);
    };
    struct Case {
        const char *what;
        std::vector<ObjectReach> items;
        std::vector<ObjectReach> figures;
        std::vector<QRect> areas;
        std::optional<std::vector<QRect>> expected;
    };
    const ObjectReach picture = card("pict", 40, 40, 30, 20); // reaches 38..72 x 38..62
    const std::vector<Case> cases = {
        {"a text card cut anywhere", {card("text", 40, 40, 30, 20)}, {}, {QRect(50, 50, 10, 10)},
         std::vector{QRect(50, 50, 10, 10)}},
        {"a picture cut on its left", {picture}, {}, {QRect(50, 50, 10, 10)}, std::vector{QRect(38, 50, 22, 10)}},
        {"a picture cut on its right, top and bottom", {picture}, {}, {QRect(30, 45, 20, 5)},
         std::vector{QRect(30, 45, 20, 5)}},
        {"a line cut", {}, {line(100, 100, 110, 100)}, {QRect(105, 90, 30, 30)},
         std::vector{QRect(QPoint(96, 90), QPoint(134, 119))}},
        {"a line beside the area", {}, {line(100, 100, 110, 100)}, {QRect(150, 0, 10, 10)},
         std::vector{QRect(150, 0, 10, 10)}},
        {"areas that meet once grown", {picture}, {}, {QRect(60, 45, 5, 10), QRect(30, 50, 10, 10)},
         std::vector{QRect(QPoint(30, 45), QPoint(64, 59))}},
        {"apart areas stay apart", {}, {}, {QRect(0, 0, 10, 10), QRect(100, 100, 10, 10)},
         std::vector{QRect(0, 0, 10, 10), QRect(100, 100, 10, 10)}},
        {"an area beyond the picture", {}, {}, {QRect(300, 10, 10, 10)}, std::vector<QRect>{}},
        {"an area across the picture's edge", {}, {}, {QRect(-5, -5, 10, 10)}, std::vector{QRect(0, 0, 5, 5)}},
        {"more than half of the picture", {}, {}, {QRect(0, 0, 200, 76)}, std::nullopt},
        {"a line that makes it more than half", {}, {line(0, 10, 190, 120)}, {QRect(10, 10, 5, 5)}, std::nullopt},
    };
    for (const Case &c : cases) {
        PreviewReach reach;
        reach.items.push_back({});
        reach.items.insert(reach.items.end(), c.items.begin(), c.items.end());
        reach.figures.push_back({});
        reach.figures.insert(reach.figures.end(), c.figures.begin(), c.figures.end());
        EXPECT_EQ(redrawAreas(c.areas, reach, bounds), c.expected) << c.what;
    }
}

} // namespace
} // namespace pinloft
