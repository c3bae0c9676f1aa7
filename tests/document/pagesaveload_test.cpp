#include "document/page/page.h"

#include "common/appsettings.h"
#include "common/docprefs.h"
#include "common/filenames.h"
#include "common/userinteraction.h"
#include "document/archive/cocoaserialize.h"
#include "document/page/documentfile.h"
#include "document/page/pagechooser.h"
#include "platform/disklog.h"
#include "document/pagetesthost.h"
#include "common/picturecache.h"
#include "document/draw/drawcanvas.h"
#include "document/page/drawpage.h"
#include "platform/filetree.h"
#include "platform/savemark.h"
#include "support/testutil.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

namespace pinloft {
namespace {

QImage solid(QColor colour, int w = 8, int h = 6)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

ItemRecord card(const QString &kind, qint64 x)
{
    ItemRecord item;
    item.kind = kind;
    item.gno = 1;
    item.frame = 1;
    item.bkclr = 16777215;
    item.x = x;
    item.y = -15;
    item.w = 100;
    item.h = 50;
    item.uflg = 0;
    item.selected = false;
    item.locked = true;
    return item;
}

class SaveLoadTest : public test::ScriptedDocumentTest
{
protected:
    void SetUp() override
    {
        ScriptedDocumentTest::SetUp();
        gAppSettings().gPref[30] = 0;
        gAppSettings().gPref[20] = 640;
        gAppSettings().gPref[21] = 482;
        gAppSettings().gPref[42] = 0xFFFFFF;
        newPage();
    }

    void add(const ItemRecord &item)
    {
        page.pCItem.append(item);
        page.pCIcnt = page.pCItem.size() - 1;
    }
    // A fresh document read from the bundle, as a pane would open it.
    bool reload(Page &into, const QString &bundle)
    {
        into.pBrd = &otherHost;
        into.InitApp();
        into.pIdxPath = bundle;
        return into.LoadFile();
    }
    QString bundle(const QString &name = QStringLiteral("Plan.pnlds")) const { return dir.filePath(name); }
    // The page saved as bundle(), taking it as its file (the save-as dialog never asked).
    bool saveAsBundle()
    {
        page.pDoc = bundle();
        page.pIdxPath = bundle();
        ui->cautionAnswers = {CautionCancel, CautionCancel};
        return page.SaveBDB(QString(), false);
    }

    // The bundle's archive of this page's settings and records, with these string arrays.
    bool writeArchive(std::span<const QString> strings, std::span<const QString> strings2)
    {
        CocoaSerialize serial;
        serial.AddHeader(QStringLiteral("ver2"));
        serial.AddArrayInteger(page.pPref);
        serial.AddArrayInteger(page.pPref2);
        serial.AddArrayString(strings);
        serial.AddArrayString(strings2);
        serial.AddDictionaryBoardC(page.pCItem);
        serial.AddDictionaryBoardD(page.pDItem);
        serial.AddDictionaryBoardG(page.pGroup);
        return QDir().mkpath(bundle()) && serial.SaveData(bundle() + "/DataFork", false, std::nullopt).ok();
    }

