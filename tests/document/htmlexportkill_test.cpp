// An HTML export killed at any moment leaves the earlier page or the new one, whole, with
// every picture it names: never a half-written page. The export runs in a child process (this
// test program started again on the export loop below), which is killed after a random wait.
#include "document/export/htmlexportjob.h"
#include "document/export/htmlpage.h"
#include "exportfixture.h"
#include "support/testutil.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

const char *const kLoopFolder = "PINLOFT_EXPORT_LOOP_FOLDER";

// A table-mode page of many cards: hundreds of files per export.
HtmlExportJob boardJob(const QString &html, int round)
{
    ExportDoc d(1200, 800);
    for (int n = 0; n < 120; ++n)
        d.card(QStringLiteral("text"), 10 + (n % 12) * 98, 10 + (n / 12) * 78, 90, 60,
               QStringLiteral("カード %1 / %2").arg(n).arg(round))
            .bkclr = 0xFFFFCC;
    HtmlExportJob job;
    job.page = PageSnapshot::of(d.page);
    job.pHTML = html;
    job.pWidth = d.page.pPref[3];
    job.pHeight = d.page.pPref[4];
    job.pOffScr = SaveExportHTML2(d.page);
    job.pMode = 1;
    job.pTitle = QStringLiteral("round %1").arg(round);
    return job;
}

// The page is complete and every picture it names is there and readable.
void expectWholePage(const QString &html)
{
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the page is gone";
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.endsWith(QStringLiteral("</HTML>\n"))) << "a half page";
    const QDir folder = QFileInfo(html).dir();
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).globalMatch(page);
    int pictures = 0;
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        EXPECT_FALSE(QImage(folder.filePath(name)).isNull()) << name.toStdString();
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

// Started by the test below as a child process; skipped otherwise. Exports until killed.
TEST(HtmlExportKill, ExportLoopOfTheChild)
{
    const QByteArray folder = qgetenv(kLoopFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run only as the child of KilledExportsLeaveAWholePage";
    const QString html = QFile::decodeName(folder) + QStringLiteral("/page.html");
    for (int round = 1;; ++round) {
        ASSERT_TRUE(HTMLexport(boardJob(html, round)).Export().written);
        if (round == 1) {
            std::printf("exporting\n");
            std::fflush(stdout);
        }
    }
}

TEST(HtmlExportKill, KilledExportsLeaveAWholePage)
{
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(HTMLexport(boardJob(html, 0)).Export().written);
    const quint32 seed = randomSeed();
    SCOPED_TRACE(testing::Message() << "PINLOFT_TEST_SEED=" << seed);
    QRandomGenerator random(seed);
    for (int kill = 0; kill < 10; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kLoopFolder), dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=HtmlExportKill.ExportLoopOfTheChild")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(60000)) << "the child never exported";
        QThread::msleep(random.bounded(400));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        expectWholePage(html);
    }
}

} // namespace
