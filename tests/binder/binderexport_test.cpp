#include "binder/binderexport.h"
#include "binder/binderoutput.h"
#include "common/docprefs.h"

#include "../document/exportfixture.h"
#include "../document/pdftextfixture.h"
#include "binderfixture.h"
#include "document/export/pdfexport.h"
#include "platform/ownfolder.h"
#include "platform/disklog.h"
#include "platform/filetree.h"
#include "support/htmlscan.h"
#include "support/steporder.h"
#include "support/testutil.h"
#include "support/treesnapshot.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include <map>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Documents "open in tabs", by path.
class FakeOpen : public BinderOpenDocuments
{
public:
    std::map<QString, Page *> pages;
    Page *openDocumentPage(const QString &path) override
    {
        const auto it = pages.find(path);
        return it == pages.end() ? nullptr : it->second;
    }
};

// Every link and picture of a page resolves to a file that exists.
void expectLinksResolve(const QString &page, QStringList *targets = nullptr)
{
    const QString html = readUtf8(page);
    ASSERT_FALSE(html.isEmpty()) << page.toStdString();
    const QDir folder = QFileInfo(page).dir();
    for (const HtmlTag &tag : htmlTags(html)) {
        for (const QString &key : {QStringLiteral("href"), QStringLiteral("src")}) {
            if (!tag.attributes.contains(key))
                continue;
            const QString target = tag.attributes.value(key).section(u'#', 0, 0);
            if (target.isEmpty())
                continue;
            const QString file = QUrl::fromPercentEncoding(target.toUtf8());
            EXPECT_TRUE(QFileInfo(folder.filePath(file)).isFile()) << page.toStdString() << " -> " << target.toStdString();
            if (targets)
                targets->append(folder.filePath(file));
        }
    }
}

class BinderExportTest : public BinderFixture
{
protected:
    QTemporaryDir out;
    FakeOpen open;
    BinderThumbnails thumbnails;

    // A binder of twelve documents, the last with a name that tries to be markup.
    void makeTwelve()
    {
        ASSERT_TRUE(makeBinderFolder(tmp.path(), 11));
        ASSERT_TRUE(makeBinderDocument(dir.filePath(QStringLiteral("書類12 <b>\"&amp;.pnlds")), 12));
        binder.Load();
        ASSERT_EQ(binder.model.pCIcnt, 12);
    }
};

} // namespace

TEST_F(BinderExportTest, TwelveDocumentsGiveAWholeSite)
{
    makeTwelve();
    // Position 2 deleted but not saved; position 5's file gone; position 7 open with changes.
    binder.model.at(2).kind = QStringLiteral("del");
    const QString gone = binder.model.at(5).path;
    ASSERT_TRUE(QDir(gone).removeRecursively());
    Page edited;
    edited.pIdxPath = binder.model.at(7).path;
    ASSERT_TRUE(edited.LoadContent());
    edited.pCItem[1].item = QStringLiteral("unsaved change");
    open.pages[binder.model.at(7).path] = &edited;

    HTMLExportBinder site(binder.model, open, thumbnails);
    site.pHTML = out.filePath(QStringLiteral("目次 index.html"));
    site.pTitle = QStringLiteral("バインダ <1>");
    std::vector<qint64> progress;
    const BinderExportReport report = site.Export([&](qint64 v, qint64 max) {
        EXPECT_EQ(max, 12);
        progress.push_back(v);
    });
    EXPECT_TRUE(report.indexWritten);
    EXPECT_EQ(progress.size(), 12u);
    ASSERT_EQ(report.failed.size(), 1);
    EXPECT_EQ(report.failed[0], binder.model.at(5).name);

    QStringList pages;
    expectLinksResolve(site.pHTML, &pages);
    // The index lists every document, the missing one without a link to the page that was
    // not written; the deleted entry has no number and no folder.
    const QString index = readUtf8(site.pHTML);
    EXPECT_FALSE(index.contains(QStringLiteral("0005/p0005.html")));
    EXPECT_TRUE(index.contains(QStringLiteral("<IMG src=\"image/tn0005.jpg\" border=\"1\" align=\"middle\"> ")
                               + binder.model.at(5).name + QStringLiteral("<BR>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<TITLE>バインダ &lt;1&gt;</TITLE>")));
    EXPECT_TRUE(index.contains(QStringLiteral("書類12 &lt;b&gt;&quot;&amp;amp;.pnlds</A><BR>")));
    EXPECT_FALSE(index.contains(QStringLiteral("0002/")));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("0002"))));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("0005"))));
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("0012/p0012.html"))));
    for (const QString &page : pages) {
        if (page.endsWith(QStringLiteral(".html")))
            expectLinksResolve(page);
    }
    EXPECT_TRUE(readUtf8(out.filePath(QStringLiteral("0007/t0007.html"))).contains(QStringLiteral("unsaved change")));
    EXPECT_TRUE(readUtf8(out.filePath(QStringLiteral("0012/p0012.html")))
                    .contains(QStringLiteral("<A href=\"../%E7%9B%AE%E6%AC%A1%20index.html\">戻る</A>")));
    // Thumbnails: the open document a fifth of its page, the others their previews.
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("image/tn0007.jpg"))).size(), QSize(119, 168));
    EXPECT_FALSE(QImage(out.filePath(QStringLiteral("image/tn0001.jpg"))).isNull());
    EXPECT_FALSE(QImage(out.filePath(QStringLiteral("image/tn0005.jpg"))).isNull());
}

