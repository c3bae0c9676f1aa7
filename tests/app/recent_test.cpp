/*
 * Exercises the list of recently used documents: recording, naming, saving, reading back, clearing
 * and opening again. Before each test the fixture makes a preference folder, a new RecentList and
 * an emptied recent menu. Items are created on disk under a temporary folder, because reading back
 * drops paths that lead nowhere and choosing an entry looks at what is there. Most tests compare
 * views that must agree: the entries, the captions in the menu and the files "recent3" and
 * "recent2".
 */
#include "common/menutable.h"
#include "app/preffile.h"
#include "app/recent.h"
#include "common/pathnotation.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "docopen_fixtures.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pinloft;

namespace {

class Recent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prefs = test::makePrefFolder();
        list = RecentList{};
        // The menu bar is reached through a global function, so captions from an earlier test
        // would otherwise still be there.
        MainMenuBar().setRecentCaptions({});
    }
    // Creates the item on disk and returns its full path. With folder set, mkpath also makes the
    // missing parents, such as "A" for "A/Plan.pnlds".
    QString item(const QString &relative, bool folder = false)
    {
        const QString p = dir.filePath(relative);
        if (folder)
            QDir().mkpath(p);
        else
            test::writeFile(p, "x");
        return p;
    }
    QStringList paths() const
    {
        QStringList out;
        for (const RecentEntry &e : list.pRecentDict)
            out << e.path;
        return out;
    }
    QString file(const char *name) const { return QDir(prefs).filePath(name); }

    QTemporaryDir dir;
    QString prefs;
    RecentList list;
};

TEST_F(Recent, RecordingKeepsTenNewestFirstWithoutDuplicates)
{
    // Eleven records meet a limit of ten: Doc1, the oldest, drops off the back and leaves Doc11
    // down to Doc2.
    for (int i = 1; i <= 11; ++i)
        list.MenuAddRecent(QStringLiteral("/d/Doc%1.pnlds").arg(i), QStringLiteral("Doc%1.pnlds").arg(i));
    ASSERT_EQ(list.pRecentDict.size(), 10u);
    EXPECT_EQ(list.pRecentDict.front().caption(), "Doc11");
    EXPECT_EQ(list.pRecentDict.back().caption(), "Doc2");
    EXPECT_EQ(MainMenuBar().recentCaptions().size(), 10);

    // Doc5 is listed already, so recording it again moves it to the front instead of adding a
    // second entry.
    list.MenuAddRecent("/d/Doc5.pnlds", "Doc5.pnlds");
    ASSERT_EQ(list.pRecentDict.size(), 10u);
    EXPECT_EQ(list.pRecentDict.front().path, "/d/Doc5.pnlds");
    EXPECT_EQ(paths().count("/d/Doc5.pnlds"), 1);
    EXPECT_EQ(MainMenuBar().recentCaptions().first(), "Doc5");
}

TEST_F(Recent, NamesAndFolderSuffix)
{
    // An ending of digits stays, as in "Report.2024", while ".old" and even ".rev B" with its
    // space are cut off.
    const std::pair<const char *, const char *> names[] = {
        {"Report.2024", "Report.2024"}, {"Notes.pnlds", "Notes"}, {"Archive.old", "Archive"}, {"Plan.rev B", "Plan"}};
    for (const auto &[name, shown] : names)
        EXPECT_EQ(gRecentName(name), shown) << name;

    // Recording adds the folder only to the entry that arrives second; the one already listed
    // keeps its plain caption.
    list.MenuAddRecent("/u/A/Plan.pnlds", "Plan.pnlds");
    list.MenuAddRecent("/u/B/Plan.pnlds", "Plan.pnlds");
    EXPECT_EQ(MainMenuBar().recentCaptions(), (QStringList{"Plan -- B", "Plan"}));
}

