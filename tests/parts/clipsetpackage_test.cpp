// Writing a clip set as a package and reading it back.
#include "clipsetfixture.h"

#include "common/appsettings.h"
#include "document/archive/cocoaserialize.h"
#include "parts/partentry.h"
#include "support/testutil.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace pinloft::test {
namespace {

// Saves a palette as a package directory, reads it back and compares the two, covering the Fennik
// archive and the numbered PNG files under PICT. Most round trips go through saveAndReload, which
// points pDoc at the package before SaveContent and loads into a fresh ClipSet, so nothing left in
// memory can pass for stored data. Other tests write or replace the archive by hand with
// CocoaSerialize to reach older or unreadable forms. Saving follows the display order in pCId and
// leaves out deleted entries, so indices after a load can differ from those before it.
struct ClipSetPackage : ClipSetFixture {
    QTemporaryDir dir;
    QString package() const { return dir.filePath(QStringLiteral("Mine.fnkds")); }
    QString pictFile(int number) const
    {
        return package() + QStringLiteral("/PICT/") + QString::number(number) + QStringLiteral(".png");
    }

    // EXPECT is used because the fatal ASSERT macros return without a value and cannot be used in
    // a function that returns one. A failed save therefore still goes on to the load, and the
    // caller gets whatever was loaded.
    ClipSet saveAndReload()
    {
        palette.pDoc = package();
        const Result saved = palette.SaveContent();
        EXPECT_TRUE(saved) << saved.message().toStdString();
        ClipSet loaded;
        EXPECT_EQ(loaded.LoadContent(package(), loaded.decideForm(package())), ClipSetLoad::Loaded);
        return loaded;
    }
};

TEST_F(ClipSetPackage, EntriesOfEveryKindComeBackInDisplayOrderWithTheirPictures)
{
    QTemporaryDir targets;
    const QString textFile = targets.filePath(QStringLiteral("note.txt"));
    ASSERT_TRUE(writeFile(textFile, "hello"));
    // The explicit length keeps the zero byte: 21 characters of text plus two binary bytes make
    // 23. Without it the array would end at the zero, and the test would not show that itemA
    // survives as binary data.
    const QByteArray styled("archived styled text \x00\x01", 23);

    addPart(QStringLiteral("text2"), QString(), QString(), std::nullopt, styled);                      // 1
    addPart(QStringLiteral("pict"), QString(), QString(), solid(8, 6, 0xFF0000FF));                    // 2
    addPart(QStringLiteral("text"), QStringLiteral("もじ"));                                             // 3
    addPart(QStringLiteral("textFile"), QStringLiteral("hello"), textFile);                            // 4
    addPart(QStringLiteral("pict"), QString(), QString(), solid(5, 5, 0xFF00FFFF));                    // 5
    palette.pCItem[3].kind = QStringLiteral("del");
    // Position 1 shows entry 5, position 2 entry 1, position 3 entry 2, position 4 the deleted
    // entry 3 and position 5 entry 4. The saved order is therefore pict, text2, pict, textFile,
    // and the loaded pCId counts straight from 1 to 4.
    palette.pCId = {0, 5, 1, 2, 3, 4};
    palette.pPref[7] = -1;
    palette.pPrefS[3] = QStringLiteral("フォント");

    const ClipSet loaded = saveAndReload();

    ASSERT_EQ(loaded.pCIcnt, 4);
    EXPECT_EQ(loaded.pCId, (QList<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(partKind(loaded.pCItem[1]), u"pict");
    EXPECT_EQ(partKind(loaded.pCItem[2]), u"text2");
    EXPECT_EQ(partKind(loaded.pCItem[3]), u"pict");
    EXPECT_EQ(partKind(loaded.pCItem[4]), u"textFile");
    // Values come back as text.
    EXPECT_EQ(loaded.pCItem[2].x, PlistValue(QStringLiteral("100")));
    // addPart passes 0xFF0000, which is 16711680 in decimal.
    EXPECT_EQ(loaded.pCItem[2].bkclr, PlistValue(QStringLiteral("16711680")));
    EXPECT_TRUE(partBool(loaded.pCItem[2].locked));
    EXPECT_EQ(loaded.pCItem[2].itemA, styled);
    EXPECT_EQ(partText(loaded.pCItem[4].path), textFile);
    EXPECT_TRUE(loaded.pCItem[4].item.isNull()) << "link content is read from the target, not stored";
    EXPECT_EQ(partInt(loaded.pCItem[1].scale), 150);
    // The n-th picture entry gets the n-th picture.
    ASSERT_TRUE(loaded.pCItem[1].pict && loaded.pCItem[3].pict);
    // Entry 5 was displayed before entry 2, so its 5 x 5 picture comes first. Sizes differ so that
    // swapped pictures would be noticed.
    EXPECT_EQ(loaded.pCItem[1].pict->size(), QSize(5, 5));
    EXPECT_EQ(loaded.pCItem[3].pict->size(), QSize(8, 6));
    for (qint64 m = 1; m <= 4; ++m)
        EXPECT_EQ(loaded.pCItem[m].thumb.value_or(QImage()).size(), QSize(40, 30)) << m;
    EXPECT_TRUE(loaded.pThumbAlpha);
    EXPECT_FALSE(loaded.pChanged) << "a ver2 set needs no thumbnail conversion";
    EXPECT_EQ(loaded.pPref[7], -1);
    EXPECT_EQ(loaded.pPrefS[3], u"フォント");

    // Four numbers from 3128 match the four entries kept, and two from 1128 match the two picture
    // entries among them.
    for (int n : {3128, 3129, 3130, 3131, 1128, 1129})
        EXPECT_TRUE(QFileInfo::exists(pictFile(n))) << n;
    EXPECT_FALSE(QFileInfo::exists(pictFile(3132))) << "the deleted entry takes no number";
}

TEST_F(ClipSetPackage, DisplayPositionsNamingNoEntryAreSkippedAlikeInArchiveAndPictures)
{
    addPart(QStringLiteral("pict"), QString(), QString(), solid(3, 3, 0xFF112233));
    addPart(QStringLiteral("text"), QStringLiteral("b"));
    palette.pCId = {0, 9, 2}; // position 1 names no entry
    // No position names entry 1 any more, so its picture is not saved either and entry 2 becomes
    // the only one. If the archive and the pictures skipped differently, the numbers would no
    // longer match the entries.
    const ClipSet loaded = saveAndReload();
    ASSERT_EQ(loaded.pCIcnt, 1);
    EXPECT_EQ(partText(loaded.pCItem[1].item), u"b");
    EXPECT_FALSE(QFileInfo::exists(pictFile(1128)));
    EXPECT_FALSE(QFileInfo::exists(pictFile(3129)));
}

TEST_F(ClipSetPackage, SavingAgainKeepsForeignFilesOfThePackageAndShrinksCleanly)
{
    for (int i = 0; i < 3; ++i)
        addPart(QStringLiteral("text"), QString::number(i));
    palette.pDoc = package();
    ASSERT_TRUE(palette.SaveContent());
    // The save does not know this file, so it shows whether writing over an existing package keeps
    // what else lies in it.
    ASSERT_TRUE(writeFile(package() + QStringLiteral("/Notes"), "mine"));
    palette.pCItem[2].kind = QStringLiteral("del");
    ASSERT_TRUE(palette.SaveContent());
    EXPECT_EQ(readFile(package() + QStringLiteral("/Notes")), QByteArray("mine"));
    ClipSet loaded;
    loaded.LoadContent(package(), loaded.decideForm(package()));
    EXPECT_EQ(loaded.pCIcnt, 2);
}

TEST_F(ClipSetPackage, AFailedSaveLeavesTheOldPackageAndSaysWhy)
{
    addPart(QStringLiteral("text"), QStringLiteral("a"));
    palette.pDoc = package();
    ASSERT_TRUE(palette.SaveContent());
    const QByteArray before = readFile(package() + QStringLiteral("/Fennik"));
    // More picture parts than the picture numbers can hold.
    for (qint64 i = 0; i <= kMaxPictureEntries; ++i)
        palette.MakeItem(QStringLiteral("pict"), 0, 0, 4, 3, 0, 0, false, false, {}, {}, std::nullopt, 100, {},
                         std::nullopt, false, {}, 0, std::nullopt);
    const Result refused = palette.SaveContent();
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.message().isEmpty());
    // Comparing the bytes shows that the refusal came before the existing archive was touched.
    EXPECT_EQ(readFile(package() + QStringLiteral("/Fennik")), before);
}

TEST_F(ClipSetPackage, AVer1ArchiveHasItsThumbnailsConvertedAndMarksThePaletteChanged)
{
    addPart(QStringLiteral("text"), QStringLiteral("a"), {}, std::nullopt, std::nullopt, 100, 64);
    palette.pDoc = package();
    ASSERT_TRUE(palette.SaveContent());
    // Rewrite the tag: a ver1 set stores opaque margins.
    CocoaSerialize s;
    // The parts are read from indices 1, 2 and 3 because the header takes index 0. They have to be
    // added again in the same order below, with only the tag changed.
    const ArchiveRoot root = CocoaSerialize::LoadData(package() + QStringLiteral("/Fennik"));
    ASSERT_TRUE(root);
    std::array<qint64, 41> pref{};
    QStringList prefS;
    CocoaSerialize::RestoreArrayInteger(root, 1, pref);
    CocoaSerialize::RestoreArrayString(root, 2, prefS);
    // Slot 0 is a placeholder, as entries count from 1. The restored part becomes entry 1, which
    // the display order {0, 1} then names.
    PartEntries entries(1);
    CocoaSerialize::RestoreDictionaryFennik(root, 3, entries);
    s.AddHeader(QStringLiteral("ver1"));
    s.AddArrayInteger(pref);
    s.AddArrayString(std::vector<QString>(prefS.begin(), prefS.end()));
    s.AddDictionaryFennik(entries, std::vector<qint64>{0, 1});
    ASSERT_TRUE(s.SaveData(package() + QStringLiteral("/Fennik"), false, std::nullopt));

    ClipSet loaded;
    ASSERT_EQ(loaded.LoadContent(package(), loaded.decideForm(package())), ClipSetLoad::Loaded);
    EXPECT_FALSE(loaded.pThumbAlpha);
    EXPECT_TRUE(loaded.pChanged);
    ASSERT_TRUE(loaded.pCItem[1].thumb);
    const QImage thumb = *loaded.pCItem[1].thumb;
    EXPECT_EQ(thumb.size(), QSize(40, 30));
    // A 100 x 64 part fits a 40 x 30 thumbnail at 40 x 25, since 40 * 64 / 100 is 25.6, cut to 25.
    // The box starts at row 2, so row 0 is margin and has to be transparent, while row 15 lies
    // inside and stays opaque.
    EXPECT_EQ(qAlpha(thumb.pixel(20, 0)), 0) << "margin above the 40 x 25 box";
    EXPECT_EQ(qAlpha(thumb.pixel(20, 15)), 255);
}

TEST_F(ClipSetPackage, ArchivesThisProgramCannotReadAreUnreadableAndChangeNothing)
{
    addPart(QStringLiteral("text"), QStringLiteral("kept"));
    QDir().mkpath(package());
    const QString archive = package() + QStringLiteral("/Fennik");
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    // The cases run in order on the same archive path, each replacing what the one before left
    // there. The last has a known tag but 10 integers where a full set has 41, so it must be
    // refused for its contents.
    const Case cases[] = {
        {"missing", [&] { QFile::remove(archive); }},
        {"garbage", [&] { writeFile(archive, "not an archive"); }},
        {"unknown tag",
         [&] {
             CocoaSerialize s;
             s.AddHeader(QStringLiteral("ver9"));
             EXPECT_TRUE(s.SaveData(archive, false, std::nullopt));
         }},
        {"too few settings",
         [&] {
             CocoaSerialize s;
             s.AddHeader(QStringLiteral("ver2"));
             s.AddArrayInteger(std::vector<qint64>(10, 1));
             s.AddArrayString(std::vector<QString>(11));
             s.AddDictionaryFennik(PartEntries(1), std::vector<qint64>{0});
             EXPECT_TRUE(s.SaveData(archive, false, std::nullopt));
         }},
    };
    for (const Case &c : cases) {
        c.make();
        EXPECT_EQ(palette.LoadContent(package(), kCurrentPackageForm), ClipSetLoad::Unreadable) << c.name;
        // The part added at the start must survive each failed load, so LoadContent may not
        // replace entries before the archive has proved readable.
        EXPECT_EQ(palette.pCIcnt, 1) << c.name;
        EXPECT_EQ(partText(palette.pCItem[1].item), u"kept") << c.name;
    }
}

TEST_F(ClipSetPackage, SaveAsAddsThePackageExtensionAndRecordsTheClipSet)
{
    addPart(QStringLiteral("text"), QStringLiteral("a"));
    chooserAnswers.push_back(dir.filePath(QStringLiteral("Other")));
    palette.SaveFile(true);
    const QString written = dir.filePath(QStringLiteral("Other.fnkds"));
    EXPECT_TRUE(QFileInfo(written + QStringLiteral("/Fennik")).isFile());
    EXPECT_EQ(palette.pTitle, u"Other.fnkds");
    // canonicalFilePath returns an empty string for a path that does not exist, so this comparison
    // relies on the package having been written.
    EXPECT_EQ(gAppSettings().gPrefS[prefS::LastClipSet], QFileInfo(written).canonicalFilePath());
    ASSERT_EQ(chooserRequests.size(), 1);
    EXPECT_EQ(chooserRequests[0].mode, PartsChooserRequest::Mode::SaveFile);

    // Cancelled, with a current file: nothing is written.
    QFile::remove(written + QStringLiteral("/Fennik"));
    // The single queued answer is used up, so the chooser now reports a cancel. With the archive
    // removed beforehand, a write to the current package would show as a new file.
    palette.SaveFile(true);
    EXPECT_FALSE(QFileInfo::exists(written + QStringLiteral("/Fennik")));
}

} // namespace
} // namespace pinloft::test