TEST_F(BinderExportTest, PdfModeAndMergedPdf)
{
    makeTwelve();
    HTMLExportBinder site(binder.model, open, thumbnails);
    site.pHTML = out.filePath(QStringLiteral("list.html"));
    site.pMode = 2;
    site.captionRow = 1;
    binder.model.at(3).item = QStringLiteral("コメント<i>");
    const BinderExportReport report = site.Export();
    EXPECT_TRUE(report.failed.isEmpty());
    expectLinksResolve(site.pHTML);
    const QString index = readUtf8(site.pHTML);
    EXPECT_TRUE(index.contains(QStringLiteral("<A href=\"0003/p0003.pdf\"><IMG src=\"image/tn0003.jpg\" border=\"1\" align=\"middle\"> コメント&lt;i&gt;</A><BR>")));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("0003/image"))));

    // One merged file: a page per document, each at its sheet's size, numbered from 1 through
    // the template whatever its start number.
    binder.settings.pHead = 100;
    binder.settings.pFoot = QStringLiteral("- $5 -");
    const QString merged = out.filePath(QStringLiteral("all.pdf"));
    QStringList failed;
    const std::optional<QString> error = writePdfFile(merged, QStringLiteral("B"), [&](PdfBook &book) {
        failed = SaveExportPDF2(book, binder.model, binder.settings, 0, open);
        return true;
    });
    ASSERT_FALSE(error) << error->toStdString();
    EXPECT_TRUE(failed.isEmpty());
    const std::optional<PdfInfo> info = pdfInfo(merged);
    if (!info)
        GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(info->pages, 12);
    ASSERT_FALSE(info->sizes.isEmpty());
    EXPECT_EQ(info->sizes[0], QSizeF(595, 842));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    for (const int page : {1, 2, 12}) {
        const QString text = pdfPageText(merged, page).remove(u' '); // pdftotext spaces the footer its own way
        EXPECT_TRUE(text.endsWith(QStringLiteral("-%1-").arg(page))) << page << ": " << text.toStdString();
    }
}

