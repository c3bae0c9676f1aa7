// Cut, Copy and Paste of board objects through the system clipboard, the board object record,
// the board's side of the parts palette and the drops of parts and raw records.
#include "boardfixture.h"

#include "board/boardrecord.h"
#include "common/appsettings.h"
#include "common/docprefs.h"
#include "document/model/recordbounds.h"
#include "document/undo/undojournal.h"

#include <QBuffer>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <map>

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's allocator interface (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, size_t),
                                                         void (*onFree)(const volatile void *));
#endif

namespace pinloft::test {
namespace {

class ClipboardTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        QGuiApplication::clipboard()->clear();
        gAppSettings().gPref[pref::CopyToParts] = 0;
    }

    qint64 addItem(const QString &kind)
    {
        ItemRecord r = cardRecord(kind, 40, 70, 120, 64);
        r.frame = 1;
        r.bkclr = 0x336699;
        r.locked = true;
        r.selected = false;
        r.setEffect(false);
        if (kind == u"text") {
            AttributedString text(QStringLiteral("見出し\tと本文"));
            r.item = text.string();
            r.itemA = EncodeNSData(text, 0);
        } else if (kind == u"pict" || kind == u"pictFile" || kind == u"tbloFile") {
            QImage picture(30, 20, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            r.setPict(picture);
            r.scale = 50;
        } else {
            r.item = QStringLiteral("見出し ") + kind;
        }
        if (kind != u"text" && kind != u"pict") {
            r.path = QStringLiteral("/tmp/gone/リンク先");
            if (kind == u"textFile")
                r.enco = QStringLiteral("auto");
        }
        board.page().pCItem.append(r);
        return ++board.page().pCIcnt;
    }

    void select(qint64 item, qint64 figure = 0)
    {
        for (qint64 n = 1; n <= board.page().pCIcnt; ++n)
            board.page().pCItem[n].selected = n == item;
        for (qint64 n = 1; n <= board.page().pDIcnt; ++n)
            board.page().pDItem[n].selected = n == figure;
    }

    const QMimeData &clipboard() const { return *QGuiApplication::clipboard()->mimeData(); }

    // The item with what a copy may change set to the original's.
    static ItemRecord comparable(ItemRecord r, const ItemRecord &like)
    {
        r.selected = like.selected;
        r.enco = like.enco;
        r.setStyle(like.style());
        r.setEffStr(like.effStr());
        // The maker may give a picture card an empty text; no text is the same content.
        if (!like.item && r.item && r.item->isEmpty())
            r.item = like.item;
        return r;
    }
};

TEST_F(ClipboardTest, CopyThenPasteGivesAnEqualObjectOfEveryKind)
{
    const QStringList kinds{"text", "textFile", "pict", "pictFile", "tbloFile", "child", "webFile", "mailFile", "binder"};
    for (const QString &kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        const qint64 n = addItem(kind);
        select(n);
        ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
        select(0);
        ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
        ASSERT_EQ(board.page().pCIcnt, n + 1);
        const ItemRecord &copy = board.page().pCItem[n + 1];
        const ItemRecord &original = board.page().pCItem[n];
        EXPECT_EQ(copy.selected, std::optional<bool>(false));
        EXPECT_EQ(comparable(copy, original), original);
    }
    for (const QString &kind : {QStringLiteral("line"), QStringLiteral("rect")}) {
        const qint64 m = addFigure(kind, -30, 10, 90, 140);
        board.page().pDItem[m].pen = 3;
        board.page().pDItem[m].color = 0xFF0000;
        board.page().pDItem[m].colorF = kind == u"rect" ? 0x00FF00 : -1;
        select(0, m);
        ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
        select(0);
        ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
        FigureRecord copy = board.page().pDItem[board.page().pDIcnt];
        copy.selected = board.page().pDItem[m].selected;
        EXPECT_EQ(copy, board.page().pDItem[m]) << kind.toStdString();
    }
}

TEST_F(ClipboardTest, OtherProgramsGetTextAndPicture)
{
    const qint64 text = addItem(QStringLiteral("text"));
    select(text);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
    EXPECT_EQ(clipboard().text(), QStringLiteral("見出し\tと本文"));
    // The card goes out drawn as well: its size, its background and its frame.
    ASSERT_TRUE(clipboard().hasImage());
    const QImage card = qvariant_cast<QImage>(clipboard().imageData());
    EXPECT_EQ(card.size(), QSize(120, 64));
    EXPECT_EQ(card.pixelColor(110, 55).rgb() & 0xFFFFFF, 0x336699u);
    EXPECT_NE(card.pixelColor(0, 32).rgb() & 0xFFFFFF, 0x336699u);
    // A paste of it is the card again, not a picture.
    select(0);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(board.page().pCItem[board.page().pCIcnt].kind, QStringLiteral("text"));
    EXPECT_FALSE(board.page().pCItem[board.page().pCIcnt].pict());
    EXPECT_EQ(recordField(QString::fromUtf8(clipboard().data(QString::fromLatin1(kMimeBoardRecord))), 1),
              QStringLiteral("text"));

    const qint64 pict = addItem(QStringLiteral("pict"));
    select(pict);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
    EXPECT_TRUE(clipboard().hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(clipboard().imageData()).size(), QSize(30, 20));
    EXPECT_TRUE(clipboard().text().isEmpty());
}

TEST_F(ClipboardTest, PasteIntoItsOwnSavedDocumentStepsAside)
{
    const qint64 n = addItem(QStringLiteral("child"));
    board.page().pPref[docpref::NewItemStepX] = 30;
    board.page().pPref[docpref::NewItemStepY] = 5;
    board.page().pDoc = QStringLiteral("/tmp/doc.pnlds");
    view.scroll = QPoint(200, 100);
    select(n);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(board.page().pCItem[n + 1].x, 40 + 30 + 200);
    EXPECT_EQ(board.page().pCItem[n + 1].y, 70 + 5 + 100);

    // Another document (or an untitled one) takes the copy where it was.
    board.page().pDoc = QStringLiteral("/tmp/other.pnlds");
    view.scroll = QPoint();
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(board.page().pCItem[n + 2].x, 40);
    EXPECT_EQ(board.page().pCItem[n + 2].y, 70);
}

TEST_F(ClipboardTest, CutDeletesAsOneUndoStepAndMarksTheDocument)
{
    const qint64 item = addItem(QStringLiteral("text"));
    const qint64 figure = addFigure(QStringLiteral("oval"), 0, 0, 10, 10);
    // With an item and a figure selected, the clipboard and the cut take the same one object.
    select(item, figure);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCut")));
    EXPECT_EQ(board.page().pCItem[item].kind, QStringLiteral("del"));
    EXPECT_EQ(board.page().pDItem[figure].kind, QStringLiteral("oval"));
    EXPECT_EQ(recordField(QString::fromUtf8(clipboard().data(QString::fromLatin1(kMimeBoardRecord))), 1),
              QStringLiteral("text"));
    EXPECT_TRUE(board.pChanged());
    EXPECT_TRUE(board.page().pUndo);

    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem[item].kind, QStringLiteral("text"));

