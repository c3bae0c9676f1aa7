/*
 * Builds the job that describes an HTML export, either for one document or for a numbered document
 * of a binder. Both ways go through jobOf, which takes a snapshot of the page, paints the board
 * picture from it and copies the sheet settings; the page settings are added afterwards. The
 * single export asks the user for a file and for consent to replace existing ones, while the
 * binder export derives its paths from the index file and the number. An empty optional means that
 * no job was made.
 */
#include "document/export/htmlexportjob.h"

#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/filenames.h"
#include "document/page/crosscheck.h"
#include "document/draw/drawcanvas.h"
#include "document/page/exportfile.h"
#include "document/export/htmlpage.h"
#include "document/page/page.h"
#include "platform/ownfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <sys/stat.h>

namespace pinloft {

namespace {

qint64 pref(const Page &page, int index)
{
    return page.pPref[index];
}

QString fileTitle(const Page &page)
{
    return page.documentName();
}

// The job's page settings from the document's own settings.
void ownSettings(const Page &page, HtmlExportJob &job)
{
    const BinderPageSettings s = binderPageSettingsOf(page);
    job.pMode = s.pPageMode;
    job.pTxt = s.pPageTxt;
    job.pSyl = s.pPageSyl;
    job.pPict = s.pPagePict;
    job.pTitle = s.pPageTitle ? fileTitle(page) : QString();
    job.pBgclr = s.pPageBgclr;
}

// Leaves pMode, pTxt, pSyl, pPict, pTitle and pBgclr unset, so each caller must fill them before
// handing the job on.
HtmlExportJob jobOf(const Page &page, const QString &pageFile)
{
    HtmlExportJob job;
    job.page = PageSnapshot::of(page);
    job.documentFile = page.pDoc;
    job.pHTML = pageFile;
    job.pWidth = pref(page, docpref::SheetWidth);
    job.pHeight = pref(page, docpref::SheetHeight);
    // The picture is painted from the job's own snapshot, not from the live page, so the two show
    // the same state.
    job.pOffScr = SaveExportHTML2(job.page);
    job.documentBackground = pref(page, docpref::DocumentBackground);
    job.tablesAsHtml = pref(page, docpref::HtmlTables) != 0;
    job.tableOwnBackground = pref(page, docpref::HtmlTableBackground) != 0;
    // An unbounded board can start away from 0,0. SaveExportHTML2 shifts its picture by the same
    // kind of minimum, so the origin has to travel with the job.
    if (pref(page, docpref::Paper) == docpref::PaperUnbounded) {
        job.pX = pref(page, docpref::MinX);
        job.pY = pref(page, docpref::MinY);
    }
    return job;
}

} // namespace

QStringList existingExportFiles(const HtmlExportJob &job)
{
    const QDir folder = QFileInfo(job.pHTML).dir();
    QStringList existing = HTMLexport(job).plannedFiles();
    // This relies on plannedFiles naming the page first and never returning an empty list.
    existing.removeFirst(); // the page: the save dialog asked about it
    existing.removeIf([&](const QString &name) {
        struct stat st {};
        // lstat does not follow links, so a link whose target is gone still counts as an existing
        // file. Names that cannot be examined for whatever reason are dropped from the list.
        return ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &st) != 0;
    });
    return existing;
}

bool replacingAgreed(const HtmlExportJob &job, QObject *parent)
{
    const QStringList existing = existingExportFiles(job);
    if (existing.isEmpty())
        return true;
    return gConfirmDlg(parent, QStringLiteral("置き換える"),
                       QStringLiteral("書き出すファイルのうち%1個が、このフォルダにすでにあります。置き換えますか？")
                           .arg(existing.size()),
                       QStringLiteral("以前にこのフォルダへ書き出したページの画像などが置き換えられ、そのページの表示も変わります。"));
}

BinderPageSettings binderPageSettingsOf(const Page &page)
{
    BinderPageSettings s;
    s.pPageMode = pref(page, docpref::HtmlMode);
    // The preference is stored as an "off" switch, so 0 or less turns the text page on.
    s.pPageTxt = pref(page, docpref::HtmlTextPageOff) < 1;
    // The style parts count only when applying styles and the document's own styling are both
    // exactly 1; otherwise 0 is passed.
    s.pPageSyl = pref(page, docpref::HtmlApplyStyles) == 1 && pref(page, docpref::Styled) == 1
                     ? pref(page, docpref::HtmlStyleParts)
                     : 0;
    s.pPagePict = pref(page, docpref::HtmlOwnPictures) >= 1;
    s.pPageTitle = pref(page, docpref::HtmlTitleOff) == 0;
    s.pPageBgclr = pref(page, docpref::HtmlDocumentBackground) == 1 ? pref(page, docpref::DocumentBackground)
                                                                     : pref(page, docpref::WindowBackground);
    return s;
}