TEST_F(BinderExportTest, MergedPdfReadsBackEveryKanaAndKanjiInEachFontAndDirection)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::vector<FontDirection> cases = everyFontDirection();
    ASSERT_TRUE(makeBinderFolder(tmp.path(), qint64(cases.size())));
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, qint64(cases.size()));
    // No header or footer lines, whatever the application's binder settings hold now: the
    // pages hold the cards' text alone.
    binder.settings.pHead = 0;
    // Each document open in a tab, holding one card of every character.
    const QString text = jisKanaAndKanji();
    std::vector<std::unique_ptr<ExportDoc>> docs;
    for (qint64 i = 1; i <= binder.model.pCIcnt; ++i) {
        const FontDirection &c = cases[size_t(i - 1)];
        docs.push_back(std::make_unique<ExportDoc>(textCardDocument(text, c.font, c.uflg)));
        open.pages[binder.model.at(i).path] = &docs.back()->page;
    }
    const QString merged = out.filePath(QStringLiteral("all.pdf"));
    ASSERT_FALSE(writePdfFile(merged, QStringLiteral("B"), [&](PdfBook &book) {
        return SaveExportPDF2(book, binder.model, binder.settings, 0, open).isEmpty();
    }));
    for (size_t k = 0; k < cases.size(); ++k) {
        for (const PdfReader &reader : pdfReaders())
            EXPECT_EQ(reader.pageText(merged, int(k) + 1), text)
                << reader.name << " " << cases[k].font.toStdString() << " " << cases[k].uflg;
    }
}

TEST(BinderPageNumberTest, Templates)
{
    struct Case {
        const char *templ;
        const char *prefix;
        const char *suffix;
        qint64 start;
    };
    for (const Case &c : {Case{"$5", "", "", 5}, Case{"- $5 -", "- ", " -", 5}, Case{"No.  $3", "No.  ", "", 3},
                          Case{"$07", "", "", 7}, Case{"", "", "", 1}, Case{"Page", "", "", 1},
                          Case{"$1 / $9", "", "", 1}, Case{"$", "", "", 0}, Case{"$99999999999999999999", "", "", 999999999999999999},
                          // The "$" inside a word, the text around it kept.
                          Case{"第$1頁", "第", "頁", 1}, Case{"$5頁", "", "頁", 5}, Case{"No.$3", "No.", "", 3},
                          Case{"p$5", "p", "", 5}, Case{"(p$12) ", "(p", ") ", 12}, Case{"$-", "", "-", 0},
                          // A sign belongs to the number.
                          Case{"p.$-3", "p.", "", -3}, Case{"$+2頁", "", "頁", 2}, Case{"($-12)", "(", ")", -12}}) {
        const BinderPageNumber n = PrintGetPage(QString::fromUtf8(c.templ));
        EXPECT_EQ(n.prefix, QString::fromUtf8(c.prefix)) << c.templ;
        EXPECT_EQ(n.suffix, QString::fromUtf8(c.suffix)) << c.templ;
        EXPECT_EQ(n.start, c.start) << c.templ;
    }
    EXPECT_EQ(PrintGetPage(QStringLiteral("第$1頁")).footer(2), QStringLiteral("第2頁"));
    const BinderPageNumber below = PrintGetPage(QStringLiteral("($-12)"));
    EXPECT_EQ(below.footer(below.start), QStringLiteral("(-12)"));
    EXPECT_EQ(below.footer(below.start + 12), QStringLiteral("(0)"));
    BinderEntry entry;
    entry.name = QStringLiteral("a.pnlds");
    entry.item = QStringLiteral("comment");
    const BinderPageNumber form = PrintGetPage(QStringLiteral("- $5 -"));
    const HeaderFooterTexts t = binderPageTexts(101, entry, 1, form, 6, QDateTime::currentDateTime());
    EXPECT_EQ(t.left, QStringLiteral("comment"));
    EXPECT_TRUE(t.right.isEmpty());
    EXPECT_EQ(t.footer, QStringLiteral("- 6 -"));
}

