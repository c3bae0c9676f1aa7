/*
 * Takes a print from the saved page setup through the dialog to a finished job, for one page or
 * for a binder of many. The layout is fixed once the dialog is accepted, and the PrintJob is made
 * from it. Ending the job comes before the check for failure, and only a good print to a PDF file
 * then has its text set. A binder runs begin() first, then its documents, then finish().
 */
#include "document/widgets/printcommand.h"

#include "common/printdialog.h"
#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "document/page/page.h"
#include "document/export/pdftextlayer.h"

namespace pinloft {

namespace {

// The job's paper as the dialog left it, placed by the page setup's margins.
QPageLayout jobLayout(const QPrinter &printer)
{
    // Only paper size and orientation come from the dialog; the margins are the saved setup's,
    // asked for in points to match the unit of the new layout.
    const QPageLayout chosen = printer.pageLayout();
    return QPageLayout(chosen.pageSize(), chosen.orientation(), gPrintDialog().printInfo.margins(QPageLayout::Point),
                       QPageLayout::Point);
}

void reportFailure(QObject *parent)
{
    gCautionDlg1(parent, QStringLiteral("印刷できませんでした。"), QString());
}

bool failed(const QPrinter &printer)
{
    return printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted;
}

// A print to a PDF file gets the text layer of an exported PDF. A file whose text could not be
// set still holds the printed pages.
bool printsToPdfFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

void setPdfText(const QPrinter &printer, const PrintJob &job)
{
    if (printsToPdfFile(printer) && job.pageCount() > 0)
        mendPdfTextFile(printer.outputFileName(), job.drawnText());
}

} // namespace

void preparePrinter(QPrinter &printer)
{
    printer.setPageLayout(gPrintDialog().printInfo);
}

void PrintFileNS(const Page &page, QObject *parent)
{
    // Texts and snapshot are taken before the dialog runs. The page is read once more after it,
    // for the placement, so it must outlive the dialog.
    const HeaderFooterTexts texts = headerFooterTexts(page, printTitle(page), QDateTime::currentDateTime());
    const PageSnapshot snapshot = PageSnapshot::of(page);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // The job, a file printed to and its PDF title are named after the document.
    printer.setDocName(printTitle(page));
    if (!gUi().runPrintDialog(printer, parent))
        return;
    const QPageLayout layout = jobLayout(printer);
    // Full page puts the origin at the paper's corner, so the printer adds no margins to those in
    // layout.
    printer.setFullPage(true);
    PrintJob job(printer, layout, printsToPdfFile(printer));
    const bool printed = job.printSnapshot(snapshot, printPlacement(page, layout), texts);
    // finish() stands first so that the job is ended even when drawing failed.
    if (!job.finish() || !printed || failed(printer)) {
        reportFailure(parent);
        return;
    }
    setPdfText(printer, job);
}

BinderPrint::BinderPrint(QObject *parent) : m_parent(parent), m_printer(QPrinter::HighResolution)
{
    preparePrinter(m_printer);
}

BinderPrint::~BinderPrint() = default;

bool BinderPrint::begin()
{
    if (!gUi().runPrintDialog(m_printer, m_parent))
        return false;
    const QPageLayout layout = jobLayout(m_printer);
    m_printer.setFullPage(true);
    m_job = std::make_unique<PrintJob>(m_printer, layout, printsToPdfFile(m_printer));
    return true;
}

// Does nothing without a job. One failed document marks the whole binder, yet later ones are still
// printed.
void BinderPrint::PrintFileFromBinderNS(const Page &page, qint64 headerChoice, const HeaderFooterTexts &texts)
{
    Q_UNUSED(headerChoice)
    if (m_job && !m_job->printDocument(page, texts))
        m_failed = true;
}

bool BinderPrint::InitAppBinderPrintNS(Page &page, qint64 headerChoice, const HeaderFooterTexts &texts)
{
    if (!page.LoadContent())
        return false;
    page.LinkItemGet();
    PrintFileFromBinderNS(page, headerChoice, texts);
    // True means loaded, not printed: a drawing failure shows only in finish().
    return true;
}

bool BinderPrint::finish()
{
    // No job means begin() was not accepted or the job has already ended, so there is nothing to
    // report.
    if (!m_job)
        return false;
    const bool ended = m_job->finish();
    if (!ended || m_failed || failed(m_printer)) {
        m_job.reset();
        reportFailure(m_parent);
        return false;
    }
    // The text comes from the job, so it is set before the job is dropped.
    setPdfText(m_printer, *m_job);
    m_job.reset();
    return true;
}

} // namespace pinloft