TEST_F(Recent, WrittenAndReadBackWithAnyLineEnd)
{
    const QString a = item("A/Plan.pnlds", true), b = item("B/Plan.pnlds", true), c = item("Notes.txt");
    list.MenuAddRecent(c, "Notes.txt");
    list.MenuAddRecent(b, "Plan.pnlds");
    list.MenuAddRecent(a, "Plan.pnlds");
    list.SaveRecent();
    // The records came in as c, b, a, so the file lists them newest first, each path closed by a
    // line end.
    EXPECT_EQ(test::readFile(file("recent3")), (a + "\n" + b + "\n" + c + "\n").toUtf8());

    for (const char *end : {"\n", "\r", "\r\n"}) {
        const QByteArray e(end);
        // Empty lines and targets that have gone are dropped.
        ASSERT_TRUE(test::writeFile(file("recent3"), a.toUtf8() + e + e + "/no/such/file" + e + b.toUtf8() + e + c.toUtf8()));
        RecentList read;
        read.OpenRecent();
        // Unlike recording, reading back gives both Plan entries their folder. The last path in
        // the file has no line end and still counts.
        EXPECT_EQ(read.captions(), (QStringList{"Plan -- A", "Plan -- B", "Notes"})) << end;
        EXPECT_EQ(MainMenuBar().recentCaptions(), read.captions());
    }
}

TEST_F(Recent, OlderFileAndClearingThatStaysCleared)
{
    const QString a = item("A.pnlds", true);
    ASSERT_TRUE(test::writeFile(file("recent2"), asPosixAbs(a).toUtf8() + "\n"));
    // Only "recent2" has been written at this point, so the entry can come from nowhere else.
    list.OpenRecent();
    EXPECT_EQ(paths(), QStringList{a});

    list.MenuClearRecent();
    // An empty list still shows one caption, a placeholder meaning "none".
    EXPECT_EQ(MainMenuBar().recentCaptions(), QStringList{"＜なし＞"});
    list.SaveRecent();
    // The next start must not bring the old items back from "recent2".
    RecentList next;
    next.OpenRecent();
    EXPECT_TRUE(next.pRecentDict.empty());
    // The older file is still on disk, so the empty list above is not due to its removal.
    EXPECT_TRUE(QFileInfo::exists(file("recent2")));

    // Without an older file, an empty list is no file at all.
    QFile::remove(file("recent2"));
    next.SaveRecent();
    EXPECT_FALSE(QFileInfo::exists(file("recent3")));
}

TEST_F(Recent, ChoosingAnEntryOpensWhatItIsNow)
{
    const QString bundle = item("Doc.pnlds", true), binder = item("Binder", true), plain = item("plain");
    QStringList opened;
    list.opener = [&](const QString &kind, const DocumentFile &file) { opened << kind + u':' + file.name; };
    // Recorded back to front, so that going up from the newest entry meets Doc.pnlds, Binder,
    // plain and at last the missing one.
    list.MenuAddRecent(dir.filePath("gone.pnlds"), "gone.pnlds");
    list.MenuAddRecent(plain, "plain");
    list.MenuAddRecent(binder, "Binder");
    list.MenuAddRecent(bundle, "Doc.pnlds");
    ScriptedUserInteraction *ui = test::installScriptedUi();
    // The loop runs past the ends of the four entries. Three openings and a single caution show
    // that numbers out of range are passed over silently.
    for (qint64 i = -1; i <= 4; ++i)
        list.FileRecentItem(i);
    EXPECT_EQ(opened, (QStringList{"doc:Doc.pnlds", "bind:Binder", "doc:plain"}));
    // Choosing an entry adds none, and the one whose document has gone stays listed.
    EXPECT_EQ(list.pRecentDict.size(), 4u);
    // The entry whose document has gone opens nothing, and says which and why.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("書類が見つかりません。"));
    EXPECT_EQ(ui->cautions[0].explanation, dir.filePath("gone.pnlds"));
}

} // namespace
