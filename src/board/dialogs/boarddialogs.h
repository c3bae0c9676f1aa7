#pragma once
// The board's settings and export dialogs: each filled from the document, run through the
// user-interaction service and its answer applied as one undo step. Dialog fields are plain
// values (common/dialogfields/), so tests answer the service and check what is applied.
#include "board/boardpart.h"

#include <QtGlobal>

namespace pinloft {

struct BoardWinPrefFields;
struct FigurePrefDlgFields;
struct ItemPrefDlgFields;
struct SelDelDlgFields;

class BoardDialogs : private BoardPart
{
public:
    explicit BoardDialogs(const BoardContext &board) : BoardPart(board) {}
    BoardDialogs(const BoardDialogs &) = delete;
    BoardDialogs &operator=(const BoardDialogs &) = delete;

    // The item settings dialog for the current item (itemprefdialog.cpp).
    void ItemPref();
    ItemPrefDlgFields itemPrefFields(qint64 n) const;
    void applyItemPref(qint64 n, const ItemPrefDlgFields &d);
    // The figure settings dialog for the current figure (figureprefdialog.cpp).
    void FigurePref();
    FigurePrefDlgFields figurePrefFields(qint64 n) const;
    void applyFigurePref(qint64 n, const FigurePrefDlgFields &d);
    // Delete by condition: the objects the ticked conditions name become "del" in one step;
    // answers how many (seldeldialog.cpp).
    void GenSelDelDlg();
    qint64 deleteByCondition(const SelDelDlgFields &d);
    // The picture export dialog over a copy of the board's picture (pictureexportdialog.cpp).
    void GenPreviewGDlg();
    // The document settings window: loaded, run, stored and applied; confirmed settings are
    // recorded as one undo step (docprefdialog.cpp).
    void GenPrefDlg();
    BoardWinPrefFields boardWinPrefFields() const;
    void applyBoardWinPref(const BoardWinPrefFields &d);

    // Whether item (figure) n is a live object of the document.
    bool liveItem(qint64 n) const;
    bool liveFigure(qint64 n) const;

private:
    // Draws the document's picture as the normal view shows it into page.pOffScr: the whole
    // sheet, or the part in view of a sheet of unbounded size; none when too large to make.
    void InitOffScr();

};

} // namespace pinloft
