/*
 * Checks how a folder on disk becomes the entry list of a binder. The tests fill a temporary
 * folder with packages, single files, links and sidecars, run LoadContent on it with a hiding
 * prefix, and read the resulting BinderModel: pCIcnt entries in pCItem, counted from 1, with their
 * names, kinds and box sizes. A box is sized from the preview image if there is one, otherwise
 * from the settings stream, otherwise with a fixed 119 x 168. Tests that expect or rule out a
 * notice install the scripted user interaction before the scan, so that questions are answered
 * from its queue and recorded.
 */
#include "binder/binderscan.h"

#include "binderfixture.h"
#include "binder/bindergrid.h"
#include "binder/binderthumbs.h"

#include "platform/binarystream.h"
#include "common/typecodes.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "document/archive/enigma.h"
#include "platform/container.h"
#include "../common/xattrprobe.h"
#include "../platform/forkbuilder.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pinloft;

namespace {

// The check sum of a PNG chunk (its type and data).
quint32 pngCrc(const QByteArray &bytes)
{
    // The PNG check sum starts from all ones and is inverted at the end; leaving out either step
    // gives a sum that a PNG reader rejects.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // Bits are taken lowest first. Subtracting the low bit from 0 gives a mask of all ones or
        // all zeros, so the polynomial is mixed in just when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Builds a settings stream: a 32-bit count, then that many 32-bit values. The size tests depend on
// the fourth and fifth values, which the scan reads as width and height.
QByteArray prefStream(const QList<qint32> &values)
{
    QByteArray bytes;
    BinaryWriter out(&bytes);
    out.writeInt32(qint32(values.size()));
    for (qint32 v : values)
        out.writeInt32(v);
    return bytes;
}

class BinderScan : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    // Must stay below tmp: members are initialised in the order of declaration, and this one needs
    // the path of the finished temporary folder.
    QDir dir{tmp.path()};

    QString package(const QString &name)
    {
        // Creates missing parents too, so a name such as "p.pnlds/PICT" makes the package and the
        // folder inside it in one call.
        dir.mkpath(name);
        return dir.filePath(name);
    }
    void olderPackage(const QString &name, const QList<qint32> &pref)
    {
        const QString bundle = package(name);
        // A failed ASSERT_TRUE returns from this helper alone, which is why it is void; the
        // calling test runs on with the failure recorded.
        ASSERT_TRUE(container::write(bundle + "/DataFork", {{"pref", prefStream(pref)}}));
    }
};

TEST_F(BinderScan, TakesOnlyShownDocumentsInNameOrder)
{
    package("0002 b.pnlds");
    package("0001 a.pnlds");
    package("_0003 c.pnlds");   // hidden by the prefix
    package("plain folder");
    ASSERT_TRUE(test::writeFile(dir.filePath("_pref"), "x\n"));
    ASSERT_TRUE(test::writeFile(dir.filePath("notes.txt"), "text"));
    // A link to a document in the same folder must not list that document a second time.
    QFile::link(dir.filePath("0001 a.pnlds"), dir.filePath("alias.pnlds"));

    BinderModel model;
    EXPECT_EQ(LoadContent(model, tmp.path(), "_"), ScanTaken);
    ASSERT_EQ(model.pCIcnt, 2);
    EXPECT_EQ(model.pCItem[1].name, "0001 a.pnlds");
    EXPECT_EQ(model.pCItem[2].name, "0002 b.pnlds");
    EXPECT_EQ(model.pCItem[2].path, dir.filePath("0002 b.pnlds"));
    // A fresh scan shows entries in their own order, so place i holds entry i, and nothing starts
    // out selected.
    for (qint64 i = 1; i <= model.pCIcnt; ++i) {
        EXPECT_EQ(model.pCId[i], i);
        EXPECT_EQ(model.pCItem[i].kind, "doc");
        EXPECT_FALSE(model.pCItem[i].selected);
    }
}

TEST_F(BinderScan, PrefixHidesOnlyWhenItIsOneCharacter)
{
    package("_a.pnlds");
    package("＿b.pnlds");
    // An empty prefix hides nothing, and neither does "_a", although one package starts with it,
    // because it is two characters long. "_" and the full-width "＿" each hide their own package
    // and leave the other.
    for (const auto &[prefix, count] : {std::pair<QString, qint64>{"", 2}, {"_a", 2}, {"_", 1}, {"＿", 1}}) {
        BinderModel model;
        LoadContent(model, tmp.path(), prefix);
        EXPECT_EQ(model.pCIcnt, count) << prefix.toStdString();
    }
}

TEST_F(BinderScan, NoShownDocumentGivesThree)
{
    BinderModel model;
    EXPECT_EQ(LoadContent(model, tmp.path(), "_"), ScanNoDocument);
    package("_hidden.pnlds");
    // A folder that holds nothing but hidden documents gives the same result as an empty one, and
    // so does a folder that doesn't exist.
    EXPECT_EQ(LoadContent(model, tmp.path(), "_"), ScanNoDocument);
    EXPECT_EQ(LoadContent(model, dir.filePath("missing"), "_"), ScanNoDocument);
    EXPECT_EQ(model.pCIcnt, 0);
}

TEST_F(BinderScan, CancelKeepsEntriesMadeSoFar)
{
    package("a.pnlds");
    package("b.pnlds");
    BinderModel model;
    // The callback asks to stop the first time it is called, yet one of the two entries is there:
    // cancelling ends the scan without discarding what it has made.
    EXPECT_EQ(LoadContent(model, tmp.path(), "_", [] { return true; }), ScanCancelled);
    EXPECT_EQ(model.pCIcnt, 1);
}

// Documents that a save on another machine moves aside once the folder is listed, before
// their stretch of the folder is read (on whichever thread reads them), are found gone there;
// put back with the user's answer, each is listed under its name among all the others.
TEST_F(BinderScan, ADocumentMovedAsideWhileTheScanRunsIsPutBackWithTheUsersAnswer)
{
    constexpr int kCount = 300;
    constexpr int kFirstMoved = 281; // 290 and its neighbours, beyond the first stretch read
    // The zero padding makes name order equal number order, so the scanned names can be compared
    // with the list as it was built.
    const auto name = [](int i) { return QStringLiteral("%1.pnlds").arg(i, 4, 10, QLatin1Char('0')); };
    const auto aside = [&](int i) { return dir.filePath("." + name(i) + ".saving-4242-1"); };
    QStringList all;
    for (int i = 1; i <= kCount; ++i) {
        package(name(i));
        all << name(i);
    }
    ScriptedUserInteraction *ui = test::installScriptedUi();
    // One answer per document moved aside, 281 to 300, which makes 20; the count of cautions at
    // the end is checked against the same sum.
    for (int i = kFirstMoved; i <= kCount; ++i)
        ui->cautionAnswers.push_back(CautionAction);
    bool moved = false;
    // Passed as the scan's cancel callback, to get control while the scan is running. The moved
    // flag makes it act on the first call alone, and returning false lets the scan go on.
    const auto moveAside = [&] {
        for (int i = kFirstMoved; !moved && i <= kCount; ++i) {
            // Cut short between its renames: the old contents stepped aside, the new ones
            // complete beside them.
            EXPECT_TRUE(test::writeFile(aside(i) + ".lock", "pinloft save mark 1\n5\nanother-machine\nits-boot\n"));
            EXPECT_TRUE(dir.mkpath(aside(i) + ".old"));
            EXPECT_TRUE(dir.rename(name(i), aside(i)));
        }
        moved = true;
        return false;
    };
    BinderModel model;
    EXPECT_EQ(LoadContent(model, tmp.path(), "_", moveAside), ScanTaken);
    ASSERT_TRUE(moved);
    QStringList names;
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        names << model.pCItem[i].name;
    EXPECT_EQ(names, all);
    for (int i = kFirstMoved; i <= kCount; ++i) {
        EXPECT_TRUE(dir.exists(name(i))) << i;
        // Putting a document back has to use up the name it was set aside under, or the next scan
        // would find leftovers again.
        EXPECT_FALSE(QFileInfo::exists(aside(i))) << i;
    }
    ASSERT_EQ(ui->cautions.size(), kCount - kFirstMoved + 1);
    EXPECT_TRUE(std::any_of(ui->cautions.begin(), ui->cautions.end(),
                            [&](const auto &caution) { return caution.message.contains(name(290)); }));
}

TEST_F(BinderScan, SizeFromSettingsStreamWhenThereIsNoPreview)
{
    // The box is a fifth of the stored size with the remainder dropped: 800 / 5 = 160 and 601 / 5
    // = 120. The stream below ends before its height, so it gives no size at all.
    olderPackage("big.pnld", {0, 0, 0, 800, 601, 7});
    olderPackage("short.pnld", {0, 0, 0, 800});
    package("current.pnlds");
    BinderModel model;
    LoadContent(model, tmp.path(), "_");
    ASSERT_EQ(model.pCIcnt, 3);
    EXPECT_EQ(model.pCItem[1].name, "big.pnld");
    EXPECT_EQ(model.pCItem[1].w, 160);
    EXPECT_EQ(model.pCItem[1].h, 120);
    // Nothing to size them by: the box of an A4 preview, so a binder of such documents lays
    // out as a grid, each box with room for its placeholder.
    for (qint64 i : {2, 3}) {
        EXPECT_EQ(model.pCItem[i].w, 119);
        EXPECT_EQ(model.pCItem[i].h, 168);
    }
    BinderGrid grid;
    grid.ResetItemPos(model, 300);
    // In a width of 300 the second box starts at 5 + 160 + 5 = 170 and ends at 289. A third would
    // run past the edge, so it wraps to y = 5 + 168 + 20 = 193, below the tallest box of the first
    // row.
    const QList<QPoint> places{{5, 5}, {170, 5}, {5, 193}};
    for (qint64 i = 1; i <= 3; ++i)
        EXPECT_EQ(QPoint(model.pCItem[i].x, model.pCItem[i].y), places[i - 1]) << i;
}

TEST_F(BinderScan, PreviewGivesThumbnailAndItsSize)
{
    package("p.pnlds/PICT");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath("p.pnlds/PICT/1127.png")));
    BinderModel model;
    LoadContent(model, tmp.path(), "_");
    ASSERT_EQ(model.pCIcnt, 1);
    EXPECT_TRUE(model.pCItem[1].pict);
    EXPECT_EQ(gBinderPreview(model.pCItem[1].path).pixel(3, 3), QColor(Qt::red).rgb());
    // A small preview gives the box its own pixel size; the division by five applies to sizes from
    // the settings stream.
    EXPECT_EQ(model.pCItem[1].w, 40);
    EXPECT_EQ(model.pCItem[1].h, 30);
}

