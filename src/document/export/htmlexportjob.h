#pragma once
// The document's side of HTML export: the checks of the board's "FileExportHTML", its save
// dialog, and the job that the page HTML export writes from. The job carries a snapshot of the
// document and a page picture drawn fresh for the export (no grid, selection or print-area
// frame), so the export never reads the live document or the board's picture.
#include "document/export/pageview.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace pinloft {

class Page;

namespace durable {
class FolderBatch;
}

struct HtmlExportJob {
    PageSnapshot page;
    QString documentFile; // the document's file or bundle; empty for an untitled document
    QString pHTML;        // the page file to write
    qint64 pWidth = 0, pHeight = 0; // the sheet's size
    QImage pOffScr;                 // the page picture
    qint64 pX = 0, pY = 0;          // the document point at the picture's top-left corner
    QString pImageF = QStringLiteral("image");
    QString pFname = QStringLiteral("0001");
    QString pTop;                   // the index page of a binder export; empty: no back link
    // The batch of the binder site's scratch folder that the page is written into: its files
    // are flushed and moved with the site's. None: the page has a scratch folder of its own.
    durable::FolderBatch *batch = nullptr;
    qint64 pPageCnt = 0, pPageMax = 0;
    qint64 pMode = 0;               // 0 one picture with a map, 1 table slices
    bool pTxt = false;              // text cards as a linked text page
    qint64 pSyl = 0;                // style digits; 0 for no styles
    bool pPict = false;             // picture cards from their own pictures
    QString pTitle;                 // page title; empty for none
    qint64 pBgclr = 0xFFFFFF;       // page background 0xRRGGBB
    qint64 documentBackground = 0xFFFFFF; // cells of cards without a background of their own
    bool tablesAsHtml = false;            // table cards at 100 % as HTML tables
    bool tableOwnBackground = false;      // table cards keep their own background
};

// The page settings of a binder's first document, which a binder export in its "先頭書類の設定
// に従う" mode gives every document.
struct BinderPageSettings {
    qint64 pPageMode = 0;
    qint64 pPageBgclr = 0xFFFFFF;
    bool pPageTxt = false;
    qint64 pPageSyl = 0;
    bool pPagePict = false;
    bool pPageTitle = false;
};
BinderPageSettings binderPageSettingsOf(const Page &page);

// True when table cards are exported as HTML tables and an unlocked one is not at 100 %.
bool TabuloScaleChk(const Page &page);

// The page picture: the sheet's size, drawn from the sheet's corner (the top-left bound of an
// unbounded sheet) without grid, selection or overlay.
QImage SaveExportHTML2(const Page &page);
// The same from a snapshot of the page already taken, on any thread.
QImage SaveExportHTML2(const PageSnapshot &snapshot);

// The board's "FileExportHTML" up to the hand-over: the crossing check in table mode, the
// table-scale warning, the save dialog (the tab title without extension suggested), the
// question about files of an earlier export that would be replaced. The job to export, or
// nothing when the export is refused or cancelled.
std::optional<HtmlExportJob> SaveExportHTML(const Page &page, const QString &tabTitle, QObject *parent);

// The files besides the page that the export of the job would write and that already lie
// in the page's folder, by their paths relative to it (an earlier page export into the
// same folder wrote them under the same fixed names).
QStringList existingExportFiles(const HtmlExportJob &job);
// Asks once whether those files may be replaced; true when there are none or the user
// agreed.
bool replacingAgreed(const HtmlExportJob &job, QObject *parent);

// The job of one document of a binder's HTML export: its folder NNNN beside the index file
// (made when missing; nothing when a link or a file is in its place), its page pNNNN.html there, a back link to the index. A mode other than
// 0 takes the first document's settings (the document's own when none are given).
QString binderDocumentFolder(const QString &indexFile, qint64 number);
std::optional<HtmlExportJob> SaveExportHTMLFromBinder(const Page &page, const QString &indexFile, qint64 mode,
                                                      qint64 number, qint64 count,
                                                      const BinderPageSettings *first = nullptr);
// The same for a document that is not open: loaded from pIdxPath with its links refreshed;
// nothing when it does not load.
std::optional<HtmlExportJob> InitAppBinderHTML(Page &page, const QString &indexFile, qint64 mode, qint64 number,
                                               qint64 count, const BinderPageSettings *first = nullptr);

} // namespace pinloft
