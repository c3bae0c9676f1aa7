#pragma once
// The parts palette's model: its entries, its own settings and the clip-set files that keep
// them. The palette pane (ContainerParts) owns one and draws it; everything here runs
// without a widget.
//
// A clip set is a package folder ".fnkds" (keyed archive "Fennik" and a "PICT" folder of
// numbered PNG pictures), which is read and written, or one of two older forms that are only
// read: a folder ".fnkd" whose "Fennik" is a binary record stream, or a plain file holding
// that stream with its pictures in the resource fork.
#include "common/encodedpictures.h"
#include "document/model/records.h"
#include "platform/result.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace pinloft {

namespace durable {
class FolderBatch;
}

// A file or folder chooser that the palette shows.
struct PartsChooserRequest {
    enum class Mode { OpenFile, OpenFolder, SaveFile };
    Mode mode = Mode::OpenFile;
    QPointer<QObject> parent;
    QString prompt;        // empty: the platform's own
    QString message;       // shown inside the chooser, since a window title may not show at all
    QString filter;        // names of file type table entries joined by ";"
    QString typeLabel;     // what the filter's line calls these files; empty: "書類"
    QString initialFolder; // empty: wherever the platform chooses
    QString suggestedName; // save dialogs only
};
// The chosen path, or nothing when the user cancelled.
using PartsChooser = std::function<std::optional<QString>(const PartsChooserRequest &)>;

inline constexpr char kClipSetArchiveName[] = "Fennik";
inline constexpr char kClipSetPictureFolder[] = "PICT";
inline constexpr char kDefaultClipSetName[] = "FennikII.fnkds";
inline constexpr char kOlderClipSetName[] = "Fennik4.fnkd";
inline constexpr char kOldestClipSetName[] = "Fennik";
inline constexpr qint64 kThumbBase = 3128;
inline constexpr qint64 kPictBase = 1128;
// Picture numbers run from kPictBase up to the first thumbnail number.
inline constexpr qint64 kMaxPictureEntries = kThumbBase - kPictBase;

// How a clip set lies on disk.
enum ClipSetForm : qint64 { kOlderSingleFileForm = 0, kOlderPackageForm = 1, kCurrentPackageForm = 2 };

enum class ClipSetLoad {
    Loaded,
    Unreadable, // nothing was taken over; the palette is as it was
};

class ClipSet
{
public:
    ClipSet();

    // Entries by entry number from 1 (element 0 unused); a deleted entry keeps its slot
    // with kind "del".
    PartEntries pCItem;
    qint64 pCIcnt = 0;
    // Display order: element p (1 to pCIcnt) is the number of the entry shown at p.
    QList<qint64> pCId;

    // The palette's own settings; element 0 of pPref holds its upper bound.
    std::array<qint64, 41> pPref{};
    QList<QString> pPrefS;

    // The current clip set; none: the next save goes to the default clip set.
    std::optional<QString> pDoc;
    QString pDirName;
    std::optional<QDateTime> pDateC;
    QString pTitle;
    bool pChanged = false;
    bool pThumbAlpha = false;
    // A clip set that could not be read; never written over, so its data survive.
    QString pUnreadable;
    // The clip set on disk that the entries came from or were last written to in this run (or
    // that the user agreed to replace). At quit no other existing clip set is written over:
    // its entries were never shown, and would be lost.
    QString pHeldFile;
    // An older clip set from outside the preference folder that the entries came from: the
    // default clip set is not replaced by them at quit without asking.
    QString pOlderSource;

    // The PNG files of the thumbnails and pictures as last read or saved, written again
    // while unchanged.
    mutable EncodedPictures pPictureFiles;

    // Cell geometry and the cell cursor (the next appended entry's cell).
    qint64 pSw = 40, pSh = 30, pDx0 = 10, pDy0 = 5, pDx = 20, pDy = 20;
    qint64 pSx = 10, pSy = 5;

    // What the palette is shown in: the parent of its dialogs and the chooser it uses. An
    // empty chooser cancels every request.
    QPointer<QObject> pWindow;
    PartsChooser chooser;
    // Called after an entry was appended or another clip set was opened, for the view to
    // remake its picture and repaint.
    std::function<void()> onEntriesChanged;

    // --- entries ---
    // Appends one entry (MakeItem of the palette); itemA is the styled text's archive data.
    void MakeItem(const QString &kind, qint64 x, qint64 y, qint64 w, qint64 h, qint64 frame, qint64 bkclr,
                  bool selected, bool locked, const QString &item, const QByteArray &style,
                  const std::optional<Picture> &pict, qint64 scale, const QString &path,
                  const std::optional<QImage> &thumb, bool effect, const QString &effStr, qint64 uflg,
                  const std::optional<QByteArray> &itemA);
    // The entry numbers of the live entries in display order; display positions that name no
    // entry, or an entry already listed, are skipped.
    QList<qint64> liveOrder() const;
    // Gives every live entry its cell in display order and leaves the cursor below the last.
    void ResetItemPos();

    // --- clip-set files ---
    // The start-up selection: the last clip set (gPrefS(18)) unless it is gone or in a trash
    // folder, else the first of the defaults in the preference folder that exists.
    static std::optional<QString> LoadFileSelect();
    static QString defaultClipSetPath();
    // The form of a clip set by its name; sets pDirName.
    ClipSetForm decideForm(const QString &file);

    // Reads a clip set into the palette. An unreadable one changes nothing and is recorded
    // in pUnreadable.
    ClipSetLoad LoadContent(const QString &file, ClipSetForm form);
    // Writes the palette as a current package; on failure nothing was written (the clip set on
    // disk is then as it was).
    Result SaveContent();
    // Start-up load; says so when the selected clip set is unreadable.
    void LoadFile();
    // The three commands of the palette's contextual menu.
    void OpenFile();
    void SaveFile(bool askName);
    void SaveAsDefault();
    // At quit: writes the clip set when it changed; a failure is reported. A clip set on disk
    // that this run did not read is not written over: the user may save under another name.
    void CloseWin();

    // --- pieces of a clip set ---
    ClipSetLoad LoadContentSerial(const QString &archive);
    Result SaveContentSerial(const QString &archive, durable::FolderBatch *batch = nullptr) const;
    ClipSetLoad LoadContentBin(const QString &file);
    ClipSetLoad LoadContentBinBytes(const QByteArray &bytes);
    void LoadContentRscs(const QString &clipSet);
    Result SaveContentRscs(const QString &package, durable::FolderBatch *batch = nullptr) const;

    // --- thumbnails ---
    void LoadContentRscs2();
    void RestoreThumbnail();
    QImage RestoreThumbnail2(qint64 no, qint64 w, qint64 h, qint64 bkclr) const;

    // --- linked parts ---
    void LinkItemGet();
    std::optional<QString> LinkItemGetFindFile(qint64 no);
    std::optional<QString> LinkItemGetFindFolder(qint64 no);

private:
    // Replaces entries, count and display order (display order = entry order).
    void takeEntries(PartEntries entries);
    std::optional<QString> findAgain(qint64 no, bool folder);
    // The part of an entry number as the user sees it: its place in the column and its kind.
    QString partDescription(qint64 no) const;
    std::optional<QString> choose(const PartsChooserRequest &request) const;
    void loadAndAdopt(const QString &file, bool atStartup);
};

// The box inside a 40 x 30 thumbnail that an entry of w x h fills, proportions kept and
// centred on the long side; empty when w or h is not positive.
QRect thumbnailBox(qint64 w, qint64 h);

} // namespace pinloft
