// Saving a document against a careless world: a full disk, a bundle reached through a link,
// odd files inside a bundle, scratch folders of saves that were cut short; and reading
// documents that are crafted to make the reader build far more than the file holds.
#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/docprefs.h"
#include "common/userinteraction.h"
#include "document/archive/cocoaserialize.h"
#include "document/page/documentfile.h"
#include "document/page/pagebundle.h"
#include "document/pagetesthost.h"
#include "platform/bplistreader.h"
#include "platform/filetree.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace pinloft {
namespace {

ItemRecord textCard(qint64 x, const QString &text)
{
    ItemRecord item;
    item.kind = QStringLiteral("text");
    item.item = text;
    item.x = x;
    item.y = 10;
    item.w = 100;
    item.h = 40;
    return item;
}

ItemRecord pictureCard(qint64 x)
{
    ItemRecord item = textCard(x, QString());
    item.kind = QStringLiteral("pict");
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    item.setPict(picture);
    return item;
}

class SaveFaultTest : public test::ScriptedDocumentTest
{
protected:
    void SetUp() override
    {
        ScriptedDocumentTest::SetUp();
        newPage();
    }

    void fillDocument(int cards)
    {
        for (int n = 0; n < cards; ++n)
            page.pCItem.append(n % 3 == 0 ? pictureCard(n) : textCard(n, QStringLiteral("カード%1").arg(n)));
        page.pCIcnt = page.pCItem.size() - 1;
    }

    // Saves in place at the bundle; true when the save said it worked.
    bool saveAt(const QString &bundle)
    {
        page.pDoc = bundle;
        page.pIdxPath = bundle;
        return page.SaveBDB(QString(), false);
    }

    // Saves the document elsewhere and moves it to the name of a save's leftover.
    bool saveLeftover(const QString &leftover)
    {
        const QString made = dir.filePath("Making.pnlds");
        page.pDataSeen.reset();
        return saveAt(made) && QDir().rename(made, leftover);
    }

    // The number of cards of the document at the bundle; -1 when it does not open.
    qint64 cardsAt(const QString &bundle)
    {
        test::FakePageHost other;
        Page read;
        read.pBrd = &other;
        read.InitApp();
        read.pIdxPath = bundle;
        return read.LoadFile() ? read.pCIcnt : -1;
    }
};

// Either way of saving, one after the other: the data file alone replaced in the bundle (a
// setting that the preview does not show), and the bundle written whole (new pictures).
TEST_F(SaveFaultTest, SaveOnAFullDiskFailsLoudlyAndTheOldDocumentStillOpens)
{
    test::SmallDisk disk(1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString bundle = disk.filePath("Plan.pnlds");
    fillDocument(12);
    ASSERT_TRUE(saveAt(bundle));
    ASSERT_TRUE(ui->cautions.isEmpty());
    const auto inodeOf = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const struct {
        const char *name;
        std::function<void()> change;
        qint64 cardsBefore, cardsAfter;
        bool inPlace;
    } steps[] = {
        {"a setting only", [&] { page.pPref[docpref::NewItemStepX] += 5; }, 12, 12, true},
        {"more cards, with pictures", [&] { fillDocument(30); }, 12, 42, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const QByteArray data = test::readFile(bundle + "/DataFork");
        ASSERT_FALSE(data.isEmpty());
        const ino_t folder = inodeOf(bundle);

        ASSERT_TRUE(disk.fill());
        step.change();
        host.changed = true;
        EXPECT_FALSE(saveAt(bundle));
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("書類を保存できませんでした。"));
        EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("ディスクの空き容量が足りません。")))
            << ui->cautions[0].explanation.toStdString();
        EXPECT_TRUE(host.changed) << "a failed save leaves the document changed";
        EXPECT_EQ(test::readFile(bundle + "/DataFork"), data) << "the old data file is whole";
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"Plan.pnlds", "filler"}))
            << "no scratch folder is left";
        EXPECT_EQ(QDir(bundle).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"DataFork", "PICT"}))
            << "no fresh file is left";
        ui->cautions.clear();
        EXPECT_EQ(cardsAt(bundle), step.cardsBefore);
        EXPECT_TRUE(ui->cautions.isEmpty());

        disk.makeRoom();
        EXPECT_TRUE(saveAt(bundle));
        EXPECT_EQ(cardsAt(bundle), step.cardsAfter);
        EXPECT_EQ(inodeOf(bundle) == folder, step.inPlace) << "the data file alone was replaced";
        ui->cautions.clear();
    }
}

