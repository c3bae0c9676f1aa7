// Which clip set the palette opens at start-up, and what it writes at quit.
#include "clipsetfixture.h"

#include "common/appsettings.h"
#include "platform/binarystream.h"
#include "parts/partentry.h"
#include "platform/forkbuilder.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace pinloft::test {
namespace {

// Walks a palette through a session: files are laid out in the preference folder and a temporary
// folder, LoadFile picks and reads one, CloseWin saves, and a second ClipSet reads the result back
// from disk. Two things decide the outcome: the remembered path in gPrefS[LastClipSet] and which
// of the three default places exist. Whether the quit writes, and where, depends on pChanged and
// pDoc as the load left them, so tests check both between the two calls. The remembered path is
// global and outlives a palette, hence the clearing after each test.
struct ClipSetStartup : ClipSetFixture {
    QTemporaryDir elsewhere;

    // The temporary folders go away with the fixture, so a path left here would send a later
    // test's LoadFile to a place that no longer exists.
    void TearDown() override { gAppSettings().gPrefS[prefS::LastClipSet].clear(); }

    // The current form is a package folder, the older one a folder with a stream named "Fennik"
    // inside, and the oldest a single plain file. That is also their order of preference.
    QString current() const { return prefFile(QStringLiteral("FennikII.fnkds")); }
    QString older() const { return prefFile(QStringLiteral("Fennik4.fnkd")); }
    QString oldest() const { return prefFile(QStringLiteral("Fennik")); }
    // The oldest single-file clip set with one picture entry, its pictures left to the fork.
    void writeOldestWithOnePicture()
    {
        // Must stay in step with the reader: header, integer count, string count, entry count,
        // then three strings for each entry and the tail of its kind.
        QByteArray stream;
        BinaryWriter w(&stream);
        w.writePString("h");
        // Two zero counts mean no settings of either sort, so the 1 that follows is the entry
        // count.
        w.writeInt32(0);
        w.writeInt32(0);
        w.writeInt32(1);
        w.writePString("pict\t0\t0\t0\t0\t0");
        w.writePString("0\t0\t80\t60");
        w.writePString("10\t5");
        // The tail of a "pict" record is its scale alone. No image bytes follow, which is why the
        // pictures have to come from somewhere else.
        w.writePString("100");
        writeFile(oldest(), stream);
    }

    void makeCurrent(const QString &package, const QString &text)
    {
        // Built in a palette of its own, so the fixture's palette stays unloaded and unchanged
        // until the test calls LoadFile.
        ClipSet other;
        other.MakeItem(QStringLiteral("text"), 0, 0, 80, 60, 0, 0, false, false, text, {}, std::nullopt, 0, {},
                       solid(40, 30, 0xFF000000), false, {}, 0, std::nullopt);
        // SaveContent writes to pDoc, so setting it first is what directs the package to the
        // wanted path.
        other.pDoc = package;
        // A failed ASSERT returns from this helper only. The failure is recorded, but the calling
        // test runs on.
        ASSERT_TRUE(other.SaveContent());
    }
    void makeOlder(const QString &text) { writeFile(older() + QStringLiteral("/Fennik"), olderStream(text.toUtf8())); }
};

TEST_F(ClipSetStartup, TheSelectionTriesTheLastClipSetThenTheDefaultsInOrder)
{
    const QString trashed = elsewhere.filePath(QStringLiteral(".Trashes/501/Mine.fnkds"));
    const QString mine = elsewhere.filePath(QStringLiteral("Mine.fnkds"));
    // Empty folders are enough here, since the selection goes by place and existence and does not
    // read the content.
    QDir().mkpath(trashed);
    QDir().mkpath(mine);

    // Sets the remembered path and asks only for the choice. Nothing is loaded, so the calls can
    // follow one another without carrying state over, apart from the files on disk.
    auto select = [](const QString &last) {
        gAppSettings().gPrefS[prefS::LastClipSet] = last;
        return ClipSet::LoadFileSelect();
    };
    EXPECT_EQ(select(QString()), std::nullopt) << "nothing anywhere";
    EXPECT_EQ(select(mine), mine);
    // The folder does exist, so the empty result comes from where it lies and not from a missing
    // path.
    EXPECT_EQ(select(trashed), std::nullopt) << "a last clip set in a trash folder is passed over";
    // The user's trash and the trash folder of another volume.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString &inTrash : QStringList{data + QStringLiteral("/Trash/files/Mine.fnkds"),
                                              elsewhere.filePath(QStringLiteral(".Trash-1000/files/Mine.fnkds"))}) {
        QDir().mkpath(inTrash);
        EXPECT_EQ(select(inTrash), std::nullopt) << qPrintable(inTrash);
    }
    const QString trashLike = elsewhere.filePath(QStringLiteral("Trash/Mine.fnkds"));
    QDir().mkpath(trashLike);
    EXPECT_EQ(select(trashLike), trashLike) << "a folder of that name elsewhere is no trash";

    // The defaults are created from the least to the most preferred. Each new one must win over
    // those already there, which would prove nothing in the opposite order.
    writeFile(oldest(), olderStream("x"));
    EXPECT_EQ(select(QString()), oldest());
    QDir().mkpath(older());
    // A remembered path that no longer exists falls through to the defaults, here to the older
    // folder although the oldest file exists too.
    EXPECT_EQ(select(elsewhere.filePath(QStringLiteral("gone.fnkds"))), older());
    QDir().mkpath(current());
    EXPECT_EQ(select(trashed), current());
    // With all three defaults present, a usable last clip set still comes first.
    EXPECT_EQ(select(mine), mine);
}

