/*
 * Builds a page's HTML in memory and writes it with its pictures, either into a scratch folder
 * that is moved into place at the end or straight into the folder of the job's batch. Export
 * resets the state and calls writeAll, which lays out the page and then adds the spacer picture in
 * table mode. The file helpers record failures in m_failed rather than stopping the layout, and
 * Export checks it before anything is placed. Planning runs the same layout with m_planning set,
 * so the helpers collect names instead of writing.
 */
#include "document/export/htmlpage.h"

#include "common/encodepicture.h"
#include "common/htmlheader.h"
#include "document/export/exportplace.h"
#include "document/export/htmlsafe.h"
#include "platform/durablefile.h"
#include "platform/durablefolder.h"
#include "platform/ownfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// The spacer picture lives in a resource of the document library.
static void initHtmlSpacerResource()
{
    // The macro declares a function at global scope, so this call has to stay outside the
    // namespace. It also makes the linker keep the resource when the library is linked statically.
    Q_INIT_RESOURCE(htmlspacer);
}

namespace pinloft {

TableFileHtml &installedTableFileHtml()
{
    // Holds an empty function until a reader is installed, so callers test it before the call.
    static TableFileHtml reader;
    return reader;
}

void setTableFileHtml(TableFileHtml reader)
{
    installedTableFileHtml() = std::move(reader);
}

HtmlCaution cautionOutputFile()
{
    return {QStringLiteral("出力ファイルを開けませんでした。"), QStringLiteral("使用中なら閉じてから再度処理して下さい。")};
}

HtmlCaution cautionSpacerMissing()
{
    return {QStringLiteral("dataフォルダにbg0000.gifがありません。"), QStringLiteral("手作業で配置して下さい。")};
}

HtmlCaution cautionFolder(const QString &why)
{
    return {QStringLiteral("書き出し先のフォルダを使えませんでした。"), why};
}

HtmlCaution cautionNoPicture(const QString &name)
{
    return {QStringLiteral("画像を書き出せませんでした。"), name};
}

HtmlCaution cautionNoMemory()
{
    return {QStringLiteral("領域を確保できません。メモリの割り当てを増やして再度処理してみて下さい。"), QString()};
}

bool isHtmlTextKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("text"),     QStringLiteral("textFile"), QStringLiteral("webFile"),
                                   QStringLiteral("mailFile"), QStringLiteral("child"),    QStringLiteral("binder")};
    return kinds.contains(kind);
}

QString htmlNumber(qint64 n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QByteArray encodeJpeg(const QImage &picture)
{
    // Qt's writer copies 24-bit rows to the encoder whole, where it splits 32-bit pixels one
    // by one; Qt's own conversion does that several times faster. The encoder sees the same
    // bytes either way, so the file is the same. Only opaque pixels convert so plainly.
    if (picture.format() == QImage::Format_RGB32)
        return encodePicture(picture.convertToFormat(QImage::Format_RGB888), "JPEG");
    return encodePicture(picture, "JPEG");
}

// The job is held by reference and the flag by pointer: both have to outlive the export.
// startHtmlExport keeps them in the task's closure.
HTMLexport::HTMLexport(const HtmlExportJob &job, const std::atomic<bool> *cancel) : m_job(job), m_cancel(cancel) {}

qint64 HTMLexport::itemCount() const
{
    // Cards are numbered from 1 and element 0 is not counted, so the highest usable number is the
    // size less one. With an itemCount of 5 but only 4 elements the result is 3; an empty list
    // gives -1 and the card loops do not run.
    return std::min<qint64>(m_job.page.itemCount, m_job.page.items.size() - 1);
}

HtmlExportResult HTMLexport::Export()
{
    m_result = {};
    m_failed = false;
    m_madeFolder.clear();
    m_written.clear();
    const QFileInfo target(m_job.pHTML);
    const QDir folder = target.dir();
    // Refused before any file is made: a path without a file name, a folder, or an existing page
    // that is write-protected.
    if (target.fileName().isEmpty() || target.isDir() || (target.exists() && !target.isWritable())) {
        CautionDlgTimer(cautionOutputFile());
        return m_result;
    }
    // In a folder that is itself a scratch folder (a binder's site), nobody looks before that
    // folder's own export moves it into place and flushes it: the files are written where they
    // belong, and a page that fails takes its files away again.
    if (m_job.batch) {
        m_batch = m_job.batch;
        const bool whole = writeAll(folder);
        if (whole && !m_failed) {
            m_result.written = true;
            return m_result;
        }
        // A false writeAll was cancelled or has added its caution already. A true one can still
        // hide a file that failed during the layout, which only m_failed shows.
        if (whole && !m_reported)
            CautionDlgTimer(cautionOutputFile());
        for (const QString &path : std::as_const(m_written))
            QFile::remove(path);
        return m_result;
    }
    // The page's files are made in a scratch folder beside the page and moved into place once
    // all of them are written.
    ExportScratch scratch(folder.filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".export-XXXXXX")));
    if (!scratch.isValid()) {
        CautionDlgTimer(cautionOutputFile());
        return m_result;
    }
    const QDir work(scratch.path());
    // The scratch folder's files are made durable together before any of them moves.
    durable::FolderBatch batch(scratch.path());
    m_batch = &batch;
    if (!writeAll(work))
        return m_result;
    ExportPlacement placement(work, folder, target.fileName());
    // After a failure neither this nor the flush below is run, and returning early leaves the
    // user's folder without the new files.
    if (!m_failed)
        placement.prepare(); // before the flush, which makes what it links durable too
    if (m_failed || !batch.flush()) {
        if (!m_reported)
            CautionDlgTimer(cautionOutputFile());
        return m_result;
    }
    // A value means the placement was refused and carries the reason; only without one does the
    // export count as written.
    if (const std::optional<HtmlCaution> refused = placement.commit()) {
        CautionDlgTimer(*refused);
        return m_result;
    }
    scratch.moved();
    m_result.written = true;
    return m_result;
}

