#include "document/export/htmlexportjob.h"
#include "document/export/htmlpage.h"
#include "support/testutil.h"

#include "drawfixture.h"
#include "exportfixture.h"
#include "pagetesthost.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {
class HtmlExportJobTest : public ScriptedPageTest
{
protected:
    QTemporaryDir dir;
};
} // namespace

TEST_F(HtmlExportJobTest, TableModeRefusesCrossingCardsAndScaledTablesWarn)
{
    ExportDoc d;
    d.card(QStringLiteral("text"), 0, 0, 100, 100);
    d.card(QStringLiteral("text"), 50, 50, 100, 100);
    d.page.pPref[50] = 1;
    EXPECT_FALSE(SaveExportHTML(d.page, QStringLiteral("x"), nullptr));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("アイテムがクロスしているため、この方式では書き出しできません。"));
    EXPECT_TRUE(requests.isEmpty());

    // The picture-with-map mode does not mind; a table card at 50 % warns, then the dialog.
    d.page.pPref[50] = 0;
    d.page.pPref[57] = 1;
    d.card(QStringLiteral("tbloFile"), 300, 0, 50, 50).scale = 50;
    EXPECT_FALSE(SaveExportHTML(d.page, QStringLiteral("plan.pnlds"), nullptr)); // cancelled
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].explanation, QStringLiteral("これらは画像として書き出されます。"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].suggestedName, QStringLiteral("plan"));
    d.page.pCItem.last().locked = true;
    EXPECT_FALSE(TabuloScaleChk(d.page));
    d.page.pCItem.last().locked = false;
    d.page.pPref[57] = 0;
    EXPECT_FALSE(TabuloScaleChk(d.page));
}

TEST_F(HtmlExportJobTest, TheJobCarriesTheSettingsAndAFreshPicture)
{
    ExportDoc d(300, 200);
    d.page.pPref[5] = 999;
    d.page.pPref[29] = -200;
    d.page.pPref[30] = -100;
    d.page.pPref[11] = 0x112233;
    d.page.pPref[51] = 0;
    d.page.pPref[52] = 1;
    d.page.pPref[53] = 101;
    d.page.pPref[55] = 0;
    d.page.pGrid = true;
    d.page.pParea = true;
    d.page.pDoc = dir.filePath(QStringLiteral("計画.pnlds"));
    d.card(QStringLiteral("pict"), -200, -100, 10, 10).setPict(solidPicture(10, 10, QColor(0, 0, 255)));
    chooserAnswer = dir.filePath(QStringLiteral("out.html"));
    const std::optional<HtmlExportJob> job = SaveExportHTML(d.page, QStringLiteral("計画"), nullptr);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->pHTML, dir.filePath(QStringLiteral("out.html")));
    EXPECT_EQ(job->pX, -200);
    EXPECT_EQ(job->pY, -100);
    EXPECT_TRUE(job->pTxt);
    EXPECT_EQ(job->pSyl, 101);
    EXPECT_EQ(job->pTitle, QStringLiteral("計画.pnlds"));
    EXPECT_EQ(job->pBgclr, 0x112233);
    EXPECT_EQ(job->pFname, QStringLiteral("0001"));
    EXPECT_TRUE(job->pTop.isEmpty());
    ASSERT_EQ(job->pOffScr.size(), QSize(300, 200));
    EXPECT_EQ(job->pOffScr.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(job->pOffScr.pixelColor(20, 20), QColor(255, 255, 255)); // no grid
    EXPECT_EQ(job->pOffScr.pixelColor(200, 150), QColor(255, 255, 255)); // no print-area frame at document x 0
    // Styles only with styled text on.
    d.page.pPref[31] = 0;
    EXPECT_EQ(binderPageSettingsOf(d.page).pPageSyl, 0);
}

TEST_F(HtmlExportJobTest, BinderDocumentsGetNumberedFolders)
{
    const QString index = dir.filePath(QStringLiteral("index.html"));
    ExportDoc d(300, 200);
    d.page.pPref[56] = 1;
    d.page.pPref[12] = 0xABCDEF;
    const std::optional<HtmlExportJob> seventh = SaveExportHTMLFromBinder(d.page, index, 0, 7, 9);
    ASSERT_TRUE(seventh);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("0007"))).isDir());
    EXPECT_EQ(seventh->pHTML, dir.filePath(QStringLiteral("0007/p0007.html")));
    EXPECT_EQ(seventh->pFname, QStringLiteral("0007"));
    EXPECT_EQ(seventh->pTop, QStringLiteral("index.html"));
    EXPECT_EQ(seventh->pPageCnt, 7);
    EXPECT_EQ(seventh->pPageMax, 9);
    EXPECT_EQ(seventh->pBgclr, 0xABCDEF);
    // The picture has the document's own sheet size.
    EXPECT_EQ(seventh->pOffScr.size(), QSize(300, 200));
    EXPECT_EQ(binderDocumentFolder(index, 12345), dir.filePath(QStringLiteral("12345")));

    BinderPageSettings first;
    first.pPageMode = 1;
    first.pPageBgclr = 0x010203;
    first.pPageTitle = true;
    d.page.pDoc = dir.filePath(QStringLiteral("b.pnlds"));
    const std::optional<HtmlExportJob> taken = SaveExportHTMLFromBinder(d.page, index, 1, 8, 9, &first);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->pMode, 1);
    EXPECT_EQ(taken->pBgclr, 0x010203);
    EXPECT_EQ(taken->pTitle, QStringLiteral("b.pnlds"));

    ExportDoc gone;
    gone.page.pIdxPath = dir.filePath(QStringLiteral("gone.pnlds"));
    EXPECT_FALSE(InitAppBinderHTML(gone.page, index, 0, 9, 9));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("0009"))));
}

