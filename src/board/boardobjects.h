#pragma once
// What the board's object operations exchange with the rest of the program: one dragged thing
// of a drop, and the values the item and figure settings dialogs show and give back.
#include "common/picture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QMimeData;

namespace pinloft {

// Private drag and clipboard types of this program. A parts-palette entry travels only as
// kFennikMimeType, so text from elsewhere that happens to hold the palette's marker stays text.
inline constexpr char kFennikMimeType[] = "application/x-pinloft-fennik";
inline constexpr char kPlfzMimeType[] = "application/x-pinloft-plfz";
inline constexpr char kPlf2MimeType[] = "application/x-pinloft-plf2";
inline constexpr char kStylMimeType[] = "application/x-pinloft-styl";

// One dragged thing: a file, or text, or a picture, or board object data.
struct BoardDragItem {
    QString file;                     // native path; empty: none
    QString text;
    Picture picture;
    std::optional<qint64> fennikEntry; // a parts-palette entry number (1 or more)
    std::optional<QByteArray> plfz, plf2, styl;
    bool editorText = false; // the text comes out of this program's in-place editor
};

// The things a drag holds, in the order the board takes them: each local file, then one thing
// for the rest (palette entry, board object data, picture, text).
QList<BoardDragItem> boardDragItems(const QMimeData &data);
// Only its local files, without asking for the rest: another program hands over each thing
// asked for anew, a photograph of megabytes while the window waits.
QList<BoardDragItem> boardDragFiles(const QMimeData &data);

// The scale rows of the picture page ("10%" .. "200%") and the encoding rows of the link page
// ("自動" .. "EUC"; row 4 is a separator).
inline constexpr std::array<qint64, 7> kItemPrefScales{10, 20, 25, 50, 75, 100, 200};
inline const QStringList kItemPrefEncodings{QStringLiteral("auto"), QStringLiteral("Shift-JIS"),
                                            QStringLiteral("UTF-8"), QStringLiteral("UTF-16"),
                                            QStringLiteral("-"), QStringLiteral("JIS"),
                                            QStringLiteral("EUC")};

// The item settings dialog's values. The board fills the first block, the dialog shows it and
// gives back the second (the board reads only that block back).
struct ItemPrefForm {
    QString pKind;
    QString kindLine;      // "種別 : テキスト"
    QString numberLine;    // "アイテム番号 : 3"
    qint64 page = 0;       // 1 text, 2 picture, 3 link
    bool linkControls = false; // the picture page shows its link target and change button
    QString shownPath;
    QStringList groups;    // group names, in list order
    bool smoothingEnabled = false;
    qint64 pMinX = 0, pMinY = 0, pWpict = 0, pHpict = 0;
    QString pIdxPath;

    qint64 pNo = 0;        // group row
    qint64 pX = 0, pY = 0, pW = 0, pH = 0;
    qint64 pFrame = 0;     // 1 outline
    qint64 pColor = 0;     // 0xRRGGBB; -1 transparent; -2 transparent with smoothing
    bool pLock = false;
    qint64 pUflg = 0;
    QString pPath;         // a newly chosen target; empty: unchanged
    QImage pPic;           // its picture for a picture link; null: unchanged
    qint64 pIndex = 0;     // scale row
    qint64 pEnc = 0;       // encoding row
};

// The figure settings dialog's values, in the same manner.
struct FigurePrefForm {
    QString pKname;
    QString heading;       // "種別 : rect"
    QStringList groups;
    bool lineTypeEnabled = false;
    bool offerNoPen = false; // the width popup ends with "なし" (rectangles and ovals)
    qint64 pLimX = 0, pLimY = 0;

    qint64 pNo = 0;
    qint64 pX1 = 0, pY1 = 0, pX2 = 0, pY2 = 0;
    qint64 pKind = 0;      // 1 line, 2 arrow at the end, 3 arrows at both ends; 0 keep
    qint64 pPen = 0;       // 1..5; 0 none
    qint64 pColorL = 0;
    qint64 pColorF = -1;   // -1 no fill
};

// The message with which the figure dialog's "設定" refuses its values; empty when they pass.
QString figurePrefRefusal(const FigurePrefForm &form);

} // namespace pinloft