bool TabuloScaleChk(const Page &page)
{
    if (pref(page, docpref::HtmlTables) == 0)
        return false;
    // Items are read from index 1, and the smaller of the stored count and the last valid index
    // ends the loop: a count of 5 with a list of 4 stops at 3. An empty list gives -1 and no
    // turns.
    const qint64 last = qMin<qint64>(page.pCIcnt, page.pCItem.size() - 1);
    for (qint64 n = 1; n <= last; ++n) {
        const ItemRecord &item = page.pCItem[n];
        // Absent fields take defaults: an item without a lock value is looked at, and one without
        // a scale counts as 100.
        if (item.locked.value_or(false))
            continue;
        if (item.kind.value_or(QString()) == u"tbloFile" && item.scale.value_or(100) != 100)
            return true;
    }
    return false;
}

QImage SaveExportHTML2(const Page &page)
{
    return SaveExportHTML2(PageSnapshot::of(page));
}

QImage SaveExportHTML2(const PageSnapshot &snapshot)
{
    const DrawSettings &sheet = snapshot.settings;
    // Negative sizes become 0 and give a null image, which callers must expect; larger ones are
    // cut to 32767 per side.
    const qint64 w = std::clamp<qint64>(sheet.sheetWidth, 0, 32767);
    const qint64 h = std::clamp<qint64>(sheet.sheetHeight, 0, 32767);
    if (w == 0 || h == 0)
        return {};
    QImage picture(int(w), int(h), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    DrawDoc doc = snapshot.drawDoc();
    doc.printing = false; // the page shows the board's look
    QPainter g(&picture);
    DrawCanvas2(doc, g, false, sheet.unbounded ? sheet.minX : 0, sheet.unbounded ? sheet.minY : 0, w, h, 1.0);
    return picture;
}

std::optional<HtmlExportJob> SaveExportHTML(const Page &page, const QString &tabTitle, QObject *parent)
{
    // Crossing items rule out mode 1 only, and this is settled before the user is asked for a
    // file. The scale caution that follows merely informs, and the export goes on.
    if (pref(page, docpref::HtmlMode) == 1 && ItemCrossChk(page)) {
        gCautionDlg1(parent, QStringLiteral("アイテムがクロスしているため、この方式では書き出しできません。"), QString());
        return std::nullopt;
    }
    if (TabuloScaleChk(page))
        gCautionDlg1(parent, QStringLiteral("スケールが100%でないTabuloアイテムが含まれています。"),
                     QStringLiteral("これらは画像として書き出されます。"));
    const std::optional<QString> chosen = chooseExportFile(QStringLiteral("text/html"), tabTitle, parent, page.pDoc);
    if (!chosen)
        return std::nullopt;
    HtmlExportJob job = jobOf(page, *chosen);
    ownSettings(page, job);
    // Asked after ownSettings, because the list of planned files is worked out from the job as it
    // stands.
    if (!replacingAgreed(job, parent))
        return std::nullopt;
    return job;
}

QString binderDocumentFolder(const QString &indexFile, qint64 number)
{
    // Pads the number to four digits, so 7 gives "0007"; a longer number keeps all its digits.
    return QFileInfo(indexFile).dir().filePath(QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')));
}

std::optional<HtmlExportJob> SaveExportHTMLFromBinder(const Page &page, const QString &indexFile, qint64 mode,
                                                      qint64 number, qint64 count, const BinderPageSettings *first)
{
    const QString folder = binderDocumentFolder(indexFile, number);
    // The folder is made here, before the job is built, and a refusal ends this document's export.
    if (!makeOwnFolder(QFileInfo(indexFile).path(), QFileInfo(folder).fileName()))
        return std::nullopt;
    const QString nnnn = QFileInfo(folder).fileName();
    // Document 7 is written to 0007/p0007.html beside the index file.
    HtmlExportJob job = jobOf(page, QDir(folder).filePath(u'p' + nnnn + QStringLiteral(".html")));
    job.pFname = nnnn;
    job.pTop = QFileInfo(indexFile).fileName();
    job.pPageCnt = number;
    job.pPageMax = count;
    // In a mode other than 0 the settings in first apply to this document as well; without them it
    // falls back on its own.
    if (mode == 0 || !first) {
        ownSettings(page, job);
    } else {
        job.pMode = first->pPageMode;
        job.pTxt = first->pPageTxt;
        job.pSyl = first->pPageSyl;
        job.pPict = first->pPagePict;
        // Only the choice to show a title is shared; the title itself is still this document's
        // name.
        job.pTitle = first->pPageTitle ? fileTitle(page) : QString();
        job.pBgclr = first->pPageBgclr;
    }
    return job;
}

std::optional<HtmlExportJob> InitAppBinderHTML(Page &page, const QString &indexFile, qint64 mode, qint64 number,
                                               qint64 count, const BinderPageSettings *first)
{
    // Content and linked items have to be in place before the job is built, since its snapshot and
    // picture are taken then.
    if (!page.LoadContent())
        return std::nullopt;
    page.LinkItemGet();
    return SaveExportHTMLFromBinder(page, indexFile, mode, number, count, first);
}

} // namespace pinloft
