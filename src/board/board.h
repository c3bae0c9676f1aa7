#pragma once
// Board: one open document and everything its tab knows about it, without a widget. It owns
// the document (Page) and is the document's pane (PageHost); the board pane widget
// (board/widgets/containerboard.h) shows it through BoardView and hands it the user's
// commands, clicks and keys. Its operations are spread over board_*.cpp by purpose: set-up,
// commands, the in-place editor, views, list view, contextual menu, find and keys.
#include "board/boardcontext.h"
#include "board/boardobjects.h"
#include "board/boardselect.h"
#include "board/boardmouse.h"
#include "board/boardstate.h"
#include "board/boardundo.h"
#include "board/containergroup.h"
#include "board/boardview.h"
#include "board/dialogs/boarddialogs.h"
#include "board/clipboard/boardclipboard.h"
#include "board/editor/boardeditor.h"
#include "board/objects/boardobjects.h"
#include "board/selection/boardselection.h"
#include "board/undo/boardrecorder.h"
#include "common/searchsplit.h"
#include "document/draw/drawfeedback.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undorecord.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QString>

class QMimeData;
class QPainter;
#include <optional>

namespace pinloft {

class BoardCommandTable;
class BoardMenu;

// Where a dragged separator bar of the list view stops for the pointer at y: no higher than
// pSepYLimU, no lower than pSepYLimL above the pane's bottom.
qint64 separatorDragPosition(qint64 y, qint64 paneHeight, qint64 limitUpper, qint64 limitLower);

// Modifier keys held when a key arrives.
struct KeyModifiers {
    bool shift = false;
    bool option = false; // Alt
};

class Board : public PageHost, private BoardActs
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
    FindState find;
    UndoStep pUndo;
    BoardMouse mouse;

    // Set by the opener before InitApp.
    QString pIdxPath;
    std::optional<DocumentFile> pOpened; // pIdxPath as the opener classified it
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

    // --- Board objects (objects/boardobjects.h) ---
    BoardObjects &objects() { return m_objects; }
    const BoardObjects &objects() const { return m_objects; }

    // --- The in-place editor (editor/boardeditor.h) ---
    BoardEditor &editor() { return m_editor; }
    const BoardEditor &editor() const { return m_editor; }