TEST_F(SaveFaultTest, SavingThroughALinkSavesWhereItLeadsAndKeepsTheLink)
{
    const QString real = dir.filePath("real/Plan.pnlds");
    QDir().mkpath(dir.filePath("real"));
    fillDocument(4);
    ASSERT_TRUE(saveAt(real));
    ASSERT_TRUE(test::writeFile(real + "/notes/keep.txt", "mine"));
    const QString link = dir.filePath("Plan.pnlds");
    ASSERT_TRUE(QFile::link(real, link));

    fillDocument(2);
    ASSERT_TRUE(saveAt(link));
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(filetree::kindOf(link), filetree::Kind::Link);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(cardsAt(real), 6);
    EXPECT_EQ(cardsAt(link), 6);
    EXPECT_EQ(test::readFile(real + "/notes/keep.txt"), "mine");
    filetree::waitForRemovals(); // the old contents are removed on their own thread
    EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Plan.pnlds"});
}

TEST_F(SaveFaultTest, AFifoInsideTheBundleIsLeftOutAndTheSaveEnds)
{
    const QString bundle = dir.filePath("Plan.pnlds");
    fillDocument(3);
    ASSERT_TRUE(saveAt(bundle));
    ASSERT_TRUE(test::makeFifo(bundle + "/pipe"));
    ASSERT_TRUE(test::writeFile(bundle + "/extra.txt", "kept"));

    bool saved = false;
    ASSERT_TRUE(test::endsWithin(20s, [&] { saved = saveAt(bundle); })) << "the save hangs on the FIFO";
    EXPECT_TRUE(saved);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("pipe")));
    EXPECT_EQ(filetree::kindOf(bundle + "/pipe"), filetree::Kind::Missing);
    EXPECT_EQ(test::readFile(bundle + "/extra.txt"), "kept");
    EXPECT_EQ(cardsAt(bundle), 3);
}

TEST_F(SaveFaultTest, FifosAsPicturesOrLinkedFilesDoNotHangTheOpening)
{
    const QString bundle = dir.filePath("Plan.pnlds");
    page.pCItem.append(pictureCard(1));
    ItemRecord text = textCard(2, QString());
    text.kind = QStringLiteral("textFile");
    text.path = dir.filePath("linked.txt");
    ItemRecord picture = textCard(3, QString());
    picture.kind = QStringLiteral("pictFile");
    picture.path = dir.filePath("linked.png");
    page.pCItem.append({text, picture});
    page.pCIcnt = 3;
    ASSERT_TRUE(saveAt(bundle));
    ASSERT_TRUE(QFile::remove(bundle + "/PICT/1128.png"));
    for (const QString &fifo : QStringList{bundle + "/PICT/1128.png", *text.path, *picture.path})
        ASSERT_TRUE(test::makeFifo(fifo));
    qint64 cards = -1;
    ASSERT_TRUE(test::endsWithin(20s, [&] { cards = cardsAt(bundle); })) << "opening hangs on a FIFO";
    EXPECT_EQ(cards, 3);
}

TEST_F(SaveFaultTest, ScratchFoldersOfEndedProgramsGoAtTheNextSave)
{
    const QString bundle = dir.filePath("Plan.pnlds");
    fillDocument(1);
    ASSERT_TRUE(saveAt(bundle));
    // A process that has ended, and one that runs (the test's parent).
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const QString gone = dir.filePath(QStringLiteral(".Plan.pnlds.saving-%1-3").arg(child));
    const QString goneAside = gone + ".old";
    const QString running = dir.filePath(QStringLiteral(".Plan.pnlds.saving-%1-1").arg(::getppid()));
    const QString other = dir.filePath(QStringLiteral(".Other.pnlds.saving-%1-1").arg(child));
    for (const QString &folder : {gone, goneAside, running, other})
        ASSERT_TRUE(test::writeFile(folder + "/DataFork", "half"));
    // A leftover that is a link is removed as a link; where it leads stays.
    ASSERT_TRUE(test::writeFile(dir.filePath("elsewhere/keep.txt"), "keep"));
    const QString linked = dir.filePath(QStringLiteral(".Plan.pnlds.saving-%1-9").arg(child));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), linked));

    ASSERT_TRUE(saveAt(bundle));
    for (const QString &left : {gone, goneAside, linked})
        EXPECT_EQ(filetree::kindOf(left), filetree::Kind::Missing) << left.toStdString();
    EXPECT_EQ(filetree::kindOf(running), filetree::Kind::Folder);
    EXPECT_EQ(filetree::kindOf(other), filetree::Kind::Folder) << "another document's are not touched";
    EXPECT_EQ(test::readFile(dir.filePath("elsewhere/keep.txt")), "keep");
}

