#pragma once
// Board: one open document and everything its tab knows about it, without a widget. It owns
// the document (Page) and is the document's pane (PageHost); the board pane widget
// (board/widgets/containerboard.h) shows it through BoardView and hands it the user's
// commands, clicks and keys. Its operations are spread over board_*.cpp by purpose: set-up,
// commands, the in-place editor, views, list view, contextual menu, find and keys.
#include "board/boardselect.h"
#include "board/boardstate.h"
#include "board/boardundo.h"
#include "board/boardview.h"
#include "document/drawfeedback.h"
#include "document/page.h"
#include "document/pagehost.h"
#include "document/undorecord.h"

#include <QDateTime>
#include <QString>

class QPainter;

namespace pinloft {

class BoardCommandTable;
class BoardMenu;

// Where a dragged separator bar of the list view stops for the pointer at y: no higher than
// pSepYLimU, no lower than pSepYLimL above the pane's bottom.
qint64 separatorDragPosition(qint64 y, qint64 paneHeight, qint64 limitUpper, qint64 limitLower);

// The result of the board's search step: the 1-based start of a match (0: none) and its length.
struct SearchSel {
    qint64 start = 0;
    qint64 length = 0;
    friend bool operator==(const SearchSel &, const SearchSel &) = default;
};

// Modifier keys held when a key arrives.
struct KeyModifiers {
    bool shift = false;
};

class Board : public PageHost
{
public:
    explicit Board(BoardView &view);
    ~Board() override;
    Board(const Board &) = delete;
    Board &operator=(const Board &) = delete;

    BoardView &view() const { return m_view; }

    // The document (pPage), the pane's state and the change records of the current step.
    Page page;
    BoardState st;
    EditorState ed;
    FindState find;
    UndoStep pUndo;

    // Set by the opener before InitApp.
    QString pIdxPath;
    bool pInport = false;
    QString pInEnc;
    QDateTime pDateM;
    bool pLocked = false;
    QString pTitle;

    bool pChanged() const { return m_changed; }

    // --- Set-up (board_setup.cpp) ---
    void InitVal();
    // Makes and loads the document and prepares the view; false when the document could not be
    // loaded (the document has said why).
    bool InitApp();
    void InitOffset();
    void SetSizePaper();
    static QString InitTextStyle() { return {}; }
    // A plain text in the document's font and size, as a styled-text string.
    QByteArray InitTextStyle2(const QString &text, const QString &style) const;
    // The document's value of a setting, by index.
    qint64 pref(int index) const { return page.pPref[size_t(index)]; }
    bool unbounded() const;

    // --- Commands (board_commands.cpp) ---
    // The commands the board runs: the program's table unless another is given (tests).
    const BoardCommandTable &commands() const;
    void setCommands(const BoardCommandTable *table) { m_commands = table; }
    // Runs a named command or operation; false when the board has none of that name.
    bool run(const QString &name);
    void ActionMenuBoard(const QString &name);
    void EnableMenuItemsBoard(BoardMenu &menu) const;
    void SetToggleMenuCaption();
    void SetToggleMenuCaption(BoardMenu &menu) const;
    // Flips the grid ("Grid") or printable-area ("PArea") display: shown when hide is false.
    void ToggleMenuItem(const QString &name, bool hide);
    void FileSave(bool saveAs);
    // True when the user cancelled the close.
    bool CloseWin();
    // Removes the document's undo steps from disk (the board goes away).
    void removeUndoJournal();
    // The document drawn again into its picture, background erased.
    void fullRepaint();
    void undoRedo(bool undo);

    // --- The in-place editor (board_editor.cpp, board_editorcommit.cpp) ---
    void EditFieldGen(qint64 x, qint64 y, qint64 n, bool record);
    void EditField1_TextChange();
    void EditFieldDone();
    void SavePresentItem();
    void EditFieldDisable();
    void EditFieldGenSbar(qint64 uflg);
    void InitEditField1(bool styled);
    // Keeps the open editor over its item inside the canvas (DrawCanvasSelectEF).
    void DrawCanvasSelectEF();
    // The editor over item n at its place on the canvas, as the double click and the
    // contextual menu open it.
    void openEditorOnItem(qint64 n, bool record);
    // Selects the whole text of the open editor (EditSelectAll).
    void selectAllInEditor();