TEST(BinderCrossCheckTest, OneRuleForTheBinder)
{
    // Three documents "open": a crossing one and two clean ones, in chosen modes.
    ExportDoc crossing, clean, clean2;
    crossing.card(QStringLiteral("text"), 0, 0, 100, 100);
    crossing.card(QStringLiteral("text"), 50, 50, 100, 100);
    FakeOpen open;
    open.pages = {{QStringLiteral("/a"), &clean.page}, {QStringLiteral("/b"), &crossing.page}, {QStringLiteral("/c"), &clean2.page}};
    BinderModel model;
    for (const char *path : {"/a", "/b", "/c"}) {
        BinderEntry e;
        e.path = QString::fromLatin1(path);
        model.pCItem.append(e);
        model.pCId.append(model.pCItem.size() - 1);
    }
    model.pCIcnt = 3;
    struct Case {
        qint64 binderMode, firstMode, crossingMode;
        bool refused;
    };
    for (const Case &c : {Case{0, 0, 0, false}, Case{0, 0, 1, true}, Case{0, 1, 0, false}, Case{1, 0, 1, false},
                          Case{1, 1, 0, true}, Case{2, 1, 1, false}}) {
        clean.page.pPref[50] = c.firstMode;
        crossing.page.pPref[50] = c.crossingMode;
        EXPECT_EQ(ItemCrossChk(model, c.binderMode, open), c.refused)
            << c.binderMode << " " << c.firstMode << " " << c.crossingMode;
    }
    // A deleted first entry: the first document is the next one.
    model.pCItem[1].kind = QStringLiteral("del");
    crossing.page.pPref[50] = 1;
    EXPECT_TRUE(ItemCrossChk(model, 1, open));
}

TEST_F(BinderExportTest, PlantedLinksAreNeverWrittenThrough)
{
    ASSERT_TRUE(makeBinderFolder(tmp.path(), 3));
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, 3);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("p0002.html")), "victim"));
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("image/p0002.jpg")), "victim"));
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("victim.pdf")), "victim"));
    const auto untouched = treeSnapshot(elsewhere.path());

    for (const qint64 mode : {qint64(0), qint64(2)}) {
        QTemporaryDir bind;
        // Document 2's folder is a link; in document 3's real folder its PDF's name is a link.
        ASSERT_TRUE(QFile::link(elsewhere.path(), bind.filePath(QStringLiteral("0002"))));
        ASSERT_TRUE(QDir().mkpath(bind.filePath(QStringLiteral("0003"))));
        ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victim.pdf")), bind.filePath(QStringLiteral("0003/p0003.pdf"))));
        HTMLExportBinder site(binder.model, open, thumbnails);
        site.pHTML = bind.filePath(QStringLiteral("index.html"));
        site.pMode = mode;
        const BinderExportReport report = site.Export();
        EXPECT_EQ(report.failed, QStringList{binder.model.at(2).name}) << mode;
        ASSERT_EQ(report.cautions.size(), 1u) << mode;
        EXPECT_EQ(report.cautions[0], cautionFolder(notAFolderMessage(bind.filePath(QStringLiteral("0002")))));
        EXPECT_EQ(treeSnapshot(elsewhere.path()), untouched) << mode;
        const QString ext = mode == 2 ? QStringLiteral(".pdf") : QStringLiteral(".html");
        EXPECT_TRUE(QFileInfo(bind.filePath(QStringLiteral("0001/p0001") + ext)).isFile()) << mode;
        EXPECT_TRUE(QFileInfo(bind.filePath(QStringLiteral("0003/p0003") + ext)).isFile()) << mode;
        EXPECT_FALSE(QFileInfo(bind.filePath(QStringLiteral("0003/p0003.pdf"))).isSymLink() && mode == 2);
    }

    // The thumbnail folder is a link: the documents are written, their thumbnails are not.
    QTemporaryDir bind;
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("image")), bind.filePath(QStringLiteral("image"))));
    HTMLExportBinder site(binder.model, open, thumbnails);
    site.pHTML = bind.filePath(QStringLiteral("index.html"));
    const BinderExportReport report = site.Export();
    EXPECT_TRUE(report.failed.isEmpty());
    ASSERT_EQ(report.cautions.size(), 1u);
    EXPECT_EQ(report.cautions[0], cautionFolder(notAFolderMessage(bind.filePath(QStringLiteral("image")))));
    EXPECT_EQ(treeSnapshot(elsewhere.path()), untouched);
}

