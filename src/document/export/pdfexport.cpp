#include "document/export/pdfexport.h"

#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "document/page/page.h"
#include "document/page/exportfile.h"
#include "document/export/pdftextlayer.h"
#include "platform/durabledevice.h"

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

PdfBook::PdfBook(QIODevice *device, const QString &title) : m_device(device)
{
    m_made.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_made);
    // One device unit per point, and no margins: the painter's origin is the page's corner.
    m_writer->setResolution(72);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Pinloft"));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    m_job = std::make_unique<PrintJob>(*m_writer, m_writer->pageLayout(), true);
}

PdfBook::~PdfBook()
{
    finish();
}

bool PdfBook::addPage(const PageSnapshot &doc, const DocArea &area, const HeaderFooterTexts &texts)
{
    const QPageSize size = pageSizeOf(area);
    // The size applies to the page that begins next.
    m_writer->setPageSize(size);
    const PrintPlacement placement{QRectF(QPointF(0, 0), size.size(QPageSize::Point)),
                                   QPointF(double(area.left), double(area.top))};
    return m_job->printSnapshot(doc, placement, texts);
}

bool PdfBook::finish()
{
    if (m_finished)
        return *m_finished;
    bool ended = m_job->finish();
    if (ended && m_job->pageCount() > 0) {
        // A file whose text could not be set is still the right picture: it is kept as made.
        const std::optional<QByteArray> mended = mendPdfText(m_made.data(), m_job->drawnText());
        const QByteArray &bytes = mended ? *mended : m_made.data();
        ended = m_device->write(bytes) == bytes.size();
    }
    m_made.close();
    m_made.setData(QByteArray());
    m_finished = ended;
    return ended;
}

int PdfBook::pageCount() const
{
    return m_job->pageCount();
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