TEST_F(ClipSetStartup, TheCurrentDefaultWinsOverTheOlderOne)
{
    makeCurrent(current(), QStringLiteral("current"));
    makeOlder(QStringLiteral("older"));
    palette.LoadFile();
    ASSERT_EQ(palette.pCIcnt, 1);
    // Entries are numbered from 1, so with a count of 1 the part is at index 1, not 0.
    EXPECT_EQ(partText(palette.pCItem[1].item), u"current");
    EXPECT_EQ(palette.pDoc, current());
    EXPECT_TRUE(palette.pTitle.isEmpty()) << "the default clip set gives no title";
    // Reading the current form leaves nothing to save, unlike the older form, whose load marks the
    // palette as changed.
    EXPECT_FALSE(palette.pChanged);
}

TEST_F(ClipSetStartup, TheOlderDefaultIsReadAndTheQuitWritesTheCurrentOneBesideIt)
{
    makeOlder(QStringLiteral("older"));
    // Kept to prove at the end that the quit left the source file byte for byte as it was.
    const QByteArray olderBytes = readFile(older() + QStringLiteral("/Fennik"));
    palette.LoadFile();
    ASSERT_EQ(palette.pCIcnt, 1);
    EXPECT_EQ(partText(palette.pCItem[1].item), u"older");
    // Without a package to write back to, the quit has to choose the current default as its
    // target.
    EXPECT_EQ(palette.pDoc, std::nullopt);
    EXPECT_TRUE(palette.pChanged) << "the thumbnails were converted";

    // The palette counts as changed by the load alone, so this quit saves although no part was
    // touched.
    palette.CloseWin();
    EXPECT_TRUE(ui->cautions.isEmpty());
    ClipSet next;
    ASSERT_EQ(next.LoadContent(current(), kCurrentPackageForm), ClipSetLoad::Loaded);
    EXPECT_EQ(partText(next.pCItem[1].item), u"older");
    // The remembered path is stored in canonical form. Comparing with the plain path would fail
    // where the temporary folder is reached through a symbolic link.
    EXPECT_EQ(gAppSettings().gPrefS[prefS::LastClipSet], QFileInfo(current()).canonicalFilePath());
    EXPECT_EQ(readFile(older() + QStringLiteral("/Fennik")), olderBytes);
}

TEST_F(ClipSetStartup, APackageOutsideThePreferenceFolderGivesItsTitleAndIsWrittenBackInPlace)
{
    const QString mine = elsewhere.filePath(QStringLiteral("Mine.fnkds"));
    makeCurrent(mine, QStringLiteral("a"));
    gAppSettings().gPrefS[prefS::LastClipSet] = mine;
    palette.LoadFile();
    EXPECT_EQ(palette.pTitle, u"Mine");
    // The added part marks the palette as changed. Without it the quit would have no reason to
    // write, and the count of 2 below could not come about.
    palette.MakeItem(QStringLiteral("text"), 0, 0, 80, 60, 0, 0, false, false, QStringLiteral("b"), {},
                     std::nullopt, 0, {}, solid(40, 30, 0xFF000000), false, {}, 0, std::nullopt);
    palette.CloseWin();
    ClipSet next;
    next.LoadContent(mine, kCurrentPackageForm);
    EXPECT_EQ(next.pCIcnt, 2);
    // The save went back to the package it was read from, so no default clip set may appear as a
    // side effect.
    EXPECT_FALSE(QFileInfo::exists(current()));
}

