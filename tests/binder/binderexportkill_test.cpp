// A binder export killed at any moment leaves the earlier site or the new one: the index is
// whole, and every page it links to is whole with every picture it names. The export runs in
// a child process (this test program started again on the export loop below), which is
// killed after a random wait.
#include "binder/binderexport.h"

#include "binderfixture.h"
#include "support/htmlscan.h"
#include "support/testutil.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>

#include <signal.h>

#include <map>

using namespace pinloft;
using namespace pinloft::test;

namespace {

const char *const kLoopFolder = "PINLOFT_BINDER_EXPORT_LOOP_FOLDER";
const char *const kLoopMode = "PINLOFT_BINDER_EXPORT_LOOP_MODE";
constexpr qint64 kDocuments = 6;

// Documents 2 and 5 open in tabs, read from their files.
class TwoOpen : public BinderOpenDocuments
{
public:
    explicit TwoOpen(const BinderModel &model)
    {
        for (const qint64 k : {2, 5}) {
            Page &page = m_pages[model.at(k).path];
            page.pIdxPath = model.at(k).path;
            page.LoadContent();
        }
    }
    Page *openDocumentPage(const QString &path) override
    {
        const auto it = m_pages.find(path);
        return it == m_pages.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, Page> m_pages;
};

class BinderExportKill : public BinderFixture
{
protected:
    // The binder lies in folder/binder, the site in folder/site.
    void loadBinder(const QString &folder)
    {
        binder.pIdxPath = QDir(folder).filePath(QStringLiteral("binder"));
        binder.Load();
        ASSERT_EQ(binder.model.pCIcnt, kDocuments);
    }
    bool exportSite(const QString &folder, qint64 round, qint64 mode = 0)
    {
        TwoOpen open(binder.model);
        BinderThumbnails thumbnails;
        HTMLExportBinder site(binder.model, open, thumbnails);
        QDir(folder).mkpath(QStringLiteral("site"));
        site.pHTML = QDir(folder).filePath(QStringLiteral("site/index.html"));
        site.pTitle = QStringLiteral("round %1").arg(round);
        site.pMode = mode;
        return site.Export().indexWritten;
    }
};

// The page is complete, and every file it names is there: pages whole in turn, pictures
// readable.
void expectWhole(const QString &page, int depth = 0)
{
    const QString html = readUtf8(page);
    ASSERT_TRUE(html.endsWith(QStringLiteral("</HTML>\n"))) << "a half page: " << page.toStdString();
    const QDir folder = QFileInfo(page).dir();
    for (const HtmlTag &tag : htmlTags(html)) {
        for (const QString &key : {QStringLiteral("href"), QStringLiteral("src")}) {
            const QString target = tag.attributes.value(key).section(u'#', 0, 0);
            if (target.isEmpty() || target.startsWith(QStringLiteral("../")))
                continue;
            const QString file = folder.filePath(QUrl::fromPercentEncoding(target.toUtf8()));
            if (file.endsWith(QStringLiteral(".pdf"))) {
                const QByteArray pdf = readFile(file);
                EXPECT_TRUE(pdf.startsWith("%PDF") && pdf.trimmed().endsWith("%%EOF")) << "a half PDF: " << file.toStdString();
            } else if (file.endsWith(QStringLiteral(".html"))) {
                if (depth == 0)
                    expectWhole(file, depth + 1);
            } else {
                EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
            }
        }
    }
}

// Started by the test below as a child process; skipped otherwise. Exports until killed.
TEST_F(BinderExportKill, ExportLoopOfTheChild)
{
    const QByteArray folder = qgetenv(kLoopFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run only as the child of KilledExportsLeaveAWholeSite";
    loadBinder(QFile::decodeName(folder));
    const qint64 mode = qgetenv(kLoopMode).toLongLong();
    for (qint64 round = 1;; ++round) {
        ASSERT_TRUE(exportSite(QFile::decodeName(folder), round, mode));
        if (round == 1) {
            std::printf("exporting\n");
            std::fflush(stdout);
        }
    }
}

// The pages written side by side, as pages (mode 0) and as PDF files (mode 2), those of the
// documents open in tabs among them.
class BinderExportKillModes : public BinderExportKill, public ::testing::WithParamInterface<qint64>
{
};

TEST_P(BinderExportKillModes, KilledExportsLeaveAWholeSite)
{
    const qint64 mode = GetParam();
    ASSERT_TRUE(makeBinderFolder(dir.filePath(QStringLiteral("binder")), kDocuments));
    loadBinder(tmp.path());
    ASSERT_TRUE(exportSite(tmp.path(), 0, mode));
    const QString index = dir.filePath(QStringLiteral("site/index.html"));
    expectWhole(index);
    const quint32 seed = randomSeed();
    SCOPED_TRACE(testing::Message() << "PINLOFT_TEST_SEED=" << seed);
    QRandomGenerator random(seed);
    for (int kill = 0; kill < 8; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLoopFolder), tmp.path());
        env.insert(QString::fromLatin1(kLoopMode), QString::number(mode));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=BinderExportKill.ExportLoopOfTheChild")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(120000)) << "the child never exported";
        QThread::msleep(random.bounded(600));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        expectWhole(index);
    }
}

INSTANTIATE_TEST_SUITE_P(PagesAndPdf, BinderExportKillModes, ::testing::Values(qint64(0), qint64(2)));

} // namespace
