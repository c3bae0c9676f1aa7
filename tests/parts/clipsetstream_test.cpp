// The record stream of older clip sets, on bytes made here.
#include "clipsetfixture.h"

#include "platform/binarystream.h"
#include "common/bundletools.h"
#include "parts/partentry.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pinloft::test {
namespace {

// Writes record streams byte by byte and hands them to LoadContentBinBytes, which must either take
// a whole set or report it as unreadable. A stream is a header, counted integers, counted strings,
// an entry count and the records. Each record has three strings and then a tail that depends on
// its kind, so one misread length puts everything after it out of step. StreamMaker writes the
// common parts and leaves the tails to the caller, and sample() strings the kinds together for the
// tests that need a full set.
struct StreamMaker {
    QByteArray bytes;
    // Writes into bytes through a pointer, so the maker is handed on by reference, as the chained
    // calls and the fill functions below do.
    BinaryWriter w{&bytes};

    StreamMaker &settings(QList<qint32> ints, QList<QByteArray> strings)
    {
        // The text of the header does not matter to the load; other streams here use "h".
        w.writePString("scrambled header");
        w.writeInt32(qint32(ints.size()));
        for (qint32 v : ints)
            w.writeInt32(v);
        w.writeInt32(qint32(strings.size()));
        for (const QByteArray &s : strings)
            w.writePString(s);
        return *this;
    }
    // Writes only the three strings that the kinds share. The caller adds the tail through w, for
    // example the scale "80" after a "pict" record, and must do so before the next record.
    StreamMaker &record(const QByteArray &info, const QByteArray &xywh = "1\t2\t30\t40",
                        const QByteArray &cell = "10\t5")
    {
        w.writePString(info);
        w.writePString(xywh);
        w.writePString(cell);
        return *this;
    }
};

struct ClipSetStream : ClipSetFixture {
    QTemporaryDir dir;

    // Settings, then five records: text, pict, a resolved picture link, an unresolved text
    // link, a deleted slot and one of an unknown kind.
    QByteArray sample()
    {
        // The link can be resolved only if its target exists. The content is irrelevant, so one
        // byte will do.
        const QString target = dir.filePath(QStringLiteral("p.png"));
        writeFile(target, "x");
        StreamMaker s;
        s.settings({40, 7, -3}, {"10", "Osaka"});
        // Must equal the number of records written below, since the reader goes by this count.
        s.w.writeInt32(6);
        s.record("text\t1\t255\t1\t0\t2");
        // Text goes in with a 32-bit length and keeps its carriage return; the load must not turn
        // it into a line feed.
        s.w.writeBytes32(QByteArray("line\rnext"));
        s.record("pict\t0\t0\t0\t0\t0");
        s.w.writePString("80");
        s.record("pictFile\t1\t0\t0\t1\t0");
        // A picture link has two tail parts, the link data and then the scale.
        s.w.writeBytes32(gAlsPath_ex(target));
        s.w.writePString("120");
        // Only the kind is given, without the other fields, and the empty link data that follows
        // cannot lead to any file. A text link has no scale after it.
        s.record("textFile");
        s.w.writeBytes32(QByteArray());
        s.record("del\t0\t0", "", "");
        s.record("shape\t0\t0");
        return s.bytes;
    }
};

TEST_F(ClipSetStream, EveryRecordKindFillsTheKeysOfItsTail)
{
    // The stream brings three integers, for indexes 0 to 2, so this value shows whether the load
    // touches anything beyond them.
    palette.pPref[5] = 99;
    ASSERT_EQ(palette.LoadContentBinBytes(sample()), ClipSetLoad::Loaded);

    EXPECT_EQ(palette.pPref[1], 7);
    EXPECT_EQ(palette.pPref[2], -3);
    EXPECT_EQ(palette.pPref[5], 99) << "settings the stream does not reach keep their values";
    EXPECT_EQ(palette.pPrefS[1], u"Osaka");
    ASSERT_EQ(palette.pCIcnt, 6);
    // The list begins with a 0 that is no entry, and the entries follow in stream order.
    EXPECT_EQ(palette.pCId, (QList<qint64>{0, 1, 2, 3, 4, 5, 6}));

    const PartEntry &text = palette.pCItem[1];
    EXPECT_EQ(partText(text.item), u"line\rnext");
    // The fields in stream order: kind, frame, colour, locked, effect, flags. The text record
    // is locked without effect, the picture link the other way round.
    EXPECT_EQ(text.frame, PlistValue(QStringLiteral("1")));
    // Values stay text as they were read. Turning them into numbers is left to helpers such as
    // partInt.
    EXPECT_EQ(text.bkclr, PlistValue(QStringLiteral("255")));
    EXPECT_EQ(text.locked, PlistValue(QStringLiteral("1")));
    EXPECT_EQ(text.effect, PlistValue(QStringLiteral("0")));
    EXPECT_EQ(palette.pCItem[3].locked, PlistValue(QStringLiteral("0")));
    EXPECT_EQ(palette.pCItem[3].effect, PlistValue(QStringLiteral("1")));
    EXPECT_EQ(text.uflg, PlistValue(QStringLiteral("2")));
    // The stream has no field for effStr or selected, so the load itself fills in an empty text
    // and false.
    EXPECT_EQ(text.effStr, PlistValue(QStringLiteral("")));
    EXPECT_EQ(text.selected, PlistValue(false));
    EXPECT_EQ(text.w, PlistValue(QStringLiteral("30")));
    EXPECT_EQ(text.Sy, PlistValue(QStringLiteral("5")));
    // The scale is a text "80" in the stream and becomes a number only through partInt.
    EXPECT_EQ(partInt(palette.pCItem[2].scale), 80);
    EXPECT_EQ(partText(palette.pCItem[3].path), dir.filePath(QStringLiteral("p.png")));
    EXPECT_EQ(partInt(palette.pCItem[3].scale), 120);

    // The unresolved link becomes a deleted slot, with one message.
    EXPECT_EQ(partKind(palette.pCItem[4]), u"del");
    EXPECT_EQ(palette.pCItem[4].path, PlistValue(QStringLiteral("")));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, u"ファイルの所在が不明です。このデータは無視します。");

