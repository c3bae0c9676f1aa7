#pragma once
// What the in-place editor knows while it is open and after: the card it edits, the texts
// recorded and still to record, where it stands in the pane and how it writes.
#include "board/boardstate.h"
#include "board/editor/editorload.h"
#include "board/editor/recordedtext.h"
#include "common/textchange.h"

#include <QColor>
#include <QRectF>

#include <optional>

namespace pinloft {

// The in-place editor (EditField1): where it stands in the pane, how it writes, and what the
// editing records need.
struct EditorState {
    bool pEdit = false;
    qint64 pIno = 0;            // the item edited, or last edited
    // The text as the last recorded change left it, and what changed since: each change is
    // recorded as the range it replaced, so a keystroke costs what it touched.
    RecordedText recorded;
    ChangedSpan pending;
    // What changed in the editor since its text was loaded, recorded or not: a commit reads
    // only those parts of the editor again.
    ChangedParts sinceLoad;
    // The editor's whole text as a change made on a worker left it, read there, until the
    // text changes again: a commit takes it instead of reading the editor.
    std::optional<AttributedString> textAsEdited;
    // The texts of the editor just opened, while they are being made.
    EditorTextLoad opening;
    // Changes at least this long are made on a worker (editorapart.cpp), about what a frame's
    // time inserts into the two documents: a paste counted in characters, an undo step's texts
    // in the bytes they are stored in.
    qsizetype pasteApartFrom = 32 * 1024;
    qsizetype replaceApartFrom = 64 * 1024;
    bool pTCenbl = false;       // the program is changing the text: record nothing
    QRectF pScrEF;              // the item's rectangle in document pixels when the editor opened

    qint64 left = 20, top = kEditorParked, width = 100, height = 10;
    qint64 uflg = 0;            // 0 horizontal, 1 vertical, 2 vertical with full-width letters
    QColor background = Qt::white;
    // The card shows what lies beneath it, and so does the editor on it: the board leaves the
    // card out meanwhile, and the editor shows its text.
    bool seeThrough = false;
    bool verticalScroller = false;
    bool horizontalScroller = false;
    bool richText = true;       // styled text; off: one font, no font changes
    // The length the editor breaks its lines at (across for horizontal writing, down for
    // vertical): the card's own, so lines break where the card breaks them.
    qint64 lineLength = 0;
};

} // namespace pinloft