namespace {

// The files under the folder, by their paths relative to it, hidden scratch folders left out.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// The names the export plans are the names it writes, in both modes.
TEST_F(HtmlExportJobTest, ThePlannedFilesAreTheFilesWritten)
{
    for (const qint64 mode : {0, 1}) {
        SCOPED_TRACE(mode);
        QTemporaryDir out;
        ExportDoc d(300, 200);
        d.card(QStringLiteral("text"), 10, 10, 80, 40, QStringLiteral("本文"));
        d.card(QStringLiteral("pict"), 120, 10, 50, 50).setPict(solidPicture(50, 50, QColor(0, 0, 255)));
        d.page.pPref[50] = mode;
        d.page.pPref[51] = 0; // the text page
        chooserAnswer = QDir(out.path()).filePath(QStringLiteral("page.html"));
        const std::optional<HtmlExportJob> job = SaveExportHTML(d.page, QStringLiteral("x"), nullptr);
        ASSERT_TRUE(job);
        QStringList planned = HTMLexport(*job).plannedFiles();
        EXPECT_EQ(planned.first(), QStringLiteral("page.html"));
        ASSERT_TRUE(HTMLexport(*job).Export().written);
        planned.sort();
        EXPECT_EQ(planned, filesUnder(out.path()));
    }
}

// A second page exported beside the first would write its picture and text page under the
// first one's names: asked once, with their count; Cancel writes nothing.
TEST_F(HtmlExportJobTest, ASecondExportIntoTheSameFolderAsksBeforeReplacingTheFirstOnesFiles)
{
    const auto exportBoard = [&](const QColor &colour, const QString &page) -> std::optional<HtmlExportJob> {
        ExportDoc d(300, 200);
        d.card(QStringLiteral("text"), 10, 10, 80, 40, QStringLiteral("本文")).bkclr = qint64(colour.rgb() & 0xFFFFFF);
        d.page.pPref[51] = 0;
        chooserAnswer = dir.filePath(page);
        return SaveExportHTML(d.page, QStringLiteral("x"), nullptr);
    };
    const std::optional<HtmlExportJob> a = exportBoard(Qt::red, QStringLiteral("A.html"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(ui->cautions.isEmpty()); // nothing there yet
    ASSERT_TRUE(HTMLexport(*a).Export().written);
    const QStringList first = filesUnder(dir.path());
    ASSERT_EQ(first, (QStringList{"A.html", "image/p0001.jpg", "t0001.html"}));
    const QByteArray picture = readFile(dir.filePath(QStringLiteral("image/p0001.jpg")));

    ui->cautionAnswers = {CautionCancel};
    EXPECT_FALSE(exportBoard(Qt::green, QStringLiteral("B.html")));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("書き出すファイルのうち2個が、このフォルダにすでにあります。置き換えますか？"));
    EXPECT_EQ(filesUnder(dir.path()), first);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("image/p0001.jpg"))), picture);

    ui->cautionAnswers = {CautionAction};
    const std::optional<HtmlExportJob> b = exportBoard(Qt::green, QStringLiteral("B.html"));
    ASSERT_TRUE(b);
    EXPECT_EQ(ui->cautions.size(), 2);
    ASSERT_TRUE(HTMLexport(*b).Export().written);
    EXPECT_NE(readFile(dir.filePath(QStringLiteral("image/p0001.jpg"))), picture);

    // Exporting A again over itself: the dialog asked about the page, the rest is asked once.
    ui->cautionAnswers = {CautionAction};
    EXPECT_TRUE(exportBoard(Qt::red, QStringLiteral("A.html")));
    EXPECT_EQ(ui->cautions.size(), 3);
}

// The question counts the files besides the page: the save dialog has asked about the page
// itself. A page exported again over itself asks about its picture and text page only, and a
// page that writes nothing besides itself asks nothing.
TEST_F(HtmlExportJobTest, TheReplacingQuestionCountsOnlyTheFilesBesidesThePage)
{
    const struct {
        qint64 mode;
        bool textPage;
        int asked; // the count in the question, 0 for none
    } cases[] = {
        {0, true, 2},  // the picture and the text page
        {0, false, 1}, // the picture
        {2, true, 0},  // a mode that writes the page alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " text page " << c.textPage);
        QTemporaryDir out;
        ExportDoc d(300, 200);
        d.card(QStringLiteral("text"), 10, 10, 80, 40, QStringLiteral("本文"));
        d.page.pPref[50] = c.mode;
        d.page.pPref[51] = c.textPage ? 0 : 1;
        chooserAnswer = QDir(out.path()).filePath(QStringLiteral("page.html"));
        ui->cautions.clear();
        const std::optional<HtmlExportJob> first = SaveExportHTML(d.page, QStringLiteral("x"), nullptr);
        ASSERT_TRUE(first);
        ASSERT_TRUE(HTMLexport(*first).Export().written);
        ASSERT_TRUE(QFileInfo::exists(*chooserAnswer));
        EXPECT_EQ(existingExportFiles(*first).size(), c.asked);
        EXPECT_FALSE(existingExportFiles(*first).contains(QStringLiteral("page.html")));

        ui->cautions.clear();
        ui->cautionAnswers = {CautionAction};
        EXPECT_TRUE(SaveExportHTML(d.page, QStringLiteral("x"), nullptr));
        if (c.asked == 0) {
            EXPECT_TRUE(ui->cautions.isEmpty());
            continue;
        }
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message,
                  QStringLiteral("書き出すファイルのうち%1個が、このフォルダにすでにあります。置き換えますか？").arg(c.asked));
    }
}