    // Records without a tail: missing fields read as empty text, flags as false.
    const PartEntry &del = palette.pCItem[5];
    // The record "del\t0\t0" has a frame and a colour but stops before the locked field. The
    // colour is therefore the text "0", while locked and the flags get typed defaults.
    EXPECT_EQ(del.bkclr, PlistValue(QStringLiteral("0")));
    EXPECT_EQ(del.locked, PlistValue(false));
    EXPECT_EQ(del.uflg, PlistValue(qint64(0)));
    EXPECT_EQ(del.y, PlistValue(QStringLiteral("")));
    EXPECT_EQ(partKind(palette.pCItem[6]), u"shape");

    // Six records move the cell cursor six rows down.
    EXPECT_EQ(palette.pSx, 10);
    // That makes 305. The deleted slot and the unresolved link move the cursor like any other
    // entry.
    EXPECT_EQ(palette.pSy, 5 + 6 * 50);
}

TEST_F(ClipSetStream, EveryTruncationIsUnreadableAndLeavesThePaletteAsItWas)
{
    // With a part already there, a load that clears or overwrites before it has read everything
    // would be noticed.
    addPart(QStringLiteral("text"), QStringLiteral("kept"));
    const QByteArray full = sample();
    // Cuts at each length from 0 to one byte short of the whole, so every field boundary and the
    // middle of each field is tried.
    for (qsizetype length = 0; length < full.size(); ++length) {
        ui->cautions.clear();
        ASSERT_EQ(palette.LoadContentBinBytes(full.left(length)), ClipSetLoad::Unreadable) << length;
        ASSERT_EQ(palette.pCIcnt, 1) << length;
        ASSERT_EQ(partText(palette.pCItem[1].item), u"kept") << length;
        // The sample holds a link that cannot be resolved, and a full load reports it. Cuts that
        // come after it must stay silent, so the message has to wait until the whole stream is
        // read.
        ASSERT_TRUE(ui->cautions.isEmpty()) << "no message for links of a set that is not taken";
    }
}

