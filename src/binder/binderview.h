#pragma once
// The binder pane apart from its widgets: set-up and reload, the grid's layout, scrolling and
// painting, the pointer (selection, drag reordering), the commands of the binder menu, the
// contextual menu and the opening of documents. The pane widget translates Qt's events into
// these calls and answers through BinderViewHost; everything here runs without a window.
#include "binder/bindercontents.h"
#include "binder/bindergrid.h"
#include "binder/binderpointer.h"
#include "binder/binderthumbs.h"
#include "document/page/documentfile.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <optional>

class QColor;
class QPainter;

namespace pinloft {

// What the rename sheet gives back.
struct BinderNameAnswer {
    QString name;
    QString comment;
};
// What the new-document sheet gives back: the name and the template (empty: the defaults).
struct BinderNewAnswer {
    QString name;
    QString templ;
};

// The pane as the view needs it.
class BinderViewHost
{
public:
    virtual ~BinderViewHost() = default;
    virtual QSize canvasSize() const = 0;
    // Asks for a repaint of the grid canvas.
    virtual void refresh() = 0;
    virtual void setCursorShape(BinderCursor cursor) = 0;
    // The scroll bar's range and value.
    virtual void setScrollBar(const BinderScrollRange &range, qint64 value) = 0;
    // The caption chooser's row, as the binder's settings file gives it.
    virtual void setCaptionRow(qint64 row) = 0;
    // The main window's save state.
    virtual void StatusSaveSet(bool changed) = 0;
    // Opens a document of the binder in a board tab, as classified (and held) by the view.
    virtual void openDocument(const DocumentFile &file) = 0;
    // The window that caution boxes are attached to.
    virtual QObject *dialogParent() const = 0;
    // Asked while the folder is scanned: whether the user cancelled the scan; scanEnded
    // follows every scan.
    virtual bool scanCancelRequested() = 0;
    virtual void scanEnded() = 0;
    // The binder's sheets; nothing when the user cancelled.
    virtual std::optional<BinderNameAnswer> askName(const QString &name, const QString &comment) = 0;
    virtual std::optional<BinderNewAnswer> askNewDocument(const NewDocumentChoices &choices) = 0;
    virtual std::optional<BinderPrefForm> askPrefs(const BinderPrefForm &form) = 0;
};

class BinderView
{
public:
    explicit BinderView(BinderViewHost &host);
    BinderView(const BinderView &) = delete;
    BinderView &operator=(const BinderView &) = delete;

    BinderContents contents;
    BinderGrid grid;
    BinderPointer pointer;
    BinderThumbnails thumbnails;
    qint64 pScrX = 0; // the grid never scrolls sideways
    qint64 pScrY = 0;
    BinderScrollRange scroll;
    bool pEb = false; // the first set-up has finished

    BinderModel &model() { return contents.model; }
    const BinderModel &model() const { return contents.model; }

    // Set-up: settings, folder scan, layout, the scan's notice. Pending changes are gone
    // afterwards, and so are the selection and the current entry.
    void InitApp();
    // The reload button: asks first when there are pending changes; false when cancelled.
    bool Reload();
    // The close request (closing the tab or quitting): asks to save, writes the settings;
    // true when the user cancelled.
    bool CloseWin(const QRect &pane);
    // A new canvas size: the grid flows into it. Nothing is marked changed.
    void Event_Resized();
    // The caption chooser: 0 file names, 1 Finder comments.
    void PopupMenu1_Change(qint64 row);
    qint64 captionRow() const { return contents.settings.captionRow; }

    // Paints the visible part of the grid, the selection rings and the drag outline.
    void DrawCanvas(QPainter &g, const QColor &highlight);

    // Scrolling: the scroll bar's value, and wheel movements in notches (positive: down).
    void ScrollBarV_ValueChanged(qint64 value);
    void CanvasBack_MouseWheel(double notches);
    void ScrollBarV_MouseWheel(double notches);

    // The pointer, in canvas coordinates. A press that answers true is taken: its drag and
    // release follow.
    bool Event_MouseDown(qint64 x, qint64 y, bool contextual);
    void Event_MouseMove(qint64 x, qint64 y);
    void Event_MouseDrag(qint64 x, qint64 y);
    void Event_MouseUp(qint64 x, qint64 y);
    void CanvasBack_DoubleClick(qint64 x, qint64 y);
    // Whether a drag point lies in the band along the top or bottom edge that scrolls.
    bool inScrollBand(qint64 y) const;
    // The drag outline on the canvas while one is shown.
    std::optional<QRect> outline() const;

    // The binder's menu items that are enabled now.
    QStringList EnableMenuItemsBinder() const;
    void ActionMenuBinder(const QString &name);
    // A key the window hands on: the board's delete keys delete the chosen document.
    void ActionKeyDownBinder(const QString &key);
    // Undo and Redo of the binder; answers false (Cut, Copy and Paste are not the binder's).
    bool ActionMenuBinderFnc(const QString &name);
    // The rows of the contextual menu for the current entry; empty: no menu.
    QStringList CanvasBack_ConstructContextualMenu() const;
    void CanvasBack_ContextualMenuAction(const QString &row);
    // Opens the current entry's document.
    void LinkLaunch();

    // The commands behind the buttons and the menu.
    void GenNameCngDlg();
    void GenFileNewDlg();
    void GenPrefDlg();

private:
    void layout();
    void scrollTo(qint64 value);
    void ItemMove();
    void ItemDone(qint64 n);
    BinderEntry *currentDocument();
    void setCursor(BinderCursor cursor);

    QSize m_resizedFrom; // the canvas size of the last resize
    BinderViewHost &m_host;
};

// The step of the wheel, in pixels per notch.
inline constexpr qint64 kBinderWheelStep = 9;
// The drag's scrolling: its band along the canvas's edges and its step, in pixels.
inline constexpr qint64 kBinderScrollBand = 10;
inline constexpr qint64 kBinderScrollStep = 5;

} // namespace pinloft
