/*
 * Prints documents through a scripted print dialog into PDF files and reads those files back with
 * the poppler tools to check page count, paper size and text. An answer has to be queued in
 * ui->printAnswers before the call that opens the dialog, because the dialog is answered during
 * that call. PrintFileNS prints one document as its own job, while BinderPrint takes begin, one
 * PrintFileFromBinderNS per document, then finish. The page setup in gPrintDialog() outlives a
 * single test, so the fixture sets it before and resets it after.
 */
#include "document/widgets/printcommand.h"

#include "common/printdialog.h"
#include "document/exportfixture.h"
#include "document/pdftextfixture.h"
#include "document/pagetesthost.h"
#include "support/scripteduserinteraction.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class PrintCommandTest : public ScriptedPageTest
{
protected:
    void SetUp() override
    {
        ScriptedPageTest::SetUp();
        // The skip returns from SetUp before the layout is set. GoogleTest still runs TearDown
        // then, so TearDown must not rely on anything below this line.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
        // Margins run left, top, right, bottom. Top 30 and bottom 60 differ, so a swap of the two
        // would show up.
        gPrintDialog().printInfo =
            QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(20, 30, 20, 60), QPageLayout::Point);
    }
    void TearDown() override
    {
        // Without this reset the A5 or 1400 point paper would carry over into later tests of the
        // same process.
        gPrintDialog().printInfo = defaultPageLayout();
        ScriptedPageTest::TearDown();
    }
    // The print dialog's answer: print into a PDF file, with whatever else the user changes.
    ScriptedUserInteraction::PrinterAnswer printTo(const QString &path,
                                                   std::function<void(QPrinter &)> change = {})
    {
        // Captures by value because the answer runs after printTo has returned. Whatever the
        // change callback itself holds by reference must live until the print.
        return [path, change](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (change)
                change(printer);
            return true;
        };
    }
    QString text(const QString &pdf)
    {
        const std::optional<QByteArray> out = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // pdftotext breaks lines by layout and ends pages with a form feed, so all whitespace goes
        // before comparing. A failed run gives an empty string.
        return out ? QString::fromUtf8(*out).remove(QRegularExpression(QStringLiteral("\\s"))) : QString();
    }
    // GoogleTest builds a new fixture for each test, so the folder starts empty, which the check
    // after a cancelled print relies on.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintCommandTest, PrintsThroughTheDialogOnTheSavedPageSetup)
{
    ExportDoc d(380, 500);
    d.styledCard(40, 60, 200, 40, QStringLiteral("印刷の本文"));
    d.page.pPref[45] = 111;
    d.page.pPrefS[3] = QStringLiteral("ページ下");

    // Cancelled: nothing prints.
    PrintFileNS(d.page, nullptr);
    // With no answer queued the dialog counts as shown but is cancelled.
    EXPECT_EQ(ui->printDialogs, 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The dialog opens on the saved page setup; the paper changed there applies to this print only.
    QPageLayout seen;
    QString jobName;
    // The layout and job name are read before the paper is changed, so they show what the dialog
    // was offered.
    ui->printAnswers.push_back(printTo(dir.filePath(QStringLiteral("a.pdf")), [&seen, &jobName](QPrinter &printer) {
        seen = printer.pageLayout();
        jobName = printer.docName();
        printer.setPageSize(QPageSize(QPageSize::A4));
    }));
    PrintFileNS(d.page, nullptr);
    EXPECT_EQ(seen.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(jobName, QStringLiteral("名称未設定")) << "the job is named after the document";
    EXPECT_EQ(seen.margins(QPageLayout::Point), QMarginsF(20, 30, 20, 60));
    EXPECT_EQ(gPrintDialog().printInfo.pageSize().id(), QPageSize::A5);
    EXPECT_TRUE(ui->cautions.isEmpty());

    const std::optional<PdfInfo> info = pdfInfo(dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 1);
    // A4 is 210 mm wide: 210 / 25.4 * 72 is about 595.3 points. The saved A5 would give about 420.
    EXPECT_NEAR(info->sizes.value(0).width(), 595, 1);
    const QString printed = text(dir.filePath(QStringLiteral("a.pdf")));
    EXPECT_TRUE(printed.contains(QStringLiteral("名称未設定"))) << qPrintable(printed);
    EXPECT_LT(printed.indexOf(QStringLiteral("名称未設定")), printed.indexOf(QStringLiteral("印刷の本文")));
    EXPECT_TRUE(printed.contains(QStringLiteral("印刷の本文")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral("ページ下")));
}

TEST_F(PrintCommandTest, PrintedToAPdfFileEveryKanaAndKanjiReadsBackInEachFontAndDirection)
{
    // Paper that holds the whole sheet, so nothing is cut.
    gPrintDialog().printInfo = QPageLayout(QPageSize(QSizeF(1400, 1400), QPageSize::Point), QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const QString all = jisKanaAndKanji();
    const std::vector<FontDirection> cases = everyFontDirection();
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    ui->printAnswers.push_back(printTo(pdf));
    BinderPrint print(nullptr);
    ASSERT_TRUE(print.begin());
    // The temporary document dies at the end of this statement, so its page must be fully drawn
    // when the call returns.
    for (const FontDirection &c : cases)
        print.PrintFileFromBinderNS(textCardDocument(all, c.font, c.uflg).page, 0, {});
    ASSERT_TRUE(print.finish());
    // Case k is read from page k + 1, which holds only while each document fills exactly one page.
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(pdfPageText(pdf, int(k) + 1), all) << cases[k].font.toStdString() << " " << cases[k].uflg;

    // One document printed alone takes the same road.
    const QString card = QStringLiteral("「日本語のテキスト、カード一枚目。」");
    const QString one = dir.filePath(QStringLiteral("one.pdf"));
    ui->printAnswers.push_back(printTo(one));
    PrintFileNS(textCardDocument(card, QStringLiteral("Noto Sans CJK JP"), 1).page, nullptr);
    EXPECT_EQ(pdfPageText(one, 1), card);
}

TEST_F(PrintCommandTest, ABinderPrintsAsOneJob)
{
    ExportDoc first(300, 400);
    first.styledCard(30, 30, 200, 40, QStringLiteral("一冊目"));
    ExportDoc second(300, 400);
    second.styledCard(30, 30, 200, 40, QStringLiteral("二冊目"));
    ExportDoc missing;
    missing.page.pIdxPath = dir.filePath(QStringLiteral("gone.pnlds"));

    ui->printAnswers.push_back(printTo(dir.filePath(QStringLiteral("binder.pdf"))));
    BinderPrint print(nullptr);
    ASSERT_TRUE(print.begin());
    print.PrintFileFromBinderNS(first.page, 0, {QStringLiteral("表紙"), QString(), QStringLiteral("1")});
    // A document whose file does not exist is refused without ending the job: the next one still
    // prints and the PDF has two pages.
    EXPECT_FALSE(print.InitAppBinderPrintNS(missing.page, 0, {}));
    print.PrintFileFromBinderNS(second.page, 0, {QString(), QString(), QStringLiteral("2")});
    EXPECT_TRUE(print.finish());
    EXPECT_EQ(ui->printDialogs, 1);

    const std::optional<PdfInfo> info = pdfInfo(dir.filePath(QStringLiteral("binder.pdf")));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, 2);
    const QString printed = text(dir.filePath(QStringLiteral("binder.pdf")));
    EXPECT_LT(printed.indexOf(QStringLiteral("一冊目")), printed.indexOf(QStringLiteral("二冊目")));
    EXPECT_TRUE(printed.startsWith(QStringLiteral("表紙")));

    // A cancelled dialog prints nothing and says nothing; the print reported no failure.
    BinderPrint cancelled(nullptr);
    // The only queued answer went to the first binder, so this dialog is cancelled.
    EXPECT_FALSE(cancelled.begin());
    for (const CautionBox &box : ui->cautions)
        EXPECT_NE(box.message, QStringLiteral("印刷できませんでした。"));
}
