#pragma once
// The HTML export of one page: the page file with its head, a body in image-map mode (one
// picture of the board with a map over its text and link cards, and the linked text page) or
// in table mode (the board cut into table cells along the cards' edges), and the pictures the
// page refers to. Everything is written into a scratch folder beside the page and moved into
// place only when the page is complete, so a cancelled or failed export never leaves a page
// that looks finished. The export reads only its job (a snapshot of the document), so it runs
// on a worker thread; it shows nothing itself but hands its cautions back in the result.
#include "common/orderedwork.h"
#include "document/htmlexportjob.h"
#include "document/htmltablegrid.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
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

// The table file reader's HTML form of a linked table file, empty when it cannot be read.
// The reader lives above the document layer and is installed at start-up.
using TableFileHtml = std::function<QString(const QString &file)>;
void setTableFileHtml(TableFileHtml reader);
TableFileHtml &installedTableFileHtml();

// The cautions of the export.
HtmlCaution cautionOutputFile();   // a page or text page cannot be created
HtmlCaution cautionSpacerMissing(); // the spacer picture is missing
HtmlCaution cautionNoMemory();     // a picture cannot be made
// A folder the export needs is refused (a link or a file in its place) or cannot be made.
HtmlCaution cautionFolder(const QString &why);
HtmlCaution cautionNoPicture(const QString &name); // a picture the page names cannot be written

// Moves every file of a filled and flushed scratch folder to the same place under target,
// pageName (the page that names the others) last, then flushes the folders it moved into in
// one pass. The folders are made (or found real) first, so a refused one leaves nothing moved.
// A file it replaces is kept in the scratch folder, to be freed with it.
std::optional<HtmlCaution> moveExportIntoPlace(const QDir &scratch, const QDir &target, const QString &pageName);

// The scratch folder of an export, made beside its target from a QTemporaryDir template. It
// ends up holding the files the export replaced, and freeing those waits on the disk: it is
// removed on a thread of its own, so the user does not wait for it.
class ExportScratch
{
public:
    explicit ExportScratch(const QString &templatePath);
    ~ExportScratch();
    ExportScratch(const ExportScratch &) = delete;
    ExportScratch &operator=(const ExportScratch &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // Its files are in place: what is left is freed on a thread.
    void moved() { m_moved = true; }

private:
    QTemporaryDir m_dir;
    bool m_moved = false;
};

// The card kinds that get a text cell, a map area and an anchor on the text page.
bool isHtmlTextKind(const QString &kind);

class HTMLexport
{
public:
    // cancel, when given, is polled while the export runs.
    explicit HTMLexport(const HtmlExportJob &job, const std::atomic<bool> *cancel = nullptr);

    // The whole export.
    HtmlExportResult Export();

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
    QString GetTbloString(qint64 n) const;
    bool CopyGIF(const QDir &scratch);
    void CautionDlgTimer(const HtmlCaution &caution) { m_result.cautions.push_back(caution); }
    bool saveJpeg(const QDir &scratch, const QString &name, const QImage &picture);
    // Takes the outcomes of the pictures handed to the encoders, all of them or up to the
    // few that keep them busy.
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
    HtmlExportResult m_result;
    bool m_failed = false; // a file of the page could not be written
    bool m_reported = false; // the failure has been told with its own caution
    QString m_madeFolder;     // the folder of the last picture, made already
    QStringList m_written;    // every file the export began to write
    // While the table is cut, its many small pictures are encoded and written side by side.
    OrderedWork<bool> *m_encoders = nullptr;
};

// The four-digit number of file and folder names ("0007", "12345").
QString htmlNumber(qint64 n);

} // namespace pinloft