    test::FakePageHost otherHost;
};

// Settings are archived as their low 32 bits, read back signed (the form the Mac reads): the
// negative corner of an unbounded sheet comes back, with the cards where they were.
TEST_F(SaveLoadTest, NegativeSheetBoundsComeBackWithTheCards)
{
    page.pPref[docpref::Paper] = docpref::PaperUnbounded;
    page.pPref[docpref::MinX] = -98;
    page.pPref[docpref::MinY] = -2000000;
    ItemRecord left = card("text", -90);
    left.item = QStringLiteral("左上");
    add(left);
    ASSERT_TRUE(saveAsBundle());
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_EQ(read.pPref[docpref::MinX], -98);
    EXPECT_EQ(read.pPref[docpref::MinY], -2000000);
    ASSERT_EQ(read.pCIcnt, 1);
    EXPECT_EQ(read.pCItem[1].x, -90);
    EXPECT_EQ(read.pCItem[1].y, -15);
}

TEST_F(SaveLoadTest, EveryItemKindFigureAndGroupSurvivesSaveAndReload)
{
    ItemRecord text = card("text", 10);
    text.item = QStringLiteral("見出し");
    text.itemA = QByteArray("archived styled text", 20);
    text.scale = 100;
    ItemRecord pict = card("pict", 20);
    pict.setPict(solid(Qt::red));
    ItemRecord deleted = card("del", 30);
    ItemRecord textFile = card("textFile", 40);
    textFile.path = dir.filePath("note.txt");
    textFile.enco = QStringLiteral("Shift-JIS");
    ItemRecord web = card("webFile", 50);
    web.path = dir.filePath("Site.webloc");
    ASSERT_TRUE(test::writeFile(dir.filePath("note.txt"), "linked"));
    ASSERT_TRUE(test::writeFile(*web.path, "<plist><dict><key>URL</key><string>https://e.jp/</string></dict></plist>"));
    for (const ItemRecord &item : {text, pict, deleted, textFile, web})
        add(item);
    ItemRecord inMemoryOnly = card("pict", 60);
    inMemoryOnly.setPict(solid(Qt::blue));
    inMemoryOnly.setEffect(true);
    inMemoryOnly.setEffStr(QStringLiteral("e"));
    inMemoryOnly.setStyle(QByteArray("s"));
    add(inMemoryOnly);

    FigureRecord line;
    line.kind = QStringLiteral("lineTE");
    line.gno = 2;
    line.x1 = -5;
    line.y1 = 6;
    line.x2 = 70;
    line.y2 = 80;
    line.pen = 3;
    line.color = 255;
    line.colorF = -1;
    line.selected = true;
    FigureRecord gone = line;
    gone.kind = QStringLiteral("del");
    page.pDItem.append({line, gone});
    page.pDIcnt = 2;
    for (qint64 g : {1, 2}) {
        GroupRecord group;
        group.gno = g;
        group.gnam = QStringLiteral("組%1").arg(g);
        group.gact = g == 1;
        page.pGroup.append(group);
    }
    page.pPref[41] = 12345;
    page.pPrefS[5] = QStringLiteral("設定");
    page.pPref2[10] = 7;
    page.pPrefS2[3] = QStringLiteral("二");

    chooserAnswer = bundle();
    ASSERT_TRUE(page.SaveBDB(QStringLiteral("名称未設定"), false));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].mode, FileChooserRequest::Mode::SaveFile);
    EXPECT_EQ(requests[0].suggestedName, QStringLiteral("名称未設定"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("PanelDs"));
    EXPECT_EQ(page.pDoc, bundle());
    // The name shown after Save As is the one a reopening shows: the display name, with its
    // extension while the file shows it.
    EXPECT_EQ(host.savedTitles, QStringList{DocumentFile::of(bundle()).displayName});
    EXPECT_EQ(host.savedTitles, QStringList{"Plan.pnlds"});
    EXPECT_FALSE(host.changed);
    EXPECT_TRUE(ui->cautions.isEmpty());

    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(read.pPref, page.pPref);
    EXPECT_EQ(read.pPref2, page.pPref2);
    EXPECT_EQ(read.pPrefS, page.pPrefS);
    EXPECT_EQ(read.pPrefS2, page.pPrefS2);
    EXPECT_EQ(read.pDItem, page.pDItem);
    EXPECT_EQ(read.pDIcnt, 2);
    EXPECT_EQ(read.pGroup, page.pGroup);
    ASSERT_EQ(read.pCIcnt, 6);

    // What the format does not carry: the plain text of a card with styled text, the
    // in-memory keys; links take their content from their targets.
    ItemRecords expected = page.pCItem;
    expected[1].item.reset();
    expected[4].item = QStringLiteral("linked");
    expected[5].item = QStringLiteral("https://e.jp/");
    expected[6].setEffect(std::nullopt);
    expected[6].setEffStr(std::nullopt);
    expected[6].setStyle(std::nullopt);
    for (qint64 n = 1; n <= 6; ++n) {
        ItemRecord a = read.pCItem[n];
        ItemRecord b = expected[n];
        EXPECT_EQ(a.pict().has_value(), b.pict().has_value()) << n;
        if (a.pict() && b.pict())
            EXPECT_EQ(a.pict()->image().convertToFormat(QImage::Format_ARGB32), b.pict()->image().convertToFormat(QImage::Format_ARGB32)) << n;
        a.setPict(std::nullopt);
        b.setPict(std::nullopt);
        EXPECT_EQ(a, b) << n;
    }
    EXPECT_TRUE(read.pDateC.isValid());
}

TEST_F(SaveLoadTest, PictureNumbersFollowThePictureItems)
{
    ItemRecord first = card("pict", 1);
    first.setPict(solid(Qt::red));
    ItemRecord second = card("pict", 2);
    second.setPict(solid(Qt::green));
    ItemRecord link = card("pictFile", 3);
    link.path = dir.filePath("none.png");
    for (const ItemRecord &item : {first, card("text", 4), card("del", 5), second, link})
        add(item);
    ASSERT_TRUE(saveAsBundle());
    const QDir pictures(bundle() + "/PICT");
    EXPECT_EQ(pictures.entryList(QDir::Files), (QStringList{"1127.png", "1128.png", "1129.png"}));
    EXPECT_EQ(QImage(pictures.filePath("1129.png")).pixelColor(0, 0), QColor(Qt::green));

    // Deleting the first picture moves the second onto 1128; the file left from the first
    // save never reaches an item.
    page.pCItem[1].kind = QStringLiteral("del");
    page.pCItem[4].setPict(std::nullopt); // and a picture item without a picture keeps its number
    ItemRecord third = card("pict", 6);
    third.setPict(solid(Qt::yellow));
    add(third);
    ASSERT_TRUE(page.SaveBDB(QString(), false));
    EXPECT_EQ(pictures.entryList(QDir::Files), (QStringList{"1127.png", "1129.png"}));

    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_FALSE(read.pCItem[4].pict());
    ASSERT_TRUE(read.pCItem[6].pict());
    EXPECT_EQ(read.pCItem[6].pict()->image().pixelColor(0, 0), QColor(Qt::yellow));
}

// Pictures a save finds unchanged keep their files byte for byte (here files another program
// wrote, with a text chunk ours never writes); a changed picture, or a file that is no PNG,
// is written anew as PNG.
TEST_F(SaveLoadTest, UnchangedPicturesKeepTheirFilesAndChangedOnesAreWrittenAnew)
{
    struct Case {
        const char *name;
        const char *format; // of the file put in the bundle
        std::function<void(QImage &)> change;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"unchanged", "png", [](QImage &) {}, true},
        {"a pixel changed", "png", [](QImage &p) { p.setPixelColor(0, 0, Qt::black); }, false},
        {"a text changed", "png", [](QImage &p) { p.setText("Comment", "new"); }, false},
        {"resolution changed", "png", [](QImage &p) { p.setDotsPerMeterX(p.dotsPerMeterX() + 1000); }, false},
        {"JPEG under a PNG name", "jpeg", [](QImage &) {}, false},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        ItemRecord item = card("pict", qint64(k));
        item.setPict(solid(QColor::fromHsv(int(k) * 60, 200, 200)));
        add(item);
    }
    ASSERT_TRUE(saveAsBundle());

    const QDir pictures(bundle() + "/PICT");
    auto fileOf = [&](size_t k) { return pictures.filePath(QString::number(1128 + k) + ".png"); };
    auto bytesOf = [&](size_t k) {
        QFile f(fileOf(k));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    std::vector<QByteArray> before;
    for (size_t k = 0; k < cases.size(); ++k) {
        QImageWriter writer(fileOf(k), cases[k].format);
        writer.setText("Author", "another program");
        ASSERT_TRUE(writer.write(solid(QColor::fromHsv(int(k) * 60, 200, 200))));
        before.push_back(bytesOf(k));
    }

    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    for (size_t k = 0; k < cases.size(); ++k) {
        ASSERT_TRUE(read.pCItem[qsizetype(k) + 1].pict()) << cases[k].name;
        QImage picture = read.pCItem[qsizetype(k) + 1].pict()->image();
        cases[k].change(picture);
        read.pCItem[qsizetype(k) + 1].setPict(picture);
    }
    ui->cautionAnswers = {CautionCancel, CautionCancel};
    ASSERT_TRUE(read.SaveBDB(QString(), false));

    Page again;
    ASSERT_TRUE(reload(again, bundle()));
    for (size_t k = 0; k < cases.size(); ++k) {
        const QByteArray after = bytesOf(k);
        EXPECT_EQ(after == before[k], cases[k].kept) << cases[k].name;
        EXPECT_TRUE(after.startsWith("\x89PNG")) << cases[k].name;
        const QImage saved = read.pCItem[qsizetype(k) + 1].pict()->image();
        const QImage back = again.pCItem[qsizetype(k) + 1].pict()->image();
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), saved.convertToFormat(QImage::Format_ARGB32))
            << cases[k].name;
        EXPECT_EQ(back.text("Comment"), saved.text("Comment")) << cases[k].name;
        EXPECT_EQ(back.dotsPerMeterX(), saved.dotsPerMeterX()) << cases[k].name;
    }
}