TEST_F(ClipSetStartup, AnUnreadableDefaultIsSaidAndNeverOverwrittenAtQuit)
{
    QDir().mkpath(current());
    // The package folder exists and is therefore selected, but its stream cannot be read. This is
    // a failed load, not a missing file.
    writeFile(current() + QStringLiteral("/Fennik"), "damaged");
    palette.LoadFile();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, u"拡張クリップボードのファイルを読み込めません。");
    EXPECT_EQ(palette.pCIcnt, 0);
    // An empty palette after a failed load must not count as changed, or the quit would try to
    // save the emptiness.
    EXPECT_FALSE(palette.pChanged);

    // The first quit has no changes and stays silent. Only the second, after a part was added,
    // tries to save and is refused. The count of 2 cautions below is the load message plus that
    // one refusal.
    palette.CloseWin();
    palette.MakeItem(QStringLiteral("text"), 0, 0, 80, 60, 0, 0, false, false, QStringLiteral("new"), {},
                     std::nullopt, 0, {}, std::nullopt, false, {}, 0, std::nullopt);
    palette.CloseWin();
    EXPECT_EQ(readFile(current() + QStringLiteral("/Fennik")), QByteArray("damaged"));
    ASSERT_EQ(ui->cautions.size(), 2) << "the refused save is reported";
    EXPECT_EQ(ui->cautions[1].message, u"拡張クリップボードを保存できませんでした。");

    // Save As Default is the user's explicit choice to replace it.
    ui->cautionAnswers.push_back(CautionAction);
    // The part "new" is still in the palette after the refused save. The queued answer agrees to
    // the replacement, and the package then holds that part.
    palette.SaveAsDefault();
    palette.CloseWin();
    ClipSet next;
    ASSERT_EQ(next.LoadContent(current(), kCurrentPackageForm), ClipSetLoad::Loaded);
    EXPECT_EQ(partText(next.pCItem[1].item), u"new");
}

TEST_F(ClipSetStartup, AClipSetThatWasNotReadIsNeverWrittenOverAtQuit)
{
    // The palette came up empty while the default clip set holds a part: because the last
    // clip set could not be read, or because nothing was read at all. A part added then is
    // saved under another name if the user wants, never over the default.
    enum class Start { LastUnreadable, NothingRead };
    struct Case {
        Start start;
        CautionAnswer answer;
    };
    // Both ways of starting empty are crossed with both answers, because the default must survive
    // in all four rounds while the renamed file appears in only two.
    for (const Case c : {Case{Start::LastUnreadable, CautionCancel}, Case{Start::LastUnreadable, CautionAction},
                         Case{Start::NothingRead, CautionCancel}, Case{Start::NothingRead, CautionAction}}) {
        // The tens digit is the start and the rest the answer, so a failure under NothingRead is
        // traced as 10 plus the value of the answer.
        SCOPED_TRACE(int(c.start) * 10 + int(c.answer));
        // Each round begins with an empty preference folder. Otherwise the default written by the
        // round before would be found by a start that is meant to read nothing.
        QDir(gPrefFolderPath()).removeRecursively();
        QDir().mkpath(gPrefFolderPath());
        QTemporaryDir other;
        // Hides the fixture's palette on purpose: what a load leaves behind in a palette must not
        // reach the next round.
        ClipSet palette;
        // The new palette needs the fixture's chooser so that its file dialogs are answered from
        // chooserAnswers.
        palette.chooser = this->palette.chooser;
        ui->cautions.clear();
        if (c.start == Start::LastUnreadable) {
            // The default exists before the load, yet the palette stays empty: an unreadable last
            // clip set does not make LoadFile fall back to the default.
            makeCurrent(current(), QStringLiteral("kept"));
            const QString damaged = other.filePath(QStringLiteral("Mine.fnkds"));
            QDir().mkpath(damaged);
            writeFile(damaged + QStringLiteral("/Fennik"), "damaged");
            gAppSettings().gPrefS[prefS::LastClipSet] = damaged;
            palette.LoadFile();
            ASSERT_EQ(palette.pCIcnt, 0);
        } else {
            // The order matters. The load comes before the default is written, so the palette has
            // not seen the part that turns up on disk during its session.
            palette.LoadFile();
            ASSERT_EQ(palette.pCIcnt, 0);
            makeCurrent(current(), QStringLiteral("kept"));
        }
        const QString renamed = other.filePath(QStringLiteral("Saved.fnkds"));
        // Assigned rather than appended, so an answer left unused by a cancelled round does not
        // carry over.
        chooserAnswers = {renamed};
        palette.MakeItem(QStringLiteral("text"), 0, 0, 80, 60, 0, 0, false, false, QStringLiteral("new"), {},
                         std::nullopt, 0, {}, std::nullopt, false, {}, 0, std::nullopt);
        ui->cautionAnswers = {c.answer};
        // Loading the damaged set may already have left a message, so the quit's own question is
        // counted from this point.
        const qsizetype before = ui->cautions.size();
        palette.CloseWin();

        ASSERT_EQ(ui->cautions.size(), before + 1);
        EXPECT_EQ(ui->cautions.back().actionCaption, u"別名で保存...");
        EXPECT_TRUE(ui->cautions.back().explanation.contains(QDir::toNativeSeparators(current())));
        // Checked for both answers: the default holds its one part and not the new one.
        ClipSet kept;
        ASSERT_EQ(kept.LoadContent(current(), kCurrentPackageForm), ClipSetLoad::Loaded);
        ASSERT_EQ(kept.pCIcnt, 1);
        EXPECT_EQ(partText(kept.pCItem[1].item), u"kept");
        if (c.answer == CautionAction) {
            ClipSet saved;
            ASSERT_EQ(saved.LoadContent(renamed, kCurrentPackageForm), ClipSetLoad::Loaded);
            EXPECT_EQ(partText(saved.pCItem[1].item), u"new");
        } else {
            EXPECT_FALSE(QFileInfo::exists(renamed));
        }
        // The remembered path may point into this round's temporary folder, which is about to be
        // deleted. The next start must begin without one.
        gAppSettings().gPrefS[prefS::LastClipSet].clear();
    }
}

