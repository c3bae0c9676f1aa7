#include "findfixture.h"

#include "../common/xattrprobe.h"
#include "find/findsearch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pinloft;

namespace {

const QStringList kWords{QStringLiteral("りんご"), QStringLiteral("みかん")};

// The document folder of the tests: every format, a damaged file, a file that is no
// document, a link back to the folder itself, a link to a folder outside, a link to a
// document and a second name for a document.
struct FindSearchTest : ::testing::Test {
    void SetUp() override
    {
        root = dir.filePath("Docs");
        ASSERT_TRUE(test::makeCurrentDocument(at("A.pnlds"), {"text:りんご と みかん", "text:バナナ", "link:りんご みかん", "text:みかん"}));
        ASSERT_TRUE(test::makeCurrentDocument(at("Sub/B.pnlds"), {"plain:みかん の りんご", "del", "text:りんご"}));
        ASSERT_TRUE(test::makeContainerPackage(at("Sub/Deeper/C.pnld"), {"text:RINGO みかん りんご"}));
        ASSERT_TRUE(test::makeContainerDocument(at("D.pnl"), {"pict", "text:りんご みかん pnl"}));
        ASSERT_TRUE(QDir().mkpath(at("Damaged.pnlds")));
        ASSERT_TRUE(test::writeFile(at("Damaged.pnlds/DataFork"), "bplist00 りんご みかん"));
        ASSERT_TRUE(test::writeFile(at("notes.txt"), "りんご みかん"));
        ASSERT_TRUE(test::makeCurrentDocument(dir.filePath("Outside/E.pnlds"), {"text:りんご みかん"}));
        ASSERT_TRUE(QFile::link(root, at("Loop")));
        ASSERT_TRUE(QFile::link(dir.filePath("Outside"), at("Out")));
        ASSERT_TRUE(QFile::link(at("A.pnlds"), at("Link.pnlds")));
        ASSERT_EQ(::link(QFile::encodeName(at("D.pnl")).constData(), QFile::encodeName(at("E.pnl")).constData()), 0);
        xattrs = test::hasUserXattrs(QDir(root));
        if (xattrs) {
            ASSERT_TRUE(test::writeFile(at("Oldest"), test::oldestDocumentBytes({"text:りんごとみかん"})));
            ASSERT_TRUE(test::setMacCodes(at("Oldest"), "PanlqWv4"));
        }
    }
    QString at(const QString &name) const { return root + u'/' + name; }

    // A.pnlds open in tab 2 with an unsaved change, and an untitled board in tab 3.
    QList<FindTabSnapshot> openTabs() const
    {
        FindTabSnapshot a;
        a.tab = 2;
        a.title = QStringLiteral("A.pnlds");
        a.path = at("A.pnlds");
        a.items = test::findCards({"text:りんご と みかん", "text:りんご みかん (unsaved)", "link:りんご みかん", "text:みかん"});
        a.count = 4;
        FindTabSnapshot untitled;
        untitled.tab = 3;
        untitled.title = QStringLiteral("名称未設定");
        untitled.items = test::findCards({"text:みかんりんご"});
        untitled.count = 1;
        return {a, untitled};
    }

    FindSummary run(const FindRequest &request, QStringList &rows, const std::function<void()> &onHits = {})
    {
        std::atomic<bool> cancel{false};
        FindSink sink;
        sink.hits = [&](const QList<FindHit> &hits) {
            for (const FindHit &h : hits)
                rows << QStringLiteral("%1 %2 %3").arg(h.name).arg(h.itemNo).arg(request.mode == FindScopeOpen
                                                                                      ? QString::number(h.tab)
                                                                                      : QFileInfo(h.path).fileName());
            if (onHits)
                onHits();
            if (cancelAfterHits)
                cancel = true;
        };
        return runFindSearch(request, cancel, sink);
    }

    QTemporaryDir dir;
    QString root;
    bool xattrs = false;
    bool cancelAfterHits = false;
};

} // namespace

TEST_F(FindSearchTest, FolderSearchWalksEveryFormatOnceAndReadsOpenDocumentsFromMemory)
{
    FindRequest request;
    request.words = kWords;
    request.folder = root;
    request.openDocuments = openTabs();
    for (int threads : {1, 4}) {
        request.threads = threads;
        QStringList rows;
        const FindSummary summary = run(request, rows);
        QStringList expected{"A.pnlds 1 A.pnlds", "A.pnlds 2 A.pnlds", "D.pnl 2 D.pnl"};
        if (xattrs)
            expected << "Oldest 1 Oldest";
        expected << "B.pnlds 1 B.pnlds" << "C.pnld 1 C.pnld";
        EXPECT_EQ(rows, expected) << threads;
        EXPECT_EQ(summary.walk, FindWalkResult::Done);
        EXPECT_FALSE(summary.cancelled);
        EXPECT_EQ(summary.hits, expected.size());
        EXPECT_TRUE(summary.unregistered.isEmpty());
        // A, D, Damaged, (Oldest), B, C; not the second name of D, nor anything behind a link.
        EXPECT_EQ(summary.documents, xattrs ? 6 : 5);
    }
}