// The whole site is made durable in one pass of its own files before anything moves into place
// (never a pass of the whole file system, which would wait for other programs' writes too),
// every document's folder and the pictures' folder moved only after it, the index last, and
// the names in the folders moved into made durable after the moves, each folder once.
TEST_F(BinderExportTest, TheSiteIsFlushedOnceBeforeItMovesAndTheIndexMovesLast)
{
    using durable::DiskStep;
    ASSERT_TRUE(makeBinderFolder(tmp.path(), 3));
    binder.Load();
    for (const qint64 mode : {qint64(0), qint64(2)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir site;
        const QString folder = QFileInfo(site.path()).absoluteFilePath();
        HTMLExportBinder exporter(binder.model, open, thumbnails);
        exporter.pHTML = site.filePath(QStringLiteral("index.html"));
        exporter.pMode = mode;
        durable::DiskLog log;
        ASSERT_TRUE(exporter.Export().indexWritten);
        const StepOrder order{log.events()};

        const int flushed = order.last(DiskStep::FileFlush);
        ASSERT_GE(flushed, 0);
        const int index = order.last(DiskStep::Rename, folder + QStringLiteral("/index.html"));
        // A document's folder, its page and pictures inside, moves whole.
        for (const QString &moving : {QStringLiteral("/0001"), QStringLiteral("/0003"), QStringLiteral("/image")}) {
            const int moved = order.first(DiskStep::Rename, folder + moving);
            EXPECT_GT(moved, flushed) << moving.toStdString();
            EXPECT_LT(moved, index) << moving.toStdString();
        }
        EXPECT_EQ(index, order.last(DiskStep::Rename));
        QStringList after; // the folders flushed after the moves
        for (size_t k = size_t(index) + 1; k < order.events.size(); ++k) {
            EXPECT_EQ(order.events[k].step, DiskStep::FolderFlush);
            EXPECT_FALSE(after.contains(order.events[k].path)) << order.events[k].path.toStdString();
            after << order.events[k].path;
        }
        EXPECT_TRUE(after.contains(folder));
        expectLinksResolve(exporter.pHTML);
        filetree::waitForRemovals(); // the emptied scratch folder, freed on a thread of its own
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"0001", "0002", "0003", "image", "index.html"}));
    }
}

// A page that fails half written is taken away again: the document keeps the page of the
// earlier export, and nothing of the failed one reaches the site.
TEST_F(BinderExportTest, AFailedPageKeepsTheEarlierPageWhole)
{
    ASSERT_TRUE(makeBinderFolder(tmp.path(), 3));
    binder.Load();
    const QString index = out.filePath(QStringLiteral("index.html"));
    HTMLExportBinder first(binder.model, open, thumbnails);
    first.pHTML = index;
    ASSERT_TRUE(first.Export().indexWritten);
    const auto before = treeSnapshot(out.filePath(QStringLiteral("0002")));
    ASSERT_TRUE(before.contains(QStringLiteral("p0002.html")));

    // Document 2, open in a tab with a change, has no sheet: its page picture cannot be made,
    // after its text page and page file are already written.
    Page broken;
    broken.pIdxPath = binder.model.at(2).path;
    ASSERT_TRUE(broken.LoadContent());
    broken.pPref[docpref::SheetWidth] = 0;
    broken.pCItem[1].item = QStringLiteral("never shown");
    open.pages[broken.pIdxPath] = &broken;
    HTMLExportBinder again(binder.model, open, thumbnails);
    again.pHTML = index;
    const BinderExportReport report = again.Export();
    EXPECT_TRUE(report.indexWritten);
    EXPECT_EQ(report.failed, QStringList{binder.model.at(2).name});
    EXPECT_EQ(treeSnapshot(out.filePath(QStringLiteral("0002"))), before);
    EXPECT_FALSE(readUtf8(index).contains(QStringLiteral("0002/p0002.html")));
    expectLinksResolve(out.filePath(QStringLiteral("0003/p0003.html")));
}

