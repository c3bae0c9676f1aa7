/*
 * Takes one extended attribute through writing, overwriting, reading and removal on a file under
 * the home folder, and skips where a first trial write is refused.
 */
#include "platform/extattr.h"
#include "support/testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(ExtAttr, WriteReadRemove)
{
    QTemporaryDir dir(QDir::homePath() + "/xattrXXXXXX");
    const QString file = dir.filePath("a.txt");
    ASSERT_TRUE(test::writeFile(file, "x"));
    if (!extattr::write(file, extattr::kComment, "probe"))
        GTEST_SKIP() << "no user extended attributes on this file system";
    const QByteArray value = QStringLiteral("日本語のコメント").toUtf8();
    ASSERT_TRUE(extattr::write(file, extattr::kComment, value));
    EXPECT_EQ(extattr::read(file, extattr::kComment), value);
    EXPECT_TRUE(extattr::remove(file, extattr::kComment));
    EXPECT_FALSE(extattr::read(file, extattr::kComment).has_value());
    // The attribute is already gone: removing an absent one still succeeds, while reading it gives
    // an empty optional.
    EXPECT_TRUE(extattr::remove(file, extattr::kComment));
    EXPECT_FALSE(extattr::read(dir.filePath("missing"), extattr::kComment).has_value());
}