TEST_F(ClipSetStream, CountsAndLengthsBeyondTheDataAreRefused)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Gives each case a maker of its own, so bytes from one malformed stream cannot run into the
    // next.
    auto build = [](auto fill) {
        StreamMaker s;
        fill(s);
        return s.bytes;
    };
    const Case cases[] = {
        {"huge integer count", build([](StreamMaker &s) {
             s.w.writePString("h");
             // Promises 2147483647 integers with only four more bytes behind it.
             s.w.writeInt32(0x7fffffff);
             s.w.writeInt32(1);
         })},
        {"negative integer count", build([](StreamMaker &s) {
             s.w.writePString("h");
             // The zeros after it matter: a reader that took -5 as "none" would find no strings
             // and no entries and report a good, empty set.
             s.w.writeInt32(-5);
             s.w.writeInt32(0);
             s.w.writeInt32(0);
         })},
        {"huge string count", build([](StreamMaker &s) {
             s.w.writePString("h");
             s.w.writeInt32(0);
             s.w.writeInt32(0x7fffffff);
         })},
        {"huge entry count", build([](StreamMaker &s) {
             s.settings({}, {});
             s.w.writeInt32(0x7fffffff);
             // One real record follows, so the load must fail on the records that are lacking, not
             // on a missing first one.
             s.record("del");
         })},
        {"negative entry count", build([](StreamMaker &s) {
             s.settings({}, {});
             s.w.writeInt32(-1);
         })},
        {"text longer than the data", build([](StreamMaker &s) {
             s.settings({}, {});
             s.w.writeInt32(1);
             s.record("text");
             // Announces 1000 bytes where five follow.
             s.w.writeInt32(1000);
             s.w.writeBytes("short");
         })},
        {"negative text length", build([](StreamMaker &s) {
             s.settings({}, {});
             s.w.writeInt32(1);
             s.record("text");
             // A negative length must be refused before it is used to move through the data.
             s.w.writeInt32(-2);
         })},
    };
    for (const Case &c : cases)
        EXPECT_EQ(palette.LoadContentBinBytes(c.bytes), ClipSetLoad::Unreadable) << c.name;
    // None of the refused streams may leave a part behind.
    EXPECT_EQ(palette.pCIcnt, 0);
}

TEST_F(ClipSetStream, SettingsBeyondThePalettesArraysAreReadPastAndDropped)
{
    StreamMaker s;
    // More settings than the palette has room for: 60 integers and 15 strings.
    QList<qint32> ints(60, 4);
    QList<QByteArray> strings(15, "s");
    s.settings(ints, strings);
    s.w.writeInt32(1);
    s.record("pict");
    s.w.writePString("75");
    ASSERT_EQ(palette.LoadContentBinBytes(s.bytes), ClipSetLoad::Loaded);
    EXPECT_EQ(palette.pPref[40], 4);
    // The array keeps its 11 places, so the last four of the 15 strings are dropped. They still
    // have to be read, or the entry count would be taken from the wrong bytes.
    EXPECT_EQ(palette.pPrefS.size(), 11);
    EXPECT_EQ(partInt(palette.pCItem[1].scale), 75) << "the stream stayed in step";
}

TEST_F(ClipSetStream, NoEntriesStillTakesTheSettings)
{
    StreamMaker s;
    s.settings({40, 1, 2}, {"10", "a"});
    s.w.writeInt32(0);
    // An empty set is still a valid one, so it replaces this part instead of leaving it in place.
    addPart(QStringLiteral("text"), QStringLiteral("old"));
    ASSERT_EQ(palette.LoadContentBinBytes(s.bytes), ClipSetLoad::Loaded);
    EXPECT_EQ(palette.pCIcnt, 0);
    EXPECT_EQ(palette.pPref[2], 2);
    EXPECT_EQ(palette.pPrefS[1], u"a");
}

// An older clip set in the palette's folder is read only when it is a plain file.
TEST_F(ClipSetStream, AFifoOrADeviceLinkIsUnreadableAtOnce)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // Opening a FIFO for reading waits for a writer that does not come, and /dev/zero has no end.
    // A load that simply opened and read them would hang.
    ASSERT_TRUE(makeFifo(dir.filePath("fifo")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero")));
    for (const char *name : {"fifo", "zero"}) {
        SCOPED_TRACE(name);
        // Starts as the wrong answer, so a load that does not set it cannot pass.
        ClipSetLoad result = ClipSetLoad::Loaded;
        // The time limit turns a hang into a failure of this test.
        ASSERT_TRUE(endsWithin(std::chrono::seconds(10), [&] { result = palette.LoadContentBin(dir.filePath(name)); }));
        EXPECT_EQ(result, ClipSetLoad::Unreadable);
    }
}

} // namespace
} // namespace pinloft::test
