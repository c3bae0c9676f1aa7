#include "platform/appledouble.h"
#include "platform/forkbuilder.h"
#include "platform/resourcefork.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace pinloft;

namespace {

QList<test::ForkResource> sampleResources()
{
    return {{"PICT", 128, "preview", QByteArray("\x00\x0a pict one", 11)},
            {"styl", 1001, {}, QByteArray("\x00\x01style run", 11)},
            {"TEXT", 256, {}, "http://example.com/"},
            {"PICT", -4000, {}, "pict two"}};
}

} // namespace

TEST(ResourceFork, ReadsEveryResourceWithTypeIdNameAndData)
{
    const auto resources = resourcefork::parse(test::buildResourceFork(sampleResources()));
    ASSERT_TRUE(resources.has_value());
    ASSERT_EQ(resources->size(), 4);
    // The map groups resources by type: both pictures come first.
    const QList<test::ForkResource> expected = {sampleResources()[0], sampleResources()[3],
                                                sampleResources()[1], sampleResources()[2]};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resources->at(i).type, expected[i].type);
        EXPECT_EQ(resources->at(i).id, expected[i].id);
        EXPECT_EQ(resources->at(i).name, expected[i].name);
        EXPECT_EQ(resources->at(i).data, expected[i].data);
    }
}

TEST(ResourceFork, DamagedForksNeverReadOutside)
{
    const QByteArray fork = test::buildResourceFork(sampleResources());
    // Every truncation is either refused or read without touching bytes past the end
    // (the sanitizers catch any stray read).
    for (qsizetype size = 0; size < fork.size(); ++size)
        resourcefork::parse(fork.left(size));
    EXPECT_FALSE(resourcefork::parse(fork.left(15)).has_value());
    EXPECT_FALSE(resourcefork::parse(fork.left(fork.size() - 1)).has_value());

    // A reference pointing past the data is skipped, the others are kept.
    QByteArray badData = fork;
    const qsizetype mapAt = qFromBigEndian<quint32>(fork.constData() + 4);
    const qsizetype firstReference = mapAt + 28 + 2 + 3 * 8;
    badData[firstReference + 5] = char(0x7F);
    const auto rest = resourcefork::parse(badData);
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(rest->size(), 3);

    EXPECT_EQ(resourcefork::parse(test::buildResourceFork({}))->size(), 0);
}

TEST(ResourceFork, SharedReferencesOrDataCannotYieldMoreThanTheForkHolds)
{
    // Six pictures (one of 40 bytes, five of 1) and one style resource; a damaged map may
    // point many references at one resource's data, or many types at one reference list.
    QList<test::ForkResource> resources{{"PICT", 0, {}, QByteArray(40, 'p')}};
    for (qint16 id = 1; id < 6; ++id)
        resources.append({"PICT", id, {}, "q"});
    resources.append({"styl", 0, {}, "s"});
    const QByteArray fork = test::buildResourceFork(resources);
    const qsizetype typeList = qFromBigEndian<quint32>(fork.constData() + 4) + 28;
    const auto reference = [&](int i) { return typeList + 2 + 2 * 8 + i * 12; };
    const auto setDataOffset = [](QByteArray &bytes, qsizetype ref, quint32 offset) {
        bytes[ref + 5] = char(offset >> 16);
        bytes[ref + 6] = char(offset >> 8);
        bytes[ref + 7] = char(offset);
    };
    ASSERT_EQ(resourcefork::parse(fork)->size(), 7);

    QByteArray sharedData = fork;
    for (int i = 1; i < 6; ++i)
        setDataOffset(sharedData, reference(i), 0);

    // The style type claims the six picture references as well; their data lies outside the
    // fork, so nothing is read, yet every pass over the list costs time.
    QByteArray sharedList = fork;
    for (int i = 0; i < 6; ++i)
        setDataOffset(sharedList, reference(i), 0xFFFFFF);
    qToBigEndian<quint16>(5, sharedList.data() + typeList + 2 + 8 + 4);
    qToBigEndian<quint16>(2 + 2 * 8, sharedList.data() + typeList + 2 + 8 + 6);

    for (const QByteArray &damaged : {sharedData, sharedList})
        EXPECT_FALSE(resourcefork::parse(damaged).has_value());
}

