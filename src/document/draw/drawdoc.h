#pragma once
// What the painters of a document read: its records and the settings that drawing uses. The
// document fills one of these for each pass; the painters keep nothing of it.
#include "common/docprefs.h"
#include "document/draw/printframe.h"
#include "document/model/recordchanges.h"
#include "document/model/records.h"
#include "platform/task.h"

#include <QString>

#include <optional>

class QPainter;

namespace pinloft {

struct DrawCache;
class KeptCardFont;
class PictureCache;

// The document settings that drawing reads, by their meaning.
struct DrawSettings {
    qint64 fontSize = 12;               // pPref(1), pixels on the 72 dpi board
    QString fontName;                   // pPrefS(1)
    qint64 sheetWidth = 640;            // pPref(3)
    qint64 sheetHeight = 480;           // pPref(4)
    bool unbounded = false;             // pPref(5) = 999
    qint64 windowBackground = 0xFFFFFF; // pPref(11)
    qint64 documentBackground = 0xFFFFFF; // pPref(12)
    bool followWindow = false;          // pPref(13) = 1
    bool textFollowsDocument = false;   // pPref(15) = 1
    qint64 maxX = 640, maxY = 480;      // pPref(27), pPref(28)
    qint64 minX = 0, minY = 0;          // pPref(29), pPref(30)
    bool styled = true;                 // pPref(31) non-zero
    bool printWithoutBackground = false; // pPref(34) non-zero
    qint64 minObjectWidth = 20, minObjectHeight = 20; // pPref(35), pPref(36)
    qint64 gridPitchX = 20, gridPitchY = 20;          // pPref(41), pPref(42)
    qint64 gridMultiplierX = 1, gridMultiplierY = 1;  // pPref(43), pPref(44)
    qint64 gridColour = 0xBFBFBF;      // gClr(12)
    qint64 wholeViewColour = 0xDDDDDD; // gClr(13)

    // From a document's settings arrays, indexed as the document indexes them.
    template<class Pref, class PrefS>
    static DrawSettings fromPref(const Pref &pPref, const PrefS &pPrefS);
};

struct DrawDoc {
    const ItemRecords *pCItem = nullptr;
    const FigureRecords *pDItem = nullptr;
    // The change notes of the two lists, when they keep them: the cache's index then looks
    // again only at the records changed since its last pass.
    const RecordChanges *itemChanges = nullptr;
    const RecordChanges *figureChanges = nullptr;
    const GroupRecords *pGroup = nullptr;
    // The counts; objects 1 to the count are drawn (never beyond the arrays).
    qint64 pCIcnt = 0;
    qint64 pDIcnt = 0;
    // A card the pass leaves out (0: none): the screen's, while the in-place editor stands on
    // a see-through card and shows its text itself over what lies beneath.
    qint64 leftOutItem = 0;
    DrawSettings settings;
    bool pGrid = false;  // the grid is shown
    bool pParea = false; // the print-area overlay is shown
    // The print-area overlay, drawn last while pParea is set.
    std::optional<PrintAreaOverlay> printArea;
    // Drawn for paper or PDF: text cards leave out their backgrounds when the document
    // prints without them.
    bool printing = false;
    // What the document keeps between passes (spatial index, laid-out card text); none: every
    // record is visited and every text laid out afresh. Used on the thread that owns it only.
    DrawCache *cache = nullptr;
    // Without a cache, where the document font of the cards is kept from card to card (a
    // print job's pages, drawn on its thread); none: made again for each card.
    KeptCardFont *font = nullptr;
    // Where the screen takes its pictures from: decoded on workers at the size shown, drawn as
    // placeholders until they come. None: each picture is decoded while it is drawn, whole
    // (exports and printing) or at the size shown when picturesAtShownSize (previews).
    PictureCache *pictures = nullptr;
    bool picturesAtShownSize = false;
    // Once set, the pass draws no more objects (a picture nobody will take).
    const TaskStop *stop = nullptr;

    qint64 itemCount() const;
    qint64 figureCount() const;
    const ItemRecord &card(qint64 n) const { return (*pCItem)[n]; }
};

template<class Pref, class PrefS>
DrawSettings DrawSettings::fromPref(const Pref &pPref, const PrefS &pPrefS)
{
    DrawSettings s;
    auto at = [&](int i) { return qint64(pPref[i]); };
    s.fontSize = at(docpref::FontSize);
    s.fontName = pPrefS[docprefS::FontName];
    s.sheetWidth = at(docpref::SheetWidth);
    s.sheetHeight = at(docpref::SheetHeight);
    s.unbounded = at(docpref::Paper) == docpref::PaperUnbounded;
    s.windowBackground = at(docpref::WindowBackground);
    s.documentBackground = at(docpref::DocumentBackground);
    s.followWindow = at(docpref::FollowWindow) == 1;
    s.textFollowsDocument = at(docpref::TextItemFollowsDocument) == 1;
    s.maxX = at(docpref::MaxX);
    s.maxY = at(docpref::MaxY);
    s.minX = at(docpref::MinX);
    s.minY = at(docpref::MinY);
    s.styled = at(docpref::Styled) != 0;
    s.printWithoutBackground = at(docpref::PrintWithoutBackground) != 0;
    s.minObjectWidth = at(docpref::MinObjectWidth);
    s.minObjectHeight = at(docpref::MinObjectHeight);
    s.gridPitchX = at(docpref::GridPitchX);
    s.gridPitchY = at(docpref::GridPitchY);
    s.gridMultiplierX = at(docpref::GridMultiplierX);
    s.gridMultiplierY = at(docpref::GridMultiplierY);
    return s;
}

} // namespace pinloft
