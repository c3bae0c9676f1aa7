/*
 * Checks the four-character type and creator codes of files: reading and writing them in the
 * Finder info attribute, packing them into a number, and finding them in an AppleDouble header
 * file when the attribute is absent. The fixture tests need extended attributes and are skipped
 * without them. The packing test needs no file, and the header-file test runs its reading part on
 * any file system.
 */
#include "common/typecodes.h"
#include "xattrprobe.h"
#include "../platform/forkbuilder.h"

#include <QDir>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::FolderItemEx;

class TypeCodes : public ::testing::Test {
protected:
    // A skip or a fatal failure here keeps the test body from running, so the tests can rely on
    // the file and on attribute support.
    void SetUp() override
    {
        ASSERT_TRUE(test::writeFile(file, "x"));
        if (!test::hasUserXattrs(QDir(dir.path())))
            GTEST_SKIP() << "no user extended attributes on this file system";
    }
    // The directory must be declared before the file path, because members are initialised in that
    // order and the path is built from it.
    QTemporaryDir dir{QDir::homePath() + "/codesXXXXXX"};
    QString file = dir.filePath("Board");
};

TEST_F(TypeCodes, RoundTripThroughFinderInfo)
{
    EXPECT_EQ(gGetType(file), "");
    EXPECT_EQ(gGetCreator(file), "");

    // Setting one code on a file without Finder info creates the whole 32-byte block. The type
    // fills bytes 0 to 3; the creator in bytes 4 to 7 stays zero and reads as empty.
    gSetType(file, "Pnl2");
    EXPECT_EQ(gGetType(file), "Pnl2");
    EXPECT_EQ(gGetCreator(file), "");
    const QByteArray info = extattr::read(file, extattr::kFinderInfo).value_or(QByteArray());
    ASSERT_EQ(info.size(), 32);
    EXPECT_EQ(info.left(8), QByteArray::fromHex("506e6c3200000000"));

    gSetCreator(file, "qWv4");
    EXPECT_EQ(gGetType(file), "Pnl2");
    EXPECT_EQ(gGetCreator(file), "qWv4");
    gSetType(file, "TEXT");
    EXPECT_EQ(gGetCreator(file), "qWv4");
    EXPECT_EQ(gGetType(file), "TEXT");
}

TEST_F(TypeCodes, KeepsTheRestOfTheFinderInfo)
{
    // Bytes outside the two codes are given values so that the comparison of the whole block shows
    // any that a write disturbs. Only bytes 4 to 7 may change.
    QByteArray info(32, '\0');
    info[8] = char(0x00);
    info[9] = char(0x10); // hidden-extension flag
    info[20] = 'z';
    ASSERT_TRUE(extattr::write(file, extattr::kFinderInfo, info));
    gSetCreator(file, "MACS");
    QByteArray expected = info;
    expected.replace(4, 4, "MACS");
    EXPECT_EQ(extattr::read(file, extattr::kFinderInfo), expected);
}

TEST_F(TypeCodes, MissingOrShortInfoAndFoldersReadEmpty)
{
    EXPECT_EQ(gGetType(dir.filePath("missing")), "");
    // Setting a code on a missing path must do nothing, above all not create the file.
    gSetType(dir.filePath("missing"), "TEXT");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));

    // Three bytes are too short for even one code; the result is empty, not a partial "TEX".
    ASSERT_TRUE(extattr::write(file, extattr::kFinderInfo, "TEX"));
    EXPECT_EQ(gGetType(file), "");
    EXPECT_EQ(gGetCreator(file), "");

    // A folder's Finder info holds a window rectangle, not codes.
    const QString folder = dir.filePath("Plan.pnlds");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(extattr::write(folder, extattr::kFinderInfo, QByteArray("fold", 4) + "MACS"));
    EXPECT_EQ(gGetType(folder), "");
}

// Short codes are filled with spaces on the right, so "ab" ends in 2020. A character such as
// U+00A9 goes in as the single byte A9, not as its two UTF-8 bytes.
TEST(TypeCodesPacking, FirstCharacterMostSignificant)
{
    EXPECT_EQ(gPackCode("TEXT"), 0x54455854u);
    EXPECT_EQ(gPackCode("Pnl2"), 0x506E6C32u);
    EXPECT_EQ(gPackCode("ab"), 0x61622020u);
    EXPECT_EQ(gPackCode(QChar(0xA9) + QString("abc")), 0xA9616263u);
}

// Files copied from a Mac through a file system or archive without Finder info keep their
// codes in the AppleDouble header file beside them, or under "__MACOSX/" of an unpacked zip.
TEST(TypeCodesFromSidecar, CodesAndFlagsFromTheHeaderFile)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    // Ten bytes: type, creator and the two flag bytes, appended singly because a zero byte would
    // end a string literal.
    const QByteArray info = QByteArray("PanlqWv4") + char(0x00) + char(0x10);
    const QString beside = root.filePath("Old board");
    const QString zipped = root.filePath("unpacked/folder/Plan");
    ASSERT_TRUE(test::writeFile(beside, "x"));
    ASSERT_TRUE(test::writeFile(root.filePath("._Old board"), test::buildAppleDouble({}, info)));
    ASSERT_TRUE(test::writeFile(zipped, "x"));
    // The "__MACOSX" folder sits at the top of the unpacked tree and repeats the path below it, so
    // the lookup has to climb from the file's own folder.
    ASSERT_TRUE(test::writeFile(root.filePath("unpacked/__MACOSX/folder/._Plan"),
                                test::buildAppleDouble({}, "Pnl2qWv4")));
    EXPECT_EQ(gGetType(beside), "Panl");
    EXPECT_EQ(gGetCreator(beside), "qWv4");
    EXPECT_EQ(gFinderInfo(beside)->mid(8, 2), QByteArray("\x00\x10", 2));
    EXPECT_EQ(gGetType(zipped), "Pnl2");
    EXPECT_EQ(gGetCreator(zipped), "qWv4");
    // A damaged header file reads as no codes; a missing file has none whatever lies beside.
    ASSERT_TRUE(test::writeFile(root.filePath("._Broken"), test::buildAppleDouble({}, info).left(40)));
    ASSERT_TRUE(test::writeFile(root.filePath("Broken"), "x"));
    EXPECT_EQ(gGetType(root.filePath("Broken")), "");
    EXPECT_EQ(gGetType(root.filePath("Gone")), "");
    // Everything above only reads header files; from here on an attribute is written, so the test
    // ends early where that is impossible.
    if (!test::hasUserXattrs(root))
        return;
    // The file's own attribute comes first; writing keeps the header file's other code.
    gSetType(beside, "TEXT");
    EXPECT_EQ(gGetType(beside), "TEXT");
    EXPECT_EQ(gGetCreator(beside), "qWv4");
}