// Opening a document removes the old contents that ended saves of it left beside it (their
// program ended before it had removed them), and nothing whose save may still run.
TEST_F(SaveLoadTest, OpeningADocumentRemovesWhatEndedSavesOfItLeft)
{
    ASSERT_TRUE(saveAsBundle());
    filetree::waitForRemovals();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString prefix = dir.filePath(QStringLiteral(".Plan.pnlds.saving-"));
    const QString ended = prefix + QString::number(child) + QStringLiteral("-1");
    const QString running = prefix + QString::number(child) + QStringLiteral("-2");
    // A process that runs may be another program's save still at work.
    const QString inDoubt = prefix + QString::number(::getppid()) + QStringLiteral("-3");
    for (const QString &folder : {ended, running, inDoubt})
        ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/DataFork"), "before"));
    const savemark::Held underWay(AT_FDCWD, QFile::encodeName(running + QStringLiteral(".lock")), 0);
    ASSERT_TRUE(underWay.made());
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo::exists(running));
    EXPECT_TRUE(QFileInfo::exists(inDoubt));
}

// A save writes only the pictures that changed: the file of an unchanged picture is the very
// file of the bundle it replaces, not flushed again. Whatever is shared, each file holds its
// picture: one that another program wrote over meanwhile is written anew.
TEST_F(SaveLoadTest, ASaveSharesTheFilesOfUnchangedPicturesWithTheBundleItReplaces)
{
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (const QColor &colour : colours) {
        ItemRecord item = card("pict", 1);
        item.setPict(solid(colour));
        add(item);
    }
    add(card("text", 4));
    ASSERT_TRUE(saveAsBundle());
    const QDir pictures(bundle() + "/PICT");
    auto inodeOf = [&](int k) {
        struct stat st {};
        return ::lstat(QFile::encodeName(pictures.filePath(QString::number(1128 + k) + ".png")).constData(), &st) == 0
                   ? st.st_ino
                   : 0;
    };
    auto coloursBack = [&] {
        Page read;
        QList<QColor> back;
        if (reload(read, bundle()))
            for (qsizetype n = 1; n <= 3; ++n)
                back << (read.pCItem[n].pict() ? read.pCItem[n].pict()->image().pixelColor(0, 0) : QColor());
        return back;
    };
    const std::vector<ino_t> first{inodeOf(0), inodeOf(1), inodeOf(2)};

    page.pCItem[4].x = 40;
    page.pCItem[2].setPict(solid(Qt::yellow));
    {
        durable::DiskLog log;
        ASSERT_TRUE(page.SaveBDB(QString(), false));
        // The cards lie in a group the sheet doesn't draw: the preview's file is shared too.
        EXPECT_EQ(log.count(durable::DiskStep::FileFlush), 2) << "the data file and the changed picture";
    }
    EXPECT_EQ(inodeOf(0), first[0]);
    EXPECT_NE(inodeOf(1), first[1]);
    EXPECT_EQ(inodeOf(2), first[2]);
    EXPECT_EQ(coloursBack(), (QList<QColor>{Qt::red, Qt::yellow, Qt::blue}));

    // Another program writes over one picture's file; a document opened from the bundle shares
    // what it read, and writes the rest.
    const std::vector<ino_t> second{inodeOf(0), inodeOf(1), inodeOf(2)};
    Page opened;
    ASSERT_TRUE(reload(opened, bundle()));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // past the tick that stamped the file
    QImageWriter writer(pictures.filePath("1130.png"), "png");
    ASSERT_TRUE(writer.write(solid(Qt::black)));
    page.pCItem[4].x = 50;
    ASSERT_TRUE(page.SaveBDB(QString(), false));
    EXPECT_EQ(inodeOf(0), second[0]);
    EXPECT_EQ(inodeOf(1), second[1]);
    EXPECT_NE(inodeOf(2), second[2]);
    EXPECT_EQ(coloursBack(), (QList<QColor>{Qt::red, Qt::yellow, Qt::blue}));

    const std::vector<ino_t> third{inodeOf(0), inodeOf(1), inodeOf(2)};
    opened.pCItem[4].x = 60;
    ui->cautionAnswers = {CautionAction}; // saved over the other save
    ASSERT_TRUE(opened.SaveBDB(QString(), false));
    EXPECT_EQ((std::vector<ino_t>{inodeOf(0), inodeOf(1), inodeOf(2)}), third);
    EXPECT_EQ(coloursBack(), (QList<QColor>{Qt::red, Qt::yellow, Qt::blue}));
}

// A save that changes nothing of the bundle but its data file writes that file alone, in the
// bundle it was opened from: the folder, its pictures and the preview stay the very files
// they were, and only the data file and the folder's entry for it wait for the disk.
TEST_F(SaveLoadTest, ASaveThatChangesOnlyTheDataFileReplacesItInItsBundle)
{
    for (const QColor &colour : {Qt::red, Qt::green}) {
        ItemRecord item = card("pict", 1);
        item.setPict(solid(colour));
        add(item);
    }
    add(card("text", 4));
    ASSERT_TRUE(saveAsBundle());
    auto inodeOf = [](const QString &path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const QStringList kept{bundle(), bundle() + "/PICT", bundle() + "/PICT/1127.png", bundle() + "/PICT/1128.png",
                           bundle() + "/PICT/1129.png"};
    std::vector<ino_t> before;
    for (const QString &path : kept)
        before.push_back(inodeOf(path));
    const ino_t dataBefore = inodeOf(bundle() + "/DataFork");

    // The cards lie in a group the sheet doesn't draw: the preview stays as it was.
    page.pCItem[3].x = 40;
    {
        durable::DiskLog log;
        ASSERT_TRUE(page.SaveBDB(QString(), false));
        EXPECT_EQ(log.count(durable::DiskStep::FileFlush), 1) << "the data file";
        EXPECT_EQ(log.count(durable::DiskStep::FolderFlush), 1) << "the bundle";
    }
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(inodeOf(kept[qsizetype(i)]), before[i]) << kept[qsizetype(i)].toStdString();
    EXPECT_NE(inodeOf(bundle() + "/DataFork"), dataBefore);
    EXPECT_EQ(QDir(bundle()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"DataFork", "PICT"}));

    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_EQ(read.pCItem[3].x, 40);
    ASSERT_TRUE(read.pCItem[1].pict() && read.pCItem[2].pict());
    EXPECT_EQ(read.pCItem[1].pict()->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(read.pCItem[2].pict()->image().pixelColor(0, 0), QColor(Qt::green));
}

// The data file replaced alone is written while its archive is made, in stretches; a large
// document's references widen past two bytes after the first stretches reached the file. The
// file holds the archive byte for byte, and nothing else is left in the bundle.
TEST_F(SaveLoadTest, ADataFileWrittenWhileItsArchiveIsMadeHoldsTheArchive)
{
    for (int i = 0; i < 12000; ++i) {
        ItemRecord item = card("text", i);
        item.item = QStringLiteral("カード %1").arg(i);
        add(item);
    }
    ASSERT_TRUE(saveAsBundle());
    page.pCItem[5].x = 40;
    {
        durable::DiskLog log;
        ASSERT_TRUE(page.SaveBDB(QString(), false));
        EXPECT_EQ(log.count(durable::DiskStep::FolderFlush), 1) << "the bundle alone";
    }
    const std::optional<QByteArray> archive = page.archiveBytes(false);
    ASSERT_TRUE(archive);
    ASSERT_GT(archive->size(), 1 << 20);
    EXPECT_EQ(archive->at(archive->size() - 32 + 7), 4) << "references four bytes wide";
    EXPECT_TRUE(test::readFile(bundle() + "/DataFork") == *archive);
    EXPECT_EQ(QDir(bundle()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"DataFork", "PICT"}));
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_EQ(read.pCItem[5].x, 40);
    EXPECT_EQ(read.pCItem[12000].item, QStringLiteral("カード 11999"));
}

