#pragma once
// The HTML export of one page: the page file with its head, a body in image-map mode (one
// picture of the board with a map over its text and link cards, and the linked text page) or
// in table mode (the board cut into table cells along the cards' edges), and the pictures the
// page refers to. Everything is written into a scratch folder beside the page and moved into
// place only when the page is complete, so a cancelled or failed export never leaves a page
// that looks finished. The export reads only its job (a snapshot of the document), so it runs
// on a worker thread; it shows nothing itself but hands its cautions back in the result.
#include "common/orderedwork.h"
#include "document/export/htmlexportjob.h"
#include "document/export/htmltablegrid.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace pinloft {

struct HtmlCaution {
    QString message;
    QString explanation;
    friend bool operator==(const HtmlCaution &, const HtmlCaution &) = default;
};

struct HtmlExportResult {
    bool written = false;   // the page and its files are in place
    bool cancelled = false; // stopped on request; nothing was put in place
    std::vector<HtmlCaution> cautions;
};

// The table file reader's HTML form of a linked table file, empty when it cannot be read;
// what stopped the reading goes to caution, as a message and its explanation. The reader
// lives above the document layer and is installed at start-up.
using TableCaution = std::function<void(const QString &message, const QString &explanation)>;
using TableFileHtml = std::function<QString(const QString &file, const TableCaution &caution)>;
void setTableFileHtml(TableFileHtml reader);
TableFileHtml &installedTableFileHtml();

// The cautions of the export.
HtmlCaution cautionOutputFile();   // a page or text page cannot be created
HtmlCaution cautionSpacerMissing(); // the spacer picture is missing
HtmlCaution cautionNoMemory();     // a picture cannot be made
// A folder the export needs is refused (a link or a file in its place) or cannot be made.
HtmlCaution cautionFolder(const QString &why);
HtmlCaution cautionNoPicture(const QString &name); // a picture the page names cannot be written

// The card kinds that get a text cell, a map area and an anchor on the text page.
bool isHtmlTextKind(const QString &kind);

class HTMLexport
{
public:
    // cancel, when given, is polled while the export runs.
    explicit HTMLexport(const HtmlExportJob &job, const std::atomic<bool> *cancel = nullptr);

    // The whole export.
    HtmlExportResult Export();
    // The files the export would write, by their paths relative to the page's folder (the
    // page first), found by laying the page out without drawing or writing anything.
    QStringList plannedFiles();

    // The pieces, each writing into the scratch folder that Export sets up.
    bool TextItemExist() const;
    QString GetTextString(qint64 n, const QString &kind, bool styled, qint64 flags) const;
    QString GetTextStringStyl(qint64 n, qint64 flags) const;
    QString GetBkClr(qint64 n) const;
    QImage PutPictFileOffscr(qint64 n);
    QImage PutPictFileOrg(qint64 n);

private:
    // The page and its files written into work; false when the page failed (and was told) or
    // was cancelled.
    bool writeAll(const QDir &work);
    bool ExportPage(const QDir &scratch);
    void Mode1(const QDir &scratch, QTextStream &out);
    void Mode2(const QDir &scratch, QTextStream &out);
    void PutTextFile(const QDir &scratch);
    void PutPictFile(const QDir &scratch, qint64 n);
    void PutSpacerFile(const QDir &scratch, qint64 number, qint64 x, qint64 y, qint64 width, qint64 height);
    // A table file card as HTML; what its reader cannot read is reported as the export's caution.
    QString GetTbloString(qint64 n);
    bool CopyGIF(const QDir &scratch);
    void CautionDlgTimer(const HtmlCaution &caution) { m_result.cautions.push_back(caution); }
    bool saveJpeg(const QDir &scratch, const QString &name, const QImage &picture);
    // Writes the pictures handed to the encoders, all of them or up to the few that keep the
    // encoders busy.
    void takeEncoded(size_t keep);
    bool writeText(const QDir &scratch, const QString &name, const QString &text);
    // The path of a file about to be written, noted so that a failed page can take it away.
    const QString &writing(const QString &path) { return m_written.emplace_back(path); }
    // The caution when the files could not all be put in place; nothing when they were.
    bool cancelled() const { return m_cancel && m_cancel->load(); }

    const ItemRecord &record(qint64 n) const { return m_job.page.items[n]; }
    qint64 itemCount() const;

    const HtmlExportJob &m_job;
    const std::atomic<bool> *m_cancel;
    durable::FolderBatch *m_batch = nullptr; // that every file of the page is written with
    HtmlExportResult m_result;
    bool m_failed = false; // a file of the page could not be written
    bool m_reported = false; // the failure has been told with its own caution
    QString m_madeFolder;     // the folder of the last picture, made already
    QStringList m_written;    // every file the export began to write
    bool m_planning = false;  // only the names are taken, into m_planned
    QStringList m_planned;
    // While the table is cut, its many small pictures are encoded side by side. Their files
    // are written here, one after the other: files made in one folder from several threads
    // queue for the folder's lock anyway.
    OrderedWork<QByteArray> *m_encoders = nullptr;
    std::deque<QString> m_encodedPaths; // the files of the pictures with the encoders, in order
};

// The four-digit number of file and folder names ("0007", "12345").
QString htmlNumber(qint64 n);

// The JPEG file of an export's picture; empty for a null picture.
QByteArray encodeJpeg(const QImage &picture);

} // namespace pinloft