    // A second cut right after finds nothing once the object is gone.
    select(0);
    EXPECT_FALSE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCut")));
}

TEST_F(ClipboardTest, TheEditorKeepsItsOwnAndForeignDataMakesCards)
{
    qint64 n = addItem(QStringLiteral("text"));
    select(n);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
    // While a card is edited its editor cuts, copies and pastes text.
    board.editor().state().pEdit = true;
    EXPECT_FALSE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCut")));
    EXPECT_FALSE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(board.page().pCIcnt, n);
    board.editor().state().pEdit = false;

    // Another program's text or picture becomes a text card or a picture card.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain\ttext"));
    EXPECT_FALSE(BoardClipboard::ClipboardChk());
    EXPECT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    ASSERT_EQ(board.page().pCIcnt, n + 1);
    EXPECT_EQ(board.page().pCItem[n + 1].kind, QStringLiteral("text"));
    EXPECT_EQ(board.page().pCItem[n + 1].item, QStringLiteral("plain\ttext"));
    QImage png(33, 21, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(png);
    EXPECT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    ASSERT_EQ(board.page().pCIcnt, n + 2);
    EXPECT_EQ(board.page().pCItem[n + 2].kind, QStringLiteral("pict"));
    EXPECT_EQ(board.page().pCItem[n + 2].w, 33);
    EXPECT_EQ(board.page().pCItem[n + 2].h, 21);
    n += 2;
    // A record of no known kind makes nothing, and no undo step.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeBoardRecord), QByteArray("del\t1\t2"));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(BoardClipboard::ClipboardChk());
    const bool undoBefore = board.page().pUndo;
    EXPECT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(board.page().pCIcnt, n);
    EXPECT_EQ(board.page().pUndo, undoBefore);
}

// Another program's clipboard, which hands over each thing anew whenever it is asked for.
class CountingMimeData : public QMimeData
{
public:
    mutable std::map<QString, int> asked;

protected:
    QVariant retrieveData(const QString &type, QMetaType kind) const override
    {
        ++asked[type];
        return QMimeData::retrieveData(type, kind);
    }
};

// A photograph pasted from another program comes as its JPEG file, asked for once (megabytes
// handed over while the window waits); the PNG file its save writes is begun at once, on a
// worker, and is the one the save would make itself.
TEST_F(ClipboardTest, APhotographPastedFromAnotherProgramIsEncodedForTheSaveAtOnce)
{
    QImage photo(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) & 0xFF));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    }
    auto *data = new CountingMimeData;
    data->setData(QStringLiteral("image/jpeg"), jpeg);
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(data->asked[QStringLiteral("image/jpeg")], 1);
    const ItemRecord &card = board.page().pCItem[board.page().pCIcnt];
    ASSERT_EQ(card.kind, QStringLiteral("pict"));
    ASSERT_TRUE(card.pict());
    const Picture pasted = *card.pict();
    const QDeadlineTimer deadline(60000);
    while (!pasted.hasPngFile() && !deadline.hasExpired())
        QThread::msleep(5);
    ASSERT_TRUE(pasted.hasPngFile());
    EXPECT_EQ(pasted.pngFile(), Picture::fromBytes(jpeg).pngFile());
}

