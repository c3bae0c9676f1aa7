#include "document/export/pdfexport.h"

#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "document/page/page.h"
#include "document/page/exportfile.h"
#include "document/export/pdftextlayer.h"
#include "document/export/printjob.h"
#include "platform/durabledevice.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

namespace pinloft {

namespace {

// Far beyond any sheet; keeps a page size the writer can hold.
constexpr qint64 kMaxPageSide = 200000;

QPageSize pageSizeOf(const DocArea &area)
{
    const double w = double(qBound<qint64>(1, area.width(), kMaxPageSide));
    const double h = double(qBound<qint64>(1, area.height(), kMaxPageSide));
    return QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

bool loadForExport(Page &page)
{
    if (!page.LoadContent())
        return false;
    page.LinkItemGet();
    return true;
}

} // namespace

QString pdfFileName(const QString &chosen)
{
    return gSameText(gExtractExtn(gFileNameOf(chosen)), QStringLiteral("pdf")) ? chosen : chosen + QStringLiteral(".pdf");
}

PdfBook::PdfBook(QIODevice *device, const QString &title) : m_device(device), m_title(title) {}

void PdfBook::expectPages(qint64 pages)
{
    // No run so short that its fonts outweigh its pages: on a machine of many cores a file of
    // a hundred pages would otherwise carry its fonts a dozen times.
    expectPages(pages, int(std::clamp<qint64>(pages / kFewestRunPages, 1, QThread::idealThreadCount())));
}

void PdfBook::expectPages(qint64 pages, int threads)
{
    // Each run embeds its own subsets of the fonts it uses, which costs about as much as
    // drawing a dozen pages and repeats their bytes in the joined file: as few runs as
    // threads draw them.
    m_threads = std::max(1, threads);
    m_runPages = size_t(std::clamp<qint64>((pages + m_threads - 1) / m_threads, 1, qint64(kMostRunPages)));
}

PdfBook::~PdfBook()
{
    finish();
}

std::optional<QByteArray> PdfBook::drawRun(const std::vector<Sheet> &sheets, const QString &title)
{
    QBuffer made;
    made.open(QIODevice::WriteOnly);
    QPdfWriter writer(&made);
    // One device unit per point, and no margins: the painter's origin is the page's corner.
    writer.setResolution(72);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Pinloft"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    PrintJob job(writer, writer.pageLayout(), true);
    for (const Sheet &sheet : sheets) {
        const QPageSize size = pageSizeOf(sheet.area);
        // The size applies to the page that begins next.
        writer.setPageSize(size);
        const PrintPlacement placement{QRectF(QPointF(0, 0), size.size(QPageSize::Point)),
                                       QPointF(double(sheet.area.left), double(sheet.area.top))};
        if (!job.printSnapshot(sheet.doc, placement, sheet.texts))
            return std::nullopt;
    }
    if (!job.finish())
        return std::nullopt;
    // A file whose text could not be set is still the right picture: it is kept as made.
    std::optional<QByteArray> mended = mendPdfText(made.data(), job.drawnText());
    return mended ? std::move(mended) : std::optional<QByteArray>(made.data());
}

bool PdfBook::addPage(const PageSnapshot &doc, const DocArea &area, const HeaderFooterTexts &texts)
{
    if (m_finished)
        return false;
    m_sheets.push_back({doc, area, texts});
    ++m_pages;
    if (m_sheets.size() >= m_runPages)
        startRun();
    return !m_failed;
}

void PdfBook::startRun()
{
    m_runs.add([sheets = std::exchange(m_sheets, {}), title = m_title] { return drawRun(sheets, title); });
    // A run for each thread and one more keep every thread busy while the pages held stay few.
    while (m_runs.pending() > size_t(m_threads))
        takeRun(m_runs.takeNext());
}

void PdfBook::takeRun(std::optional<QByteArray> file)
{
    m_failed = m_failed || !file;
    if (m_failed)
        return;
    if (!m_join && !m_firstRun) {
        m_firstRun = std::move(file);
        return;
    }
    if (!m_join) {
        m_join.emplace(m_device);
        m_failed = !m_join->add(*std::exchange(m_firstRun, std::nullopt));
    }
    m_failed = m_failed || !m_join->add(*file);
}

bool PdfBook::finish()
{
    if (m_finished)
        return *m_finished;
    m_finished = false;
    if (m_runs.pending() == 0 && !m_firstRun && !m_join) {
        // Too few pages for a run of their own: drawn here, the file as its writer made it.
        if (!m_sheets.empty())
            takeRun(drawRun(std::exchange(m_sheets, {}), m_title));
    } else if (!m_sheets.empty()) {
        startRun();
    }
    while (m_runs.pending() > 0)
        takeRun(m_runs.takeNext());
    if (m_failed)
        return false;
    if (m_join)
        m_finished = m_join->finish();
    else
        m_finished = !m_firstRun || m_device->write(*m_firstRun) == m_firstRun->size();
    m_firstRun.reset();
    return *m_finished;
}

bool SaveExportPDFNSX1(PdfBook &book, const Page &page, const HeaderFooterTexts &texts)
{
    return book.addPage(PageSnapshot::of(page), pdfPageArea(page), texts);
}

std::optional<QString> writePdfFile(const QString &path, const QString &title,
                                    const std::function<bool(PdfBook &)> &add, durable::FolderBatch *batch)
{
    // A link at the path is replaced, never written through.
    durable::WriterDevice file(path, batch);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        PdfBook book(&file, title);
        if (!add(book) || book.pageCount() == 0 || !book.finish())
            return !file.failure().isEmpty() ? file.failure() : QStringLiteral("PDFのページを作れませんでした。");
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

void SaveExportPDFNSX(const Page &page, const QString &tabTitle, QObject *parent)
{
    const QString name = nameWithoutExtension(tabTitle);
    const std::optional<QString> chosen = chooseExportFile(QStringLiteral("application/pdf"), tabTitle, parent, page.pDoc);
    if (!chosen)
        return;
    const QString path = pdfFileName(*chosen);
    const HeaderFooterTexts texts = headerFooterTexts(page, name, QDateTime::currentDateTime());
    const PageSnapshot snapshot = PageSnapshot::of(page);
    const DocArea area = pdfPageArea(page);
    const std::optional<QString> failure = writePdfFile(path, name, [&](PdfBook &book) {
        return book.addPage(snapshot, area, texts);
    });
    if (failure)
        gCautionDlg1(parent, QStringLiteral("PDFファイルを書き出せませんでした。"), *failure);
}

bool InitAppBinderPDF(PdfBook &book, Page &page, bool loadFirst, const HeaderFooterTexts &texts)
{
    if (loadFirst && !loadForExport(page))
        return false;
    return SaveExportPDFNSX1(book, page, texts);
}

DocumentPdf DocumentPdf::of(const Page &page)
{
    DocumentPdf pdf;
    pdf.title = page.pDoc.isEmpty() ? untitledName() : nameWithoutExtension(page.documentName());
    pdf.snapshot = PageSnapshot::of(page);
    pdf.area = pdfPageArea(page);
    pdf.texts = headerFooterTexts(page, pdf.title, QDateTime::currentDateTime());
    return pdf;
}

DocumentPdfResult DocumentPdf::write(const QString &path, durable::FolderBatch *batch) const
{
    const std::optional<QString> failure = writePdfFile(path, title, [&](PdfBook &book) {
        return book.addPage(snapshot, area, texts);
    }, batch);
    if (failure)
        return {DocumentPdfResult::WriteFailed, *failure};
    return {};
}

DocumentPdfResult InitAppBinderHTMLPDF(Page &page, const QString &path, qint64 number, qint64 count, bool loadFirst,
                                       durable::FolderBatch *batch)
{
    Q_UNUSED(number)
    Q_UNUSED(count)
    if (loadFirst && !loadForExport(page))
        return {DocumentPdfResult::NotLoaded, {}};
    return DocumentPdf::of(page).write(path, batch);
}

} // namespace pinloft
