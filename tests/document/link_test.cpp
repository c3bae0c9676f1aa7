/*
 * Checks how gLocationText turns small location files into address text, and how link paths pass
 * between their stored and native forms. The fixture writes each sample into a temporary folder
 * and hands its path to the reader. An address can come from a resource fork kept beside an empty
 * file, or from an XML or binary property list; any other input is expected to give an empty
 * string.
 */
#include "document/page/linkresolve.h"

#include "platform/bplistwriter.h"
#include "platform/forkbuilder.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

// The url goes in as it is, so the caller escapes it for XML. A different key comes first: taking
// the first string would give "no".
QByteArray xmlWebloc(const QByteArray &url)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>Other</key>\n\t<string>no</string>\n"
           "\t<key>URL</key>\n\t<string>"
        + url + "</string>\n</dict>\n</plist>\n";
}

class LocationTextTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // A location file whose resource fork survives as an AppleDouble header beside it.
    QString withFork(const QString &name, const QList<test::ForkResource> &resources)
    {
        // The data file is empty, so text can come only from the fork.
        EXPECT_TRUE(test::writeFile(path(name), QByteArray()));
        EXPECT_TRUE(test::writeFile(path("._" + name), test::buildAppleDouble(test::buildResourceFork(resources))));
        return path(name);
    }
};

TEST_F(LocationTextTest, ResourceTextHasItsLineEndsUnified)
{
    // A bare CR and a CRLF pair both have to end as one LF.
    for (const QByteArray &text : {QByteArray("http://a.example/\rline2\r"), QByteArray("http://a.example/\r\nline2\r\n")}) {
        const QString file = withFork("Site.url", {{"TEXT", 256, {}, text}});
        EXPECT_EQ(gLocationText(file), QStringLiteral("http://a.example/\nline2\n"));
    }
}

TEST_F(LocationTextTest, ResourceOtherThan256GivesNothing)
{
    // The type matches; the id alone makes the difference.
    const QString file = withFork("Mail.url", {{"TEXT", 257, {}, "mailto:a@example.com"}});
    EXPECT_EQ(gLocationText(file), QString());
}

TEST_F(LocationTextTest, WeblocWithoutForkGivesItsUrl)
{
    ASSERT_TRUE(test::writeFile(path("Site.webloc"), xmlWebloc("https://example.com/a?b=1&amp;c=2")));
    EXPECT_EQ(gLocationText(path("Site.webloc")), QStringLiteral("https://example.com/a?b=1&c=2"));
}

TEST_F(LocationTextTest, BinaryWeblocGivesItsUrl)
{
    PlistDictionary dict;
    dict.insert(QStringLiteral("URL"), PlistValue(QStringLiteral("mailto:someone@example.jp")));
    ASSERT_TRUE(test::writeFile(path("Mail.mailloc"), bplist::write(PlistValue(dict))));
    EXPECT_EQ(gLocationText(path("Mail.mailloc")), QStringLiteral("mailto:someone@example.jp"));
}

TEST_F(LocationTextTest, OtherFilesGiveNothing)
{
    ASSERT_TRUE(test::writeFile(path("plain.txt"), "https://example.com"));
    EXPECT_EQ(gLocationText(path("plain.txt")), QString());
    EXPECT_EQ(gLocationText(path("missing.webloc")), QString());
}

TEST(LinkPaths, StoredAndNativeFormsRoundTrip)
{
    // In the colon form the volume name is dropped and the rest hangs from the root.
    EXPECT_EQ(linkNativePath(QStringLiteral("/home/u/a.txt")), QStringLiteral("/home/u/a.txt"));
    EXPECT_EQ(linkNativePath(QStringLiteral("Macintosh HD:Users:u:a.txt")), QStringLiteral("/Users/u/a.txt"));
    EXPECT_EQ(linkNativePath(QString()), QString());
    EXPECT_EQ(linkNativePath(linkStoredPath(QStringLiteral("/home/u/../u/b c.txt"))), QStringLiteral("/home/u/b c.txt"));
}

} // namespace
} // namespace pinloft
