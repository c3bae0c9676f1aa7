/*
 * Tests run on real temporary directories, checking that folders and files made for output never
 * end up somewhere else through a symbolic link. The folder tests call makeOwnFolder with a base
 * and a relative path, then look at the disk for what was made or refused. The writer test points
 * a link at a file in a second directory, abandons one device and commits another, and checks both
 * directories afterwards.
 */
#include "platform/durabledevice.h"
#include "platform/ownfolder.h"

#include "support/testutil.h"
#include "support/treesnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

// What lies in the export folder before the export makes "image/sub" there.
enum class Planted { Nothing, Folder, LinkToFolder, DanglingLink, File, LinkInside };

// The planted item is put in place first, then "image/sub" is asked for. A link is refused at
// either level, even one leading to a real folder, and the refusal must leave the link's target as
// it was.
TEST(OwnFolder, MakesRealFoldersAndRefusesWhatIsNotOne)
{
    struct Case {
        Planted planted;
        bool made;
    };
    const Case cases[] = {
        {Planted::Nothing, true},       {Planted::Folder, true}, {Planted::LinkToFolder, false},
        {Planted::DanglingLink, false}, {Planted::File, false},  {Planted::LinkInside, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir out, elsewhere;
        ASSERT_TRUE(test::writeFile(elsewhere.filePath("keep.txt"), "keep"));
        const QString image = out.filePath("image");
        switch (c.planted) {
        case Planted::Nothing:
            break;
        case Planted::Folder:
            ASSERT_TRUE(QDir().mkpath(image));
            break;
        case Planted::LinkToFolder:
            ASSERT_TRUE(QFile::link(elsewhere.path(), image));
            break;
        case Planted::DanglingLink:
            ASSERT_TRUE(QFile::link(elsewhere.filePath("gone"), image));
            break;
        case Planted::File:
            ASSERT_TRUE(test::writeFile(image, "file"));
            break;
        // Here "image" is a real folder and only its "sub" is a link, so checking the first part
        // of the path alone would miss it.
        case Planted::LinkInside:
            ASSERT_TRUE(QDir().mkpath(image));
            ASSERT_TRUE(QFile::link(elsewhere.path(), image + "/sub"));
            break;
        }
        // Taken after planting, so any difference later comes from makeOwnFolder alone.
        const auto before = test::treeSnapshot(elsewhere.path());
        const Result made = makeOwnFolder(out.path(), QStringLiteral("image/sub"));
        EXPECT_EQ(made.ok(), c.made) << int(c.planted);
        if (c.made) {
            const QFileInfo sub(out.filePath("image/sub"));
            // isDir() follows links, so isSymLink() is needed to tell a real folder from a link to
            // one.
            EXPECT_TRUE(sub.isDir() && !sub.isSymLink());
        } else {
            EXPECT_TRUE(made.message().contains(QStringLiteral("フォルダではありません"))) << made.message().toStdString();
        }
        EXPECT_EQ(test::treeSnapshot(elsewhere.path()), before) << int(c.planted);
    }
}

TEST(OwnFolder, TheChosenFolderItselfMayBeALinkAndDotDotIsRefused)
{
    QTemporaryDir out, real;
    const QString chosen = out.filePath("chosen");
    ASSERT_TRUE(QFile::link(real.path(), chosen));
    EXPECT_TRUE(makeOwnFolder(chosen, QStringLiteral("0001")));
    EXPECT_TRUE(QFileInfo(real.filePath("0001")).isDir());
    EXPECT_TRUE(makeOwnFolder(chosen, QString()));
    // Cleaned as text, chosen/0001/../../x is "x" beside the link in out, which is where the next
    // line looks.
    EXPECT_FALSE(makeOwnFolder(chosen, QStringLiteral("0001/../../x")));
    EXPECT_FALSE(QFileInfo::exists(out.filePath("x")));
}

TEST(DurableWriterDevice, ReplacesALinkAndLeavesNothingUncommitted)
{
    QTemporaryDir out, elsewhere;
    const QString target = elsewhere.filePath("victim.pdf");
    ASSERT_TRUE(test::writeFile(target, "victim"));
    const QString path = out.filePath("p0001.pdf");
    ASSERT_TRUE(QFile::link(target, path));
    {
        // Destroyed without commit(), so the seven bytes are dropped and the link stays the only
        // entry.
        durable::WriterDevice device(path);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        EXPECT_EQ(device.write("dropped"), 7);
    }
    // Hidden and System widen the listing to dot files and broken links, so a leftover temporary
    // file would show up.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("p0001.pdf")});
    durable::WriterDevice device(path);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    EXPECT_EQ(device.write("%PDF"), 4);
    ASSERT_TRUE(device.commit());
    // The commit replaces the name itself: a regular file now stands where the link was, and the
    // link's old target keeps its bytes.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(test::readFile(path), QByteArray("%PDF"));
    EXPECT_EQ(test::readFile(target), QByteArray("victim"));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("victim.pdf")});
}

} // namespace
} // namespace pinloft