// Where the bundle holds more or other than the save would put in it, the save writes the
// bundle whole, and what it leaves is what a whole save leaves.
TEST_F(SaveLoadTest, ABundleThatHoldsWhatTheSaveWouldNotWriteIsWrittenWhole)
{
    struct Case {
        const char *name;
        std::function<bool(const QString &bundle)> spoil;
        std::function<bool(const QString &bundle)> sound; // after the save
    };
    const QByteArray notAPreview = "not a preview";
    const std::vector<Case> cases = {
        {"a picture file beyond the pictures, left by an earlier save",
         [](const QString &b) { return QFile::copy(b + "/PICT/1128.png", b + "/PICT/1130.png"); },
         [](const QString &b) { return !QFileInfo::exists(b + "/PICT/1130.png"); }},
        {"a preview that another program wrote over",
         [&](const QString &b) { return QFile::remove(b + "/PICT/1127.png") && test::writeFile(b + "/PICT/1127.png", notAPreview); },
         [&](const QString &b) { return test::readFile(b + "/PICT/1127.png").startsWith("\x89PNG"); }},
        {"the pictures' folder a link to another folder",
         [](const QString &b) {
             return QDir().rename(b + "/PICT", b + ".pictures") && QFile::link(b + ".pictures", b + "/PICT");
         },
         [](const QString &b) { return filetree::kindOf(b + "/PICT") == filetree::Kind::Folder; }},
        {"a fresh data file that a save cut short left",
         [](const QString &b) { return test::writeFile(b + "/.DataFork.new-abc12", "half a save"); },
         [](const QString &b) { return !QFileInfo::exists(b + "/.DataFork.new-abc12"); }},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const QString path = bundle(QStringLiteral("Case%1.pnlds").arg(k));
        Page doc;
        doc.pBrd = &otherHost;
        doc.InitApp();
        for (const QColor &colour : {Qt::red, Qt::green}) {
            ItemRecord item = card("pict", 1);
            item.setPict(solid(colour));
            doc.pCItem.append(item);
        }
        doc.pCItem.append(card("text", 4));
        doc.pCIcnt = doc.pCItem.size() - 1;
        doc.pDoc = path;
        ASSERT_TRUE(doc.SaveContent2s(QStringLiteral("new"), path).ok()) << cases[k].name;
        ASSERT_TRUE(cases[k].spoil(path)) << cases[k].name;
        doc.pCItem[3].x = 40;
        ASSERT_TRUE(doc.SaveContent2s(QStringLiteral("open"), path).ok()) << cases[k].name;
        EXPECT_TRUE(cases[k].sound(path)) << cases[k].name;
        EXPECT_EQ(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"DataFork", "PICT"}))
            << cases[k].name;
        Page read;
        ASSERT_TRUE(reload(read, path)) << cases[k].name;
        EXPECT_EQ(read.pCItem[3].x, 40) << cases[k].name;
        ASSERT_TRUE(read.pCItem[2].pict()) << cases[k].name;
        EXPECT_EQ(read.pCItem[2].pict()->image().pixelColor(0, 0), QColor(Qt::green)) << cases[k].name;
    }
}

// A save only reads the records: one taken for writing is noted as changed, and the next
// save would take every card for changed and draw its preview whole.
TEST_F(SaveLoadTest, ASaveTakesNoRecordForWriting)
{
    for (int i = 0; i < 20; ++i) {
        ItemRecord item = card(i % 4 ? "text" : "pict", 10 * i);
        item.gno = 0;
        if (i % 4 == 0)
            item.setPict(solid(Qt::red));
        add(item);
    }
    for (const bool first : {true, false}) {
        const RecordChanges::Mark items = page.pCItem.changes().mark();
        const RecordChanges::Mark figures = page.pDItem.changes().mark();
        ASSERT_TRUE(first ? saveAsBundle() : page.SaveBDB(QString(), false)) << first;
        std::vector<qint64> changed;
        EXPECT_TRUE(page.pCItem.changes().changedSince(items, changed)) << first;
        EXPECT_EQ(changed, std::vector<qint64>{}) << first;
        EXPECT_TRUE(page.pDItem.changes().changedSince(figures, changed)) << first;
        EXPECT_EQ(changed, std::vector<qint64>{}) << first;
    }
}

