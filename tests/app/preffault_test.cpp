// The preference folder against a careless world: FIFOs, devices and links in place of its
// files, a full disk at quit, and a link planted as the undo folder.
#include "app/pagesetup.h"
#include "app/preffile.h"
#include "app/previous.h"
#include "app/recent.h"
#include "document/undo/undofolder.h"
#include "app/textcolorfile.h"
#include "document/draw/fontlist.h"
#include "platform/filetree.h"
#include "prefstestutil.h"
#include "support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pinloft;
using namespace std::chrono_literals;
using test::PrefsFixture;

namespace {

// Every reader of the folder at start-up, as the program runs them.
void readEverything()
{
    LoadPref();
    LoadClr();
    OpenPinfo();
    RecentList recent;
    recent.OpenRecent3();
    // The callback answers 0 for each entry, so the list is read without any document being
    // opened.
    LoadPrevious([](const QString &, const QString &) { return qint64(0); });
    FontList::gFontListLoadSerial(gPrefFolderPath());
}

// Two ways a name in the folder can stall a reader: opening a FIFO waits for a writer that never
// comes, and a read to the end of /dev/zero never finishes.
TEST_F(PrefsFixture, FifosAndDevicesInPlaceOfThePreferenceFilesNeitherBlockNorFeed)
{
    makeFolder();
    const char *names[] = {"pref3", "recent3", "txtclr", "previous", "pinfo", "fontList"};
    for (const char *name : names)
        ASSERT_TRUE(test::makeFifo(file(QString::fromLatin1(name)))) << name;
    EXPECT_TRUE(test::endsWithin(10s, readEverything)) << "a FIFO held up the start";

    // Links to a device that gives bytes without end.
    for (const char *name : names) {
        // The FIFO has to go first, because QFile::link does not overwrite a name that exists.
        QFile::remove(file(QString::fromLatin1(name)));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file(QString::fromLatin1(name)))) << name;
    }
    EXPECT_TRUE(test::endsWithin(10s, readEverything)) << "a device was read";
    // SetUp filled the defaults before either pass, so 100 here means that no load left another
    // value in slot 0.
    EXPECT_EQ(gAppSettings().gPref[0], 100) << "the defaults stay";
}

// A save has to replace the name in the folder, not write through it: the link's target keeps its
// bytes, the name becomes a plain file, and what stood there stays under an aside name.
TEST_F(PrefsFixture, QuitReplacesLinkedPreferenceFilesAndLeavesTheirTargetsAlone)
{
    makeFolder();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("system-file");
    ASSERT_TRUE(test::writeFile(target, "precious"));
    ASSERT_TRUE(QFile::link(target, file("pref3")));
    ASSERT_TRUE(QFile::link(target, file("txtclr")));
    // A writer that simply opened this FIFO would wait for a reader, which is why SaveRecent runs
    // under a time limit below.
    ASSERT_TRUE(test::makeFifo(file("recent3")));

    EXPECT_TRUE(SavePrefContent());
    EXPECT_TRUE(SaveClr());
    RecentList recent;
    recent.pRecentDict.push_back({QStringLiteral("/tmp"), QStringLiteral("tmp"), QString()});
    EXPECT_TRUE(test::endsWithin(10s, [&] { recent.SaveRecent(); }));

    EXPECT_EQ(test::readFile(target), "precious");
    for (const char *name : {"pref3", "txtclr", "recent3"}) {
        EXPECT_EQ(filetree::kindOf(file(QString::fromLatin1(name))), filetree::Kind::File) << name;
        // QDir::System is needed to see the FIFO that was moved aside from recent3; a plain
        // listing leaves such entries out.
        const QStringList aside = QDir(folder).entryList({QString::fromLatin1(name) + ".aside-*"},
                                                         QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1) << name << " is kept aside, not lost";
    }
    // Of the entry's three strings only the path reaches the file, one to a line.
    EXPECT_EQ(test::readFile(file("recent3")), "/tmp\n");
    ASSERT_EQ(ui->cautions.size(), 3) << "each is reported";
    // Cautions come in the order of the saves, so the first one names pref3.
    EXPECT_TRUE(ui->cautions[0].message.contains(QStringLiteral("「pref3」")));
}

TEST_F(PrefsFixture, AFullDiskAtQuitKeepsTheOldPreferenceFile)
{
    test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    // The folder path is asked for again after the variable changes, as SetUp took it before the
    // small disk existed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
    folder = gPrefFolderPath();
    makeFolder();
    gAppSettings().gPrefS[2] = QStringLiteral("before");
    ASSERT_TRUE(SavePrefContent());
    const QByteArray before = test::readFile(file("pref3"));
    // The disk is filled only after a good save, so there is an old file to lose. A writer that
    // emptied pref3 before writing would fail the comparison below.
    ASSERT_TRUE(disk.fill());
    gAppSettings().gPrefS[2] = QStringLiteral("after");
    EXPECT_FALSE(SavePrefContent());
    EXPECT_EQ(test::readFile(file("pref3")), before);
}

// InitUndoFolder clears what earlier runs left. Clearing through a link would delete a stranger's
// files, so both a nested and a loose file are placed behind it.
TEST_F(PrefsFixture, ALinkPlantedAsTheUndoFolderLosesNothingBehindIt)
{
    makeFolder();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(test::writeFile(elsewhere.filePath("12345-abcdef01/step"), "keep"));
    ASSERT_TRUE(test::writeFile(elsewhere.filePath("document.txt"), "keep"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), file("undo")));

    InitUndoFolder();
    EXPECT_EQ(filetree::kindOf(file("undo")), filetree::Kind::Folder) << "a real folder replaces the link";
    EXPECT_EQ(test::readFile(elsewhere.filePath("12345-abcdef01/step")), "keep");
    EXPECT_EQ(test::readFile(elsewhere.filePath("document.txt")), "keep");

    // Links inside the undo folder go as links.
    ASSERT_TRUE(QFile::link(elsewhere.path(), file("undo/99999-00000000")));
    // One link leads to a folder and one to a file, since the clearing meets both kinds; each name
    // must vanish while its target stays.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("document.txt"), file("undo/loose")));
    InitUndoFolder();
    EXPECT_EQ(filetree::kindOf(file("undo/99999-00000000")), filetree::Kind::Missing);
    EXPECT_EQ(filetree::kindOf(file("undo/loose")), filetree::Kind::Missing);
    EXPECT_EQ(test::readFile(elsewhere.filePath("12345-abcdef01/step")), "keep");
    EXPECT_EQ(test::readFile(elsewhere.filePath("document.txt")), "keep");
    EXPECT_TRUE(QFileInfo(gUndoProcessFolder()).isDir());
}

} // namespace
