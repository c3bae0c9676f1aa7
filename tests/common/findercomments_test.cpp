/*
 * Checks the comments stored in the extended attributes of files and folders, and the move of
 * deleted entries to the trash. The cut to a byte limit is tried on plain byte strings first, then
 * through gSetComment, which keeps at most 200 bytes of UTF-8. The fixture prepares a file and a
 * folder with Japanese names and skips its tests where attributes cannot be written.
 */
#include "common/findercomments.h"
#include "platform/extattr.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(FinderComments, CutNeverSplitsACharacter)
{
    const QByteArray kana = QStringLiteral("あ").toUtf8();  // 3 bytes
    const QByteArray face = QStringLiteral("😀").toUtf8();  // 4 bytes
    const struct {
        QByteArray text;
        qsizetype max;
        qsizetype expected;
    } cases[] = {
        {QByteArray(200, 'a'), 200, 200},
        {QByteArray(201, 'a'), 200, 200},
        {kana.repeated(67), 200, 198},  // 201 bytes: the 67th character goes whole
        {QByteArray(199, 'a') + kana, 200, 199},
        {QByteArray(197, 'a') + kana, 200, 200},
        {QByteArray(198, 'a') + face, 200, 198},
        {face, 3, 0},
        {{}, 200, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        const QByteArray cut = gCutUtf8(c.text, c.max);
        EXPECT_EQ(cut.size(), c.expected);
        EXPECT_TRUE(c.text.startsWith(cut));
        // Half a character would decode to U+FFFD and come back as other bytes.
        EXPECT_EQ(QString::fromUtf8(cut).toUtf8(), cut);  // whole characters only
    }
}

class FinderCommentsOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("メモ.pnld");
        folder = dir.filePath("フォルダ");
        ASSERT_TRUE(test::writeFile(file, "x"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The trial writes the comment attribute itself, so the file starts each test with the
        // comment "probe".
        if (!extattr::write(file, extattr::kComment, "probe"))
            GTEST_SKIP() << "no user extended attributes on this file system";
    }
    QTemporaryDir dir{QDir::homePath() + "/commentXXXXXX"};
    QString file;
    QString folder;
};

TEST_F(FinderCommentsOnDisk, JapaneseCommentsOfFilesAndFoldersReadBack)
{
    const QString comment = QStringLiteral("会議の記録、2024年");
    EXPECT_EQ(gSetComment(file, comment), 0);
    EXPECT_EQ(gGetComment(file), comment);
    EXPECT_EQ(gSetComment(folder, comment), 0);
    EXPECT_EQ(gGetComment(folder), comment);

    // An empty comment removes it.
    EXPECT_EQ(gSetComment(file, {}), 0);
    // The attribute is read directly, since gGetComment gives an empty string for a missing
    // comment as well.
    EXPECT_FALSE(extattr::read(file, extattr::kComment).has_value());
    EXPECT_EQ(gGetComment(file), QString());
}

TEST_F(FinderCommentsOnDisk, LongCommentIsCutTo200Bytes)
{
    // Each of these characters takes 3 bytes: 67 make 201, one too many, and 66 make 198.
    const QString sixtySeven = QString(67, QChar(u'漢'));
    EXPECT_EQ(gSetComment(file, sixtySeven), 0);
    EXPECT_EQ(gGetComment(file), QString(66, QChar(u'漢')));
    EXPECT_EQ(extattr::read(file, extattr::kComment)->size(), 198);

    const QString exact = QString(200, u'a');
    EXPECT_EQ(gSetComment(file, exact), 0);
    EXPECT_EQ(gGetComment(file), exact);
}

TEST_F(FinderCommentsOnDisk, FailureIsReported)
{
    // Writing reports failure as 1; reading only gives an empty string, the same as for no
    // comment.
    EXPECT_EQ(gSetComment(dir.filePath("missing"), QStringLiteral("x")), 1);
    EXPECT_EQ(gGetComment(dir.filePath("missing")), QString());
}

TEST(FinderComments, DeletedEntriesGoToTheTrash)
{
    QTemporaryDir dir(QDir::homePath() + "/trashXXXXXX");
    const QString file = dir.filePath("書類.pnld");
    const QString package = dir.filePath("束.pnlds");
    ASSERT_TRUE(test::writeFile(file, "x"));
    // The package is a folder with one file in it; writeFile makes the folder on the way.
    ASSERT_TRUE(test::writeFile(package + "/items", "y"));

    // Each function takes only its own kind.
    EXPECT_FALSE(deleteFilePx(package));
    EXPECT_FALSE(deleteFolderPx(file));
    EXPECT_TRUE(QFileInfo::exists(file));

    EXPECT_TRUE(deleteFilePx(file));
    EXPECT_TRUE(deleteFolderPx(package));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(package));
    // The package must arrive with its content, so the file inside it is looked for.
    const QString trash = QDir::homePath() + "/.local/share/Trash/files";
    EXPECT_TRUE(QFileInfo::exists(trash + "/書類.pnld"));
    EXPECT_TRUE(QFileInfo::exists(trash + "/束.pnlds/items"));

    EXPECT_FALSE(deleteFilePx(file));  // already gone
}