// Pictures held without a PNG file (pixels made here, a pasted JPEG photo) are encoded before
// the bundle is written, on workers under a progress window that can stop the save; stopped,
// nothing is written. The files are then written under a window of their own, which cannot
// stop them halfway. Once encoded, a picture is not encoded again by the next save.
TEST_F(SaveLoadTest, PicturesAreEncodedUnderAProgressWindowThatCanStopTheSave)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(solid(Qt::blue, 16, 16).save(&buffer, "JPEG"));
    }
    ItemRecord pixels = card("pict", 1);
    pixels.setPict(solid(Qt::red));
    ItemRecord photo = card("pict", 2);
    photo.setPict(Picture::fromBytes(jpeg));
    add(pixels);
    add(photo);
    const auto windows = [&] {
        QStringList shown;
        for (const ProgressRequest &request : std::as_const(ui->progressRequests))
            shown.append(request.message + (request.stoppable ? QString() : QStringLiteral(" (no cancel)")));
        ui->progressRequests.clear();
        return shown.join(u'|').toStdString();
    };
    const std::string encoding = "画像を保存用に変換しています…";
    const std::string writing = "「" + gFileNameOf(bundle()).toStdString() + "」を保存しています… (no cancel)";

    ui->stopLongTasks = true;
    EXPECT_FALSE(saveAsBundle());
    EXPECT_EQ(windows(), encoding);
    EXPECT_FALSE(QFileInfo::exists(bundle()));
    // The user hears that nothing was saved.
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("保存を中止しました。"));
    ui->cautions.clear();

    ui->stopLongTasks = false;
    ASSERT_TRUE(saveAsBundle());
    EXPECT_EQ(windows(), encoding + "|" + writing);
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    ASSERT_TRUE(read.pCItem[1].pict() && read.pCItem[2].pict());
    EXPECT_EQ(read.pCItem[1].pict()->image().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(read.pCItem[2].pict()->size(), QSize(16, 16));

    windows();
    ASSERT_TRUE(page.SaveBDB(QString(), false));
    EXPECT_EQ(windows(), writing);
}

// Qt draws large areas on its global pool's threads while the window's thread waits for them:
// photographs encoded for a save, however many, never hold every one of those threads. The
// pictures are too small for Qt to split their conversions over that pool.
TEST_F(SaveLoadTest, PicturesEncodedForASaveLeaveThreadsOfTheGlobalPoolFree)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(solid(Qt::blue, 200, 200).save(&buffer, "JPEG"));
    }
    for (int k = 0; k < 300; ++k) {
        ItemRecord photo = card("pict", k % 20);
        photo.setPict(Picture::fromBytes(jpeg));
        add(photo);
    }
    QThreadPool *const global = QThreadPool::globalInstance();
    // The threads of a machine of several cores, whatever this one has: with one, the preview
    // drawn meanwhile holds the only one.
    const int threads = global->maxThreadCount();
    global->setMaxThreadCount(4);
    const auto restore = qScopeGuard([&] { global->setMaxThreadCount(threads); });
    std::atomic<bool> saved{false};
    std::atomic<int> mostHeld{0};
    std::thread watch([&] {
        while (!saved)
            mostHeld = std::max(mostHeld.load(), global->activeThreadCount());
    });
    EXPECT_TRUE(saveAsBundle());
    saved = true;
    watch.join();
    EXPECT_LT(mostHeld, global->maxThreadCount());
}

// Opening a document reads its picture files on a worker, under a progress window of their
// own after the one of the data, so the window is painted while hundreds of megabytes of
// photographs are read; nothing is asked from another thread.
TEST_F(SaveLoadTest, PictureFilesAreReadUnderAProgressWindowOfTheirOwn)
{
    ItemRecord first = card("pict", 1);
    first.setPict(solid(Qt::red, 30, 20));
    ItemRecord second = card("pict", 2);
    second.setPict(solid(Qt::green, 10, 40));
    add(first);
    add(second);
    ASSERT_TRUE(saveAsBundle());

    ui->progressRequests.clear();
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    ASSERT_EQ(ui->progressRequests.size(), 2);
    EXPECT_TRUE(ui->progressRequests[1].message.contains(QStringLiteral("画像")));
    EXPECT_EQ(ui->askedOffTheInterfaceThread, 0);
    ASSERT_TRUE(read.pCItem[1].pict() && read.pCItem[2].pict());
    EXPECT_EQ(read.pCItem[1].pict()->size(), QSize(30, 20));
    EXPECT_FALSE(read.pCItem[2].pict()->hasPixels());
    EXPECT_EQ(read.pCItem[2].pict()->image().pixelColor(5, 30), QColor(Qt::green));
}

TEST_F(SaveLoadTest, PreviewIsAFifthOfTheSheetWithoutGrid)
{
    ASSERT_EQ(page.pPref[3], 640);
    ASSERT_EQ(page.pPref[4], 482);
    // The board's picture shows the grid; the preview must not.
    const QColor grid(191, 191, 191);
    page.pOffScr = solid(Qt::white, 640, 482);
    {
        QPainter painter(&page.pOffScr);
        painter.setPen(grid);
        for (int x = 0; x < 640; x += 10)
            painter.drawLine(x, 0, x, 481);
    }
    page.pGrid = true;
    // A grid pitch that the drawing pass would show if it drew the grid into the preview.
    page.pPref[41] = 10;
    page.pPref[42] = 10;
    page.pPref[43] = 1;
    page.pPref[44] = 1;
    chooserAnswer = bundle();
    ASSERT_TRUE(page.SaveBDB(QString(), true));
    const QImage preview(bundle() + "/PICT/1127.png");
    ASSERT_EQ(preview.size(), QSize(128, 96));
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            ASSERT_NE(preview.pixelColor(x, y).rgb(), grid.rgb()) << x << "," << y;

    // Without the grid the board's picture is scaled as it is.
    page.pGrid = false;
    page.pOffScr = solid(Qt::red, 640, 482);
    ASSERT_TRUE(page.SaveBDB(QString(), false));
    EXPECT_EQ(QImage(bundle() + "/PICT/1127.png").pixelColor(64, 48), QColor(Qt::red));
}

// A save after a change of anything the preview shows writes the new picture, never the one
// of the save before; each change below alters the picture.
TEST_F(SaveLoadTest, PreviewShowsEveryChangeSinceTheLastSave)
{
    struct Case {
        const char *name;
        std::function<void(Page &)> change;
    };
    const auto placed = [](qint64 x, qint64 bkclr) {
        ItemRecord item = card("text", x);
        item.gno = 0; // the group every new document has
        item.y = 100;
        item.bkclr = bkclr;
        return item;
    };
    const std::vector<Case> cases = {
        {"a card's colour", [](Page &p) { p.pCItem[1].bkclr = 0x0000FF; }},
        {"a card added", [&](Page &p) {
             p.pCItem.append(placed(300, 0x00FF00));
             p.pCIcnt = p.pCItem.size() - 1;
         }},
        {"the cards replaced as a whole", [&](Page &p) { p.pCItem = ItemRecords{ItemRecord{}, placed(400, 0xFF00FF)}; }},
        {"a figure added", [](Page &p) {
             // A thick red line across the sheet.
             FigureRecord line;
             line.kind = QStringLiteral("lineTE");
             line.gno = 0;
             std::tie(line.x1, line.y1, line.x2, line.y2) = std::tuple(0, 300, 600, 300);
             std::tie(line.pen, line.color, line.colorF) = std::tuple(20, 0xFF0000, -1);
             p.pDItem.append(line);
             p.pDIcnt = p.pDItem.size() - 1;
         }},
        {"the document's background", [](Page &p) {
             p.pPref[docpref::FollowWindow] = 0;
             p.pPref[docpref::DocumentBackground] = 0x00FFFF;
         }},
        {"the board's picture", [](Page &p) { p.pOffScr = solid(Qt::red, 640, 482); }},
        {"another board picture", [](Page &p) { p.pOffScr.fill(Qt::blue); }},
    };
    add(placed(100, 0xFF0000));
    ASSERT_TRUE(saveAsBundle());
    const QString file = bundle() + "/PICT/1127.png";
    for (const Case &c : cases) {
        const QImage before = QImage(file).convertToFormat(QImage::Format_ARGB32);
        c.change(page);
        ASSERT_TRUE(page.SaveBDB(QString(), false)) << c.name;
        const QImage saved = QImage(file).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(saved, page.previewPicture().convertToFormat(QImage::Format_ARGB32)) << c.name;
        EXPECT_NE(saved, before) << c.name;
    }
}

