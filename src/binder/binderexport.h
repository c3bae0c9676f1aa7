#pragma once
// The binder's HTML export: an index page listing the documents in display order with their
// thumbnails, and beside it one folder per document, named by its four-digit display
// position, holding the document's page (or its PDF in the PDF mode). A document that cannot
// be exported is reported and the others go on, each keeping its own number.
#include "binder/binderoutput.h"
#include "binder/binderthumbs.h"
#include "document/export/htmlexportjob.h"
#include "document/export/htmlpage.h"
#include "document/export/pdfexport.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace pinloft {

namespace durable {
class FolderBatch;
}

struct BinderExportReport {
    bool indexWritten = false;
    QStringList failed;                // the documents not exported, by their captions
    std::vector<HtmlCaution> cautions; // the page exports' cautions
};

class HTMLExportBinder
{
public:
    HTMLExportBinder(const BinderModel &model, BinderOpenDocuments &open, BinderThumbnails &thumbnails);

    QString pHTML;                               // the index file
    qint64 pBgclr = 0xFFFFFF;
    QString pImageF = QStringLiteral("image");
    qint64 pMode = 0;                            // 0 own settings, 1 the first's, 2 PDF
    QString pTitle;
    qint64 captionRow = 0;                       // 0 file names, 1 Finder comments

    // The whole export; progress (when given) hears each entry's position and the count.
    BinderExportReport Export(const std::function<void(qint64 value, qint64 maximum)> &progress = {});

    // The index page as it is written: a document whose page was not written is listed
    // without a link.
    QString indexPage() const;
    // The thumbnail of a document: the page picture of an open document (null for one not
    // open) at a fifth of its size, else the binder's preview, else a white picture saying
    // "No Thumbnail".
    static QImage thumbnail(const QImage &openPage, const QImage &preview, const BinderEntry &entry);

private:
    // One document's export, made ready on the calling thread and run on any thread: it
    // reads the binder and the document and writes only its own files. A document that is
    // not open is read by the export quietly where it runs; one that cannot be read so (it
    // would ask the user about a damaged file or a missing link target) is loaded on the
    // calling thread, which asks as always, and exported there.
    struct DocumentTask {
        qint64 k = 0;
        Page *open = nullptr;                     // the tab's document
        // In the PDF mode, what the export reads of the tab's document instead: its file and
        // thumbnail are then made wherever the export runs.
        std::optional<DocumentPdf> openPdf;
        std::shared_ptr<Page> loaded;             // else the document read afresh; none when it failed
        bool readQuietly = false;                 // loaded is still to be read, quietly
        QImage preview;                           // the binder's thumbnail of a document not open
        bool readPreview = false;                 // preview is still to be read from the document
        std::optional<HtmlCaution> thumbsRefused; // the thumbnails' folder cannot be used
        bool thumbsFolder = false;                // the thumbnails' folder is made
        std::optional<BinderPageSettings> first;  // the settings the first document lends
    };
    struct DocumentOutcome {
        bool written = false;
        // In the order they arose; a folder's refusal (true) is told once in the report.
        std::vector<std::pair<HtmlCaution, bool>> cautions;
        std::optional<BinderPageSettings> own; // the document's settings, when it loaded
        bool askFirst = false;                 // not exported: the document could not be read quietly
        std::optional<QImage> preview;         // the binder's thumbnail, when the export read it
    };
    // quietly: the document is left to be read where the export runs.
    DocumentTask documentTask(qint64 k, bool quietly = false);
    // Reads what the task left to read; false when the document needs the calling thread.
    bool readQuietly(DocumentTask &task) const;
    DocumentOutcome exportDocument(const DocumentTask &task) const;
    void merge(qint64 k, const DocumentOutcome &outcome);

    bool ExportTop();
    void ExportPage(const DocumentTask &task, DocumentOutcome &outcome) const;
    void ExportPagePDF(const DocumentTask &task, DocumentOutcome &outcome) const;
    // openPage: the page picture of the tab's document, drawn already; null when not open.
    void ExportThumbnail(const DocumentTask &task, const QImage &openPage, DocumentOutcome &outcome) const;
    // Flushes the scratch folder and moves its files into place; a failure is reported.
    bool putInPlace(durable::FolderBatch &batch, const QDir &scratch, const QDir &target);
    // Makes the named folder beside the index file; the refusal when it cannot.
    std::optional<HtmlCaution> ownFolder(const QString &name) const;
    void tellOnce(const HtmlCaution &caution);
    QString documentName(const BinderEntry &entry) const;

    const BinderModel &m_model;
    BinderOpenDocuments &m_open;
    BinderThumbnails &m_thumbnails;
    std::optional<BinderPageSettings> m_first;
    struct ThumbsFolder {
        std::optional<HtmlCaution> refused;
        bool made = false;
    };
    std::optional<ThumbsFolder> m_thumbs; // once the first document's task is made
    BinderExportReport m_report;
    std::set<qint64> m_unwritten; // positions whose page the export could not write
    QString m_staged;             // the index file's place in the scratch folder
    durable::FolderBatch *m_batch = nullptr; // of the scratch folder, while Export runs
};

// The caution shown after an export when some documents could not be written.
QString binderExportFailureMessage();

} // namespace pinloft
