#include "binder/binderexport.h"

#include "binder/binderscan.h"

#include "common/htmlheader.h"
#include "common/orderedwork.h"
#include "document/export/exportplace.h"
#include "document/export/htmlsafe.h"
#include "document/page/page.h"
#include "document/export/pdfexport.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/ownfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTextStream>

#include <QScopeGuard>

#include <algorithm>

namespace pinloft {

namespace {

bool saveJpeg(const QString &path, const QImage &picture, durable::FolderBatch *batch)
{
    const QByteArray bytes = encodeJpeg(picture);
    return !bytes.isEmpty() && durable::writeFile(path, bytes, batch);
}

} // namespace

QString binderExportFailureMessage()
{
    return QStringLiteral("書き出せなかった書類があります。");
}

HTMLExportBinder::HTMLExportBinder(const BinderModel &model, BinderOpenDocuments &open, BinderThumbnails &thumbnails)
    : m_model(model), m_open(open), m_thumbnails(thumbnails)
{
}

QString HTMLExportBinder::documentName(const BinderEntry &entry) const
{
    return entry.name.isEmpty() ? QFileInfo(entry.path).fileName() : entry.name;
}

BinderExportReport HTMLExportBinder::Export(const std::function<void(qint64, qint64)> &progress)
{
    m_report = {};
    m_first.reset();
    m_thumbs.reset();
    m_unwritten.clear();
    // Every file is written into a scratch folder beside the index, made durable in one pass
    // and then moved into place, the index last, so the index never names a page that is not
    // whole on the disk.
    const QFileInfo index(pHTML);
    ExportScratch scratch(index.dir().filePath(QStringLiteral(".") + index.fileName() + QStringLiteral(".export-XXXXXX")));
    if (index.fileName().isEmpty() || !scratch.isValid()) {
        m_report.cautions.push_back(cautionOutputFile());
        return m_report;
    }
    durable::FolderBatch batch(scratch.path());
    m_batch = &batch;
    const auto unset = qScopeGuard([this] { m_batch = nullptr; });
    m_staged = QDir(scratch.path()).filePath(index.fileName());
    const qint64 count = m_model.pCIcnt;
    std::vector<qint64> documents;
    for (qint64 k = 1; k <= count; ++k) {
        if (m_model.at(k).kind == u"doc")
            documents.push_back(k);
    }
    qint64 shown = 0;
    const auto showUpTo = [&](qint64 k) {
        while (shown < k) {
            ++shown;
            if (progress)
                progress(shown, count);
        }
    };
    size_t next = 0;
    // Unless each page follows its own settings (mode 0) or is a PDF, the first document that
    // loads lends its settings to the others: the documents up to it go one by one.
    while (next < documents.size() && pMode != 0 && pMode != 2 && !m_first) {
        const qint64 k = documents[next++];
        showUpTo(k);
        merge(k, exportDocument(documentTask(k)));
    }
    // The others are read, drawn and written side by side; their outcomes are told in display
    // order. One that would ask the user while it loads is loaded here when its turn comes, so
    // the questions come in display order as well.
    OrderedWork<DocumentOutcome> work;
    for (size_t told = next; told < documents.size(); ++told) {
        while (next < documents.size() && work.pending() < work.ahead()) {
            DocumentTask task = documentTask(documents[next++], true);
            if (task.open) { // a tab's document is read on this thread only
                work.add([outcome = exportDocument(task)] { return outcome; });
                continue;
            }
            work.add([this, task = std::move(task)]() mutable {
                const bool previewRead = task.readPreview;
                if (!readQuietly(task))
                    return DocumentOutcome{.askFirst = true};
                DocumentOutcome outcome = exportDocument(task);
                if (previewRead)
                    outcome.preview = task.preview;
                return outcome;
            });
        }
        showUpTo(documents[told]);
        DocumentOutcome outcome = work.takeNext();
        if (outcome.askFirst)
            outcome = exportDocument(documentTask(documents[told]));
        if (outcome.preview) // kept for the binder tab, as a thumbnail it draws is
            m_thumbnails.keep(m_model.pCId[documents[told]], *outcome.preview);
        merge(documents[told], outcome);
    }
    showUpTo(count);
    // The index comes last: it links only to the pages that were written.
    m_report.indexWritten = ExportTop() && putInPlace(batch, QDir(scratch.path()), index.dir());
    if (m_report.indexWritten)
        scratch.moved();
    return m_report;
}

HTMLExportBinder::DocumentTask HTMLExportBinder::documentTask(qint64 k, bool quietly)
{
    const BinderEntry &entry = m_model.at(k);
    DocumentTask task;
    task.k = k;
    task.open = m_open.openDocumentPage(entry.path);
    if (task.open && pMode == 2) {
        task.openPdf = DocumentPdf::of(*task.open);
        task.open = nullptr;
    } else if (!task.open && quietly) {
        // The thumbnails are the binder tab's: one it keeps is taken, one it lacks is read
        // with the document and handed back to it in the outcome.
        task.preview = m_thumbnails.kept(m_model.pCId[k]);
        task.readPreview = task.preview.isNull() && entry.pict;
        task.loaded = std::make_shared<Page>();
        task.loaded->pIdxPath = entry.path;
        task.readQuietly = true;
    } else if (!task.open && !task.openPdf) {
        task.preview = m_thumbnails.get(m_model.pCId[k], entry);
        auto page = std::make_shared<Page>();
        if (binderDocument(entry, nullptr, *page))
            task.loaded = std::move(page);
    }
    if (!m_thumbs) { // the one folder of all thumbnails, checked once
        ThumbsFolder thumbs;
        thumbs.refused = ownFolder(pImageF);
        thumbs.made = !thumbs.refused && QFileInfo(m_staged).dir().mkpath(pImageF);
        m_thumbs = std::move(thumbs);
    }
    task.thumbsRefused = m_thumbs->refused;
    task.thumbsFolder = m_thumbs->made;
    task.first = m_first;
    return task;
}

bool HTMLExportBinder::readQuietly(DocumentTask &task) const
{
    if (task.readQuietly && !task.loaded->LoadQuietly())
        return false;
    task.readQuietly = false;
    if (task.readPreview)
        task.preview = gBinderPreview(m_model.at(task.k));
    task.readPreview = false;
    return true;
}

HTMLExportBinder::DocumentOutcome HTMLExportBinder::exportDocument(const DocumentTask &task) const
{
    DocumentOutcome outcome;
    if (pMode == 2)
        ExportPagePDF(task, outcome);
    else
        ExportPage(task, outcome);
    return outcome;
}

void HTMLExportBinder::merge(qint64 k, const DocumentOutcome &outcome)
{
    for (const auto &[caution, once] : outcome.cautions) {
        if (once)
            tellOnce(caution);
        else
            m_report.cautions.push_back(caution);
    }
    if (!outcome.written) {
        m_report.failed << documentName(m_model.at(k));
        m_unwritten.insert(k);
    }
    if (!m_first)
        m_first = outcome.own;
}

bool HTMLExportBinder::putInPlace(durable::FolderBatch &batch, const QDir &scratch, const QDir &target)
{
    ExportPlacement placement(scratch, target, QFileInfo(pHTML).fileName());
    placement.prepare(); // before the flush, which makes what it links durable too
    std::optional<HtmlCaution> refused;
    if (!batch.flush())
        refused = cautionOutputFile();
    else
        refused = placement.commit();
    if (!refused)
        return true;
    m_report.cautions.push_back(*refused);
    return false;
}

QString HTMLExportBinder::indexPage() const
{
    QString page;
    QTextStream out(&page);
    gHTMLHeader(out, pTitle, pBgclr);
    const QString extension = pMode == 2 ? QStringLiteral(".pdf") : QStringLiteral(".html");
    for (qint64 k = 1; k <= m_model.pCIcnt; ++k) {
        const BinderEntry &entry = m_model.at(k);
        if (entry.kind != u"doc")
            continue;
        const QString nnnn = htmlNumber(k);
        const QString caption = captionRow == 1 ? entry.item : entry.name;
        const bool written = !m_unwritten.contains(k);
        if (written)
            out << "<A href=\"" << htmlText(htmlFileLink(nnnn + QStringLiteral("/p") + nnnn + extension)) << "\">";
        out << "<IMG src=\"" << htmlText(htmlFileLink(pImageF + QStringLiteral("/tn") + nnnn + QStringLiteral(".jpg")))
            << "\" border=\"1\" align=\"middle\"> " << htmlText(caption) << (written ? "</A><BR>\n" : "<BR>\n");
        out << "<BR>\n";
    }
    out << "\n</BODY>\n</HTML>\n";
    out.flush();
    return page;
}

std::optional<HtmlCaution> HTMLExportBinder::ownFolder(const QString &name) const
{
    const Result made = makeOwnFolder(QFileInfo(pHTML).path(), name);
    if (made)
        return std::nullopt;
    return cautionFolder(made.message());
}

void HTMLExportBinder::tellOnce(const HtmlCaution &caution)
{
    if (std::find(m_report.cautions.begin(), m_report.cautions.end(), caution) == m_report.cautions.end())
        m_report.cautions.push_back(caution);
}

bool HTMLExportBinder::ExportTop()
{
    if (durable::writeFile(m_staged, indexPage().toUtf8(), m_batch))
        return true;
    m_report.cautions.push_back(cautionOutputFile());
    return false;
}

void HTMLExportBinder::ExportPage(const DocumentTask &task, DocumentOutcome &outcome) const
{
    const qint64 k = task.k;
    Page *page = task.open ? task.open : task.loaded.get();
    if (!page) {
        ExportThumbnail(task, QImage(), outcome);
        return;
    }
    // The first document follows its own settings and lends them to the others in mode 1.
    const qint64 mode = task.first ? pMode : 0;
    std::optional<HtmlExportJob> job;
    if (const std::optional<HtmlCaution> refused = ownFolder(htmlNumber(k)))
        outcome.cautions.emplace_back(*refused, true);
    else
        job = SaveExportHTMLFromBinder(*page, m_staged, mode, k, m_model.pCIcnt, task.first ? &*task.first : nullptr);
    if (job)
        job->batch = m_batch;
    if (!task.first)
        outcome.own = binderPageSettingsOf(*page);
    if (job) {
        const HtmlExportResult result = HTMLexport(*job).Export();
        for (const HtmlCaution &caution : result.cautions)
            outcome.cautions.emplace_back(caution, false);
        outcome.written = result.written;
    }
    // The thumbnail of a tab's document is its page picture, drawn for the page already.
    const QImage openPage = !task.open ? QImage() : job ? job->pOffScr : SaveExportHTML2(*task.open);
    ExportThumbnail(task, openPage, outcome);
}

void HTMLExportBinder::ExportPagePDF(const DocumentTask &task, DocumentOutcome &outcome) const
{
    const qint64 k = task.k;
    const QString folder = binderDocumentFolder(m_staged, k);
    const QString nnnn = htmlNumber(k);
    const std::optional<HtmlCaution> refused = ownFolder(nnnn);
    if (refused)
        outcome.cautions.emplace_back(*refused, true);
    if (refused || !QDir().mkpath(folder)) {
        ExportThumbnail(task, QImage(), outcome);
        return;
    }
    const QString target = QDir(folder).filePath(QStringLiteral("p") + nnnn + QStringLiteral(".pdf"));
    Page *page = task.loaded.get();
    const DocumentPdfResult result = task.openPdf ? task.openPdf->write(target, m_batch)
                                     : page       ? InitAppBinderHTMLPDF(*page, target, k, m_model.pCIcnt, false, m_batch)
                                                  : DocumentPdfResult{DocumentPdfResult::NotLoaded, {}};
    // A tab's document shows its page as it is, a fifth of its size.
    ExportThumbnail(task, task.openPdf ? SaveExportHTML2(task.openPdf->snapshot) : QImage(), outcome);
    outcome.written = result.status == DocumentPdfResult::Written;
}

QImage HTMLExportBinder::thumbnail(const QImage &openPage, const QImage &preview, const BinderEntry &entry)
{
    if (!openPage.isNull()) {
        const int w = openPage.width() / 5, h = openPage.height() / 5;
        if (w > 0 && h > 0)
            return openPage.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!preview.isNull())
        return preview;
    const int w = entry.w > 0 && entry.w <= 4096 ? int(entry.w) : 120;
    const int h = entry.h > 0 && entry.h <= 4096 ? int(entry.h) : 90;
    QImage blank(w, h, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QPainter g(&blank);
    g.setPen(Qt::black);
    g.drawText(QPointF(8, h / 2.0), QStringLiteral("No Thumbnail"));
    return blank;
}

void HTMLExportBinder::ExportThumbnail(const DocumentTask &task, const QImage &openPage, DocumentOutcome &outcome) const
{
    if (task.thumbsRefused)
        outcome.cautions.emplace_back(*task.thumbsRefused, true);
    if (!task.thumbsFolder)
        return;
    saveJpeg(QFileInfo(m_staged).dir().filePath(pImageF + QStringLiteral("/tn") + htmlNumber(task.k) + QStringLiteral(".jpg")),
             thumbnail(openPage, task.preview, m_model.at(task.k)), m_batch);
}

} // namespace pinloft
