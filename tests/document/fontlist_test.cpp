/*
 * Checks the list of installed fonts, kept as two parallel lists of original and display names,
 * together with its cache file. The names come either from a build, on a thread or directly, or
 * from a cache that an earlier run saved. FontList keeps this state for the whole process, so the
 * fixture resets it around each test and gives each one its own folder. Tests that start the
 * thread wait for it before they read the names.
 */
#include "document/draw/fontlist.h"
#include "document/archive/cocoaserialize.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {
struct FontListTest : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override { FontList::resetForTest(); }
    void TearDown() override { FontList::resetForTest(); }
    // FontList takes the folder and not this path, so the file name here must match the one it
    // uses.
    QString cachePath() const { return dir.filePath("fontList"); }
    // Writes a cache by hand in the order the loader expects: the tag, the original names, then
    // the display names. Entries with the same index belong together.
    void writeCache(const QString &tag, const QStringList &ps, const QStringList &shown)
    {
        CocoaSerialize archive;
        archive.AddHeader(tag);
        archive.AddArrayString(std::span<const QString>(ps.constData(), ps.size()));
        archive.AddArrayString(std::span<const QString>(shown.constData(), shown.size()));
        ASSERT_TRUE(archive.SaveData(cachePath(), false, std::nullopt));
    }
};
} // namespace

TEST_F(FontListTest, BuildListsInstalledFontsInParallel)
{
    FontList::startFontListThread();
    FontList::waitForFontListThread();
    ASSERT_TRUE(FontList::gFontDidEnd());
    const FontList::Names names = FontList::gFontNames();
    ASSERT_FALSE(names.gFontFull.isEmpty());
    // Look-ups in both directions depend on equal lengths, as an index in one list picks the name
    // in the other.
    ASSERT_EQ(names.gFontFull.size(), names.gFontFullL.size());
    for (const QString &name : names.gFontFull)
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    // removeDuplicates works in place and returns how many it removed, so it runs on a copy and 0
    // means the names are unique.
    EXPECT_EQ(QStringList(names.gFontFull).removeDuplicates(), 0);
    const QString ps = names.gFontFull.first();
    EXPECT_EQ(FontList::gFontOriginalName(FontList::gFontLocalName(ps)), ps);
}

TEST_F(FontListTest, LookUpsFallBackToSystem)
{
    // Nothing is loaded yet, so the fallback must work on empty lists too.
    EXPECT_EQ(FontList::gFontOriginalName("Nowhere"), "System");
    EXPECT_EQ(FontList::gFontLocalName("Nowhere-Regular"), "System");
    writeCache("ver1", {"A-Bold", "B"}, {"A 太字", ""});
    ASSERT_TRUE(FontList::gFontListLoadSerial(dir.path()));
    EXPECT_EQ(FontList::gFontOriginalName("A 太字"), "A-Bold");
    EXPECT_EQ(FontList::gFontLocalName("A-Bold"), "A 太字");
    EXPECT_EQ(FontList::gFontLocalName("B"), "System"); // empty display name
    EXPECT_EQ(FontList::gFontOriginalName("Nowhere"), "System");
}

TEST_F(FontListTest, CacheWithAnotherTagOrDamagedLoadsNothing)
{
    // The same layout with the tag "ver1" loads in the other tests, so the tag alone causes the
    // refusal.
    writeCache("ver2", {"A"}, {"A"});
    EXPECT_FALSE(FontList::gFontListLoadSerial(dir.path()));
    EXPECT_TRUE(FontList::gFontNames().gFontFull.isEmpty());
    // Begins like a binary property list but has no valid content, so looking at the first bytes
    // would not be enough to refuse it.
    ASSERT_TRUE(test::writeFile(cachePath(), "bplist00 broken"));
    EXPECT_FALSE(FontList::gFontListLoadSerial(dir.path()));
    EXPECT_FALSE(FontList::gFontListLoadSerial(dir.filePath("missing")));
}

TEST_F(FontListTest, CacheIsWrittenOnceAndNeverPartial)
{
    // Nothing built yet: no cache.
    EXPECT_FALSE(FontList::gFontListSaveSerial(dir.path(), true));
    EXPECT_FALSE(QFile::exists(cachePath()));

    FontList::gFontListInitFull();
    ASSERT_TRUE(FontList::gFontListSaveSerial(dir.path(), false));
    const FontList::Names built = FontList::gFontNames();
    // Clears the names in memory, so that the comparison below sees what the file delivers.
    FontList::resetForTest();
    ASSERT_TRUE(FontList::gFontListLoadSerial(dir.path()));
    EXPECT_EQ(FontList::gFontNames().gFontFull, built.gFontFull);
    EXPECT_EQ(FontList::gFontNames().gFontFullL, built.gFontFullL);

    const QByteArray before = test::readFile(cachePath());
    // Puts a recognizably different cache in place without touching the names in memory.
    writeCache("ver1", {"Z"}, {"Z"});
    const QByteArray replaced = test::readFile(cachePath());
    EXPECT_NE(before, replaced);
    // With false an existing file is left as it is and the result is false; with true it is
    // overwritten. The bytes then equal the first cache, so saving the same names gives the same
    // file.
    EXPECT_FALSE(FontList::gFontListSaveSerial(dir.path(), false));
    EXPECT_EQ(test::readFile(cachePath()), replaced);
    EXPECT_TRUE(FontList::gFontListSaveSerial(dir.path(), true));
    EXPECT_EQ(test::readFile(cachePath()), before);
}

TEST_F(FontListTest, StartUpReadsCacheUnlessRebuildIsAsked)
{
    writeCache("ver1", {"Cached-Font"}, {"Cached"});
    FontList::InitFontList(dir.path(), 0);
    FontList::waitForFontListThread();
    EXPECT_EQ(FontList::gFontNames().gFontFull, QStringList{"Cached-Font"});
    // Names read from the cache do not count as a finished build, so the flag stays false.
    EXPECT_FALSE(FontList::gFontDidEnd());

    FontList::resetForTest();
    // The value 1 asks for a rebuild although the cache is still there; the cached name must not
    // get into the new list.
    FontList::InitFontList(dir.path(), 1);
    FontList::waitForFontListThread();
    EXPECT_TRUE(FontList::gFontDidEnd());
    EXPECT_FALSE(FontList::gFontNames().gFontFull.contains("Cached-Font"));
}