// A preview that claims a vast size gets a box no larger than the grid's largest, in its own
// proportions, and its thumbnail is decoded to that box.
TEST_F(BinderScan, APreviewClaimingAVastSizeGetsABoundedBox)
{
    // One bit per pixel keeps this 4000 x 1000 image at about 500 KB in memory.
    QImage wide(4000, 1000, QImage::Format_Mono);
    wide.fill(1);
    QByteArray vast;
    {
        QBuffer buffer(&vast);
        buffer.open(QIODevice::WriteOnly);
        // Starts from a valid 1 x 1 image whose header is then altered, so the claimed size has no
        // pixel data behind it.
        ASSERT_TRUE(QImage(1, 1, QImage::Format_Mono).save(&buffer, "PNG"));
    }
    // The header's width and height say 60000 x 60000, with the header's check sum to match.
    qToBigEndian<quint32>(60000, vast.data() + 16);
    // A PNG opens with an 8-byte signature, a 4-byte length and a 4-byte type, so the big-endian
    // width lies at offset 16 and the height at 20.
    qToBigEndian<quint32>(60000, vast.data() + 20);
    // The sum covers the 4 type bytes and 13 data bytes, 17 in all from offset 12, and is stored
    // right after them at 12 + 17 = 29. With a stale sum the image could be refused for that
    // instead of being bounded.
    qToBigEndian<quint32>(pngCrc(vast.mid(12, 17)), vast.data() + 29);
    package("a.pnlds/PICT");
    package("b.pnlds/PICT");
    ASSERT_TRUE(wide.save(dir.filePath("a.pnlds/PICT/1127.png")));
    ASSERT_TRUE(test::writeFile(dir.filePath("b.pnlds/PICT/1127.png"), vast));
    BinderModel model;
    LoadContent(model, tmp.path(), "_");
    ASSERT_EQ(model.pCIcnt, 2);
    // The longer side is brought down to 2000 and the other follows: 4000 x 1000 is halved to 2000
    // x 500.
    EXPECT_EQ(QSize(int(model.pCItem[1].w), int(model.pCItem[1].h)), QSize(2000, 500));
    EXPECT_EQ(QSize(int(model.pCItem[2].w), int(model.pCItem[2].h)), QSize(2000, 2000));
    BinderThumbnails thumbnails;
    EXPECT_EQ(thumbnails.get(1, model.pCItem[1]).size(), QSize(2000, 500));
}

