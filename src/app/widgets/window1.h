#pragma once
// Window1: the program's one document window. The figure palette and the parts palette along
// its left edge, the self-drawn tab strip and the page panel with the pane of every open
// board, binder and find panel, the menu bar and the toolbar. Commands, keys and the menu
// enabling reach the pane of the current tab from here.
#include "app/tabbook.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;

namespace pinloft {

class CanvasBack;
class ContainerPalette;
class FindWin;
class WindowFindHost;
class KeyCatcher;
class MainToolbar;
class MenuBarBuilder;
class PartsPaletteSlot;
class ContainerParts;
class ClipSet;

class Window1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Window1(QWidget *parent = nullptr);
    ~Window1() override;

    // The one main window while it exists.
    static Window1 *instance();

    CanvasBack *canvasBack() const { return m_canvas; }
    QStackedWidget *PagePanel1() const;
    KeyCatcher *EditField1() const { return m_keys; }
    ContainerPalette *ContainerPalette1() const { return m_palette; }
    PartsPaletteSlot *ContainerParts1() const { return m_parts; }
    // The parts palette itself, inside its slot.
    ContainerParts *partsPane() const { return m_partsPane; }
    MainToolbar *toolbar() const { return m_toolbar; }
    MenuBarBuilder *menus() const { return m_menus; }
    TabBook &book() { return m_book; }
    const TabBook &book() const { return m_book; }

    // Tabs.
    PaneKind GetBrdBnd(qint64 position, Pane **pane = nullptr) const { return m_book.GetBrdBnd(position, pane); }
    Pane *currentPane() const { return m_book.paneAt(m_book.pDocIdxCurrent); }
    std::vector<Pane *> panesInTabOrder() const { return m_book.panesInTabOrder(); }
    qint64 ChkWinOpen(const QString &path) const { return m_book.ChkWinOpen(path); }
    // Adds a tab for a pane and shows it. The widget goes on the new page and is owned by
    // it; without one (a pane that draws nothing) an empty page stands in.
    void addTab(Pane *pane, QWidget *widget);
    // Brings an open tab to the front.
    void showTab(qint64 position);
    // Closes the tab at a position, unless its pane refuses.
    void CloseFile(qint64 position);
    void ChangeTab(qint64 step);
    Pane *GetDestBoard(const QString &path);
    // Find in files: the panel as a tab or in the find window, by the settings.
    void GenWinFindF();
    void GenWinFindWin();
    // Shows the find window, making it when there is none.
    void showFindWindow();
    FindWin *findWindow() const;

    // Commands: the handler of a menu item by name; answers the handler's result.
    bool runCommand(const QString &name, qint64 index = 0);
    // The enabling pass, now or once the present event is done.
    void updateMenus();
    void requestMenuUpdate();

    // Toolbar and save state.
    void ToolbarItemClicked(qint64 tag);
    void ToolbarItemClickedSearch(const QString &text, bool fromField);
    void StatusSaveSet(bool changed);
    void StatusSaveGet(qint64 position);
    void StatusTBDocSet(bool open);

    void EnablePalette(qint64 page);
    void SetOwnerName();

    void InitWinPos();
    // Places the window at wanted, within the screen's available area.
    void fitAvailableArea(const QRect &wanted);
    bool ResetWinGeoVisible() const;
    void ResetWinGeo();
    bool pActive() const;

    // The set-up when the window opens: recent items, toolbar state, geometry, tab bar,
    // owner name, then the files handed over at start or the start-up action.
    void InitApp();
    // Once shown, the window makes the items of its menus.
    void setVisible(bool visible) override;

    // Set by the application object.
    std::function<bool(const QString &name)> appCommand;
    std::function<void()> onQuitRequested;
    void setQuitting(bool quitting) { m_quitting = quitting; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PagePanel1_Change(qint64 page);
    void tabChosen(qint64 position);
    void startupAction();
    void openChecked(const QString &path);
    void clipboardFallback(const QString &name);
    // An item chosen from a menu or by its key: whether the enabling lets it act now.
    bool enabledNow(const QString &name);
    // Gives the window the keys again once a modal box it opened has closed.
    void takeKeysBackAfter(QObject *closed);
    // A command chosen in the find window's menu bar.
    void runFindWinCommand(const QString &name, qint64 index);
    // The commands the window carries out itself, by name (window1commands.cpp).
    struct WindowCommand {
        const char *name;
        void (*run)(Window1 &window, qint64 index);
    };
    static const std::vector<WindowCommand> &windowCommands();
    qint64 panelWidth() const;

    TabBook m_book;
    CanvasBack *m_canvas = nullptr;
    KeyCatcher *m_keys = nullptr;
    ContainerPalette *m_palette = nullptr;
    PartsPaletteSlot *m_parts = nullptr;
    std::unique_ptr<ClipSet> m_clipSet;
    ContainerParts *m_partsPane = nullptr;
    MainToolbar *m_toolbar = nullptr;
    MenuBarBuilder *m_menus = nullptr;
    Pane *m_findCont = nullptr;  // pFindCont
    std::unique_ptr<WindowFindHost> m_findHost;
    QPointer<FindWin> m_findWin;
    bool m_quitting = false;
    bool m_menuUpdatePending = false;
};

} // namespace pinloft