// Another program's contents that no card can take, or that it offered and did not hand
// over, make no card and are said.
TEST_F(ClipboardTest, ForeignContentsTooLargeOrNotHandedOverAreRefusedWithAWord)
{
    QImage huge(8193, 8193, QImage::Format_Mono); // more pixels than a card takes, in few bytes
    huge.fill(0);
    struct Case {
        const char *name;
        std::function<void(QMimeData &)> fill;
        QString message;
    };
    QByteArray hugeFile;
    {
        QBuffer buffer(&hugeFile);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(huge.save(&buffer, "PNG"));
    }
    const QList<Case> cases{
        {"large picture file", [&](QMimeData &d) { d.setData(QStringLiteral("image/png"), hugeFile); },
         QStringLiteral("画像が大きすぎるため、貼り付けできません。")},
        {"picture file not readable", [](QMimeData &d) { d.setData(QStringLiteral("image/png"), QByteArray("\x89PNG nonsense")); },
         QStringLiteral("クリップボードの画像を読み込めませんでした。")},
        {"long text", [](QMimeData &d) { d.setText(QString(BoardClipboard::kMaxPastedCharacters + 1, u'あ')); },
         QStringLiteral("テキストが大きすぎるため、貼り付けできません。")},
        {"long HTML",
         [](QMimeData &d) {
             d.setHtml(QStringLiteral("<p>") + QString(BoardClipboard::kMaxPastedCharacters / 2, u'あ') + QStringLiteral("<p>")
                       + QString(BoardClipboard::kMaxPastedCharacters / 2, u'い'));
         },
         QStringLiteral("テキストが大きすぎるため、貼り付けできません。")},
        {"text not handed over", [](QMimeData &d) { d.setData(QStringLiteral("text/plain"), QByteArray()); },
         QStringLiteral("クリップボードのテキストを読み込めませんでした。")},
        {"large picture", [&](QMimeData &d) { d.setImageData(huge); },
         QStringLiteral("画像が大きすぎるため、貼り付けできません。")},
        {"picture not handed over",
         [](QMimeData &d) { d.setData(QStringLiteral("application/x-qt-image"), QByteArray("not a picture")); },
         QStringLiteral("クリップボードの画像を読み込めませんでした。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *data = new QMimeData;
        c.fill(*data);
        QGuiApplication::clipboard()->setMimeData(data);
        ui->cautions.clear();
        const qint64 before = board.page().pCIcnt;
        EXPECT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
        EXPECT_EQ(board.page().pCIcnt, before);
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, c.message);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The largest block asked of the allocator since the last reset, by anyone in the process.
std::atomic<size_t> largestAllocation{0};
extern "C" void noteAllocation(const volatile void *, size_t size)
{
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
extern "C" void noteFree(const volatile void *) {}
#endif

// A PNG file of another program whose text chunk claims 1.5 GB in 117 bytes: pasted, it makes
// a card of the picture before that chunk, and neither the paste nor drawing the card asks
// the allocator for more than a few megabytes (the decoder alone would set 1.5 GB aside).
TEST_F(ClipboardTest, AHostilePngPastedFromAnotherProgramKeepsMemoryBounded)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocations are watched through the address sanitizer";
#else
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    ASSERT_TRUE(hooked);
    QByteArray sound;
    {
        QBuffer buffer(&sound);
        buffer.open(QIODevice::WriteOnly);
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::green);
        ASSERT_TRUE(dot.save(&buffer, "PNG"));
    }
    QByteArray hostile = sound.left(sound.indexOf("IEND") - 4);
    QByteArray claim(4, '\0');
    qToBigEndian<quint32>(1500000000u, claim.data());
    hostile += claim + "tEXtTitle";
    hostile += QByteArray(117 - hostile.size(), 'x');
    ASSERT_EQ(hostile.size(), 117);
    constexpr size_t kFewMegabytes = size_t(8) << 20;
    // The fixture is hostile: the decoder handed it as it stands asks for the claimed size.
    largestAllocation = 0;
    (void)QImage::fromData(hostile);
    ASSERT_GT(largestAllocation.load(), size_t(1000000000));

    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), hostile);
    QGuiApplication::clipboard()->setMimeData(data);
    const qint64 before = board.page().pCIcnt;
    largestAllocation = 0;
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    ASSERT_EQ(board.page().pCIcnt, before + 1);
    const ItemRecord &card = board.page().pCItem[before + 1];
    ASSERT_TRUE(card.pict());
    EXPECT_EQ(card.pict()->image().pixelColor(0, 0), QColor(Qt::green));
    QImage sheet(200, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&sheet);
    board.page().DrawCanvas(g, 0, 0, 1.0, false, KeptDrawing::Used);
    g.end();
    EXPECT_LT(largestAllocation.load(), kFewMegabytes);
#endif
}