TEST(AppleDouble, EntryByIdWithinBounds)
{
    const QByteArray fork = test::buildResourceFork(sampleResources());
    const QByteArray header = test::buildAppleDouble(fork);
    EXPECT_EQ(appledouble::entry(header, appledouble::kResourceForkEntry), fork);
    EXPECT_EQ(appledouble::entry(header, appledouble::kFinderInfoEntry)->left(8), "TEXTttxt");
    EXPECT_FALSE(appledouble::entry(header, 3).has_value());
    EXPECT_FALSE(appledouble::entry(header.left(header.size() - 1), 2).has_value());
    QByteArray wrongMagic = header;
    wrongMagic[3] = 0;
    EXPECT_FALSE(appledouble::entry(wrongMagic, 2).has_value());
}

TEST(AppleDouble, FindsHeaderBesideFileAndInUnpackedArchive)
{
    QTemporaryDir dir;
    const QByteArray fork = test::buildResourceFork(sampleResources());
    const QString beside = dir.filePath("old/memo");
    ASSERT_TRUE(test::writeFile(beside, "data fork"));
    ASSERT_TRUE(test::writeFile(dir.filePath("old/._memo"), test::buildAppleDouble(fork)));
    EXPECT_EQ(appledouble::readResourceFork(beside), fork);

    // A zip made by the Finder unpacks to top/a/b/file and top/__MACOSX/a/b/._file.
    const QString unpacked = dir.filePath("top/a/b/ファイル");
    ASSERT_TRUE(test::writeFile(unpacked, "data fork"));
    ASSERT_TRUE(test::writeFile(dir.filePath("top/__MACOSX/a/b/._ファイル"),
                                test::buildAppleDouble(fork)));
    EXPECT_EQ(appledouble::readResourceFork(unpacked), fork);

    const QString plain = dir.filePath("plain");
    ASSERT_TRUE(test::writeFile(plain, "x"));
    ASSERT_TRUE(test::writeFile(dir.filePath("._plain"), "not an AppleDouble header"));
    EXPECT_FALSE(appledouble::readResourceFork(plain).has_value());
}

// Listed folders, on the thread that made them and on another sharing them, find the headers
// beside a file and in an unpacked archive; a header written after its folder was listed is
// looked for only once the listings are no longer used.
TEST(AppleDouble, ListedFoldersFindWhatTheirListingsHold)
{
    QTemporaryDir dir;
    const QByteArray fork = test::buildResourceFork(sampleResources());
    const QString beside = dir.filePath("old/memo");
    const QString unpacked = dir.filePath("top/a/b/ファイル");
    const QString later = dir.filePath("old/later");
    for (const QString &file : {beside, unpacked, later})
        ASSERT_TRUE(test::writeFile(file, "data fork"));
    ASSERT_TRUE(test::writeFile(dir.filePath("old/._memo"), test::buildAppleDouble(fork)));
    ASSERT_TRUE(test::writeFile(dir.filePath("top/__MACOSX/a/b/._ファイル"), test::buildAppleDouble(fork)));

    appledouble::ListedFolders listed;
    {
        const appledouble::ListedFolders::Use use(listed);
        EXPECT_EQ(appledouble::readResourceFork(beside), fork);
        ASSERT_TRUE(test::writeFile(dir.filePath("old/._later"), test::buildAppleDouble(fork)));
        EXPECT_FALSE(appledouble::readResourceFork(later).has_value());
    }
    std::optional<QByteArray> onOther;
    std::thread other([&] {
        const appledouble::ListedFolders::Use use(listed);
        onOther = appledouble::readResourceFork(unpacked);
    });
    other.join();
    EXPECT_EQ(onOther, fork);
    EXPECT_EQ(appledouble::readResourceFork(later), fork);
}