// More documents than are exported side by side at once: each page holds its own document,
// the failures are told in display order, and in mode 1 every page follows the first
// document that loads (an open one in table mode) while a later open one shows its changes;
// loading, which may ask the user, stays on the calling thread.
TEST_F(BinderExportTest, ManyDocumentsKeepTheirPagesAndOrder)
{
    constexpr qint64 kCount = 40;
    ASSERT_TRUE(makeBinderFolder(tmp.path(), kCount));
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, kCount);
    for (const qint64 gone : {1, 18, 33})
        ASSERT_TRUE(QDir(binder.model.at(gone).path).removeRecursively());
    Page first, later;
    for (auto [page, k] : {std::pair{&first, 2}, std::pair{&later, 27}}) {
        page->pIdxPath = binder.model.at(k).path;
        ASSERT_TRUE(page->LoadContent());
        open.pages[page->pIdxPath] = page;
    }
    first.pPref[docpref::HtmlMode] = 1;
    later.pCItem[1].item = QStringLiteral("unsaved change");

    HTMLExportBinder site(binder.model, open, thumbnails);
    site.pHTML = out.filePath(QStringLiteral("index.html"));
    site.pMode = 1;
    std::vector<qint64> progress;
    const BinderExportReport report = site.Export([&](qint64 v, qint64) { progress.push_back(v); });
    EXPECT_TRUE(report.indexWritten);
    EXPECT_EQ(report.failed, (QStringList{binder.model.at(1).name, binder.model.at(18).name, binder.model.at(33).name}));
    // The missing documents are named in the closing report alone; whatever loading asks,
    // it asks from this thread.
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(ui->askedOffTheInterfaceThread, 0);
    ASSERT_EQ(progress.size(), size_t(kCount));
    for (qint64 k = 1; k <= kCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(progress[size_t(k - 1)], k);
        const QString page = readUtf8(out.filePath(htmlNumber(k) + QStringLiteral("/p") + htmlNumber(k) + QStringLiteral(".html")));
        EXPECT_FALSE(QImage(out.filePath(QStringLiteral("image/tn") + htmlNumber(k) + QStringLiteral(".jpg"))).isNull());
        if (k == 1 || k == 18 || k == 33) {
            EXPECT_TRUE(page.isEmpty());
            continue;
        }
        EXPECT_TRUE(page.contains(QStringLiteral("<TABLE border=\"0\" cellspacing=\"0\"")));
        EXPECT_TRUE(page.contains(k == 27 ? QStringLiteral("unsaved change") : QStringLiteral("書類 %1<").arg(k)));
    }
}

// In the mode where each page follows its own settings, the first document lends nothing:
// a first page cut into a table leaves the others as pictures with a map, and a later
// table page stays a table.
TEST_F(BinderExportTest, OwnSettingsModeKeepsEachDocumentsLayout)
{
    constexpr qint64 kCount = 6;
    ASSERT_TRUE(makeBinderFolder(tmp.path(), kCount));
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, kCount);
    Page first, later;
    for (auto [page, k] : {std::pair{&first, 1}, std::pair{&later, 4}}) {
        page->pIdxPath = binder.model.at(k).path;
        ASSERT_TRUE(page->LoadContent());
        page->pPref[docpref::HtmlMode] = 1;
        open.pages[page->pIdxPath] = page;
    }

    HTMLExportBinder site(binder.model, open, thumbnails);
    site.pHTML = out.filePath(QStringLiteral("index.html"));
    site.pMode = 0;
    const BinderExportReport report = site.Export();
    EXPECT_TRUE(report.indexWritten);
    EXPECT_TRUE(report.failed.isEmpty());
    for (qint64 k = 1; k <= kCount; ++k) {
        SCOPED_TRACE(k);
        const QString page = readUtf8(out.filePath(htmlNumber(k) + QStringLiteral("/p") + htmlNumber(k) + QStringLiteral(".html")));
        ASSERT_FALSE(page.isEmpty());
        const bool table = k == 1 || k == 4;
        EXPECT_EQ(page.contains(QStringLiteral("<TABLE border=\"0\" cellspacing=\"0\"")), table);
        EXPECT_EQ(page.contains(QStringLiteral("usemap=\"#umap\"")), !table);
    }
}