TEST_F(BinderScan, DamagedSettingsStreamsLeaveSizeZero)
{
    // A count far beyond the data, and a data file that is no container.
    olderPackage("huge.pnld", {});
    QByteArray bytes;
    // The count promises 2147483647 values and none follow, so a reader has to stop at the end of
    // the data and not reserve room by the count.
    BinaryWriter(&bytes).writeInt32(0x7fffffff);
    ASSERT_TRUE(container::write(dir.filePath("huge.pnld/DataFork"), {{"pref", bytes}}));
    package("junk.pnld");
    ASSERT_TRUE(test::writeFile(dir.filePath("junk.pnld/DataFork"), "garbage"));
    qint64 w = 0, h = 0;
    MakeItemGetWH3(dir.filePath("huge.pnld"), w, h);
    EXPECT_FALSE(MakeItemGetWH3(dir.filePath("junk.pnld"), w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(BinderScan, OlderSingleFilesAreSizedByTheirKind)
{
    // Type and creator codes are kept in extended attributes here, so on a file system without
    // them the files below would look codeless and the test would prove nothing.
    if (!test::hasUserXattrs(dir))
        GTEST_SKIP() << "no user extended attributes here";
    ScriptedUserInteraction *ui = test::installScriptedUi();
    const QByteArray pref = prefStream({0, 0, 0, 500, 250});
    auto single = [&](const QString &name, const QString &creator, const QString &type,
                      const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(test::writeFile(path, bytes));
        FolderItemEx::gSetType(path, type);
        // An empty creator is left unset, so a.pnl carries a type and no creator at all.
        if (!creator.isEmpty())
            FolderItemEx::gSetCreator(path, creator);
    };
    const QByteArray volume = *container::encode({{"pref", pref}});
    single("a.pnl", "", "Pnl2", volume);                 // sized by its extension
    single("b", "xxxx", "Pnl2", volume);                 // unknown: a notice, no size
    QByteArray oldest;
    BinaryWriter out(&oldest);
    // The oldest layout has no container: an encoded Pascal string comes first and the settings
    // stream follows it directly.
    out.writePString(*Enigma::Encode("panel:1", Enigma::kStringKey));
    oldest += pref;
    single("c", "qWv4", "Panl", oldest);
    QByteArray wrongHeader;
    BinaryWriter(&wrongHeader).writePString(*Enigma::Encode("other:1", Enigma::kStringKey));
    single("d", "qWv4", "Panl", wrongHeader + pref);

    BinderModel model;
    ASSERT_EQ(LoadContent(model, tmp.path(), "_"), ScanTaken);
    ASSERT_EQ(model.pCIcnt, 4);
    // a.pnl and c read 500 x 250 and get 100 x 50. The other two are still listed, with the
    // fallback box, and the wrong header of d brings no notice of its own.
    const QList<std::pair<qint64, qint64>> sizes{{100, 50}, {119, 168}, {100, 50}, {119, 168}};
    for (qint64 i = 1; i <= 4; ++i) {
        EXPECT_EQ(model.pCItem[i].w, sizes[i - 1].first) << model.pCItem[i].name.toStdString();
        EXPECT_EQ(model.pCItem[i].h, sizes[i - 1].second) << model.pCItem[i].name.toStdString();
    }
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "未登録のファイルタイプです。");
}

// Files from a Mac whose codes survive only in the AppleDouble header file beside them, or
// not at all: the scan takes them as the opener and the loader do.
TEST_F(BinderScan, OldestFilesWithoutCodesOrWithSidecarCodesAreListed)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    QByteArray oldest;
    BinaryWriter(&oldest).writePString(*Enigma::Encode("panel:1", Enigma::kStringKey));
    oldest += prefStream({0, 0, 0, 500, 250});
    ASSERT_TRUE(test::writeFile(dir.filePath("codeless.pnl"), oldest));
    ASSERT_TRUE(test::writeFile(dir.filePath("sidecar.pnl"), oldest));
    // The sidecar holds the type followed by the creator, "Panl" then "qWv4". It supplies the
    // codes for sidecar.pnl and is not listed as an entry itself.
    ASSERT_TRUE(test::writeFile(dir.filePath("._sidecar.pnl"), test::buildAppleDouble({}, "PanlqWv4")));
    ASSERT_TRUE(test::writeFile(dir.filePath("notes.txt"), "plain text"));

    BinderModel model;
    ASSERT_EQ(LoadContent(model, tmp.path(), "_"), ScanTaken);
    ASSERT_EQ(model.pCIcnt, 2);
    EXPECT_EQ(model.pCItem[1].name, "codeless.pnl");
    EXPECT_EQ(model.pCItem[2].name, "sidecar.pnl");
    for (qint64 i = 1; i <= 2; ++i) {
        EXPECT_EQ(model.pCItem[i].w, 100);
        EXPECT_EQ(model.pCItem[i].h, 50);
    }
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(BinderScan, NamesSortByTheUsersCollationWithNumbersByValue)
{
    for (const char *name : {"doc10.pnlds", "doc9.pnlds", "Doc2.pnlds", "doc1.pnlds"})
        package(name);
    // Keeps the default locale, which is shared by the whole process; without restoring it after
    // the scan, later tests would sort by US English.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    BinderModel model;
    LoadContent(model, tmp.path(), "_");
    QLocale::setDefault(before);
    QStringList names;
    for (qint64 i = 1; i <= model.pCIcnt; ++i)
        names.append(model.pCItem[i].name);
    // Compared by character code the order would be Doc2, doc1, doc10, doc9; here case doesn't
    // separate the names and 9 comes before 10.
    EXPECT_EQ(names, (QStringList{"doc1.pnlds", "Doc2.pnlds", "doc9.pnlds", "doc10.pnlds"}));
}

TEST_F(BinderScan, DotfilesSidecarsAndLinksAreNoEntries)
{
    package("a.pnlds");
    package(".hidden.pnlds");
    ASSERT_TRUE(test::writeFile(dir.filePath("._a.pnlds"), "sidecar"));
    QTemporaryDir outside;
    QDir(outside.path()).mkpath("far.pnlds");
    // Links are passed over whether they lead out of the folder, as here, or to a document inside
    // it, as the next one does.
    ASSERT_TRUE(QFile::link(outside.path() + "/far.pnlds", dir.filePath("far.pnlds")));
    ASSERT_TRUE(QFile::link(dir.filePath("a.pnlds"), dir.filePath("near.pnlds")));
    ScriptedUserInteraction *ui = test::installScriptedUi();
    BinderModel model;
    EXPECT_EQ(LoadContent(model, tmp.path(), "_"), ScanTaken);
    ASSERT_EQ(model.pCIcnt, 1);
    EXPECT_EQ(model.pCItem[1].name, "a.pnlds");
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(BinderScan, UnregisteredFilesAreReportedOnceTogether)
{
    if (!test::hasUserXattrs(dir))
        GTEST_SKIP() << "no user extended attributes here";
    ScriptedUserInteraction *ui = test::installScriptedUi();
    for (int i = 1; i <= 25; ++i) {
        const QString path = dir.filePath(QStringLiteral("odd%1").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(test::writeFile(path, "x"));
        FolderItemEx::gSetType(path, "Pnl2");
        FolderItemEx::gSetCreator(path, "xxxx");
    }
    BinderModel model;
    EXPECT_EQ(LoadContent(model, tmp.path(), "_"), ScanTaken);
    // An unregistered file is reported but still listed, so all 25 become entries.
    EXPECT_EQ(model.pCIcnt, 25);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "未登録のファイルタイプです。");
    const QStringList lines = ui->cautions[0].explanation.split('\n');
    // The notice names the first 20 files and closes with a line counting the rest: 20 + 1 = 21
    // lines, with 25 - 20 = 5 left over.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), "odd01");
    EXPECT_EQ(lines.last(), "ほか 5 件");
}

} // namespace