TEST_F(ClipSetStartup, APlainFileNamedLikeAPackageIsReadAsTheOlderStream)
{
    // The name has the ending of a package, but a plain file is written there, so the form has to
    // be told from what is on disk.
    const QString plain = elsewhere.filePath(QStringLiteral("Plain.fnkds"));
    writeFile(plain, olderStream("plain"));
    chooserAnswers.push_back(plain);
    palette.OpenFile();
    ASSERT_EQ(palette.pCIcnt, 1);
    EXPECT_EQ(partText(palette.pCItem[1].item), u"plain");
    ASSERT_EQ(chooserRequests.size(), 1);
    // The file is remembered for the next start even though pDoc stays empty and it cannot be
    // written back as a package.
    EXPECT_EQ(gAppSettings().gPrefS[prefS::LastClipSet], QFileInfo(plain).canonicalFilePath());
    EXPECT_EQ(palette.pDoc, std::nullopt) << "a plain file is no package, whatever its name";
}

TEST_F(ClipSetStartup, TheOldestSingleFileTakesItsPicturesFromItsResourceFork)
{
    writeOldestWithOnePicture();
    // Encodes in memory, since the resource builder takes bytes. The buffer writes through to the
    // array that is returned.
    auto png = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    // The two images differ in size so that a mix-up shows: the 7 x 9 one under 1128 must end up
    // as the picture, not the 40 x 30 one under 3128.
    const QByteArray fork = buildResourceFork({{"PICT", 3128, {}, png(solid(40, 30, 0xFF00FF00))},
                                               {"PICT", 1128, {}, png(solid(7, 9, 0xFFFF0000))}});
    // The "._" file beside the data file is where macOS keeps a resource fork on volumes that
    // cannot store one, in AppleDouble form.
    writeFile(prefFile(QStringLiteral("._Fennik")), buildAppleDouble(fork));

    palette.LoadFile();
    ASSERT_EQ(palette.pCIcnt, 1);
    ASSERT_TRUE(palette.pCItem[1].thumb);
    ASSERT_TRUE(palette.pCItem[1].pict);
    EXPECT_EQ(palette.pCItem[1].pict->size(), QSize(7, 9));
    EXPECT_EQ(palette.pDoc, std::nullopt);
    EXPECT_TRUE(palette.pDirName.isEmpty());
}

// The pictures of a clip set from a Mac are QuickDraw pictures: drawn, not left blank.
TEST_F(ClipSetStartup, QuickDrawPicturesOfTheOldestSingleFileAreDrawn)
{
    writeOldestWithOnePicture();
    // A PICT file starts with a 512-byte header that the same picture lacks when stored as a
    // resource, so it is cut off here.
    const QByteArray thumb = readFile(fixturePath(QStringLiteral("pict/indexed4.pict"))).mid(512);
    const QByteArray picture = readFile(fixturePath(QStringLiteral("pict/direct16.pict"))).mid(512);
    writeFile(prefFile(QStringLiteral("._Fennik")),
              buildAppleDouble(buildResourceFork({{"PICT", 3128, {}, thumb}, {"PICT", 1128, {}, picture}})));

    palette.LoadFile();
    ASSERT_EQ(palette.pCIcnt, 1);
    ASSERT_TRUE(palette.pCItem[1].thumb);
    // The optional being set is not enough, because it could still hold a null image.
    EXPECT_FALSE(palette.pCItem[1].thumb->isNull());
    ASSERT_TRUE(palette.pCItem[1].pict);
    // Both sides are brought to the same format, so that only the colours are compared and not how
    // each image stores them.
    const QImage expected = QImage(fixturePath(QStringLiteral("pict/direct16.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage pict = palette.pCItem[1].pict->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pict.size(), expected.size());
    // Two points far apart, one near the corner and one further in, catch a picture that is drawn
    // only in part or shifted.
    EXPECT_EQ(pict.pixel(1, 1), expected.pixel(1, 1));
    EXPECT_EQ(pict.pixel(49, 20), expected.pixel(49, 20));
}

} // namespace
} // namespace pinloft::test
