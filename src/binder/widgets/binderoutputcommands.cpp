/*
 * Runs the binder's three outputs over its entries: HTML export, PDF export and printing. Each
 * command first gets the user's go-ahead, a chosen file or a started print job, and returns
 * quietly without it. It then works through the entries in the binder's order under a progress
 * window, collects the names of documents that failed instead of stopping at them, and lists them
 * in one caution box at the end. The open documents are passed in as well, so that printing can
 * use a page that is already loaded.
 */
#include "binder/widgets/binderoutputcommands.h"

#include "binder/binderexport.h"
#include "common/cautiondlg.h"
#include "common/widgets/progressdlg.h"
#include "document/page/exportfile.h"
#include "document/export/htmlexportrun.h"
#include "document/page/page.h"
#include "document/export/pdfexport.h"
#include "document/widgets/printcommand.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <memory>

namespace pinloft {

namespace {

// The progress window of a binder's output: a bar that advances once per entry.
std::unique_ptr<QProgressDialog> progressWindow(QWidget *parent, qint64 maximum)
{
    auto dialog = std::make_unique<QProgressDialog>(QStringLiteral("処理中です..."), QString(), 0,
                                                    int(std::max<qint64>(maximum, 1)), parent);
    dialog->setWindowModality(Qt::WindowModal);
    // QProgressDialog otherwise holds itself back for a few seconds; with no minimum duration, the
    // setValue(0) below brings it up at once.
    dialog->setMinimumDuration(0);
    dialog->setValue(0);
    return dialog;
}

// The program's progress window over one of the binder's long exports: shown at once, the bar
// advanced before each entry and painted at once (the export holds the event loop), closed at
// the end however the export ends.
class ExportProgress
{
public:
    // The window comes from ProgressDlg::instance and is not owned here; the destructor closes it
    // through closeProgressDlg. Copying is disabled because a copy's destructor would close the
    // window while the export is still running.
    ExportProgress(QWidget *parent, qint64 entries) : m_window(ProgressDlg::instance(parent))
    {
        // A binder without entries keeps the bar empty rather than busy.
        m_window->ProgressBar1->setMaximum(int(std::clamp<qint64>(entries, 1, std::numeric_limits<int>::max())));
        m_window->repaint();
    }
    ~ExportProgress() { closeProgressDlg(); }
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    void step(qint64 value)
    {
        // A value past the maximum is held at it, since QProgressBar ignores values outside its
        // range: step(5) on a bar of 3 shows 3.
        m_window->ProgressBar1->setValue(int(std::min<qint64>(value, m_window->ProgressBar1->maximum())));
        m_window->repaint();
    }

private:
    ProgressDlg *m_window;
};

void reportFailed(QWidget *parent, const QStringList &failed)
{
    if (!failed.isEmpty())
        gCautionDlg1(parent, binderExportFailureMessage(), failed.join(QStringLiteral("、")));
}

QString docKind()
{
    return QStringLiteral("doc");
}

} // namespace

void SaveExportHTML(BinderView &view, BinderOpenDocuments &open, QWidget *parent)
{
    const BinderContents &c = view.contents;
    // Checked before the file chooser, so the user is not asked for a name when the chosen mode
    // cannot export this layout.
    if (ItemCrossChk(c.model, c.settings.pHTMmode, open)) {
        gCautionDlg1(parent, QStringLiteral("アイテムがクロスしているため、この方式では書き出しできません。"), QString());
        return;
    }
    const std::optional<QString> chosen = chooseExportFile(QStringLiteral("text/html"), c.pTitle, parent);
    if (!chosen)
        return;
    HTMLExportBinder binder(c.model, open, view.thumbnails);
    binder.pHTML = *chosen;
    binder.pBgclr = c.settings.pBkClr;
    binder.pMode = c.settings.pHTMmode;
    binder.captionRow = view.captionRow();
    // The title is set only when the setting asks for it, and is then the last component of the
    // index path, not c.pTitle, which is offered to the file chooser.
    if (c.settings.pHTMttl)
        binder.pTitle = QFileInfo(c.pIdxPath).fileName();
    BinderExportReport report;
    {
        // The inner block ends the progress window's life before the caution boxes below open.
        ExportProgress progress(parent, c.model.pCIcnt);
        report = binder.Export([&](qint64 value, qint64) { progress.step(value); });
    }
    showHtmlCautions(parent, report.cautions);
    reportFailed(parent, report.failed);
}

void SaveExportPDF(BinderView &view, BinderOpenDocuments &open, QWidget *parent)
{
    const BinderContents &c = view.contents;
    const std::optional<QString> chosen = chooseExportFile(QStringLiteral("application/pdf"), c.pTitle, parent);
    if (!chosen)
        return;
    // Declared outside the callback because it is filled while the book is drawn and read only
    // after writePdfFile has returned.
    QStringList failed;
    const std::optional<QString> error = writePdfFile(pdfFileName(*chosen), c.pTitle, [&](PdfBook &book) {
        // Lives only as long as the callback, so the window is closed before an error is shown.
        ExportProgress progress(parent, c.model.pCIcnt);
        failed = SaveExportPDF2(book, c.model, c.settings, view.captionRow(), open,
                                [&](qint64 value) { progress.step(value); });
        return true;
    });
    if (error)
        gCautionDlg1(parent, QStringLiteral("PDFファイルを書き出せませんでした。"), *error);
    // Runs after a write error too: the user may see the error box first and then the list of
    // failed documents.
    reportFailed(parent, failed);
}

void PrintFiles(BinderView &view, BinderOpenDocuments &open, QWidget *parent)
{
    const BinderContents &c = view.contents;
    BinderPrint print(parent);
    if (!print.begin())
        return;
    const BinderPageNumber numbers = PrintGetPage(c.settings.pFoot);
    QStringList failed;
    {
        const auto progress = progressWindow(parent, c.model.pCIcnt);
        // Counts documents, not entries: with a start of 5 and the entries doc, other, doc, the
        // two documents get 5 and 6, while the progress bar goes 1, 2, 3.
        qint64 n = numbers.start;
        for (qint64 i = 1; i <= c.model.pCIcnt; ++i) {
            progress->setValue(int(i));
            const BinderEntry &entry = c.model.at(i);
            if (entry.kind != docKind())
                continue;
            // A document that does not load uses up its number all the same.
            const HeaderFooterTexts texts =
                binderPageTexts(c.settings.pHead, entry, view.captionRow(), numbers, n++, QDateTime::currentDateTime());
            // An open document is printed from its loaded page; any other is loaded into a
            // temporary Page that lasts for this one entry, and only this second way can add a
            // name to the failed list.
            if (Page *page = open.openDocumentPage(entry.path)) {
                print.PrintFileFromBinderNS(*page, c.settings.pHead, texts);
            } else {
                Page fresh;
                fresh.pIdxPath = entry.path;
                if (!print.InitAppBinderPrintNS(fresh, c.settings.pHead, texts))
                    failed << entry.name;
            }
        }
    }
    // Reached even when documents failed, so a job that has begun is finished before the failures
    // are reported.
    print.finish();
    reportFailed(parent, failed);
}

} // namespace pinloft
