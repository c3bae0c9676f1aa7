#pragma once
// The document: the model of one board. It owns the settings arrays, the item, figure and
// group records, the dates and paths of its file and its undo position, and it loads and
// saves itself. It reaches the pane that shows it only through PageHost (pBrd), so it can be
// made, loaded, saved and drawn without any window.
//
// A text card keeps its plain text under "item" and its styled-text string (common/styledtext.h)
// under "style"; "itemA", the archived attributed text, is made from the latter.
#include "document/page/documentfile.h"
#include "document/draw/drawcacheslot.h"
#include "document/draw/keptpreview.h"
#include "document/page/previewwork.h"
#include "document/model/recordlist.h"
#include "document/model/records.h"
#include "platform/durableshare.h"
#include "platform/filestamp.h"
#include "platform/result.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QPainter;

namespace pinloft {

class BplistSink;
class PageHost;

namespace durable {
class FolderBatch;
}

class Page
{
public:
    // One document object: its undo identifier, the preview drawn ahead from its records and the
    // pane showing it belong to it alone, so it is neither copied nor moved.
    Page() = default;
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    // Settings arrays: element 0 holds the array's upper bound once the document is set up.
    std::array<qint64, 81> pPref{};
    QImage pOffScr;                   // the board's offscreen picture
    qint64 pDIcnt = 0;                // figure slots, deleted ones included
    RecordList<FigureRecord> pDItem{FigureRecord{}}; // numbered from 1; element 0 holds no figure
    qint64 pCIcnt = 0;                // item slots, deleted ones included
    RecordList<ItemRecord> pCItem{ItemRecord{}}; // numbered from 1; element 0 holds no item
    std::array<QString, 11> pPrefS{};
    // Strings a newer version keeps beyond pPrefS(10) and pPrefS2(20): a string array takes
    // its size from the archive, so they are kept as read and written back after the others.
    QStringList pPrefSMore;
    QStringList pPrefS2More;
    QString pDoc;                     // the document's file or bundle folder; empty: none
    QString pIdxPath;                 // native path; empty for an untitled document
    // The file as the opener classified it, taken by LoadContent when it names pIdxPath.
    std::optional<DocumentFile> pOpened;
    // pDoc's file or bundle held open while pDoc is its handle's path (a name that is not
    // UTF-8, opened from a binder); the save works by it.
    std::shared_ptr<nativename::Held> pHeld;
    PageHost *pBrd = nullptr;         // the pane showing the document, if any
    // Set by a reader that lists what it could not read itself (a binder's output, in its
    // closing report): loading then shows no box of its own.
    bool pLoadUnreported = false;
    bool pGrid = false;
    QDateTime pDateC;                 // invalid: none
    QDateTime pDateM;
    // The data file as this document last read or wrote it; a save asks first when the file
    // has been written since (another program, another user of a shared folder).
    std::optional<FileSight> pDataSeen;
    QString pEffIdx;
    qint64 pCaution = 0;              // 1: settings were converted while reading
    bool pUndo = false;
    bool pRedo = false;
    QString pStyleInit;               // style string for cards of a text import
    std::array<qint64, 21> pPref2{};
    std::array<QString, 21> pPrefS2{};
    bool pOld = false;                // read from the oldest format
    QString pInEnc;                   // encoding name of a text import
    GroupRecords pGroup;              // numbered from 0
    QImage pOffScrF;                  // offscreen picture of the whole view
    QString pUndoFile;                // undo identifier, unique per document object
    qint64 pUndoPos = 0;
    qint64 pUndoMax = 0;
    // A change is in the document that no step records (its step could not be written): Undo
    // says why until the next step is recorded.
    bool pUndoLost = false;
    QString pDirName;                 // bundle name without extension; empty for single files
    bool pBinder = false;
    bool pNotFind = false;            // true once InitApp has run
    bool pParea = false;
    DrawCacheSlot pDrawCache;         // the drawing pass's index and laid-out card text
    // The preview's PNG file as last saved, written again while nothing it shows changed.
    std::optional<KeptPreview> pPreviewFile;
    // The preview of the document as it was opened, drawn on a worker (drawPreviewAhead).
    PreviewAhead pPreviewAhead;
    // The picture files of the bundle on the disk as this document last read or saved it, by
    // picture (Picture::key): a save shares the file of a picture that did not change with the
    // new bundle instead of writing it again.
    struct PictureFiles {
        struct File {
            QString name; // in the bundle's "PICT"
            std::optional<durable::PlacedFile> seen; // as the save left it; none for a file read
        };
        QString bundle;
        QHash<quint64, File> files;
    };
    PictureFiles pPictureFiles;

