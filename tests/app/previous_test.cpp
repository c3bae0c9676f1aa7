/*
 * Checks how the open tabs are listed at quit and opened again at the next start. The list's first
 * line is the number of the tab in front, counted from 1 among the listed entries, and a path
 * follows on each further line; tabs without a file are left out. LoadPrevious hands each usable
 * entry to a callback, while RestorePrevious opens them through the host set by setDocOpenHost,
 * here a fake that records tabs and front.
 */
#include "app/docopen.h"
#include "app/previous.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "docopen_fixtures.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pinloft;

namespace {

// An optional without a value stands for a tab that has no file yet.
const std::optional<QString> kUntitled;

TEST(PreviousList, FirstLineNamesTheTabInFrontOrItsNearestListedNeighbour)
{
    const std::optional<QString> d = QStringLiteral("/d");
    struct Case {
        std::vector<std::optional<QString>> tabs;
        // Counted from 1 among all tabs, whereas the expected text counts only those with a path.
        qint64 current;
        const char *first;
    };
    // In the fourth case tab 3 has no path, so tab 4 takes its place and is the third one listed:
    // "3". In the fifth nothing listed follows, so the search turns back to tab 2.
    const Case cases[] = {
        {{}, 0, "0"},
        {{kUntitled, kUntitled}, 2, "0"},
        {{d, d, d}, 2, "2"},
        {{d, d, kUntitled, d}, 3, "3"}, // the later side first
        {{d, d, kUntitled}, 3, "2"},
        {{kUntitled, d}, 0, "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SavePrevious2(c.tabs, c.current), c.first) << c.current;
}

class Previous : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::installScriptedUi();
        prefs = test::makePrefFolder();
        setDocOpenHost(&host);
    }
    // The host is a member and dies with the test, so the global pointer to it must be cleared.
    void TearDown() override { setDocOpenHost(nullptr); }
    QString file() const { return QDir(prefs).filePath("previous"); }

    QTemporaryDir dir;
    QString prefs;
    test::FakeOpenHost host;
};

TEST_F(Previous, WrittenInTabOrderAndRestoredWithTheSameTabInFront)
{
    const QString a = dir.filePath("A.pnlds"), b = dir.filePath("B.pnlds");
    ASSERT_TRUE(test::makeDocument(a, 1));
    ASSERT_TRUE(test::makeDocument(b, 1));
    // Tab 3 is in front, but the untitled tab is not listed, so A becomes entry 2.
    SavePrevious({b, kUntitled, a}, 3);
    EXPECT_EQ(test::readFile(file()), ("2\n" + b + "\n" + a + "\n").toUtf8());

    RestorePrevious();
    ASSERT_EQ(host.tabs.size(), 2u);
    EXPECT_EQ(host.tabs[0].path, b);
    EXPECT_EQ(host.tabs[1].path, a);
    EXPECT_EQ(host.current, 2);
}

TEST_F(Previous, RefusedAndVanishedEntriesDoNotShiftTheTabInFront)
{
    const QString a = dir.filePath("A.pnlds"), b = dir.filePath("B.pnlds"), c = dir.filePath("C.pnlds");
    ASSERT_TRUE(test::makeDocument(a, 1));
    ASSERT_TRUE(test::makeTaggedBundle(b, "ver9")); // refused by the header check
    ASSERT_TRUE(test::makeDocument(c, 1));
    ASSERT_TRUE(test::writeFile(dir.filePath("plain.txt"), "x"));
    const QString gone = dir.filePath("Gone.pnlds");
    // Lines end in CR LF here, and the CR must not become part of a path. Of the five entries only
    // the fourth and fifth can be opened.
    ASSERT_TRUE(test::writeFile(file(), ("4\r\n" + gone + "\r\n" + b + "\r\n" + dir.filePath("plain.txt") + "\r\n" + c
                                         + "\r\n" + a + "\r\n")
                                            .toUtf8()));
    RestorePrevious();
    ASSERT_EQ(host.tabs.size(), 2u);
    EXPECT_EQ(host.tabs[0].path, c);
    EXPECT_EQ(host.current, 1); // entry 4 is C, in the first tab

    // Entry in front refused: its nearest opened neighbour, later ones first.
    host.tabs.clear();
    // Entry 1 is refused, so C, the next one, comes to the front as the only tab.
    ASSERT_TRUE(test::writeFile(file(), ("1\n" + b + "\n" + c + "\n").toUtf8()));
    RestorePrevious();
    EXPECT_EQ(host.current, 1);
    ASSERT_EQ(host.tabs.size(), 1u);

    // A number past the last entry brings the last opened one forward.
    host.tabs.clear();
    ASSERT_TRUE(test::writeFile(file(), ("9\n" + a + "\n" + c + "\n").toUtf8()));
    RestorePrevious();
    EXPECT_EQ(host.current, 2);
}

// The two failures have their own results: -2 when the folder holds no list, -1 when the folder
// itself is gone. A save must not bring the folder back.
TEST_F(Previous, MissingFolderOrFileOpensNothing)
{
    EXPECT_EQ(LoadPrevious([](const QString &, const QString &) { return qint64(1); }), -2);
    QDir(prefs).removeRecursively();
    EXPECT_EQ(LoadPrevious([](const QString &, const QString &) { return qint64(1); }), -1);
    SavePrevious({QStringLiteral("/x")}, 1);
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(Previous, FoldersOpenAsBindersUnlessTheyAreBundles)
{
    QStringList opened;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Binder")));
    // The extension is in capitals, so the bundle is recognised whatever the case of its letters.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Doc.PNLD")));
    ASSERT_TRUE(test::writeFile(file(), ("-1\n" + dir.filePath("Binder") + "\n" + dir.filePath("Doc.PNLD") + "\n").toUtf8()));
    const qint64 front = LoadPrevious([&](const QString &kind, const QString &p) {
        opened << kind + u':' + QFileInfo(p).fileName();
        return qint64(opened.size());
    });
    EXPECT_EQ(opened, (QStringList{"bind:Binder", "doc:Doc.PNLD"}));
    EXPECT_LT(front, 0); // a hand-edited negative number leaves the front as it is
}

} // namespace