// The number of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// What a save cut short on a file system without an exchanging rename leaves, made by hand:
// the bundle at no name, the new contents under the scratch name and the old ones beside it.
TEST_F(SaveFaultTest, ASaveCutShortBetweenItsTwoRenamesIsPutBackOnOpening)
{
    const pid_t child = endedProcess();
    const QString bundle = dir.filePath("Plan.pnlds");
    const QString scratch = dir.filePath(QStringLiteral(".Plan.pnlds.saving-%1-2").arg(child));
    const QString aside = scratch + ".old";
    const QString running = dir.filePath(QStringLiteral(".Plan.pnlds.saving-%1-1").arg(::getppid()));
    struct Case {
        const char *what;
        QStringList leftovers;     // each a saved document, in this order, one card more each
        QString expected;          // the leftover found at the bundle's name afterwards; none
        bool newContents = false;
    };
    const Case cases[] = {
        {"both halves", {aside, scratch}, scratch, true},
        {"the old contents alone", {aside}, aside, false},
        {"a scratch folder that may be half written", {scratch}, {}},
        {"a save of a program that still runs", {running + ".old", running}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (qsizetype k = 0; k < c.leftovers.size(); ++k) {
            fillDocument(1);
            ASSERT_TRUE(saveLeftover(c.leftovers[k]));
        }
        const qint64 cards = page.pCIcnt - (c.leftovers.size() - 1 - c.leftovers.indexOf(c.expected));

        // A save of another document of that name never removes what may be the only copy.
        EXPECT_EQ(gRemoveAbandonedSaves(bundle), 0);
        for (const QString &left : c.leftovers)
            EXPECT_EQ(filetree::kindOf(left), filetree::Kind::Folder) << left.toStdString();

        const DocumentFile opened = DocumentFile::of(bundle);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(opened.restored);
            EXPECT_FALSE(opened.exists);
        } else {
            ASSERT_TRUE(opened.restored);
            EXPECT_EQ(opened.restored->from, c.expected);
            EXPECT_EQ(opened.restored->newContents, c.newContents);
            EXPECT_TRUE(opened.exists);
            EXPECT_EQ(cardsAt(bundle), cards);
            EXPECT_FALSE(DocumentFile::of(bundle).restored) << "said once";
        }
        ASSERT_TRUE(filetree::removeTree(bundle));
        for (const QString &left : c.leftovers)
            ASSERT_TRUE(filetree::removeTree(left));
        page.pCItem.resize(1);
    }
}

// A save of a new document under the name of one that a cut-short save left at no name puts
// that one back and refuses to replace it unasked; the next save replaces it.
TEST_F(SaveFaultTest, ASaveUnderTheNameOfALostDocumentPutsItBackFirst)
{
    const pid_t child = endedProcess();
    const QString bundle = dir.filePath("Plan.pnlds");
    const QString scratch = dir.filePath(QStringLiteral(".Plan.pnlds.saving-%1-2").arg(child));
    fillDocument(2);
    ASSERT_TRUE(saveLeftover(scratch + ".old"));
    fillDocument(1);
    ASSERT_TRUE(saveLeftover(scratch));

    fillDocument(4);
    page.pDataSeen.reset(); // a new document

    EXPECT_FALSE(saveAt(bundle));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("途中で止まった保存から元に戻されました")))
        << ui->cautions[0].explanation.toStdString();
    EXPECT_EQ(cardsAt(bundle), 3);
    ASSERT_TRUE(saveAt(bundle));
    EXPECT_EQ(cardsAt(bundle), 7);
    filetree::waitForRemovals();
    EXPECT_EQ(QDir(dir.path()).entryList({".Plan*"}, QDir::AllEntries | QDir::Hidden), QStringList{})
        << "with the bundle in place the leftovers go";
}

