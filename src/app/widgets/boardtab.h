#pragma once
// A board pane as a tab of the main window: the Pane the window routes commands, keys, menu
// enabling and the close question to, and the main window's services the pane asks for.
#include "common/panehost.h"
#include "board/boardshell.h"
#include "board/widgets/containerboard.h"

namespace pinloft {

class Window1;

// The main window as board panes see it.
class WindowBoardShell : public BoardShell
{
public:
    explicit WindowBoardShell(Window1 &window) : m_window(window) {}

    void showSaveState(bool changed) override;
    void focusBoardKeys() override;
    QObject *dialogParent() const override;
    void documentRenamed(const QString &path, const QString &title) override;
    void setMenuCaption(const QString &name, const QString &caption) override;
    qint64 paletteTool() const override;
    void selectPaletteTool(qint64 tool) override;
    QSize printableSize() const override;
    void printDocument(const Page &page) override;
    void DocOpen2(const QString &kind, const QString &path) override;
    Board *GetDestBoard(const QString &path) override;
    void showBoard(const Board &board) override;
    void partsAdd(const PartEntry &entry) override;
    std::optional<PartEntry> partsCurrent() const override;
    std::optional<PartEntry> partsEntry(qint64 number) const override;

private:
    Window1 &m_window;
};

class BoardTab : public ContainerBoard, public Pane
{
    Q_OBJECT
public:
    explicit BoardTab(BoardShell &shell, QWidget *parent = nullptr) : ContainerBoard(shell, parent) {}

    PaneKind paneKind() const override { return PaneBoard; }
    QString pTitle() const override { return board().opening().title; }
    // The document's file: empty while untitled, also after a text import.
    QString panePath() const override { return board().page().pDoc; }
    bool pChanged() const override { return board().pChanged(); }
    void actionMenu(const QString &name) override { board().ActionMenuBoard(name); }
    bool actionMenuFnc(const QString &name) override { return board().clipboard().ActionMenuBoardFnc(name); }
    // Find in files reads the open document from memory and continues the board's find at a hit.
    const Page *boardPage() const override { return &board().page(); }
    void showFoundItem(qint64 itemNo, qint64 position, const QString &words) override
    {
        board().finder().GenFindDlgFromFind(itemNo, position, words);
    }
    void enableMenuItems(MenuModel &menu) override;
    void actionKeyDown(const QString &key) override;
    void spaceKey(bool held) override;
    bool closeWin() override { return board().CloseWin(); }
    void setToggleMenuCaption(MenuModel &menu) override;
    void genFindDlg1(const QString &text) override { board().finder().GenFindDlg1(text); }
    void setDrawMode(qint64 tool) override { board().state().pDrawMode = tool; }
    qint64 drawMode() const override { return board().state().pDrawMode; }
};

} // namespace pinloft
