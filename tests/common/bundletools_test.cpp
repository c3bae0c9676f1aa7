#include "common/bundletools.h"
#include "platform/forkbuilder.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// An alias record as a Mac writes one: the fixed part, then tagged entries.
QByteArray macAliasRecord(const QList<QPair<quint16, QByteArray>> &tags)
{
    QByteArray record(150, '\0');
    record[7] = 2;  // version
    for (const auto &[tag, data] : tags) {
        test::appendBE16(record, tag);
        test::appendBE16(record, quint16(data.size()));
        record += data;
        if (data.size() % 2)
            record += '\0';
    }
    test::appendBE16(record, 0xFFFF);
    test::appendBE16(record, 0);
    qToBigEndian(quint16(record.size()), record.data() + 4);
    return record;
}

const QByteArray kSjisPath = QByteArray::fromHex("4469736b3a") + QByteArray::fromHex("8f9197de")
    + ":" + QByteArray::fromHex("83818382") + ".txt";  // "Disk:書類:メモ.txt" in Shift_JIS

} // namespace

TEST(BundleTools, AliasDataRoundTrip)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("書類 フォルダ");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList paths = {
        folder,
        folder + "/メモ.pnld",  // need not exist
        "/tmp/a:b/c",
        "/" + QString(300, u'長'),  // longer than the colon path the extractor can find
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray data = gAlsPath_ex(path);
        ASSERT_FALSE(data.isEmpty());
        EXPECT_EQ(gAbsPath_ex(data, QStringLiteral("UTF-8")), path);
        EXPECT_EQ(gAbsPath_ex(data, QStringLiteral("Shift_JIS")), path);
    }
    // A colon path of an older record is stored as the same location.
    EXPECT_EQ(gAbsPath_ex(gAlsPath_ex(QStringLiteral("Disk:Users:taro:memo")), "UTF-8"),
              QStringLiteral("/Users/taro/memo"));
    EXPECT_TRUE(gAlsPath_ex({}).isEmpty());
    EXPECT_TRUE(gAbsPath_ex({}, QStringLiteral("UTF-8")).isEmpty());
}

TEST(BundleTools, AliasDataMadeOnAMac)
{
    // The POSIX path lies on the volume mounted at the mount point.
    const QByteArray external = macAliasRecord({{0, "Docs"},
                                                {2, "Ext:Docs:a.txt"},
                                                {18, "/Docs/a.txt"},
                                                {19, "/Volumes/Ext"}});
    EXPECT_EQ(gAbsPath_ex(external, "UTF-8"), QStringLiteral("/Volumes/Ext/Docs/a.txt"));

    // Older records carry only the colon path, in the system's encoding.
    const QByteArray colonOnly = macAliasRecord({{0, "x"}, {2, kSjisPath}});
    EXPECT_EQ(gAbsPath_ex(colonOnly, "Shift_JIS"), QStringLiteral("/書類/メモ.txt"));
    EXPECT_TRUE(gAbsPath_ex(colonOnly, "UTF-8").contains(QChar::ReplacementCharacter));

    // Records this program cannot walk (another version) still give their colon path.
    QByteArray otherVersion = colonOnly;
    otherVersion[7] = 3;
    EXPECT_EQ(gAbsPath_ex(otherVersion, "Shift_JIS"), QStringLiteral("/書類/メモ.txt"));
    EXPECT_EQ(gAbsPath_ex(QByteArray("\x00\x02\x00\x05" "Disk:", 9), "UTF-8"), QStringLiteral("/"));

    // Bytes holding no path give no path, never the bytes themselves.
    EXPECT_EQ(gAbsPath_ex("plain text without a path", "UTF-8"), QString());
    EXPECT_EQ(gAbsPath_ex(QByteArray("\x00\x02\x00\x05" "abcde", 9), "UTF-8"), QString());
}

TEST(BundleTools, ExtractFindsTheFirstPathLongerThanFourBytes)
{
    const struct {
        QByteArray data;
        QByteArray expected;
    } cases[] = {
        {QByteArray("\x11\x00\x02\x00\x03" "abc" "\x00\x02\x00\x05" "vwxyz" "!!", 19), "vwxyz"},
        {QByteArray("\x00\x02\x00\x08" "abc", 7), "abc"},  // the data ends first
        {QByteArray("\x00\x02\x00", 3), {}},               // the length lies beyond the end
        {"no such sequence", {}},
        {QByteArray("\x00\x02", 2), {}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toHex().toStdString());
        EXPECT_EQ(gAbsPath_extract(c.data), c.expected);
    }
}

TEST(BundleTools, ResourcesOfOneTypeFromTheSidecar)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("古い書類");
    ASSERT_TRUE(test::writeFile(file, "records"));
    const QByteArray fork = test::buildResourceFork({{"PICT", 1127, {}, "picture one"},
                                                     {"styl", 3, {}, "runs"},
                                                     {"TEXT", 256, "url", "http://example.com/"},
                                                     {"PICT", 1128, {}, "picture two"}});
    ASSERT_TRUE(test::writeFile(dir.filePath("._古い書類"), test::buildAppleDouble(fork)));

    const auto pictures = gGetResourceFork(file, "PICT");
    ASSERT_TRUE(pictures.has_value());
    EXPECT_EQ(pictures->keys(), (QList<qint16>{1127, 1128}));
    EXPECT_EQ(pictures->value(1128), "picture two");
    EXPECT_EQ(gGetResourceFork(file, "TEXT")->value(256), "http://example.com/");
    EXPECT_EQ(gGetResourceFork(file, "styl")->value(3), "runs");
    EXPECT_TRUE(gGetResourceFork(file, "snd ")->isEmpty());

    const QString noFork = dir.filePath("new");
    ASSERT_TRUE(test::writeFile(noFork, "x"));
    EXPECT_FALSE(gGetResourceFork(noFork, "PICT").has_value());
}

TEST(BundleTools, DeletesOnlyTheProgramsOwnFolders)
{
    const QString prefs = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/Pinloft初期設定";
    ASSERT_TRUE(test::writeFile(prefs + "/undo/0001/step", "x"));
    QTemporaryDir outside(QDir::homePath() + "/userXXXXXX");
    ASSERT_TRUE(test::writeFile(outside.filePath("keep/file"), "x"));

    EXPECT_EQ(gDeleteEntireFolder({}), 2);
    EXPECT_EQ(gDeleteEntireFolder(outside.filePath("keep")), 1);
    EXPECT_EQ(gDeleteEntireFolder(prefs), 1);  // the preference folder itself stays
    EXPECT_EQ(gDeleteEntireFolder(prefs + "/undo/../../elsewhere"), 1);
    // A link inside the preference folder is not followed to the folder it points at.
    ASSERT_TRUE(QFile::link(outside.filePath("keep"), prefs + "/link"));
    EXPECT_EQ(gDeleteEntireFolder(prefs + "/link"), 1);
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep/file")));

    EXPECT_EQ(gDeleteEntireFolder(prefs + "/undo"), 0);
    EXPECT_FALSE(QFileInfo::exists(prefs + "/undo"));
    EXPECT_EQ(gDeleteEntireFolder(prefs + "/undo"), 1);  // already gone

    EXPECT_FALSE(gDeclareOwnFolder(QDir::homePath()));
    EXPECT_FALSE(gDeclareOwnFolder(QStringLiteral("/")));
    EXPECT_FALSE(gDeclareOwnFolder(outside.filePath("missing")));
    ASSERT_TRUE(gDeclareOwnFolder(outside.filePath("keep")));
    EXPECT_EQ(gDeleteEntireFolder(outside.filePath("keep")), 0);
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("keep")));
}
