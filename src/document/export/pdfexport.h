#pragma once
// PDF export: a document as one page of its own size, at one point per document pixel, with
// its header and footer. One PdfBook writes any number of documents into one file, each page
// at its own document's size, which the binder's merged PDF uses.
#include "document/page/contentbounds.h"
#include "document/page/headerfooter.h"
#include "document/export/pdfjoin.h"
#include "document/page/pagesnapshot.h"
#include "common/orderedwork.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace pinloft {

namespace durable {
class FolderBatch;
}

class Page;

class PdfBook
{
public:
    // Writes to device, which must be open for writing and outlive the book.
    explicit PdfBook(QIODevice *device, const QString &title = QString());
    ~PdfBook();
    PdfBook(const PdfBook &) = delete;
    PdfBook &operator=(const PdfBook &) = delete;

    // The number of pages the caller means to add, shared out among as many runs as threads
    // (the pages are drawn in runs on the pool's threads, each run into a file of its own, the
    // files joined in order at the end; without this, runs of the most pages a run holds).
    // Without threads, as many as the machine has, but no run of fewer than kFewestRunPages.
    void expectPages(qint64 pages);
    void expectPages(qint64 pages, int threads);

    // Adds the area of the document as the next page: document point (area.left, area.top)
    // at the page's top-left corner, the page area.width() by area.height() points. The page
    // is drawn later, with others, on a thread of the pool; false when an earlier page could
    // not be drawn.
    bool addPage(const PageSnapshot &doc, const DocArea &area, const HeaderFooterTexts &texts);
    // Ends the file, its text layer set to the text drawn (pdftextlayer.h); false when it
    // could not be completed, a page could not be drawn among them. A book without pages
    // writes nothing.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    // Bounds the documents' snapshots held while runs are drawn.
    static constexpr size_t kMostRunPages = 50;
    static constexpr qint64 kFewestRunPages = 25;
    struct Sheet {
        PageSnapshot doc;
        DocArea area;
        HeaderFooterTexts texts;
    };
    // One file of the sheets, its text mended; nothing when a page could not be drawn.
    static std::optional<QByteArray> drawRun(const std::vector<Sheet> &sheets, const QString &title);
    // The pages gathered so far drawn as the next run, beside this thread.
    void startRun();
    // The oldest run's file taken into the book.
    void takeRun(std::optional<QByteArray> file);

    QIODevice *m_device;
    QString m_title;
    // The pages of the next run.
    std::vector<Sheet> m_sheets;
    // Each run's file, its text mended; nothing for a run that failed.
    OrderedWork<std::optional<QByteArray>> m_runs;
    // The first run's file, written as it is unless another run follows.
    std::optional<QByteArray> m_firstRun;
    std::optional<PdfJoin> m_join;
    size_t m_runPages = kMostRunPages;
    int m_threads = 1;
    int m_pages = 0;
    bool m_failed = false;
    std::optional<bool> m_finished;
};

// The document's page (its sheet, or its contents when the sheet is unbounded) into the book.
bool SaveExportPDFNSX1(PdfBook &book, const Page &page, const HeaderFooterTexts &texts);

// The chosen file name with ".pdf" added unless it already ends so.
QString pdfFileName(const QString &chosen);

// A PDF file of pages written whole or not at all: nothing when written, else the reason.
// add is called once with the book. A file of a batch's folder is flushed with the batch.
std::optional<QString> writePdfFile(const QString &path, const QString &title,
                                    const std::function<bool(PdfBook &)> &add, durable::FolderBatch *batch = nullptr);

// The board's "FileExportPDF": asks for the file in the document folder (the tab title without
// its extension suggested), then writes the document's page with the header and footer its
// settings ask for, the tab title naming it. A failed write is reported.
void SaveExportPDFNSX(const Page &page, const QString &tabTitle, QObject *parent);

// The binder's merged PDF: the document's page into the binder's book. With loadFirst the
// document (given only pIdxPath) is loaded and its links refreshed first; false when it could
// not be loaded, and nothing is added.
bool InitAppBinderPDF(PdfBook &book, Page &page, bool loadFirst, const HeaderFooterTexts &texts);

// The binder's HTML export in its PDF mode: the document's own PDF file at path, the header
// naming the document by its file (untitled without one). The number and count of the
// document in the binder are not used.
struct DocumentPdfResult {
    enum Status { Written, NotLoaded, WriteFailed } status = Written;
    QString detail; // why the write failed
};
DocumentPdfResult InitAppBinderHTMLPDF(Page &page, const QString &path, qint64 number, qint64 count, bool loadFirst,
                                       durable::FolderBatch *batch = nullptr);

// What a document's own PDF file is made from, read from the document on the thread that
// holds it; the file is then drawn and written on any thread, while that thread goes on.
struct DocumentPdf {
    QString title;
    PageSnapshot snapshot;
    DocArea area;
    HeaderFooterTexts texts;

    static DocumentPdf of(const Page &page);
    // The file at path, written whole or not at all.
    DocumentPdfResult write(const QString &path, durable::FolderBatch *batch = nullptr) const;
};

} // namespace pinloft