TEST_F(SaveLoadTest, TemplateHoldsSettingsAndNoRecords)
{
    ItemRecord pict = card("pict", 1);
    pict.setPict(solid(Qt::red));
    add(pict);
    page.pPref[41] = 4242;
    host.changed = true;
    ASSERT_TRUE(page.SaveAsTmpl(bundle("Tmpl.pnlds")));
    EXPECT_FALSE(QFileInfo::exists(bundle("Tmpl.pnlds") + "/PICT"));
    EXPECT_TRUE(page.pDoc.isEmpty());
    EXPECT_TRUE(host.changed);

    Page read;
    ASSERT_TRUE(reload(read, bundle("Tmpl.pnlds")));
    EXPECT_EQ(read.pPref[41], 4242);
    EXPECT_EQ(read.pCIcnt, 0);
    EXPECT_EQ(read.pDIcnt, 0);
    ASSERT_EQ(read.pGroup.size(), 1);
    EXPECT_EQ(read.pGroup[0].gnam, QStringLiteral("未分類"));
}

TEST_F(SaveLoadTest, FailedSaveIsReportedAndTheDocumentStaysChanged)
{
    ASSERT_TRUE(test::writeFile(dir.filePath("plainfile"), "x"));
    const QString impossible = dir.filePath("plainfile/Plan.pnlds");
    host.changed = true;

    // Save As to a place that cannot hold a bundle.
    chooserAnswer = impossible;
    const QString pathBefore = page.pIdxPath;
    EXPECT_FALSE(page.SaveBDB(QStringLiteral("名称未設定"), false));
    EXPECT_TRUE(page.pDoc.isEmpty());
    EXPECT_EQ(page.pIdxPath, pathBefore) << "a failed Save As leaves the document where it was";
    EXPECT_TRUE(host.changed);
    EXPECT_TRUE(host.savedPaths.isEmpty());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("書類を保存できませんでした。"));

    // Save in place where the bundle's folder has become a file.
    page.pDoc = impossible;
    page.pIdxPath = impossible;
    EXPECT_FALSE(page.SaveBDB(QString(), false));
    EXPECT_TRUE(host.changed);
    EXPECT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(test::readFile(dir.filePath("plainfile")), "x");
}

TEST_F(SaveLoadTest, SaveOfAnOpenDocumentWritesInPlaceAndRecordsTheView)
{
    page.pDoc = bundle();
    page.pIdxPath = bundle();
    ASSERT_TRUE(page.SaveBDB(QString(), false));
    EXPECT_TRUE(requests.isEmpty());
    host.view = PageViewState{1, 2, 3, 4, 5, 6, 7};
    page.SaveBDBrscs();
    EXPECT_EQ(page.pPref2[1], 1);
    EXPECT_EQ(page.pPref2[7], 7);
    EXPECT_EQ(host.changed2Clears, 1);

    // A document of another format always asks where to save.
    page.pDoc = dir.filePath("Old.pnld");
    chooserAnswer.reset();
    EXPECT_FALSE(page.SaveBDB(QString(), false));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].suggestedName, QStringLiteral("Old"));
}

// Two programs have one document open: the one that saves second is asked before it writes
// over what the other saved, and each answer does what its button says.
TEST_F(SaveLoadTest, ASaveOverAnotherProgramsSaveAsksFirst)
{
    add(card("text", 10));
    page.pDoc = bundle();
    page.pIdxPath = bundle();
    ASSERT_TRUE(page.SaveBDB(QString(), false));

    Page first, second;
    ASSERT_TRUE(reload(first, bundle()));
    ASSERT_TRUE(reload(second, bundle()));
    first.pCItem[1].x = 111;
    ASSERT_TRUE(first.SaveBDB(QString(), false));
    EXPECT_TRUE(ui->cautions.isEmpty()); // nobody wrote since the first one read

    const auto xOnDisk = [this] {
        Page read;
        return reload(read, bundle()) ? read.pCItem[1].x.value_or(-1) : -1;
    };
    second.pCItem[1].x = 222;
    ui->cautionAnswers = {CautionCancel};
    EXPECT_FALSE(second.SaveBDB(QString(), false));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("「Plan.pnlds」は、開いた後にほかで変更されています。上書き保存しますか？"));
    EXPECT_EQ(ui->cautions[0].actionCaption, QStringLiteral("保存"));
    EXPECT_EQ(ui->cautions[0].cancelCaption, QStringLiteral("キャンセル"));
    EXPECT_EQ(ui->cautions[0].alternateCaption, QStringLiteral("別名で保存..."));
    EXPECT_EQ(xOnDisk(), 111);

    // Save As elsewhere leaves the other program's file alone.
    chooserAnswer = bundle(QStringLiteral("Mine.pnlds"));
    ui->cautionAnswers = {CautionAlternate};
    EXPECT_TRUE(second.SaveBDB(QString(), false));
    EXPECT_EQ(xOnDisk(), 111);
    EXPECT_EQ(second.pDoc, bundle(QStringLiteral("Mine.pnlds")));

    // Overwriting, and the next save of the same program asks nothing.
    first.pCItem[1].x = 333;
    ui->cautions.clear();
    ui->cautionAnswers = {CautionAction};
    Page third;
    ASSERT_TRUE(reload(third, bundle()));
    ASSERT_TRUE(first.SaveBDB(QString(), false));
    EXPECT_TRUE(ui->cautions.isEmpty());
    third.pCItem[1].x = 444;
    EXPECT_TRUE(third.SaveBDB(QString(), false)); // read before the first one saved: asks
    EXPECT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(xOnDisk(), 444);
    third.pCItem[1].x = 555;
    EXPECT_TRUE(third.SaveBDB(QString(), false));
    EXPECT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(xOnDisk(), 555);
}