    // --- Clicks on the canvas that open and close the editor (board_clicks.cpp) ---
    void canvasPressed();
    void canvasReleasedOnEmpty();
    void CanvasBack_DoubleClick(qint64 x, qint64 y);
    // The sheet point of a canvas point: through the fit scale in the whole view.
    QPoint sheetPointOf(qint64 x, qint64 y) const;
    // The live text or link item under a sheet point, topmost first; 0 for none.
    qint64 itemAt(qint64 sx, qint64 sy) const;

    // --- Selection, grid and sheet (board_select*.cpp, board_grid.cpp, board_band.cpp,
    //     board_marks.cpp, board_sheet*.cpp, board_origin.cpp) ---
    SelectState sel;
    // Clear the "selected" of every live item (figure).
    void ItemUnSelect();
    void FigureUnSelect();
    // Select every live, unlocked item (live figure) of a shown group: 0 none selected, 1 one
    // (its number in only), 2 several. Nothing is cleared.
    qint64 ItemSelectAll(qint64 &only);
    qint64 FigureSelectAll(qint64 &only);
    // The menu's select-all commands (DocSelectObj, DocSelectItem, DocSelectFig).
    void DocSelectObj();
    void DocSelectItem();
    void DocSelectFig();
    // The selection follows a dragged object: flag says the dragged object is of the operation's
    // own class. Appends one "move" record per moved object to pUndo and widens the bounds
    // (left, top, right, bottom) over them.
    void ItemDoneSelect(bool flag, const BoardDragState &drag, qint64 &left, qint64 &top, qint64 &right,
                        qint64 &bottom);
    void FigureDoneSelect(bool flag, const BoardDragState &drag, qint64 &left, qint64 &top, qint64 &right,
                          qint64 &bottom);
    // The Delete key on a selection of several objects: one undo step.
    void ObjectDeleteSelect();
    // Grid snapping with the document's pitches, and aligning the selection to the grid.
    qint64 ObjectGridOnX(qint64 x, qint64 mode) const;
    qint64 ObjectGridOnY(qint64 y, qint64 mode) const;
    void ItemGridOn();
    void FigureGridOn();
    void ItemGridOnSelect(qint64 mode, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
    void FigureGridOnSelect(qint64 mode, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
    // The rubber band, in canvas pixels: a press on empty canvas in normal view starts it, each
    // drag point moves its end, the release selects what lies wholly inside.
    void bandPress(qint64 x, qint64 y);
    void bandDrag(qint64 x, qint64 y);
    void bandRelease();
    void DrawTempLineS();
    void MouseDownSelScope();
    // The selection marks (and a band being dragged) over the canvas.
    void DrawCanvasSelect2(QPainter &g) const;
    // A sheet of unbounded size grows to hold the rectangle; a growth of the extent appends a
    // "size" record to pUndo.
    void RemakePageSize(qint64 x1, qint64 y1, qint64 x2, qint64 y2);
    // Widens the bounds of an unbounded sheet over the object rectangle; true when one moved.
    bool ObjectResizeSheet(qint64 x, qint64 y, qint64 w, qint64 h);
    // The document settings' new sheet size, the test whether objects would lie outside it,
    // and the sheet shrunk to its objects ("DocSizeFit").
    void SetSizeDoc(qint64 width, qint64 height, qint64 paper, qint64 sizeMode);
    bool SetSizeWinFlow(qint64 width, qint64 height) const;
    void GenPrefDlg2(qint64 paper, qint64 mode);
    void RemakePageMin();
    // Moves the origin to the extent's top-left corner ("DocZero"), and the shift it and its
    // undo use.
    void MoveZeroPopint();
    void MoveZeroPopint2(qint64 dx, qint64 dy);

    // --- List view (board_list.cpp) ---
    struct ListRow {
        qint64 number = 0;
        QStringList cells;
        bool selected = false;
    };
    QList<ListRow> SetListItem() const;
    QList<ListRow> SetListFigure() const;
    // Takes the rows' selection into the objects, matching rows by object number.
    void SetSelFromList(const ListSelection &items, const ListSelection &figures);

    // --- Groups and undo records (board_groups.cpp, board_undo.cpp) ---
    // The records of new objects: one step each, recorded by the makers when asked to.
    void MakeItemUndo(qint64 no, const UndoItemMake &values);
    void MakeFigure2Undo(qint64 no, const UndoFigureMake &values);
    // The settings dialogs, confirmed: one step with the object's values before and the
    // dialog's after, recorded before the driver writes them into the object. The item is the
    // current item (pCsel); a figure is named.
    void ItemPrefUndo(const ItemPrefChoice &choice);
    void FigurePrefUndo(qint64 no, const FigurePrefChoice &choice);
    // Makers of objects at a view position (items) or document position (figures); interim
    // forms until the board's object operations land.
    void MakeItem(const UndoItemMake &values, bool undo);
    void MakeFigure2(const UndoFigureMake &values, bool undo);

    // --- View modes and tool strip (board_views.cpp) ---
    void SegmentedControl1_Action(qint64 index);
    void SegmentedControl3_Action();
    void PopupMenu1_Change(qint64 row);

    // --- Find (board_find.cpp) ---
    SearchSel GetNextSearchString(const QString &text, const QStringList &words) const;
    void GenFindDlg();
    void GenFindDlg2(qint64 start, qint64 position);
    void GenFindDlg1(const QString &text);
    void GenFindDlgFromFind(qint64 item, qint64 position, const QString &text);

    // --- Contextual menu (board_context.cpp) ---
    // Chooses the selected item or figure under a canvas point as the current object.
    void MouseDownContext(qint64 x, qint64 y);
    QList<qint64> MouseDownContextC(qint64 sx, qint64 sy);
    QList<qint64> MouseDownContextD(qint64 sx, qint64 sy);
    // The entries of the menu for a contextual click at a canvas point ("-" a separator). For
    // the new-object menu the sheet point of the click goes to pXnew, pYnew, where "新規テキスト",
    // "新規リンク..." and "新規チャイルド..." make their object (MakeItemNew, MakeItemOpenLink,
    // MakeItemOpenChild read it there).
    QStringList CanvasBack_ConstructContextualMenu(qint64 x, qint64 y);
    void CanvasBack_ContextualMenuAction(const QString &caption);
    // The row menu of the list view for the object of a row, and its commands.
    QStringList listRowMenu(bool figures, qint64 number);
    void ListBoxCMM(qint64 command);
    // Shows or hides the current item's frame, as one undo step.
    void setItemFrame(qint64 frame);

    // --- Keys (board_keys.cpp) ---
    void ActionKeyDownBoard(const QString &key, KeyModifiers modifiers);
    void KeyDownEsc();

    // PageHost
    QSize canvasSize() const override;
    void wChanged(bool changed) override;
    void clearChanged2() override {}
    QObject *parentWindow() const override;
    PageViewState viewState() const override;
    void savedAs(const QString &path, const QString &title) override;
    void UndoSize() override;
    void UndoZero(qint64 dx, qint64 dy) override;
    void UndoReload(qint64 n) override;
    void UndoRedoMakeItem(const UndoItemMake &values) override;
    void MakeFigure2Redo(const UndoFigureMake &values) override;
    void UndoItemTakenBack(qint64 n) override;
    void UndoEditorSetText(const std::optional<QByteArray> &styledText) override;
    void UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height) override;
    void UndoEditorReseat() override;
    void UndoEditorSetEditing(bool editing) override;

private:
    // Replaces the editor's text without recording it as the user's change.
    template <typename Change>
    void changeEditorQuietly(Change &&change);

    BoardView &m_view;
    const BoardCommandTable *m_commands = nullptr;
    bool m_changed = false;
};

} // namespace pinloft