QStringList HTMLexport::plannedFiles()
{
    // The empty QDir arguments are never used for paths, as the helpers return in planning mode
    // before they touch the disk.
    m_planning = true;
    m_planned.clear();
    ExportPage(QDir());
    if (m_job.pMode == 1)
        CopyGIF(QDir());
    m_planning = false;
    // What the dry run left in the result and the failure flags is dropped, so it does not leak
    // into a later Export.
    m_result = {};
    m_failed = m_reported = false;
    // The page is written last; it leads the list.
    m_planned.removeAll(QFileInfo(m_job.pHTML).fileName());
    // For a page a.html in picture mode with a text page, the layout collects image/p0001.jpg,
    // t0001.html, a.html; the list returned is a.html, image/p0001.jpg, t0001.html.
    m_planned.prepend(QFileInfo(m_job.pHTML).fileName());
    m_planned.removeDuplicates();
    return std::exchange(m_planned, {});
}

bool HTMLexport::writeAll(const QDir &work)
{
    if (!ExportPage(work)) {
        m_result.cancelled = cancelled();
        return false;
    }
    // The return value is ignored on purpose of the flow: a missing spacer leaves only a caution
    // and the page is still exported, while a failed write has set m_failed.
    if (m_job.pMode == 1)
        CopyGIF(work);
    if (cancelled()) {
        m_result.cancelled = true;
        return false;
    }
    return true;
}

bool HTMLexport::ExportPage(const QDir &scratch)
{
    QString page;
    QTextStream out(&page);
    gHTMLHeader(out, m_job.pTitle, m_job.pBgclr);
    if (m_job.pMode == 0)
        Mode1(scratch, out);
    else if (m_job.pMode == 1)
        Mode2(scratch, out);
    if (!m_job.pTop.isEmpty()) {
        // The page of a binder document lies in its own folder beside the index, hence one level
        // up.
        out << "<BR>\n";
        out << "<A href=\"../" << htmlText(htmlFileLink(m_job.pTop)) << "\">戻る</A>\n";
    }
    out << "\n</BODY>\n</HTML>\n";
    // The stream buffers its output; without the flush the string could lack the end of the page.
    out.flush();
    // A cancelled card loop stops midway, so the text may be incomplete and must not be written.
    if (cancelled())
        return false;
    if (!writeText(scratch, QFileInfo(m_job.pHTML).fileName(), page)) {
        CautionDlgTimer(cautionOutputFile());
        return false;
    }
    return true;
}

void HTMLexport::Mode1(const QDir &scratch, QTextStream &out)
{
    const QString picture = m_job.pImageF + QStringLiteral("/p") + m_job.pFname + QStringLiteral(".jpg");
    // The result is not needed here: a failure sets m_failed and Export then rejects the whole
    // page.
    saveJpeg(scratch, picture, m_job.pOffScr);
    const QString src = htmlText(htmlFileLink(picture));
    if (!m_job.pTxt) {
        out << "<IMG src=\"" << src << "\">\n";
        return;
    }
    // An image map without areas is avoided: with no text card there is neither a map nor a text
    // page.
    if (!TextItemExist()) {
        out << "<IMG src=\"" << src << "\" border=\"0\">\n";
        return;
    }
    out << "<IMG src=\"" << src << "\" border=\"0\" usemap=\"#umap\">\n";
    out << "<MAP name=\"umap\">\n";
    const QString textPage = htmlText(htmlFileLink(QStringLiteral("t") + m_job.pFname + QStringLiteral(".html")));
    for (qint64 n = 1; n <= itemCount() && !cancelled(); ++n) {
        const ItemRecord &item = record(n);
        if (!isHtmlTextKind(item.kind.value_or(QString())))
            continue;
        // Map coordinates count from the picture's corner. With pX 100, a card at x 130 and 50
        // wide spans 30 to 80.
        const qint64 left = item.x.value_or(0) - m_job.pX;
        const qint64 top = item.y.value_or(0) - m_job.pY;
        // The fragment is the card's number, the same one that PutTextFile gives its anchor.
        out << "<AREA shape=\"rect\" href=\"" << textPage << '#' << n << "\" coords=\"" << left << ',' << top << ','
            << left + item.w.value_or(0) << ',' << top + item.h.value_or(0) << "\">\n";
    }
    out << "</MAP>\n";
    PutTextFile(scratch);
}