// Link cards are refreshed from their targets wherever the document is read; a document with
// a missing target is asked about on this thread, once, and exported with the answer "later"
// as before, in either mode.
TEST_F(BinderExportTest, AMissingLinkTargetIsAskedHereAndTheOthersAreRefreshed)
{
    for (const qint64 mode : {0, 2}) {
        SCOPED_TRACE(mode);
        QTemporaryDir folder;
        const QDir binderDir(folder.filePath(QStringLiteral("binder")));
        ASSERT_TRUE(makeBinderFolder(binderDir.path(), 4));
        const QString target = folder.filePath(QStringLiteral("メモ.txt"));
        QFile memo(target);
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
        memo.write(QStringLiteral("リンク先の文").toUtf8());
        memo.close();
        // Document 2 links to the note, document 3 to a note that is gone.
        for (const auto &[k, path] : {std::pair{2, target}, std::pair{3, folder.filePath(QStringLiteral("gone.txt"))}}) {
            Page page;
            page.pIdxPath = binderDir.filePath(QStringLiteral("書類%1.pnlds").arg(k, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(page.LoadContent());
            ItemRecord link = cardRecord(QStringLiteral("textFile"), 60, 60, 200, 40);
            link.path = path;
            link.item = QStringLiteral("保存された文");
            page.pCItem.append(link);
            page.pCIcnt = page.pCItem.size() - 1;
            ASSERT_TRUE(page.SaveContent2s(QStringLiteral("open"), page.pIdxPath).ok());
        }
        BinderContents contents;
        contents.pIdxPath = binderDir.path();
        contents.Load();
        ASSERT_EQ(contents.model.pCIcnt, 4);
        ui->cautions.clear();
        ui->cautionAnswers = {CautionCancel}; // "後で"

        HTMLExportBinder site(contents.model, open, thumbnails);
        site.pHTML = folder.filePath(QStringLiteral("site/index.html"));
        QDir().mkpath(QFileInfo(site.pHTML).path());
        site.pMode = mode;
        const BinderExportReport report = site.Export();
        EXPECT_TRUE(report.indexWritten);
        EXPECT_TRUE(report.failed.isEmpty());
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("リンク先のファイルが見つかりません。"));
        EXPECT_EQ(ui->askedOffTheInterfaceThread, 0);
        const QDir site_(QFileInfo(site.pHTML).path());
        if (mode == 0) {
            EXPECT_TRUE(readUtf8(site_.filePath(QStringLiteral("0002/t0002.html"))).contains(QStringLiteral("リンク先の文")));
            EXPECT_TRUE(readUtf8(site_.filePath(QStringLiteral("0003/t0003.html"))).contains(QStringLiteral("保存された文")));
        }
        for (qint64 k = 1; k <= 4; ++k) {
            const QString page = htmlNumber(k) + QStringLiteral("/p") + htmlNumber(k) + (mode == 2 ? ".pdf" : ".html");
            EXPECT_TRUE(QFileInfo(site_.filePath(page)).isFile()) << page.toStdString();
        }
    }
}

// A damaged document is named once, in the export's closing report: neither the check before
// the export nor the export itself shows a box of its own for it.
TEST_F(BinderExportTest, ADamagedDocumentIsReportedOnlyAtTheEnd)
{
    ASSERT_TRUE(makeBinderFolder(tmp.path(), 3));
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, 3);
    QDirIterator files(binder.model.at(2).path, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        ASSERT_TRUE(writeFile(files.next(), "not a document"));
    for (const qint64 mode : {qint64(0), qint64(1), qint64(2)}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(ItemCrossChk(binder.model, mode, open));
        HTMLExportBinder site(binder.model, open, thumbnails);
        site.pHTML = out.filePath(QStringLiteral("index%1.html").arg(mode));
        site.pMode = mode;
        const BinderExportReport report = site.Export();
        EXPECT_EQ(report.failed, QStringList{binder.model.at(2).name});
        EXPECT_TRUE(ui->cautions.isEmpty());
    }
}

// In the PDF mode a tab's document is read here and its file drawn and written beside this
// thread, among the others. With more documents than go at once, tabs among them at the ends
// and in a row: each file holds its own document, a tab's as it stands, and a tab's thumbnail
// is its page; a document that cannot be written, a tab's too, is told in display order and
// left out of the index, and the others are written all the same.
TEST_F(BinderExportTest, PdfModeWritesEachDocumentsOwnFileAndTellsFailuresInOrder)
{
    enum Kind { Saved, Tab, TabFolderRefused, FolderRefused, Missing };
    const std::map<qint64, Kind> cases = {{1, Tab}, {2, Tab}, {3, Tab}, {4, TabFolderRefused}, {17, Tab},
                                          {18, Missing}, {25, FolderRefused}, {33, Missing}, {40, Tab}};
    constexpr qint64 kCount = 40;
    ASSERT_TRUE(makeBinderFolder(tmp.path(), kCount));
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, kCount);
    std::map<qint64, Page> tabs;
    QStringList failed;
    for (const auto &[k, kind] : cases) {
        const QString path = binder.model.at(k).path;
        if (kind == Tab || kind == TabFolderRefused) {
            Page &page = tabs[k];
            page.pIdxPath = path;
            ASSERT_TRUE(page.LoadContent());
            page.pCItem[1].item = QStringLiteral("unsaved change %1").arg(k);
            open.pages[path] = &page;
        }
        if (kind == Missing)
            ASSERT_TRUE(QDir(path).removeRecursively());
        if (kind == TabFolderRefused || kind == FolderRefused)
            ASSERT_TRUE(writeFile(out.filePath(htmlNumber(k)), "a file where the folder goes"));
        if (kind != Saved && kind != Tab)
            failed << binder.model.at(k).name;
    }

    HTMLExportBinder site(binder.model, open, thumbnails);
    site.pHTML = out.filePath(QStringLiteral("index.html"));
    site.pMode = 2;
    std::vector<qint64> progress;
    const BinderExportReport report = site.Export([&](qint64 v, qint64) { progress.push_back(v); });
    EXPECT_TRUE(report.indexWritten);
    EXPECT_EQ(report.failed, failed);
    EXPECT_EQ(report.cautions, (std::vector<HtmlCaution>{cautionFolder(notAFolderMessage(out.filePath(htmlNumber(4)))),
                                                         cautionFolder(notAFolderMessage(out.filePath(htmlNumber(25))))}));
    ASSERT_EQ(progress.size(), size_t(kCount));
    const QString index = readUtf8(site.pHTML);
    const bool readable = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    for (qint64 k = 1; k <= kCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(progress[size_t(k - 1)], k);
        const auto found = cases.find(k);
        const Kind kind = found == cases.end() ? Saved : found->second;
        const QString file = htmlNumber(k) + QStringLiteral("/p") + htmlNumber(k) + QStringLiteral(".pdf");
        const bool written = kind == Saved || kind == Tab;
        EXPECT_EQ(index.contains(QStringLiteral("<A href=\"") + file + QStringLiteral("\">")), written);
        if (kind == Tab)
            EXPECT_EQ(QImage(out.filePath(QStringLiteral("image/tn") + htmlNumber(k) + QStringLiteral(".jpg"))).size(), QSize(119, 168));
        EXPECT_EQ(QFileInfo(out.filePath(file)).isFile(), written);
        if (!written)
            continue;
        if (!readable)
            continue;
        const QString text = pdfPageText(out.filePath(file), 1).remove(u' ');
        EXPECT_EQ(text, kind == Tab ? QStringLiteral("unsavedchange%1").arg(k) : QStringLiteral("書類%1").arg(k));
    }
}