    // Set-up of a new document object (once, before anything is loaded into it).
    void InitApp();
    void InitPref();
    void InitPref2();
    void InitGroup();
    // After a read: tells the user once that old settings were converted.
    void InitAppCaution();

    // Loading. False (after a message) when the document could not be read; the document
    // then keeps what it held before.
    bool LoadFile();
    bool LoadContent();
    // The same load with links refreshed, as a worker thread may run it: it never asks, shows
    // or reports anything. Only a bundle of the current format, small enough to read in a
    // moment, whose link targets are all in place loads so; for anything else (an older
    // format, a large or damaged file, a missing target) it answers false, and the caller
    // drops the page and loads the document afresh with LoadContent and LinkItemGet on the
    // interface thread, which show and ask as always.
    bool LoadQuietly();
    Result LoadContent2s(const std::optional<QString> &dataFile);
    Result LoadContentSerial(const QString &dataFile);
    // Reads the picture files of the picture items: on a worker under a progress window that
    // can stop it (false then, the pictures left unread), or quietly on this thread.
    bool LoadContentRscs(bool quietly = false);
    // Readers of the older formats.
    Result LoadContent2(bool whole);
    // The same with the data file of pDoc as classified already.
    Result LoadContent2(bool whole, const std::optional<QString> &dataFile);
    Result LoadOldBoard();
    // Builds the styled text ("itemA") of text items from their styled-text strings.
    void LoadContentItemAttr();

    // Link refresh after a read, and for single items.
    void LinkItemGet();
    void LinkItemGet2(qint64 n);
    std::optional<QString> LinkItemGetAlt(qint64 n, const QString &kind, const std::optional<QString> &target);
    // The address kept by a web or mail location file; empty when it holds none.

    // Plain-text import of pIdxPath in the encoding pInEnc, one card per paragraph.
    bool LoadFileText();
    void LoadFileText2(const QString &text, qint64 x, qint64 y);

    // The document's file name as shown (of a held one, the readable name it has now); empty
    // for an untitled document.
    QString documentName() const;