// ---- reading crafted archives

// The peak resident memory of this process since the last resetPeak(), in MB. The mark is
// reset first, since the tests may all run in one process and earlier ones took memory too.
void resetPeak()
{
    QFile marks(QStringLiteral("/proc/self/clear_refs"));
    if (marks.open(QIODevice::WriteOnly))
        marks.write("5");
}

long peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return 0;
}

class CraftedArchiveTest : public SaveFaultTest
{
};

// A document archive whose items array names its one card the given number of times.
QByteArray sharedCardDocument(const Page &page, qsizetype times)
{
    QList<ItemRecord> one{ItemRecord{}, textCard(1, QStringLiteral("同じカード"))};
    one[1].itemA = QByteArray(200, 's');
    CocoaSerialize serial;
    serial.AddHeader(QStringLiteral("ver2"));
    serial.AddArrayInteger(page.pPref);
    serial.AddArrayInteger(page.pPref2);
    serial.AddArrayString(page.pPrefS);
    serial.AddArrayString(page.pPrefS2);
    serial.AddDictionaryBoardC(one);
    serial.AddDictionaryBoardD(FigureRecords{FigureRecord{}});
    serial.AddDictionaryBoardG(GroupRecords{GroupRecord{}});
    const QByteArray sound = *serial.SaveBytes();
    const auto archive = KeyedUnarchiver::read(sound);
    const quint32 items = archive->root().at(5).uid();
    const quint32 card = archive->root().at(5).at(0).uid();
    PlistDictionary top = bplist::read(sound)->dictionary();
    PlistArray objects = top.value(u"$objects").array();
    PlistDictionary array = objects[items].dictionary();
    array.insert(QStringLiteral("NS.objects"), PlistValue(PlistArray(size_t(times), PlistValue(PlistUid{card}))));
    objects[items] = PlistValue(array);
    top.insert(QStringLiteral("$objects"), PlistValue(objects));
    return bplist::write(PlistValue(top));
}

TEST_F(CraftedArchiveTest, OneCardReferencedMillionsOfTimesIsRefusedWithoutTheMemory)
{
    // 2 million references to one card: 2 bytes a card in a 4 MB file, close to a gigabyte
    // of records when built in full.
    const QString crafted = dir.filePath("Crafted.pnlds");
    ASSERT_TRUE(test::writeFile(crafted + "/DataFork", sharedCardDocument(page, 2'000'000)));
    ASSERT_LT(QFileInfo(crafted + "/DataFork").size(), 5 << 20);
    resetPeak();
    const long before = peakMegabytes();

    EXPECT_EQ(cardsAt(crafted), -1);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("書類を開けません。"));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("書類のデータファイルを読み込めません。")));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(crafted)) << "the message names the file";
    EXPECT_LT(peakMegabytes() - before, 300) << "the reader built what the file could not hold";

    // Sharing as such is sound: a few references to one card load.
    ASSERT_TRUE(test::writeFile(dir.filePath("Shared.pnlds/DataFork"), sharedCardDocument(page, 3)));
    EXPECT_EQ(cardsAt(dir.filePath("Shared.pnlds")), 3);
}

