#pragma once
// What a board pane knows besides its document: current objects and selection modes, where new
// objects go, and the find. Plain values; the board (board.h) changes them. The in-place editor
// keeps its own (editor/editorstate.h), the views theirs (viewstate.h), the sheet its extent
// (sheetstate.h).
#include "board/sheetstate.h"
#include "board/viewstate.h"
#include "common/attributedstring.h"
#include "common/textchange.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QStringList>
#include <QTextDocument>

#include <memory>

namespace pinloft {

// The in-place editor's top while it is closed: above the pane, out of sight.
inline constexpr qint64 kEditorParked = -1000;

struct BoardState {
    // The current item and figure, and how many of each are selected (0 none, 1 one, 2 several).
    qint64 pCsel = 0;
    qint64 pDsel = 1;
    qint64 pCmode = 0;
    qint64 pDmode = 0;
    qint64 pCselPrev = 0;
    qint64 pDselPrev = 0;

    // Where new objects go: the next item without a position (-1: the document's first place),
    // and the point of the last contextual click on the canvas.
    qint64 pSgX = -1, pSgY = -1;
    qint64 pXnew = 0, pYnew = 0;

    // The figure tool (0 none .. 5 oval) and the one Escape put away.
    qint64 pDrawMode = 0;
    qint64 pIndexF = 0;

    // The list and object number a row command of the list view is for.
    qint64 pLkind = 0;
    qint64 pLidx = 0;

    // The press belongs to a double click that opened or closed the editor.
    bool pEditDbl = false;

    // From the pane's opening until its set-up is done: resizes are not laid out.
    bool pResize = false;
    // The offscreen pictures exist; nothing is painted before.
    bool pEoffs = false;
};

// Find inside the board.
struct FindState {
    QStringList pFindTxtAry;
    qint64 pFindIdx = 0; // the item the search continues at; 0 before the first search
    qint64 pFindPos = 0; // the character position in it (1-based; 0 the start)
};

} // namespace pinloft