TEST_F(FindSearchTest, OpenDocumentsSearch)
{
    FindRequest request;
    request.words = kWords;
    request.mode = FindScopeOpen;
    request.openDocuments = openTabs();
    QStringList rows;
    run(request, rows);
    EXPECT_EQ(rows, (QStringList{"A.pnlds 1 2", "A.pnlds 2 2", "名称未設定 1 3"}));
}

TEST_F(FindSearchTest, NothingToLookFor)
{
    FindRequest request;
    request.folder = root;
    QStringList rows;
    EXPECT_EQ(run(request, rows).hits, 0); // no words: nothing is read, nothing found
    request.words = kWords;
    request.folder = dir.filePath("Gone");
    EXPECT_EQ(run(request, rows).walk, FindWalkResult::NoFolder);
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(FindSearchTest, CancelledSearchKeepsTheRowsFoundSoFar)
{
    FindRequest request;
    request.words = kWords;
    request.folder = root;
    request.threads = 1;
    cancelAfterHits = true;
    QStringList rows;
    const FindSummary summary = run(request, rows);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(rows, (QStringList{"A.pnlds 1 A.pnlds"}));
}

TEST_F(FindSearchTest, UnregisteredFilesAreCollected)
{
    if (!xattrs)
        GTEST_SKIP() << "no extended attributes here: the Mac codes cannot be set";
    ASSERT_TRUE(test::writeFile(at("Foreign"), "x"));
    ASSERT_TRUE(test::setMacCodes(at("Foreign"), "PanlXXXX"));
    FindRequest request;
    request.words = kWords;
    request.folder = root;
    QStringList rows;
    const FindSummary summary = run(request, rows);
    EXPECT_EQ(summary.unregistered, QStringList{QFileInfo(at("Foreign")).canonicalFilePath()});
    EXPECT_FALSE(rows.isEmpty()); // the search went on
}

TEST_F(FindSearchTest, JobReportsOnTheCallersThreadAndRefusesASecondSearch)
{
    FindSearchJob job;
    QSignalSpy hits(&job, &FindSearchJob::hitsFound);
    QSignalSpy finished(&job, &FindSearchJob::finished);
    FindRequest request;
    request.words = kWords;
    request.folder = root;
    ASSERT_TRUE(job.start(request));
    EXPECT_FALSE(job.start(request));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(job.running());
    qint64 rows = 0;
    for (const QList<QVariant> &signal : hits)
        rows += signal.at(0).value<QList<FindHit>>().size();
    EXPECT_EQ(rows, xattrs ? 5 : 4); // A as saved holds one hit
    EXPECT_TRUE(job.start(request)); // and a new search once it is done
    job.cancel();
    EXPECT_TRUE(finished.wait(20000));
}

// Entries that once held the search: a FIFO under a package's data file (and under a
// document's Finder-info header), a data file linked to an endless device, and a sparse
// container whose index claims a 2 GB entry. The search ends, finds the one real
// document, and takes no memory for what the damaged ones claim.
TEST_F(FindSearchTest, HostileEntriesNeitherHoldTheSearchNorFillMemory)
{
    const QString hostile = dir.filePath("Hostile");
    const auto fifo = [](const QString &path) {
        return QDir().mkpath(QFileInfo(path).path()) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    ASSERT_TRUE(fifo(hostile + "/Fifo.pnlds/DataFork"));
    ASSERT_TRUE(fifo(hostile + "/Fifo.pnld/DataFork"));
    ASSERT_TRUE(QDir().mkpath(hostile + "/Zero.pnlds"));
    ASSERT_TRUE(QFile::link("/dev/zero", hostile + "/Zero.pnlds/DataFork"));
    ASSERT_TRUE(test::makeContainerDocument(hostile + "/Good.pnl", {"text:りんご みかん"}));
    ASSERT_TRUE(fifo(hostile + "/._Good.pnl"));
    {
        QFile sparse(hostile + "/Sparse.pnl");
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        QByteArray head("PnlfVol1");
        head += QByteArray::fromHex("00000001") + char(5) + "items" + QByteArray::fromHex("7fffffff");
        sparse.write(head);
        ASSERT_TRUE(sparse.resize(head.size() + 0x7fffffffLL));
    }
    struct rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    FindRequest request;
    request.words = kWords;
    request.folder = hostile;
    QStringList rows;
    const FindSummary summary = run(request, rows);
    EXPECT_EQ(summary.walk, FindWalkResult::Done);
    EXPECT_EQ(rows, QStringList{"Good.pnl 1 Good.pnl"});
    struct rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes";

    // The same search in a job, dropped while it runs: its end does not wait for the search.
    auto job = std::make_unique<FindSearchJob>();
    ASSERT_TRUE(job->start(request));
    job.reset();
}
