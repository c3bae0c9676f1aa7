#include "binder/binderexport.h"

#include "common/htmlheader.h"
#include "document/htmlsafe.h"
#include "document/page.h"
#include "document/pdfexport.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/ownfolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace pinloft {

namespace {

bool saveJpeg(const QString &path, const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return !picture.isNull() && picture.save(&buffer, "JPEG") && durable::writeFile(path, bytes);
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
    m_staged = QDir(scratch.path()).filePath(index.fileName());
    const qint64 count = m_model.pCIcnt;
    for (qint64 k = 1; k <= count; ++k) {
        if (progress)
            progress(k, count);
        const BinderEntry &entry = m_model.at(k);
        if (entry.kind != u"doc")
            continue;
        const bool done = pMode == 2 ? ExportPagePDF(k, count) : ExportPage(k, count);
        if (!done) {
            m_report.failed << documentName(entry);
            m_unwritten.insert(k);
        }
    }
    // The index comes last: it links only to the pages that were written.
    m_report.indexWritten = ExportTop() && putInPlace(batch, QDir(scratch.path()), index.dir());
    return m_report;
}

bool HTMLExportBinder::putInPlace(durable::FolderBatch &batch, const QDir &scratch, const QDir &target)
{
    std::optional<HtmlCaution> refused;
    if (!batch.flush(nullptr))
        refused = cautionOutputFile();
    else
        refused = moveExportIntoPlace(scratch, target, QFileInfo(pHTML).fileName());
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

bool HTMLExportBinder::ownFolder(const QString &name)
{
    const Result made = makeOwnFolder(QFileInfo(pHTML).path(), name);
    if (made)
        return true;
    const HtmlCaution caution = cautionFolder(made.message());
    if (std::find(m_report.cautions.begin(), m_report.cautions.end(), caution) == m_report.cautions.end())
        m_report.cautions.push_back(caution);
    return false;
}

bool HTMLExportBinder::ExportTop()
{
    if (durable::writeFile(m_staged, indexPage().toUtf8()))
        return true;
    m_report.cautions.push_back(cautionOutputFile());
    return false;
}

bool HTMLExportBinder::ExportPage(qint64 k, qint64 count)
{
    const BinderEntry &entry = m_model.at(k);
    Page fresh;
    Page *page = binderDocument(entry, m_open, fresh);
    if (!page) {
        ExportThumbnail(k, nullptr);
        return false;
    }
    // The first document follows its own settings and lends them to the others in mode 1.
    const qint64 mode = m_first ? pMode : 0;
    std::optional<HtmlExportJob> job;
    if (ownFolder(htmlNumber(k)))
        job = SaveExportHTMLFromBinder(*page, m_staged, mode, k, count, m_first ? &*m_first : nullptr);
    if (!m_first)
        m_first = binderPageSettingsOf(*page);
    bool written = false;
    if (job) {
        const HtmlExportResult result = HTMLexport(*job).Export();
        m_report.cautions.insert(m_report.cautions.end(), result.cautions.begin(), result.cautions.end());
        written = result.written;
    }
    ExportThumbnail(k, page == &fresh ? nullptr : page);
    return written;
}

bool HTMLExportBinder::ExportPagePDF(qint64 k, qint64 count)
{
    const BinderEntry &entry = m_model.at(k);
    const QString folder = binderDocumentFolder(m_staged, k);
    const QString nnnn = htmlNumber(k);
    if (!ownFolder(nnnn) || !QDir().mkpath(folder)) {
        ExportThumbnail(k, nullptr);
        return false;
    }
    const QString target = QDir(folder).filePath(QStringLiteral("p") + nnnn + QStringLiteral(".pdf"));
    Page *open = m_open.openDocumentPage(entry.path);
    Page fresh;
    fresh.pIdxPath = entry.path;
    const DocumentPdfResult result = InitAppBinderHTMLPDF(open ? *open : fresh, target, k, count, !open);
    ExportThumbnail(k, open);
    return result.status == DocumentPdfResult::Written;
}

QImage HTMLExportBinder::thumbnail(const Page *open, const QImage &preview, const BinderEntry &entry)
{
    if (open) {
        const QImage page = SaveExportHTML2(*open);
        const int w = page.width() / 5, h = page.height() / 5;
        if (w > 0 && h > 0)
            return page.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

void HTMLExportBinder::ExportThumbnail(qint64 k, const Page *open)
{
    const BinderEntry &entry = m_model.at(k);
    const QImage preview = open ? QImage() : m_thumbnails.get(m_model.pCId[k], entry);
    const QDir folder = QFileInfo(m_staged).dir();
    if (!ownFolder(pImageF) || !folder.mkpath(pImageF))
        return;
    saveJpeg(folder.filePath(pImageF + QStringLiteral("/tn") + htmlNumber(k) + QStringLiteral(".jpg")),
             thumbnail(open, preview, entry));
}

} // namespace pinloft