    // Saving. SaveBDB is true when the document was written; false when the dialog was
    // cancelled or the write failed (reported), the document then staying changed.
    bool SaveBDB(QString title, bool force);
    bool SaveBDB2(const QString &mode);
    bool SaveContent(const QString &mode);
    void SaveBDBrscs();
    // A template at target, or at a location chosen in a save dialog when target is empty.
    bool SaveAsTmpl(const QString &target = QString());
    // Writes the bundle for "new", "open" or "tmpl" (data file, and for the first two the
    // pictures and preview) beside the old one and swaps it in when complete.
    Result SaveContent2s(const QString &mode, const QString &bundle);
    Result SaveContentSerial(const QString &dataFile, bool templ, bool hideExtension,
                             durable::FolderBatch *batch = nullptr) const;
    // The data file's archive (of a template: the settings and empty record arrays), told to
    // the sink as it is made when one is given.
    std::optional<QByteArray> archiveBytes(bool templ, BplistSink *sink = nullptr) const;
    // The folder of the pictures and the preview in the bundle folder given.
    Result SaveContentRscs(const QString &bundle) const;
    // Encodes the PNG files of picture items that are held otherwise (pasted photos, pictures
    // of older documents), on workers, before a save writes them; false when the user stopped it.
    bool EncodePictureFiles();
    // The pictures of picture items into that folder. Reads the records and the kept picture
    // files only, so it may run on another thread while the records stay as they are.
    // With placed, the files that lie there then are recorded in it.
    Result SavePictureFiles(const QString &bundle, durable::FolderBatch *batch = nullptr,
                            PictureFiles *placed = nullptr) const;
    // The preview of work (taken with takePreviewWork, drawn with drawPreviewWork) written into
    // that folder. Reads nothing of the document, so it may run on another thread while the
    // board paints.
    static Result SavePreviewFile(const PreviewWork &work, const QString &bundle, durable::FolderBatch *batch = nullptr);
    // The pictures' files as the bundle's "PICT" holds them, when each is what SavePictureFiles
    // would put there: the file the last save left (or one holding its bytes) under its number.
    // None when one is not. Reads only.
    std::optional<PictureFiles> heldPictureFiles(const QString &bundle) const;
    // The names in the bundle's "PICT", when it is a folder.
    static std::optional<QList<QByteArray>> pictureFolderNames(const QString &bundle);
    // Whether the bundle's "PICT" holds the preview of work (drawn) as its preview file; true
    // when there is no preview to hold.
    static bool holdsPreview(const QString &bundle, const PreviewWork &work);
    // Whether names, those of the bundle's "PICT", are exactly those files and the preview of
    // work (drawn, and held as holdsPreview tells): a save then need write its data file alone.
    static bool holdsOnly(const PictureFiles &held, const PreviewWork &work, bool previewHeld,
                          const QList<QByteArray> &names);
    // What the save's preview is drawn from, copied now; the kept preview (or the one drawn
    // ahead) goes with it. Then keepPreview takes back what the next save keeps of it.
    PreviewWork takePreviewWork();
    void keepPreview(PreviewWork &&work);
    // Starts drawing the preview on a worker from copies of the records, unless one is kept
    // or under way: the next save takes it and redraws only around what changed since. For a
    // document opened in a window, whose first save would otherwise draw it all.
    void drawPreviewAhead();
    // Starts drawing the preview afresh on a worker unless the one kept, or the one drawn or
    // under way, is of the records as they are: for a save that first waits for seconds.
    void renewPreviewAhead();

    // Draws the document through the drawing pass (see drawpage.h).
    void DrawCanvas(QPainter &painter, qint64 originX, qint64 originY, double scale, bool grid, KeptDrawing kept) const;
    // The preview picture of the bundle: one fifth of the sheet, without grid.
    QImage previewPicture() const;
    // What the preview is drawn from, as it stands now.
    PreviewSource previewSource() const;

private:
    // Tell the user why the document can't be opened, and answer with that failure.
    Result reportLoadFailure(const QString &explanation);
    Result reportUnknownFormat();
    // The box of a failed load, unless the reader reports it (pLoadUnreported).
    void tellLoadFailure(const QString &message, const QString &detail) const;
    // What every load does once the records are read: placements bounded, resources read;
    // false when the user stopped the reading.
    bool settleLoaded(bool quietly = false);
    // LoadContentSerial's reading; quietly: on this thread, failing without a word.
    Result readSerial(const QString &dataFile, bool quietly);
    // The card's text or picture from its existing target.
    void LinkItemTake(qint64 n, const QString &kind, const QString &target);
    void reportSaveFailure(const QString &explanation);
    std::optional<FileSight> dataFileSight() const;
    // Whether the data file is no longer what pDataSeen recorded.
    bool dataFileChanged() const;
    void ensureGroupZero();
    static void setPref2Defaults(std::array<qint64, 21> &pref2, std::array<QString, 21> &prefS2);
};

} // namespace pinloft