// A large page copied from a browser as HTML alone becomes a card with its text; it is read on
// a worker, and a reading the user stops makes nothing and says nothing.
TEST_F(ClipboardTest, LargeHtmlAloneMakesACardOrNothingWhenStopped)
{
    QString html, text;
    for (int i = 0; i < 200000; ++i) {
        const QChar c(u'あ' + i % 40);
        html += QStringLiteral("<span style=\"color:#333\">") + c + QStringLiteral("</span>");
        text += c;
    }
    html = QStringLiteral("<p>") + html + QStringLiteral("</p><table><tr><td>a</td><td>b&amp;c</td></tr></table>");
    text += QStringLiteral("\na\nb&c\n");
    const auto offer = [&] {
        auto *data = new QMimeData;
        data->setHtml(html);
        QGuiApplication::clipboard()->setMimeData(data);
    };

    offer();
    ui->stopLongTasks = true;
    const qint64 before = board.page().pCIcnt;
    EXPECT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    EXPECT_EQ(board.page().pCIcnt, before);
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(ui->progressRequests.size(), 1);

    ui->stopLongTasks = false;
    EXPECT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
    ASSERT_EQ(board.page().pCIcnt, before + 1);
    EXPECT_EQ(board.page().pCItem[before + 1].kind, QStringLiteral("text"));
    EXPECT_EQ(board.page().pCItem[before + 1].item, text);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST(BoardObjectRecord, FieldsAndLayouts)
{
    ItemRecord text;
    text.kind = QStringLiteral("text");
    text.x = -12, text.y = 7, text.w = 100, text.h = 50, text.frame = 1, text.bkclr = -1, text.uflg = 2;
    text.locked = false, text.setEffect(false), text.setEffStr(QStringLiteral("hidden"));
    EXPECT_EQ(boardObjectRecord(text), QStringLiteral("text\t1\t-1\t0\t0\t\t2\t-12\t7\t100\t50"));
    text.setEffect(true);
    EXPECT_EQ(boardObjectRecord(text).count(u'\t'), 10);
    EXPECT_EQ(recordField(boardObjectRecord(text), 6), QStringLiteral("hidden"));

    ItemRecord table;
    table.kind = QStringLiteral("tbloFile");
    table.scale = 75, table.path = QStringLiteral("/a/b");
    EXPECT_EQ(recordField(boardObjectRecord(table), 12), QStringLiteral("75"));
    EXPECT_EQ(recordField(boardObjectRecord(table), 13), QStringLiteral("/a/b"));

    FigureRecord line;
    line.kind = QStringLiteral("line"), line.pen = 2, line.color = 5, line.x1 = 1, line.y1 = 2, line.x2 = 3,
    line.y2 = 4, line.colorF = -1;
    EXPECT_EQ(boardObjectRecord(line), QStringLiteral("line\t2\t5\t1\t2\t3\t4\t-1"));

    struct Case {
        const char *record;
        qint64 dx;
        qint64 x, y, w, h;
        bool locked;
        qint64 uflg;
    } cases[] = {
        {"text\t0\t0\t1\t1\tfx\t1\t10.9\t20\t30\t40", 0, 10, 20, 30, 40, true, 1}, // current layout
        {"text\t0\t0\t1.9\t-10.9\t20\t30\t40", 0, -10, 20, 30, 40, true, 0},      // older layout
        {"text\t0\t0\t0.9\t7.6\t20\t30\t40\textra\tmore", 5, 12, 20, 30, 40, false, 0}, // fits neither
        {"text\t0\t0\tword\t5\t6\t7\t8", 0, 5, 6, 7, 8, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        const BoardObjectMake made =
            boardObjectFromRecord(QString::fromUtf8(c.record), QStringLiteral("t"), {}, std::nullopt, c.dx, 0);
        ASSERT_TRUE(made.item);
        EXPECT_EQ(made.item->x, c.x);
        EXPECT_EQ(made.item->y, c.y);
        EXPECT_EQ(made.item->w, c.w);
        EXPECT_EQ(made.item->h, c.h);
        EXPECT_EQ(made.item->locked, c.locked);
        EXPECT_EQ(made.item->uflg, c.uflg);
    }
    const BoardObjectMake older = boardObjectFromRecord(QStringLiteral("pictFile\t0\t0\t0\t1\t2\t3\t4\t25\t/p"), {}, {},
                                                        std::nullopt, 0, 0);
    ASSERT_TRUE(older.item);
    EXPECT_EQ(older.item->scale, 25);
    EXPECT_EQ(older.item->path, QStringLiteral("/p"));
    EXPECT_FALSE(older.item->ef);

    const BoardObjectMake figure =
        boardObjectFromRecord(QStringLiteral("rect\t2\t3\t1\t2\t3\t4\t99"), {}, {}, std::nullopt, 10, 20);
    ASSERT_TRUE(figure.figure);
    EXPECT_EQ(figure.figure->x1, 11);
    EXPECT_EQ(figure.figure->y2, 24);
    EXPECT_EQ(figure.figure->colorF, 99);
    EXPECT_EQ(figure.figure->pen, 2);
    EXPECT_FALSE(boardObjectFromRecord(QString(), {}, {}, std::nullopt, 0, 0).item);
}

TEST_F(ClipboardTest, PartsRoundTripBoardToPaletteToBoard)
{
    AttributedString styled(QStringLiteral("太字の部品"));
    const qint64 n = addCard(styled, 40, 50, 120, 64);
    board.page().pCItem[n].setEffect(true);
    board.page().pCItem[n].setEffStr(QStringLiteral("fx"));
    const qint64 fig = addFigure(QStringLiteral("rect"), 0, 0, 5, 5, true);
    Q_UNUSED(fig);
    select(n, fig);
    gAppSettings().gPref[pref::CopyToParts] = 1;
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
    ASSERT_EQ(view.parts.size(), 1);
    const PartEntry part = view.parts[0];
    EXPECT_EQ(part.kind, PlistValue(QStringLiteral("text2")));
    EXPECT_EQ(part.itemA, board.page().pCItem[n].itemA);
    EXPECT_EQ(part.effect, PlistValue(false));
    ASSERT_TRUE(part.thumb);
    EXPECT_EQ(part.thumb->size(), QSize(40, 30));
    // Cut never copies into the palette.
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCut")));
    EXPECT_EQ(view.parts.size(), 1);
    board.undoRedo(true);

    // Nothing current in the palette: nothing pasted.
    board.clipboard().PartsPaste();
    EXPECT_EQ(board.page().pCIcnt, n);
    view.currentPart = part;
    view.scroll = QPoint(300, 200);
    board.clipboard().PartsPaste();
    ASSERT_EQ(board.page().pCIcnt, n + 1);
    const ItemRecord &pasted = board.page().pCItem[n + 1];
    EXPECT_EQ(pasted.kind, QStringLiteral("text"));
    EXPECT_EQ(pasted.item, styled.string());
    EXPECT_EQ(pasted.itemA, board.page().pCItem[n].itemA);
    EXPECT_EQ(pasted.x, 340);
    EXPECT_EQ(pasted.y, 250);
    EXPECT_EQ(pasted.selected, false);

    // And back into the palette: the same part.
    select(n + 1);
    board.clipboard().PartsCopy();
    ASSERT_EQ(view.parts.size(), 2);
    PartEntry again = view.parts[1];
    again.x = part.x;
    again.y = part.y;
    EXPECT_EQ(again, part);
}

TEST_F(ClipboardTest, PartsFromDiskKeepTheirOptionalValuesWhenPresent)
{
    PartEntry part;
    part.kind = QStringLiteral("text");
    part.item = QStringLiteral("plain part");
    part.x = QStringLiteral("5"), part.y = QStringLiteral("6"), part.w = QStringLiteral("70"), part.h = QStringLiteral("30");
    part.frame = QStringLiteral("1"), part.bkclr = QStringLiteral("255"), part.locked = QStringLiteral("True");
    view.currentPart = part;
    board.clipboard().PartsPaste();
    ItemRecord r = board.page().pCItem[board.page().pCIcnt];
    EXPECT_EQ(r.item, QStringLiteral("plain part"));
    EXPECT_EQ(r.locked, true);
    EXPECT_EQ(r.effect(), false);
    EXPECT_FALSE(r.effStr());
    EXPECT_EQ(r.uflg, 0);

    part.effect = QStringLiteral("True"), part.effStr = QStringLiteral("glow"), part.uflg = QStringLiteral("1");
    view.currentPart = part;
    board.clipboard().PartsPaste();
    r = board.page().pCItem[board.page().pCIcnt];
    EXPECT_EQ(r.effect(), true);
    EXPECT_EQ(r.effStr(), QStringLiteral("glow"));
    EXPECT_EQ(r.uflg, 1);
}

TEST_F(ClipboardTest, DropsPlaceTheTopLeftCornerAtThePointer)
{
    const auto drop = [this](const QString &record, const QString &text) {
        const QPoint at = board.clipboard().dropViewPosition(QPoint(100, 80));
        board.clipboard().MakeItemDropRecord(record, text, {}, std::nullopt, std::nullopt, at.x(), at.y());
    };
    view.scroll = QPoint(40, 300);
    // Canvas top 22 in the pane: pane point (100, 80) is view point (100, 58).
    drop(QStringLiteral("text\t0\t0\t0\t0\t\t0\t500\t600\t80\t40"), QStringLiteral("dropped"));
    ASSERT_EQ(board.page().pCIcnt, 1);
    EXPECT_EQ(board.page().pCItem[1].x, 140);
    EXPECT_EQ(board.page().pCItem[1].y, 358);
    EXPECT_EQ(board.page().pCItem[1].item, QStringLiteral("dropped"));
    // An older record is placed by its own layout, not by fixed field numbers.
    drop(QStringLiteral("text\t0\t0\t0\t500\t600\t80\t40"), QStringLiteral("old"));
    EXPECT_EQ(board.page().pCItem[2].x, 140);
    EXPECT_EQ(board.page().pCItem[2].y, 358);
    drop(QStringLiteral("line\t1\t0\t500\t700\t450\t800\t-1"), {});
    ASSERT_EQ(board.page().pDIcnt, 1);
    EXPECT_EQ(board.page().pDItem[1].x2, 140);
    EXPECT_EQ(board.page().pDItem[1].y1, 358);
    EXPECT_EQ(board.page().pDItem[1].x1, 190);

    // A palette part on an unbounded sheet whose minimum is (-200, -100).
    board.page().pPref[docpref::Paper] = docpref::PaperUnbounded;
    board.page().pPref[docpref::MinX] = -200;
    board.page().pPref[docpref::MinY] = -100;
    PartEntry part;
    part.kind = QStringLiteral("pict");
    part.w = 40, part.h = 30, part.x = 9999, part.y = 9999, part.scale = 100;
    view.parts.append(part);
    QPoint at = board.clipboard().dropViewPosition(QPoint(100, 80));
    board.clipboard().MakeItemDropFennik(1, at.x(), at.y());
    EXPECT_EQ(board.page().pCItem[3].x, -60);
    EXPECT_EQ(board.page().pCItem[3].y, 258);
    // A number that names no part does nothing.
    board.clipboard().MakeItemDropFennik(7, at.x(), at.y());
    EXPECT_EQ(board.page().pCIcnt, 3);
}

// A saved deleted card keeps its selected flag: the clipboard's object is the first live
// selected one, and a cut deletes that one.
TEST_F(ClipboardTest, TheFirstSelectedObjectSkipsDeletedSlots)
{
    const qint64 gone = addItem(QStringLiteral("text"));
    const qint64 live = addItem(QStringLiteral("webFile"));
    select(live);
    board.page().pCItem[gone].kind = QStringLiteral("del");
    board.page().pCItem[gone].selected = true;
    EXPECT_EQ(board.clipboard().ClipboardPutI(), live);
    const qint64 goneFigure = addFigure(QStringLiteral("oval"), 0, 0, 10, 10, true);
    const qint64 liveFigure = addFigure(QStringLiteral("rect"), 0, 0, 10, 10, true);
    board.page().pDItem[goneFigure].kind = QStringLiteral("del");
    EXPECT_EQ(board.clipboard().ClipboardPutF(), liveFigure);

    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCut")));
    EXPECT_EQ(board.page().pCItem[live].kind, QStringLiteral("del"));
    EXPECT_EQ(recordField(QString::fromUtf8(clipboard().data(QString::fromLatin1(kMimeBoardRecord))), 1),
              QStringLiteral("webFile"));
}

// When the undo step of a cut cannot be written, the object is copied but not deleted.
// A paste is kept when its undo step cannot be written (a full disk), and the user hears at
// once that it cannot be undone, not at the next command.
TEST_F(ClipboardTest, APasteWhoseUndoStepIsLostSaysSoAtThePaste)
{
    const qint64 card = addItem(QStringLiteral("text"));
    select(card);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCopy")));
    const QMimeData &copied = clipboard();
    QMimeData *record = new QMimeData;
    for (const QString &format : copied.formats())
        record->setData(format, copied.data(format));
    struct Case {
        const char *name;
        std::function<void()> offer;
    };
    const std::vector<Case> cases{
        {"another program's text", [] { QGuiApplication::clipboard()->setText(QString(200000, u'あ')); }},
        {"a board object", [&] {
             QMimeData *again = new QMimeData;
             for (const QString &format : record->formats())
                 again->setData(format, record->data(format));
             QGuiApplication::clipboard()->setMimeData(again);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.offer();
        select(0);
        const QString blocked = undoStepFile(board.page(), board.page().pUndoPos + 1);
        ASSERT_TRUE(QDir().mkpath(blocked + u"/blocker"));
        ui->cautions.clear();
        const qint64 before = board.page().pCIcnt;
        ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
        EXPECT_EQ(board.page().pCIcnt, before + 1);
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("この変更は取り消せません。"));
        // Once a step is written again, the next loss is told again.
        ASSERT_TRUE(QDir(blocked).removeRecursively());
        ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste")));
        EXPECT_EQ(ui->cautions.size(), 1);
    }
    delete record;
}

TEST_F(ClipboardTest, CutDeletesNothingWhenItsStepCannotBeWritten)
{
    const qint64 item = addItem(QStringLiteral("text"));
    select(item);
    board.page().pUndoFile.clear(); // no undo folder of its own: no step can be written
    board.wChanged(false);
    ASSERT_TRUE(board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditCut")));
    EXPECT_EQ(board.page().pCItem[item].kind, QStringLiteral("text"));
    EXPECT_FALSE(board.pChanged());
    EXPECT_EQ(recordField(QString::fromUtf8(clipboard().data(QString::fromLatin1(kMimeBoardRecord))), 1),
              QStringLiteral("text"));
}

// Pasted and dropped records are placed within what a document holds and drawn with the
// figure dialog's pens; a record too short to place its object is refused with a message.
TEST_F(ClipboardTest, RecordsFromOutsideAreMadeSoundOrRefused)
{
    const auto paste = [this](const QString &record) {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(kMimeBoardRecord), record.toUtf8());
        data->setText(QStringLiteral("x"));
        QGuiApplication::clipboard()->setMimeData(data);
        return board.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste"));
    };
    ASSERT_TRUE(paste(QStringLiteral("text\t0\t0\t0\t0\t\t0\t-8000000000000000000\t8000000000000000000\t99999999999999999999999\t-5")));
    ASSERT_EQ(board.page().pCIcnt, 1);
    const ItemRecord &card = board.page().pCItem[1];
    EXPECT_EQ(card.x, -recordbounds::kCoordinate);
    EXPECT_EQ(card.y, recordbounds::kCoordinate);
    EXPECT_EQ(card.w, recordbounds::kSize);
    EXPECT_EQ(card.h, 0);
    ASSERT_TRUE(paste(QStringLiteral("line\t2000000000\t0\t0\t0\t100\t100\t-1")));
    ASSERT_TRUE(paste(QStringLiteral("rect\t-7\t0\t0\t0\t100\t100\t255")));
    ASSERT_TRUE(paste(QStringLiteral("oval\t3\t0\t0\t0\t100\t100\t255")));
    ASSERT_EQ(board.page().pDIcnt, 3);
    EXPECT_EQ(board.page().pDItem[1].pen, recordbounds::kPenMax);
    EXPECT_EQ(board.page().pDItem[2].pen, 0);
    EXPECT_EQ(board.page().pDItem[3].pen, 3);
    EXPECT_TRUE(ui->cautions.isEmpty());

    for (const char *cut : {"text\t0\t0\t0\t500", "line\t1\t0\t500\t700", "nothing\t1"}) {
        ui->cautions.clear();
        ASSERT_TRUE(paste(QString::fromLatin1(cut)));
        board.clipboard().MakeItemDropRecord(QString::fromLatin1(cut), {}, {}, std::nullopt, std::nullopt, 10, 10);
        EXPECT_EQ(ui->cautions.size(), 2) << cut;
        EXPECT_EQ(ui->cautions.value(0).message, QStringLiteral("オブジェクトのデータが壊れているため、作成できません。"));
    }
    EXPECT_EQ(board.page().pCIcnt, 1);
    EXPECT_EQ(board.page().pDIcnt, 3);
}

// The palette marks the entry it drags as selected: the card it makes arrives as the board's
// selection says, unselected, and the selection it meets stays as it was.
TEST_F(ClipboardTest, ADroppedPartLeavesTheSelectionAsItWas)
{
    const qint64 original = addItem(QStringLiteral("text"));
    select(original);
    board.state().pCmode = 1;
    board.state().pCsel = original;
    PartEntry part;
    part.kind = QStringLiteral("text2");
    part.item = QStringLiteral("part");
    part.w = 100, part.h = 40;
    part.selected = true;
    view.parts.append(part);
    board.clipboard().MakeItemDropFennik(1, 10, 8);
    ASSERT_EQ(board.page().pCIcnt, 2);
    EXPECT_FALSE(board.page().pCItem[2].selected.value_or(false));
    EXPECT_TRUE(board.page().pCItem[original].selected.value_or(false));
    EXPECT_EQ(board.state().pCmode, 1);
    EXPECT_EQ(board.state().pCsel, original);
}

TEST_F(ClipboardTest, AMissingLinkTargetIsSaidOnce)
{
    PartEntry part;
    part.kind = QStringLiteral("textFile");
    part.item = QStringLiteral("kept text");
    part.path = QStringLiteral("/nowhere/at/all.txt");
    part.w = 100, part.h = 40;
    view.parts.append(part);
    board.clipboard().MakeItemDropFennik(1, 10, 8);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("リンク先が見つかりません。"));
    ASSERT_EQ(board.page().pCIcnt, 1);
    EXPECT_EQ(board.page().pCItem[1].kind, QStringLiteral("textFile"));
    EXPECT_EQ(board.page().pCItem[1].item, QStringLiteral("kept text"));
}

} // namespace
} // namespace pinloft::test