// On a file system of whole seconds another program rewrites a card's "beta" as "BETA" in
// place, the same size, within the second the document was opened: the file keeps its stamp,
// and the save still asks before it writes over the change.
TEST_F(SaveLoadTest, AChangeWithinTheSecondOfOpeningIsNotOverwrittenUnasked)
{
    ItemRecord text = card("text", 10);
    text.item = QStringLiteral("beta");
    add(text);
    page.pDoc = bundle();
    page.pIdxPath = bundle();
    ASSERT_TRUE(page.SaveBDB(QString(), false));
    const QString data = bundle() + "/DataFork";
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    const timespec whole[2] = {{time_t(second), 0}, {time_t(second), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(data).constData(), whole, 0), 0);

    Page opened;
    ASSERT_TRUE(reload(opened, bundle()));
    QByteArray bytes = test::readFile(data);
    const qsizetype at = bytes.indexOf("beta");
    ASSERT_GE(at, 0);
    bytes.replace(at, 4, "BETA");
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(data).constData(), whole, 0), 0);

    opened.pCItem[1].x = 20;
    ui->cautionAnswers = {CautionCancel};
    EXPECT_FALSE(opened.SaveBDB(QString(), false));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("「Plan.pnlds」は、開いた後にほかで変更されています。上書き保存しますか？"));
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_EQ(read.pCItem[1].item, QStringLiteral("BETA"));
}

TEST_F(SaveLoadTest, UnreadableDocumentsFailTheLoadWithAMessage)
{
    const auto writeTagged = [](const QString &path, const QString &tag) {
        CocoaSerialize serial;
        serial.AddHeader(tag);
        return serial.SaveData(path, false, std::nullopt).ok();
    };
    struct Case {
        const char *name;
        std::function<bool(const QString &bundle)> make;
    };
    const Case cases[] = {
        {"unknown tag", [&](const QString &b) { return QDir().mkpath(b) && writeTagged(b + "/DataFork", "ver9"); }},
        {"ver2 without arrays", [&](const QString &b) { return QDir().mkpath(b) && writeTagged(b + "/DataFork", "ver2"); }},
        {"not an archive", [](const QString &b) { return test::writeFile(b + "/DataFork", "garbage"); }},
        {"no data file", [](const QString &b) { return QDir().mkpath(b + "/PICT"); }},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = bundle(QStringLiteral("Bad%1.pnlds").arg(++n));
        ASSERT_TRUE(c.make(path)) << c.name;
        Page read;
        ui->cautions.clear();
        EXPECT_FALSE(reload(read, path)) << c.name;
        EXPECT_EQ(ui->cautions.size(), 1) << c.name;
        EXPECT_EQ(read.pCIcnt, 0);
        ASSERT_EQ(read.pGroup.size(), 1);
        EXPECT_EQ(read.pPref2[0], 20);
    }
}

TEST_F(SaveLoadTest, OlderArchivesDetectLinkedTextEncodings)
{
    ItemRecord linked = card("textFile", 1);
    linked.path = dir.filePath("t.txt");
    ASSERT_TRUE(test::writeFile(*linked.path, "t"));
    page.pCItem.append(linked);
    ASSERT_TRUE(QDir().mkpath(bundle()));
    CocoaSerialize serial;
    serial.AddHeader(QStringLiteral("ver1"));
    serial.AddArrayInteger(page.pPref);
    serial.AddArrayInteger(page.pPref2);
    serial.AddArrayString(page.pPrefS);
    serial.AddArrayString(page.pPrefS2);
    serial.AddDictionaryBoardC(page.pCItem);
    serial.AddDictionaryBoardD(page.pDItem);
    serial.AddDictionaryBoardG(page.pGroup);
    ASSERT_TRUE(serial.SaveData(bundle() + "/DataFork", false, std::nullopt));
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_EQ(read.pCItem[1].enco, QStringLiteral("auto"));
    EXPECT_EQ(read.pCItem[1].item, QStringLiteral("t"));
}

// A document from a newer version whose string settings arrays are longer than this
// version's: every string survives a save, the twelfth of "pPrefS" among them.
// Placements beyond what a document holds, as a damaged or foreign file may have them, come
// into range as pasted ones do: cards' places and sizes, figures' points and pens.
TEST_F(SaveLoadTest, RecordsReadFromAFileAreBroughtIntoRange)
{
    ItemRecord far = card("text", 0);
    far.x = qint64(-8e18);
    far.y = 7;
    far.w = qint64(9e18);
    far.h = -5;
    add(far);
    const auto figure = [](const char *kind, qint64 x1, qint64 y2, qint64 pen) {
        FigureRecord f;
        f.kind = QString::fromLatin1(kind);
        f.x1 = x1;
        f.y1 = 1;
        f.x2 = 2;
        f.y2 = y2;
        f.pen = pen;
        return f;
    };
    page.pDItem.append({figure("lineTE", qint64(-8e18), qint64(9e18), 99), figure("line", 3, 4, 0),
                        figure("rect", 3, 4, -3)});
    page.pDIcnt = 3;
    ASSERT_TRUE(writeArchive(page.pPrefS, page.pPrefS2));

    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    ASSERT_EQ(read.pCItem.size(), 2);
    const ItemRecord &c = read.pCItem[1];
    EXPECT_EQ(c.x, -100'000'000);
    EXPECT_EQ(c.y, 7);
    EXPECT_EQ(c.w, 100'000'000);
    EXPECT_EQ(c.h, 0);
    ASSERT_EQ(read.pDItem.size(), 4);
    EXPECT_EQ(read.pDItem[1].x1, -100'000'000);
    EXPECT_EQ(read.pDItem[1].y2, 100'000'000);
    EXPECT_EQ(read.pDItem[1].pen, 5);
    EXPECT_EQ(read.pDItem[2].pen, 1); // a line is drawn with a pen
    EXPECT_EQ(read.pDItem[3].pen, 0); // a rectangle may have none
    EXPECT_EQ(read.pDItem[3].x1, 3);
}