bool HTMLexport::TextItemExist() const
{
    for (qint64 n = 1; n <= itemCount(); ++n) {
        if (isHtmlTextKind(record(n).kind.value_or(QString())))
            return true;
    }
    return false;
}

bool HTMLexport::CopyGIF(const QDir &scratch)
{
    if (m_planning) {
        m_planned << m_job.pImageF + QStringLiteral("/bg0000.gif");
        return true;
    }
    initHtmlSpacerResource();
    // The built-in picture comes first; the data folder beside the program is the fallback.
    QFile spacer(QStringLiteral(":/data/bg0000.gif"));
    if (!spacer.exists())
        spacer.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/bg0000.gif")));
    if (!spacer.open(QIODevice::ReadOnly)) {
        CautionDlgTimer(cautionSpacerMissing());
        return false;
    }
    const QByteArray bytes = spacer.readAll();
    const QString name = m_job.pImageF + QStringLiteral("/bg0000.gif");
    // The picture folder is made here too, since a page without any saved picture has not made it;
    // mkpath also succeeds when it exists.
    if (!scratch.mkpath(m_job.pImageF) || !durable::writeFile(writing(scratch.filePath(name)), bytes, m_batch)) {
        m_failed = true;
        return false;
    }
    return true;
}

namespace {

bool writeJpeg(const QString &path, const QImage &picture, durable::FolderBatch *batch)
{
    const QByteArray bytes = encodeJpeg(picture);
    // Empty bytes mean the encoding failed, and no empty file is written for it.
    return !bytes.isEmpty() && durable::writeFile(path, bytes, batch);
}

} // namespace

bool HTMLexport::saveJpeg(const QDir &scratch, const QString &name, const QImage &picture)
{
    if (m_planning) {
        m_planned << name;
        return true;
    }
    // The page names the picture: without it the page is not what the user asked for.
    if (picture.isNull()) {
        CautionDlgTimer(cautionNoPicture(name));
        // m_reported keeps Export from adding the general output caution to this one.
        m_failed = m_reported = true;
        return false;
    }
    const QString folder = QFileInfo(name).path();
    // Pictures in a row share a folder, so it is made once and remembered.
    if (folder != m_madeFolder) {
        if (!scratch.mkpath(folder)) {
            m_failed = true;
            return false;
        }
        m_madeFolder = folder;
    }
    if (!m_encoders) {
        if (writeJpeg(writing(scratch.filePath(name)), picture, m_batch))
            return true;
        m_failed = true;
        return false;
    }
    // The closure holds its own QImage, which shares the pixels and keeps them alive until the
    // encoder is done.
    m_encoders->add([picture] { return encodeJpeg(picture); });
    // Each picture added needs exactly one path, in the same order. True then only means handed
    // over; a later failure shows in m_failed.
    m_encodedPaths.push_back(writing(scratch.filePath(name)));
    takeEncoded(m_encoders->ahead());
    return true;
}

void HTMLexport::takeEncoded(size_t keep)
{
    // Oldest first, until no more than keep are left: with 9 pending and a keep of 6, three are
    // written. A keep of 0 empties the queue.
    while (m_encoders && m_encoders->pending() > keep) {
        const QByteArray bytes = m_encoders->takeNext();
        const QString path = m_encodedPaths.front();
        // Removed even when the encoding failed, or later pictures would get the wrong names.
        m_encodedPaths.pop_front();
        if (bytes.isEmpty() || !durable::writeFile(path, bytes, m_batch))
            m_failed = true;
    }
}

bool HTMLexport::writeText(const QDir &scratch, const QString &name, const QString &text)
{
    if (m_planning) {
        m_planned << name;
        return true;
    }
    if (!durable::writeFile(writing(scratch.filePath(name)), text.toUtf8(), m_batch)) {
        m_failed = true;
        return false;
    }
    return true;
}

} // namespace pinloft
