#include "document/export/htmlexportrun.h"

#include "exportfixture.h"
#include "pagetesthost.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {
class HtmlExportRunTest : public ScriptedPageTest
{
protected:
    QTemporaryDir dir;

    // Starts the export and runs the event loop until its end has been delivered.
    HtmlExportResult run(HtmlExportJob job)
    {
        HtmlExportResult result;
        QEventLoop loop;
        Qt::HANDLE deliveredOn = nullptr;
        startHtmlExport(std::move(job), nullptr, [&](const HtmlExportResult &r) {
            result = r;
            deliveredOn = QThread::currentThreadId();
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(deliveredOn, QThread::currentThreadId());
        return result;
    }
};
} // namespace

TEST_F(HtmlExportRunTest, RunsOnAWorkerAndReportsOnTheInterfaceThread)
{
    ExportDoc d(300, 200);
    d.card(QStringLiteral("text"), 10, 10, 100, 50, QStringLiteral("hello"));
    d.page.pPref[51] = 0; // the text page on
    chooserAnswer = dir.filePath(QStringLiteral("page.html"));
    std::optional<HtmlExportJob> job = SaveExportHTML(d.page, QStringLiteral("doc"), nullptr);
    ASSERT_TRUE(job);
    // The job is a snapshot: changing the document afterwards does not reach the export.
    d.page.pCItem[1].item = QStringLiteral("changed");
    const HtmlExportResult done = run(std::move(*job));
    EXPECT_TRUE(done.written);
    EXPECT_TRUE(ui->cautions.isEmpty());
    QFile text(dir.filePath(QStringLiteral("t0001.html")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("hello"));

    // A page that cannot be made: the caution is shown once, by the interface thread.
    HtmlExportJob bad;
    bad.page = PageSnapshot::of(d.page);
    bad.pHTML = dir.filePath(QStringLiteral("no/such/folder/page.html"));
    EXPECT_FALSE(run(bad).written);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("出力ファイルを開けませんでした。"));
}