    // --- Mouse on the board (board_mouse*.cpp) ---
    // The pane's mouse events, in canvas points. Event_MouseDown: true when the press is taken
    // (its drags and release follow); false leaves it to the contextual menu.
    bool Event_MouseDown(qint64 x, qint64 y, MouseKeys keys);
    void Event_MouseDrag(qint64 x, qint64 y, MouseKeys keys);
    void Event_MouseUp(qint64 x, qint64 y, MouseKeys keys);
    void Event_MouseMove(qint64 x, qint64 y);
    bool Event_MouseWheel(qint64 deltaX, qint64 deltaY);
    bool MouseDownSingle(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownItem(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownFigure(qint64 x, qint64 y, MouseKeys keys);
    bool MouseDownNew(qint64 x, qint64 y, MouseKeys keys);
    void MouseDownDouble(qint64 x, qint64 y);
    // Hit tests at a sheet point: the selection mode that results (0, 1 or 2).
    qint64 ItemNoGet(qint64 x, qint64 y, MouseKeys keys);
    qint64 FigureNoGet(qint64 x, qint64 y, MouseKeys keys);
    // Hover at a document point: true when a selected object is under it.
    void MouseMoveObject(qint64 x, qint64 y);
    bool MouseMoveItem(qint64 px, qint64 py);
    bool MouseMoveFigure(qint64 px, qint64 py);
    // Drag outlines, and their commits at the release.
    void ItemMove();
    void ItemResize();
    void FigureMove();
    void FigureResize();
    void ItemDone();
    qint64 ItemInclude(qint64 no, qint64 x, qint64 y) const;
    void ItemIncludeDone(qint64 no, qint64 target);
    // The two drops that act: two text cards joined, a card moved into a child card's board.
    void joinCards(qint64 no, qint64 target);
    void moveIntoChild(qint64 no, qint64 target);
    // The state after a dropped card was joined or moved away.
    void droppedCardLeft();
    void FigureDone();
    // One auto-scroll step for the gesture's points; true when the view moved.
    bool autoScrollStep(std::array<qint64, 4> &p, qint64 x, qint64 yc);
    void autoScrollTick();
    // Tab stepping through the items and figures.
    void ItemSelectToggle();
    void FigureSelectToggle();
    void setPointer(PointerShape shape);
    // The figure being drawn is shown once the pointer has a point.
    void DrawTempLine();

    // --- Clicks on the canvas that open and close the editor (board_clicks.cpp) ---
    void CanvasBack_DoubleClick(qint64 x, qint64 y);
    // The sheet point of a canvas point: through the fit scale in the whole view.
    QPoint sheetPointOf(qint64 x, qint64 y) const;
    // The live text or link item under a sheet point, topmost first; 0 for none.
    qint64 itemAt(qint64 sx, qint64 sy) const;

    // --- Grid and sheet (board_grid.cpp, board_band.cpp, board_sheet*.cpp, board_origin.cpp) ---
    // The selection, its marks and the rubber band's state (selection/boardselection.h).
    BoardSelection &selection() { return m_selection; }
    const BoardSelection &selection() const { return m_selection; }
    // The selection follows a dragged object: flag says the dragged object is of the operation's
    // own class. Appends one "move" record per moved object to pUndo and widens the bounds
    // (left, top, right, bottom) over them.
    void ItemDoneSelect(bool flag, const BoardDragState &drag, qint64 &left, qint64 &top, qint64 &right,
                        qint64 &bottom);
    void FigureDoneSelect(bool flag, const BoardDragState &drag, qint64 &left, qint64 &top, qint64 &right,
                          qint64 &bottom);
    // Grid snapping with the document's pitches, and aligning the selection to the grid.
    qint64 ObjectGridOnX(qint64 x, qint64 mode) const;
    qint64 ObjectGridOnY(qint64 y, qint64 mode) const;
    void ItemGridOn();
    void FigureGridOn();
    void ItemGridOnSelect(qint64 mode, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
    void FigureGridOnSelect(qint64 mode, qint64 &left, qint64 &top, qint64 &right, qint64 &bottom);
    // The end of an alignment: the sheet grows over the bounds, the step is recorded, the board
    // repainted and marked changed.
    void commitAlignment(qint64 left, qint64 top, qint64 right, qint64 bottom);
    // The rubber band, in canvas pixels: a press on empty canvas in normal view starts it, each
    // drag point moves its end, the release selects what lies wholly inside.
    void bandPress(qint64 x, qint64 y);
    void bandDrag(qint64 x, qint64 y);
    void bandRelease();
    void DrawTempLineS();
    void MouseDownSelScope();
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
    // The group panel beside the board (ContainerGroup1): the user's copy of the group list.
    ContainerGroup groupPanel;
    ContainerGroup &ContainerGroup1() { return groupPanel; }
    // Fills the panel from the document; tells whether the two differ; writes the panel back
    // as one step (after the records already in pUndo unless fresh), when they differ.
    void ActiveGroup2();
    bool ActiveGroupBackChk() const;
    void ActiveGroupBack(bool repaint, bool fresh);
    // Moves the live members of group g to group 0 and applies the panel (which no longer
    // holds the group) in the same step.
    void GroupClear(qint64 g);
    // The row of the object's group in the group list (0 when none carries it); fills popup
    // with the group names in list order. objectClass 0: item n, otherwise figure n.
    qint64 GroupIndex(qint64 objectClass, qint64 n, QStringList *popup = nullptr) const;
    bool GroupActive(qint64 g) const;
    // Selects the live members of group g (items: unlocked ones); 0 none, 1 one, 2 several.
    // single receives the number of the first one selected.
    qint64 ItemSelectGroup(qint64 g, qint64 *single = nullptr);
    qint64 FigureSelectGroup(qint64 g, qint64 *single = nullptr);
    // "DocSelectGrp": choose a group by name and select its members.
    void GroupSelectDlg();
    // The board's steps into the undo journal (undo/boardrecorder.h).
    BoardRecorder &recorder() { return m_recorder; }

    // --- View modes and tool strip (board_views.cpp) ---
    void SegmentedControl1_Action(qint64 index);
    void SegmentedControl3_Action();
    void PopupMenu1_Change(qint64 row);

    // --- Clipboard, parts palette and drops (clipboard/boardclipboard.h) ---
    BoardClipboard &clipboard() { return m_clipboard; }
    const BoardClipboard &clipboard() const { return m_clipboard; }

    // --- Find (board_find.cpp) ---
    SearchSel GetNextSearchString(const QString &text, const QStringList &words) const;
    void GenFindDlg();
    void GenFindDlg2(qint64 start, qint64 position);
    void GenFindDlg1(const QString &text);
    void GenFindDlgFromFind(qint64 item, qint64 position, const QString &text);
    // Brings card n into the canvas (in the normal view) before the editor opens on it.
    void scrollItemIntoView(qint64 n);

    // --- Dialogs (dialogs/: the settings and export dialogs; board_docpref.cpp) ---
    BoardDialogs &dialogs() { return m_dialogs; }
    const BoardDialogs &dialogs() const { return m_dialogs; }
    // Shows the document by its settings as they now are (after storing, undo or redo).
    void showDocPref() override;
    void UndoDocPref() override;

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
    void UndoEditorReplace(qint64 at, const std::optional<QByteArray> &replaced,
                           const std::optional<QByteArray> &replacement) override;
    void UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height) override;
    void UndoEditorReseat() override;
    void UndoEditorSetEditing(bool editing, qint64 n) override;
    void UndoLost(const QString &detail) override;

private:
    // BoardActs: what the board's parts ask of it.
    void commitEditor() override { m_editor.EditFieldDone(); }
    void hideEditor() override { m_editor.EditFieldDisable(); }
    void makeTextCard(const QString &text, qint64 x, qint64 y, const std::optional<QByteArray> &itemA) override
    {
        m_objects.MakeItemText(text, x, y, true, itemA);
    }
    void growSheetToHold(qint64 x1, qint64 y1, qint64 x2, qint64 y2) override { RemakePageSize(x1, y1, x2, y2); }
    void growSheetFor(qint64 x, qint64 y, qint64 w, qint64 h) override
    {
        if (ObjectResizeSheet(x, y, w, h))
            m_view.documentResized();
    }
    bool hasChanges() const override { return m_changed; }
    void repaintAll() override { fullRepaint(); }
    void markChanged() override { wChanged(true); }
    void applySheetSize(qint64 paper, qint64 mode) override { GenPrefDlg2(paper, mode); }



    BoardView &m_view;
    const BoardCommandTable *m_commands = nullptr;
    bool m_changed = false;
    BoardRecorder m_recorder{page, m_view};
    BoardDialogs m_dialogs{BoardContext{page, st, m_view, pIdxPath, m_recorder, *this}};
    BoardSelection m_selection{BoardContext{page, st, m_view, pIdxPath, m_recorder, *this}};
    BoardEditor m_editor{BoardContext{page, st, m_view, pIdxPath, m_recorder, *this}};
    BoardObjects m_objects{BoardContext{page, st, m_view, pIdxPath, m_recorder, *this}, m_editor};
    BoardClipboard m_clipboard{BoardContext{page, st, m_view, pIdxPath, m_recorder, *this}, m_editor, m_objects};
};

} // namespace pinloft