TEST_F(SaveLoadTest, StringArraysKeepWhatANewerVersionStored)
{
    QStringList prefS(page.pPrefS.begin(), page.pPrefS.end());
    prefS << QStringLiteral("十二番目") << QStringLiteral("13th");
    QStringList prefS2(page.pPrefS2.begin(), page.pPrefS2.end());
    prefS2 << QStringLiteral("二十二");
    ASSERT_TRUE(writeArchive(prefS, prefS2));

    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    EXPECT_EQ(read.pPrefSMore, QStringList({QStringLiteral("十二番目"), QStringLiteral("13th")}));
    EXPECT_EQ(read.pPrefS2More, QStringList{QStringLiteral("二十二")});
    read.pPrefS[1] = QStringLiteral("Osaka");
    ASSERT_TRUE(read.SaveContentSerial(bundle() + "/DataFork", false, false).ok());

    const ArchiveRoot root = CocoaSerialize::LoadData(bundle() + "/DataFork");
    QStringList strings;
    QStringList strings2;
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 3, strings));
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 4, strings2));
    prefS[1] = QStringLiteral("Osaka");
    EXPECT_EQ(strings, prefS);
    EXPECT_EQ(strings2, prefS2);

    // A shorter array leaves this version's other strings at their set-up values.
    const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    ASSERT_TRUE(writeArchive(three, three));
    Page again;
    ASSERT_TRUE(reload(again, bundle()));
    EXPECT_EQ(again.pPrefS[1], QStringLiteral("b"));
    EXPECT_EQ(again.pPrefS[5], page.pPrefS[5]);
    EXPECT_TRUE(again.pPrefSMore.isEmpty());
}

} // namespace
} // namespace pinloft

namespace pinloft {
namespace {

// A document of many small picture files that decode large (3000 x 3000 each, 1.4 GB in all):
// opening reads their files, not their pixels, and the screen's pictures come from the
// workers decoded at the size their cards show them, within the cache's budget.
TEST_F(SaveLoadTest, ManyPicturesThatDecodeLargeStayWithinTheBudget)
{
    QByteArray file;
    {
        QImage large(3000, 3000, QImage::Format_RGB32);
        large.fill(Qt::blue);
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(large.save(&buffer, "PNG"));
    }
    ASSERT_LT(file.size(), 1 << 20);
    page.pGroup.append(GroupRecord{QStringLiteral("未分類"), 1, true});
    constexpr int kPictures = 40;
    for (int k = 0; k < kPictures; ++k) {
        ItemRecord item = card("pict", (k % 10) * 64);
        item.y = (k / 10) * 64;
        item.w = 60;
        item.h = 60;
        item.scale = 2; // 60 x 60 pixels of the picture show
        item.setPict(Picture::fromBytes(file));
        add(item);
    }
    ASSERT_TRUE(saveAsBundle());
    Page read;
    ASSERT_TRUE(reload(read, bundle()));
    for (int k = 1; k <= kPictures; ++k) {
        ASSERT_TRUE(read.pCItem[k].pict()) << k;
        EXPECT_FALSE(read.pCItem[k].pict()->hasPixels()) << k;
        EXPECT_EQ(read.pCItem[k].pict()->size(), QSize(3000, 3000)) << k;
    }

    constexpr qint64 kBudget = qint64(16) << 20;
    PictureCache cache(kBudget);
    DrawDoc doc = drawDocOf(read, KeptDrawing::Used);
    doc.pictures = &cache;
    QImage sheet(640, 256, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        sheet.fill(Qt::white);
        QPainter g(&sheet);
        DrawCanvas2(doc, g, false, read.pPref[docpref::MinX], read.pPref[docpref::MinY], sheet.width(), sheet.height(), 1.0);
    };
    const auto middle = [&](int k) {
        return QPoint(int((k % 10) * 64 + 30 - read.pPref[docpref::MinX]), int((k / 10) * 64 + 30 - read.pPref[docpref::MinY]));
    };
    paint(); // asks for every picture and shows placeholders
    EXPECT_NE(sheet.pixelColor(middle(0)), QColor(Qt::blue));
    cache.waitForDone();
    paint();
    EXPECT_EQ(cache.decodes(), kPictures);
    EXPECT_LE(cache.bytes(), qint64(kPictures) * 60 * 60 * 4);
    EXPECT_LE(cache.bytes(), kBudget);
    for (int k = 0; k < kPictures; ++k)
        EXPECT_EQ(sheet.pixelColor(middle(k)), QColor(Qt::blue)) << k;
}

} // namespace
} // namespace pinloft

namespace pinloft {
namespace {

// Two documents for trying by hand (PINLOFT_PICTURES_OUT names their folder): "photos.pnlds",
// forty photographs of 6000 x 4000 shown at a tenth, and "bombs.pnlds", forty JPEG files of a
// few hundred bytes that declare 5700 x 5700, shown whole in cards that crop them.
TEST_F(SaveLoadTest, WritesPictureDocumentsForTryingByHand)
{
    const QString out = qEnvironmentVariable("PINLOFT_PICTURES_OUT");
    if (out.isEmpty())
        GTEST_SKIP() << "PINLOFT_PICTURES_OUT is not set";
    const auto encoded = [](const QImage &image, const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    QImage photo(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / 6000, y * 255 / 4000, (x ^ y) & 0xFF);
    }
    const QByteArray photoFile = encoded(photo, "PNG");
    photo = QImage();
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray bomb = encoded(small, "JPEG");
    const qsizetype sof = bomb.indexOf("\xff\xc0");
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(5700, bomb.data() + sof + 5);
    qToBigEndian<quint16>(5700, bomb.data() + sof + 7);
    bomb.chop(2); // no end marker: the decoder fills the rest
    for (const auto &[name, file, w, h, scale] :
         {std::tuple{"photos.pnlds", photoFile, 600, 400, 10}, std::tuple{"bombs.pnlds", bomb, 600, 600, 100}}) {
        Page doc;
        doc.pBrd = &otherHost;
        doc.InitApp();
        doc.pGroup.append(GroupRecord{QStringLiteral("未分類"), 1, true});
        for (int k = 0; k < 40; ++k) {
            ItemRecord item = card("pict", 20 + (k % 5) * (w + 20));
            item.y = 20 + (k / 5) * (h + 20);
            item.w = w;
            item.h = h;
            item.scale = scale;
            item.setPict(Picture::fromBytes(file));
            doc.pCItem.append(item);
            doc.pCIcnt = doc.pCItem.size() - 1;
        }
        doc.pPref[docpref::SheetWidth] = 40 + 5 * (w + 20);
        doc.pPref[docpref::SheetHeight] = 40 + 8 * (h + 20);
        doc.pDoc = QDir(out).filePath(QString::fromLatin1(name));
        doc.pIdxPath = doc.pDoc;
        ui->cautionAnswers = {CautionCancel, CautionCancel};
        ASSERT_TRUE(doc.SaveBDB(QString(), false)) << name;
    }
}

} // namespace
} // namespace pinloft
