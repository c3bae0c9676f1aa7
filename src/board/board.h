#pragma once
// Board: one open document and everything its tab knows about it, without a widget. It owns
// the document (Page) and is the document's pane (PageHost); the board pane widget
// (board/widgets/containerboard.h) shows it through BoardView and hands it the user's
// commands, clicks and keys. Its own operations are spread over board_*.cpp by purpose: set-up,
// saving, dispatch; its parts (the sub-folders) own the sheet and its grid, the editor, the
// views and the list, the selection, the gestures, the dialogs, find, the groups and the undo recorder,
// and commands/ holds the table of commands by name with the contextual menu.
#include "board/boardcontext.h"
#include "board/boardopening.h"
#include "board/boardobjects.h"
#include "board/boardselect.h"
#include "board/boardstate.h"
#include "board/boardundo.h"
#include "board/boardview.h"
#include "board/dialogs/boarddialogs.h"
#include "board/clipboard/boardclipboard.h"
#include "board/editor/boardeditor.h"
#include "board/find/boardfind.h"
#include "board/gestures/boardgestures.h"
#include "board/groups/boardgroups.h"
#include "board/objects/boardobjects.h"
#include "board/selection/boardselection.h"
#include "board/sheet/boardsheet.h"
#include "board/undo/boardrecorder.h"
#include "board/views/boardviews.h"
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

class Board : public PageHost, private BoardActs
{
public:
    explicit Board(BoardView &view);
    ~Board() override;
    Board(const Board &) = delete;
    Board &operator=(const Board &) = delete;

    BoardView &view() const { return m_view; }

    // The document (pPage) and the pane's state.
    Page &page() { return m_page; }
    const Page &page() const { return m_page; }
    BoardState &state() { return m_state; }
    const BoardState &state() const { return m_state; }

    // Given by the opener before InitApp.
    void setOpening(BoardOpening opening) { m_opening = std::move(opening); }
    const BoardOpening &opening() const { return m_opening; }

    bool pChanged() const { return m_changed; }

    // --- Set-up (board_setup.cpp) ---
    void InitVal();
    // Makes and loads the document and prepares the view; false when the document could not be
    // loaded (the document has said why).
    bool InitApp();
    void SetSizePaper();
    static QString InitTextStyle() { return {}; }
    // The document's value of a setting, by index.
    qint64 pref(int index) const { return m_page.pPref[size_t(index)]; }

    // --- Commands (board_commands.cpp; their table and the toggles in commands/) ---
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

    // --- The gestures of the mouse and keys on the canvas (gestures/boardgestures.h) ---
    BoardGestures &gestures() { return m_gestures; }
    const BoardGestures &gestures() const { return m_gestures; }
    // Card no released strictly inside card target (board_mousedrop.cpp): two text cards are
    // joined, a card dropped onto a child card moves into the child's board. True when the
    // dropped card has left this board.
    bool ItemIncludeDone(qint64 no, qint64 target);
    bool joinCards(qint64 no, qint64 target);
    bool moveIntoChild(qint64 no, qint64 target);

    // --- Selection (selection/boardselection.h) and the sheet, its size, origin and grid
    //     (sheet/boardsheet.h) ---
    BoardSelection &selection() { return m_selection; }
    const BoardSelection &selection() const { return m_selection; }
    BoardSheet &sheet() { return m_sheet; }
    const BoardSheet &sheet() const { return m_sheet; }

    // --- Groups (groups/boardgroups.h) and undo records (board_undo.cpp) ---
    BoardGroups &groups() { return m_groups; }
    const BoardGroups &groups() const { return m_groups; }
    // The board's steps into the undo journal (undo/boardrecorder.h).
    BoardRecorder &recorder() { return m_recorder; }

    // --- The views, the list and the tool strip's switch (views/boardviews.h) ---
    BoardViews &views() { return m_views; }
    const BoardViews &views() const { return m_views; }

    // --- Clipboard, parts palette and drops (clipboard/boardclipboard.h) ---
    BoardClipboard &clipboard() { return m_clipboard; }
    const BoardClipboard &clipboard() const { return m_clipboard; }

    // --- Find inside the board (find/boardfind.h) ---
    BoardFind &finder() { return m_find; }
    const BoardFind &finder() const { return m_find; }

    // --- Dialogs (dialogs/: the settings and export dialogs; board_docpref.cpp) ---
    BoardDialogs &dialogs() { return m_dialogs; }
    const BoardDialogs &dialogs() const { return m_dialogs; }
    // Shows the document by its settings as they now are (after storing, undo or redo).
    void showDocPref() override;
    void UndoDocPref() override;

    // --- Contextual menu (commands/contextmenu.cpp) ---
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
    void closeEditor() override { m_editor.closeEditor(); }
    void makeTextCard(const QString &text, qint64 x, qint64 y, const std::optional<QByteArray> &itemA) override
    {
        m_objects.MakeItemText(text, x, y, true, itemA);
    }
    void growSheetToHold(qint64 x1, qint64 y1, qint64 x2, qint64 y2) override
    {
        // The maker has handed its step over already: the growth is not part of it.
        UndoStep unrecorded;
        m_sheet.RemakePageSize(x1, y1, x2, y2, unrecorded);
    }
    void growSheetFor(qint64 x, qint64 y, qint64 w, qint64 h) override
    {
        if (m_sheet.ObjectResizeSheet(x, y, w, h))
            m_view.documentResized();
    }
    bool hasChanges() const override { return m_changed; }
    void repaintAll() override { fullRepaint(); }
    void markChanged() override { wChanged(true); }
    void applySheetSize(qint64 paper, qint64 mode) override { m_sheet.GenPrefDlg2(paper, mode); }
    void showSheetView() override { m_views.showSheet(); }
    bool editorOpen() const override { return m_editor.state().pEdit; }
    void openEditorOn(qint64 n, bool record) override { m_editor.openEditorOnItem(n, record); }
    void runCommand(const QString &name) override { run(name); }
    void makeFigure(qint64 x1, qint64 y1, qint64 x2, qint64 y2) override { m_objects.MakeFigure(x1, y1, x2, y2); }
    void makeCardAt(qint64 x, qint64 y) override { m_objects.MakeItemNew(x, y); }
    void growSheet(qint64 left, qint64 top, qint64 right, qint64 bottom, UndoStep &step) override
    {
        m_sheet.RemakePageSize(left, top, right, bottom, step);
    }
    bool dropCardOnto(qint64 no, qint64 target) override { return ItemIncludeDone(no, target); }



    BoardOpening m_opening;
    Page m_page;
    BoardState m_state;
    BoardView &m_view;
    const BoardCommandTable *m_commands = nullptr;
    bool m_changed = false;
    BoardRecorder m_recorder{m_page, m_view};
    BoardViews m_views{m_page, m_state, m_view, *this};
    BoardSheet m_sheet{m_page, m_state, m_view, *this};
    BoardDialogs m_dialogs{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}};
    BoardSelection m_selection{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}};
    BoardEditor m_editor{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}};
    BoardObjects m_objects{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}, m_editor};
    BoardFind m_find{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}, m_editor};
    BoardGroups m_groups{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}, m_editor};
    BoardGestures m_gestures{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}, m_selection};
    BoardClipboard m_clipboard{BoardContext{m_page, m_state, m_views.state(), m_sheet.state(), m_view, m_opening.path, m_recorder, *this}, m_editor, m_objects};
};

} // namespace pinloft
