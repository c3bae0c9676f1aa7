#pragma once
// ContainerBoard: the pane of one document tab. It holds the board (board/board.h: the
// document and every piece of the tab's state) and shows it: the page panel with the board
// canvas and its scroll bars or the list view, the side bar, and the in-place text editor laid
// over the canvas. It turns Qt's events into the board's operations and shows what the board
// reports through BoardView; it decides nothing itself.
#include "board/board.h"
#include "board/boardshell.h"
#include "board/boardview.h"
#include "document/draw/drawdoc.h"

#include <QWidget>

class QFrame;
class QMouseEvent;
class QWheelEvent;
class QStackedWidget;

namespace pinloft {

class BoardCanvas;
class BoardListPage;
class BoardSideBar;
class GroupPanel;
class VerticalTextArea;

class ContainerBoard : public QWidget, public BoardView
{
    Q_OBJECT
public:
    explicit ContainerBoard(BoardShell &shell, QWidget *parent = nullptr);
    ~ContainerBoard() override;

    Board &board() { return m_board; }
    const Board &board() const { return m_board; }

    // The controls, by the names the board's parts use.
    BoardCanvas *canvas() const { return m_canvas; }
    QWidget *CanvasBack() const;
    VerticalTextArea *EditField1() const { return m_editor; }
    QStackedWidget *PagePanel1() const { return m_pages; }
    BoardSideBar *sideBar() const { return m_side; }
    BoardListPage *listPage() const { return m_lists; }

    // BoardView
    QRect canvasRect() const override;
    QSize paneSize() const override { return size(); }
    QPoint scrollPosition() const override;
    void requestPaint(qint64 phase) override;
    void documentResized() override;
    ScrollBars scrollBars() const override;
    void setScrollBars(const std::optional<ScrollAxis> &h, const std::optional<ScrollAxis> &v,
                       ScrollSet how) override;
    void viewModeChanged() override;
    ListSelection listSelection(bool figures) const override;
    QTextDocument &editorDocument() override;
    void awaitEditorDocument() override;
    void setEditorDocument(std::unique_ptr<QTextDocument> document) override;
    LentText lendEditorDocument() override;
    void setEditedEditorDocument(std::unique_ptr<QTextDocument> document, qint64 anchor, qint64 position,
                                 const std::vector<ContentsChange> &changes) override;
    void editorReady() override;
    void editorChanged() override;
    void focusEditor() override;
    void setEditorSelection(qint64 start, qint64 length) override;
    qint64 editorSelectionStart() const override;
    qint64 editorSelectionLength() const override;
    void showEditorPosition(qint64 position) override;
    void showOpenHand() override;
    void groupListChanged() override;
    void setPointerShape(PointerShape shape) override;
    BoardShell &shell() const override { return m_shell; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Escape and Ctrl+Return in the in-place editor end the editing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPane();
    void refreshDrawDoc();
    // The card the canvas leaves out, for the editor standing on it to show its text alone;
    // the canvas paints afresh when that changes.
    qint64 leftOutItem() const;
    void showLeftOutItem();
    // The view shown, painted from a fresh picture.
    void repaintPicture();
    // The canvas takes the board's document extent and view offsets.
    void syncExtent();
    // The extent as the canvas's fitting carried it out to the canvas.
    void takeExtentFromCanvas();
    void showLists();
    void canvasPressed(QMouseEvent *event);
    void canvasReleased(QMouseEvent *event);
    void canvasMoved(QMouseEvent *event);
    void canvasWheel(QWheelEvent *event);
    MouseKeys mouseKeys(const QMouseEvent *event) const;
    // The board's drag geometry and outline request go to the canvas with each paint request.
    void handDragState(qint64 phase);
    void canvasContextMenu(const QPoint &position, const QPoint &globalPosition);
    void listRowMenu(bool figures, qint64 number, const QPoint &globalPosition);
    void runMenu(const QStringList &captions, const QPoint &globalPosition);

    BoardShell &m_shell;
    Board m_board;
    DrawDoc m_drawDoc;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_boardPage = nullptr;
    BoardCanvas *m_canvas = nullptr;
    BoardListPage *m_lists = nullptr;
    BoardSideBar *m_side = nullptr;
    GroupPanel *m_groupPanel = nullptr;
    QFrame *m_divider = nullptr;
    VerticalTextArea *m_editor = nullptr;
    qint64 m_editorOrientation = -1;
};

} // namespace pinloft
