#pragma once
// ContainerBinder: the pane of a binder tab. The thumbnail grid with its scroll bar on the
// left; on the right the new-document, renumber, reload and settings buttons and the caption
// chooser. The binder's state and logic are its BinderView; this widget lays the controls out,
// shows the sheets and passes the main window's commands on.
#include "common/panehost.h"
#include "binder/binderoutput.h"
#include "binder/binderview.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressDialog;
class QScrollBar;
class QToolButton;

namespace pinloft {

class BinderCanvas;

// What a binder pane needs of the main window: also the documents open in its tabs, which the
// binder's exports and printing read as they are in memory.
class BinderWindow : public BinderOpenDocuments
{
public:
    // Opens a document of the binder in a board tab, or shows the tab that has it.
    virtual void openDocument(const DocumentFile &file) = 0;
    // The window's save state.
    virtual void StatusSaveSet(bool changed) = 0;
    // Sends the typed keys to the pane in front (after a click in the binder).
    virtual void takeKeys() = 0;
};

class ContainerBinder : public QWidget, public Pane, private BinderViewHost
{
public:
    ContainerBinder(const QString &path, const QString &title, BinderWindow &window, QWidget *parent = nullptr);
    ~ContainerBinder() override;

    BinderView &view() { return m_view; }
    // Loads the binder: settings, folder, grid.
    void InitApp() { m_view.InitApp(); }

    BinderCanvas *CanvasBack() const { return m_canvas; }
    QScrollBar *ScrollBarV() const { return m_scroll; }
    QToolButton *SegmentedControl1() const { return m_buttons[0]; }
    QToolButton *SegmentedControl2() const { return m_buttons[1]; }
    QToolButton *SegmentedControl3() const { return m_buttons[2]; }
    QToolButton *SegmentedControl4() const { return m_buttons[3]; }
    QComboBox *PopupMenu1() const { return m_caption; }

    // Pane
    PaneKind paneKind() const override { return PaneBinder; }
    QString pTitle() const override { return m_view.contents.pTitle; }
    QString panePath() const override { return m_view.contents.pIdxPath; }
    bool pChanged() const override { return m_view.contents.pChanged; }
    void actionMenu(const QString &name) override;
    bool actionMenuFnc(const QString &name) override { return m_view.ActionMenuBinderFnc(name); }
    void enableMenuItems(MenuModel &menu) override;
    void actionKeyDown(const QString &key) override { m_view.ActionKeyDownBinder(key); }
    bool closeWin() override { return m_view.CloseWin(geometry()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // BinderViewHost
    QSize canvasSize() const override;
    void refresh() override;
    void setCursorShape(BinderCursor cursor) override;
    void setScrollBar(const BinderScrollRange &range, qint64 value) override;
    void setCaptionRow(qint64 row) override;
    void StatusSaveSet(bool changed) override { m_window.StatusSaveSet(changed); }
    void openDocument(const DocumentFile &file) override { m_window.openDocument(file); }
    QObject *dialogParent() const override;
    bool scanCancelRequested() override;
    void scanEnded() override;
    std::optional<BinderNameAnswer> askName(const QString &name, const QString &comment) override;
    std::optional<BinderNewAnswer> askNewDocument(const NewDocumentChoices &choices) override;
    std::optional<BinderPrefForm> askPrefs(const BinderPrefForm &form) override;

    void makeSidePanel();
    QWidget *sheetParent() const;

    BinderWindow &m_window;
    BinderView m_view;
    BinderCanvas *m_canvas;
    QScrollBar *m_scroll;
    QToolButton *m_buttons[4] = {};
    QComboBox *m_caption = nullptr;
    QList<QPair<QWidget *, QRect>> m_rightControls; // placed by their distance to the right edge
    QWidget *m_divider = nullptr;
    QElapsedTimer m_scanClock;
    qint64 m_scanSteps = 0;
    QPointer<QProgressDialog> m_scanProgress;
};

} // namespace pinloft