TEST_F(CraftedArchiveTest, ManyDictionariesSharingOneKeyArrayAreRefused)
{
    // 20,000 dictionaries share one array of 50,000 keys: 1 GB of references from 200 KB.
    PlistArray objects{PlistValue(QStringLiteral("$null"))};
    const auto classOf = [](const char *name, const char *base) {
        PlistDictionary c;
        c.append(QStringLiteral("$classname"), PlistValue(QString::fromLatin1(name)));
        c.append(QStringLiteral("$classes"), PlistValue(PlistArray{PlistValue(QString::fromLatin1(name)),
                                                                     PlistValue(QString::fromLatin1(base))}));
        return PlistValue(c);
    };
    objects.push_back(PlistValue()); // 1: root, below
    objects.push_back(classOf("NSArray", "NSObject"));
    objects.push_back(classOf("NSDictionary", "NSObject"));
    objects.push_back(PlistValue(QStringLiteral("k")));
    objects.push_back(PlistValue(PlistArray(50'000, PlistValue(PlistUid{4}))));
    PlistArray dictionaries;
    for (int n = 0; n < 20'000; ++n) {
        PlistDictionary d;
        d.append(QStringLiteral("NS.keys"), PlistValue(PlistUid{5}));
        d.append(QStringLiteral("NS.objects"), PlistValue(PlistUid{5}));
        d.append(QStringLiteral("$class"), PlistValue(PlistUid{3}));
        dictionaries.push_back(PlistValue(PlistUid{quint64(objects.size())}));
        objects.push_back(PlistValue(d));
    }
    PlistDictionary rootArray;
    rootArray.append(QStringLiteral("NS.objects"), PlistValue(dictionaries));
    rootArray.append(QStringLiteral("$class"), PlistValue(PlistUid{2}));
    objects[1] = PlistValue(rootArray);
    PlistDictionary top;
    top.append(QStringLiteral("$version"), PlistValue(qint64(100000)));
    top.append(QStringLiteral("$archiver"), PlistValue(QStringLiteral("NSKeyedArchiver")));
    PlistDictionary topRef;
    topRef.append(QStringLiteral("root"), PlistValue(PlistUid{1}));
    top.append(QStringLiteral("$top"), PlistValue(topRef));
    top.append(QStringLiteral("$objects"), PlistValue(objects));
    const QByteArray bytes = bplist::write(PlistValue(top));
    ASSERT_LT(bytes.size(), 1 << 20);
    resetPeak();
    const long before = peakMegabytes();
    EXPECT_FALSE(KeyedUnarchiver::read(bytes));
    EXPECT_LT(peakMegabytes() - before, 800) << "resident before the read: " << before << " MB";
}

TEST_F(CraftedArchiveTest, HonestDocumentsOfManySmallRecordsStillLoad)
{
    // The smallest honest records (deleted slots) give the largest ratio of memory to file.
    for (int n = 0; n < 100'000; ++n) {
        ItemRecord gone;
        gone.kind = QStringLiteral("del");
        page.pCItem.append(gone);
    }
    page.pCIcnt = page.pCItem.size() - 1;
    const QString bundle = dir.filePath("Many.pnlds");
    ASSERT_TRUE(saveAt(bundle));
    EXPECT_EQ(cardsAt(bundle), 100'000);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(CraftedArchiveTest, AnOversizedXmlArchiveIsRefusedBeforeItIsParsed)
{
    CocoaSerialize serial;
    serial.AddHeader(QStringLiteral("ver2"));
    const QByteArray binary = *serial.SaveBytes();
    const std::optional<PlistValue> plist = bplist::read(binary);
    ASSERT_TRUE(plist);
    // A sound XML archive, padded with white space beyond the limit.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    xml += QByteArray(KeyedUnarchiver::kMaxXmlSize, ' ');
    xml += "<dict><key>x</key><string>y</string></dict></plist>\n";
    EXPECT_FALSE(KeyedUnarchiver::read(xml));
    ASSERT_TRUE(test::writeFile(dir.filePath("Big.pnlds/DataFork"), xml));
    ArchiveRoot root;
    EXPECT_EQ(CocoaSerialize::LoadData(dir.filePath("Big.pnlds/DataFork"), root).message(),
              QStringLiteral("ファイルが大きすぎます。"));
}

TEST_F(CraftedArchiveTest, LoadsRunAsLongTasksThatTheUserCanStop)
{
    fillDocument(5);
    const QString bundle = dir.filePath("Plan.pnlds");
    ASSERT_TRUE(saveAt(bundle));
    ui->progressRequests.clear();
    EXPECT_EQ(cardsAt(bundle), 5);
    // The archive, then the picture files of its picture cards, each under a progress window
    // that names the document.
    ASSERT_EQ(ui->progressRequests.size(), 2);
    for (const auto &request : ui->progressRequests)
        EXPECT_TRUE(request.message.contains(QStringLiteral("Plan.pnlds"))) << request.message.toStdString();

    ui->stopLongTasks = true;
    EXPECT_EQ(cardsAt(bundle), -1);
    EXPECT_TRUE(ui->cautions.isEmpty()) << "a load the user stopped is not reported";
}

} // namespace
} // namespace pinloft
