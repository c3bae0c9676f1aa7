/*
 * Runs the main window: it builds the palettes, document area, menus and toolbar, and passes
 * commands, keys and state changes between them and the pane of the current tab. The tab book is
 * the shared state. Tabs are added, shown and closed through it, and its page-change callback
 * brings the page stack, save state, toolbar and palettes into line. Commands are looked up by
 * name and sent along the route stored with them, after which an enabling pass is queued rather
 * than run on the spot. The constructor only wires the parts together. InitApp must follow to
 * place the window, show it and open the first documents.
 */
#include "app/widgets/window1.h"
#include "app/widgets/appicon.h"

#include "common/appsettings.h"
#include "app/commandrouting.h"
#include "common/filetypes.h"
#include "document/draw/drawbands.h"
#include "common/menutable.h"
#include "app/opendocqueue.h"
#include "app/ownername.h"
#include "app/preffile.h"
#include "app/shellhooks.h"
#include "app/timerdlg.h"
#include "app/wingeometry.h"
#include "app/widgets/boardtab.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/containerpalette.h"
#include "app/widgets/findtabpane.h"
#include "app/widgets/windowfindhost.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/menubarbuilder.h"
#include "app/widgets/pagesetupsheet.h"
#include "app/widgets/panekeys.h"
#include "app/widgets/partspaletteslot.h"
#include "common/filetypes.h"
#include "document/draw/drawbands.h"
#include "board/widgets/boardaccessible.h"
#include "parts/clipset.h"
#include "parts/widgets/containerparts.h"
#include "common/cautiondlg.h"
#include "common/chromeshade.h"
#include "common/conversions.h"
#include "common/trace.h"
#include "common/userinteraction.h"
#include "find/widgets/containerfindf.h"
#include "find/widgets/findwin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace pinloft {

namespace {

// Set by the constructor and cleared by the destructor, so instance() answers null before the
// window is made and after it is gone.
Window1 *gWindow = nullptr;

constexpr int kPaletteWidth = 115;
constexpr int kFigurePaletteHeight = 130;
// The designed content width of 800 less the 115 of the palette column leaves 685.
constexpr int kMinimumPanelWidth = 685;

// The keys reach this pane now: screen readers hear where they act.
void showKeyFocus(Pane *pane)
{
    // The cast gives null for a null pane and for any pane that is not a board, so only a board is
    // announced.
    if (auto *board = dynamic_cast<BoardTab *>(pane))
        boardTakesKeys(*board->canvas());
}

// The content of the window: palettes on the left, the document area on the right.
class ShellArea : public QWidget
{
public:
    using QWidget::QWidget;
    // The three children must be set before the area is first laid out: resizeEvent uses them
    // without a null check.
    QWidget *palette = nullptr;
    QWidget *parts = nullptr;
    QWidget *canvas = nullptr;

protected:
    // There is no layout object, so the children get their places here alone. At 800 by 590 the
    // figure palette takes 115 by 130, the parts palette the 460 below it, and the canvas 685 by
    // 590 from x = 115.
    void resizeEvent(QResizeEvent *) override
    {
        palette->setGeometry(0, 0, kPaletteWidth, kFigurePaletteHeight);
        parts->setGeometry(0, kFigurePaletteHeight, kPaletteWidth, height() - kFigurePaletteHeight);
        canvas->setGeometry(kPaletteWidth, 0, width() - kPaletteWidth, height());
    }
};

void setLabelColour(QLabel *label, const QColor &colour)
{
    // The label's own palette is copied and changed in one role. Setting the role without a colour
    // group covers the disabled state too, so a disabled title shows exactly the colour given here
    // and not the style's own grey.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// The palettes' titles are the program's own chrome: their greys follow the desktop's colours.
void setTitleColour(QLabel *label, qint64 colour)
{
    setLabelColour(label, chromeShade(gClrItoC(colour), label->palette()));
}

} // namespace

// The order matters. The find host and menus come first, then the area with its children, then the
// book's callbacks, and only then the first EnablePalette and updateMenus, which use the palettes,
// the toolbar and the book.
Window1::Window1(QWidget *parent) : QMainWindow(parent)
{
    gWindow = this;
    setObjectName(QStringLiteral("Window1"));
    m_findHost = std::make_unique<WindowFindHost>(*this);
    setWindowTitle(kWindowTitle + QStringLiteral("[*]"));

    m_menus = new MenuBarBuilder(menuBar(), MainMenuBar(), this);
    // The enabling is worked out afresh before the command runs, so an item that has become
    // disabled since the last pass does nothing when chosen.
    connect(m_menus, &MenuBarBuilder::commandTriggered, this, [this](const QString &name, qint64 index) {
        if (enabledNow(name))
            runCommand(name, index);
    });
    connect(m_menus, &MenuBarBuilder::enablingWanted, this, &Window1::updateMenus);

    m_toolbar = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    connect(m_toolbar, &MainToolbar::tagClicked, this, &Window1::ToolbarItemClicked);
    connect(m_toolbar, &MainToolbar::searchEntered, this,
            [this](const QString &text) { ToolbarItemClickedSearch(text, true); });

    auto *area = new ShellArea(this);
    area->setMinimumSize(800, 590);
    m_canvas = new CanvasBack(m_book, area);
    m_palette = new ContainerPalette(area);
    m_parts = new PartsPaletteSlot(area);
    m_clipSet = std::make_unique<ClipSet>();
    // Translates the parts palette's request into the program's own file dialog request. The
    // palette thus needs no knowledge of the dialog, and the answer goes back unchanged. Any mode
    // other than SaveFile and OpenFolder opens a file.
    m_clipSet->chooser = [](const PartsChooserRequest &asked) {
        const FileTypes::DialogFilter filter = FileTypes::dialogFilter(asked.filter, asked.typeLabel);
        FileRequest request;
        request.mode = asked.mode == PartsChooserRequest::Mode::SaveFile     ? FileRequest::Mode::SaveFile
                       : asked.mode == PartsChooserRequest::Mode::OpenFolder ? FileRequest::Mode::OpenFolder
                                                                             : FileRequest::Mode::OpenFile;
        request.parent = asked.parent;
        // The dialog shows a title of several lines inside as well.
        request.title = asked.message.isEmpty() ? asked.prompt : asked.message;
        request.nameFilters = filter.nameFilters;
        request.bundleExtensions = filter.bundleExtensions;
        request.defaultSuffix = filter.defaultSuffix;
        request.initialFolder = asked.initialFolder;
        request.suggestedName = asked.suggestedName;
        return gUi().chooseFile(request);
    };
    m_partsPane = new ContainerParts(*m_clipSet);
    m_parts->setContent(m_partsPane);
    area->canvas = m_canvas;
    area->palette = m_palette;
    area->parts = m_parts;
    m_keys = new KeyCatcher(area);
    // The pane is looked up when the key arrives, not when the handler is set, so keys follow the
    // current tab. The pane may be null when no tab is open.
    m_keys->onKey = [this](const QString &key) { ActionKeyDownEachDoc(currentPane(), key); };
    m_keys->onFocusIn = [this] { showKeyFocus(currentPane()); };
    m_keys->onSpace = [this](bool held) {
        if (Pane *pane = currentPane())
            pane->spaceKey(held);
    };
    setCentralWidget(area);
    // The 800 by 590 is for the content alone, so the heights of the menu bar and toolbar are
    // added. The toolbar has no icons yet; InitApp fits the window again once they have made it
    // taller.
    resize(800, 590 + menuBar()->sizeHint().height() + m_toolbar->sizeHint().height());

    m_palette->shownPane = [this] { return m_book.paneOnPage(m_book.currentPage()); };
    // From here on, a page change in the book reaches the page stack, toolbar and palettes through
    // PagePanel1_Change. Code that changes tabs calls the book and leaves those updates to this
    // callback.
    m_book.onPageChanged = [this](qint64 page) { PagePanel1_Change(page); };
    m_book.onTabChosen = [this](qint64 position) { tabChosen(position); };
    connect(m_canvas, &CanvasBack::closeRequested, this, &Window1::CloseFile);

    new PaneKeys(*this);
    TimerDlg1().setWindow(this);
    // Every box's hiding: the keys come back to this window after a modal box of its own.
    qApp->installEventFilter(this);
    // No tab yet: the palettes start disabled, as for any tab without a board.
    EnablePalette(m_book.currentPage());
    updateMenus();
}

void Window1::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // The window goes on screen with the titles of its menus: their items, which take longer
    // to make than the rest of the window's bar, come straight after, before any input.
    if (visible)
        m_menus->buildItems();
}

Window1::~Window1()
{
    // The find window reads the open documents through this window.
    delete m_findWin.data();
    // The constructor put this filter on the application object, which outlives the window.
    qApp->removeEventFilter(this);
    // The pointer is cleared only if it still names this window, so a window made later keeps its
    // registration.
    if (gWindow == this)
        gWindow = nullptr;
}

Window1 *Window1::instance()
{
    return gWindow;
}

QStackedWidget *Window1::PagePanel1() const
{
    return m_canvas->PagePanel1();
}

// The book is given this width whenever a tab is added or removed. A canvas still 100 wide counts
// as 685, while one 900 wide counts as 900.
qint64 Window1::panelWidth() const
{
    // Before the window is laid out the panel has no width of its own yet.
    return std::max<qint64>(m_canvas->width(), kMinimumPanelWidth);
}

void Window1::addTab(Pane *pane, QWidget *widget)
{
    if (!pane)
        return;
    // The page joins the stack before the book hears of the tab, so that a page number reported by
    // the book already has its widget. A pane without a widget still gets an empty page, which
    // keeps the stack and the book's page numbers in step.
    PagePanel1()->addWidget(widget ? widget : new QWidget);
    m_book.appendTab(pane, panelWidth());
    m_canvas->placeTabCanvases();
    m_canvas->update();
}

void Window1::showTab(qint64 position)
{
    m_book.showTab(position);
    m_canvas->update();
}

// Positions count tabs, while pDocumentIndex turns a position into a page of the stack; the two
// must not be mixed. A position without a pane is ignored.
void Window1::CloseFile(qint64 position)
{
    Pane *pane = nullptr;
    const PaneKind kind = m_book.GetBrdBnd(position, &pane);
    if (!pane)
        return;
    // A true answer from closeWin means the pane refuses, and nothing has been taken apart by
    // then. Find tabs are not asked.
    if ((kind == PaneBoard || kind == PaneBinder) && pane->closeWin())
        return;
    // The page is looked up while the book still holds the tab's entry. removeWidget only takes it
    // out of the stack, so it has to be deleted separately below.
    QWidget *page = PagePanel1()->widget(int(m_book.pDocumentIndex[position]));
    PagePanel1()->removeWidget(page);
    if (pane == m_findCont)
        m_findCont = nullptr;
    // The page shown now decides the save state, the toolbar and the palettes.
    m_book.removeTab(position, panelWidth());
    // Deletion waits for the event loop, so a handler still running inside the page can finish.
    // For a find tab the page and the pane are one object, so m_findCont is cleared and the book's
    // entry removed before this.
    if (page)
        page->deleteLater();
    m_canvas->update();
}

void Window1::ChangeTab(qint64 step)
{
    m_book.ChangeTab(step);
    m_canvas->update();
}

// The answer is read from the tab that is current once the hook has returned. It is null when that
// tab is a binder or find panel, or when there is no tab.
Pane *Window1::GetDestBoard(const QString &path)
{
    callHook("DocOpen2", gShellHooks().DocOpen2, QStringLiteral("doc"), DocumentFile::of(path, DocumentFile::Ask::MayAsk));
    Pane *pane = currentPane();
    return pane && pane->paneKind() == PaneBoard ? pane : nullptr;
}

// The preference picks the place: any value but 0 means the separate find window, and 0 means a
// tab. Both ways end with the keys in the search field.
void Window1::GenWinFindF()
{
    if (gAppSettings().gPref2[pref2::FindInWindow] != 0) {
        GenWinFindWin();
        m_findWin->ContainerFindF1()->TextField1()->setFocus();
        return;
    }
    // At most one find tab: a second choice brings it forward.
    for (qint64 i = 1; i <= m_book.tabCount(); ++i) {
        // Tab positions start at 1, so the loop runs up to and including tabCount.
        Pane *pane = nullptr;
        if (m_book.GetBrdBnd(i, &pane) == PaneFind) {
            showTab(i);
            m_findCont = pane;
            pane->focusSearchField();
            return;
        }
    }
    // The panel is passed to addTab twice, as the pane and as the widget of its page, so the page
    // stack owns it. Closing the tab therefore deletes the pane as well.
    auto *panel = new FindTabPane(*m_findHost);
    connect(panel->panel(), &ContainerFindF::findNextChanged, this, &Window1::requestMenuUpdate);
    addTab(panel, panel);
    m_findCont = panel;
    panel->focusSearchField();
}

FindWin *Window1::findWindow() const
{
    return m_findWin;
}

void Window1::GenWinFindWin()
{
    MainMenuBar().setVisible(QStringLiteral("WinFindF"), true);
    showFindWindow();
}

void Window1::showFindWindow()
{
    // The window is made and connected once and then reused, so its connections are not doubled by
    // a second call. The pointer turns null by itself if the window is deleted, and the next call
    // makes a new one.
    if (!m_findWin) {
        m_findWin = new FindWin(*m_findHost, gPrefFolderPath());
        // The find window carries the application's menu bar too.
        auto *menus = new MenuBarBuilder(m_findWin->menuBar(), MainMenuBar(), m_findWin);
        // The main window makes its menu items in setVisible; this menu bar has no such step, so
        // they are made here.
        menus->buildItems();
        connect(menus, &MenuBarBuilder::commandTriggered, this, [this](const QString &name, qint64 index) {
            if (enabledNow(name))
                runFindWinCommand(name, index);
        });
        connect(menus, &MenuBarBuilder::enablingWanted, this, &Window1::updateMenus);
        connect(m_findWin, &FindWin::closed, this, [] { MainMenuBar().setVisible(QStringLiteral("WinFindF"), false); });
        connect(m_findWin, &FindWin::activated, this, [this](bool active) {
            // The check marks in the window menu show which window is active. changeEvent sets the
            // same pair the other way round when the main window comes forward.
            if (active) {
                MainMenuBar().setChecked(QStringLiteral("WinWindow1"), false);
                MainMenuBar().setChecked(QStringLiteral("WinFindF"), true);
            }
            requestMenuUpdate();
        });
        connect(m_findWin->ContainerFindF1(), &ContainerFindF::findNextChanged, this, &Window1::requestMenuUpdate);
    }
    MainMenuBar().setVisible(QStringLiteral("WinFindF"), true);
    m_findWin->show();
    m_findWin->raise();
    m_findWin->activateWindow();
}

// Two names are handled here before the routes are looked at, because they act on the find window
// itself: FileClose, for one, must not close a document tab. Commands of the Forward route are
// dropped, and the rest go to runCommand.
void Window1::runFindWinCommand(const QString &name, qint64 index)
{
    const CommandInfo *info = findCommand(name);
    if (!info || !m_findWin)
        return;
    if (name == QLatin1String("FindFindNext"))
        m_findWin->ContainerFindF1()->ShowNextText();
    else if (name == QLatin1String("FileClose"))
        m_findWin->hide(); // hidden, not closed: the hits stay
    else if (info->route == CommandRoute::Clipboard)
        clipboardFallback(name);
    else if (info->route != CommandRoute::Forward)
        runCommand(name, index); // no board lives in the find window
    requestMenuUpdate();
}

// The book reports a page, but the save state goes by tab position, so the page is translated
// first. The stack is switched before anything else, and the menu pass is only queued, so it sees
// the finished state.
void Window1::PagePanel1_Change(qint64 page)
{
    PagePanel1()->setCurrentIndex(int(page));
    const qint64 position = m_book.positionOfPage(page);
    StatusSaveGet(position);
    const PaneKind kind = m_book.GetBrdBnd(position);
    StatusTBDocSet(kind == PaneBoard || kind == PaneBinder);
    if (kind != PaneBoard)
        sharedBandPictures().release(); // kept for the next pass of a board

    EnablePalette(page);
    m_canvas->update();
    requestMenuUpdate();
    // Without this check a page change would announce a board even while the keys are in a text
    // field or another window.
    if (m_keys->hasFocus())
        showKeyFocus(m_book.paneOnPage(page));
}

void Window1::tabChosen(qint64 position)
{
    Pane *pane = nullptr;
    // The pane is filled in by the same call that tells its kind, so it is used only when the kind
    // is a board.
    if (m_book.GetBrdBnd(position, &pane) == PaneBoard)
        pane->setToggleMenuCaption(MainMenuBar());
    update();
}

// An unknown name answers false at once. Otherwise the answer starts as the flag in the command's
// table entry, and only the Clipboard and App routes replace it with what the handler reports.
bool Window1::runCommand(const QString &name, qint64 index)
{
    const CommandInfo *info = findCommand(name);
    if (!info)
        return false;
    bool handled = info->handled;
    switch (info->route) {
    case CommandRoute::Forward:
        ActionMenuEachDoc(currentPane(), name);
        break;
    case CommandRoute::Clipboard:
        // The pane gets the first chance at cut, copy and paste. The focused text field is tried
        // only when the pane answers that it did not handle the command.
        handled = ActionMenuEachDocFnc(currentPane(), name);
        if (!handled)
            clipboardFallback(name);
        break;
    case CommandRoute::FindNext:
        FindNextAction(currentPane(), name);
        break;
    case CommandRoute::App:
        // The handler is set from outside, so until then such a command answers false.
        handled = appCommand ? appCommand(name) : false;
        break;
    case CommandRoute::None:
        break;
    case CommandRoute::Window:
        for (const WindowCommand &command : windowCommands()) {
            if (name == QLatin1String(command.name)) {
                command.run(*this, index);
                break;
            }
        }
        break;
    }
    requestMenuUpdate();
    return handled;
}

void Window1::clipboardFallback(const QString &name)
{
    // The standard editing of the focused text field (the board's text editor among them).
    QWidget *focus = QApplication::focusWidget();
    // Focus on the key catcher means the keys belong to the pane, which has already been asked, so
    // there is no text field to edit.
    if (!focus || focus == m_keys)
        return;
    const QByteArray method = name == QLatin1String("EditCut")  ? QByteArrayLiteral("cut")
                              : name == QLatin1String("EditCopy") ? QByteArrayLiteral("copy")
                                                                  : QByteArrayLiteral("paste");
    // The method is looked up by signature, so any widget with such a slot works without being
    // known here. EditCopy looks for copy(), which a QLineEdit has and a QLabel lacks; without it
    // the command does nothing.
    if (focus->metaObject()->indexOfMethod(QByteArray(method + "()").constData()) >= 0)
        QMetaObject::invokeMethod(focus, method.constData());
}

// Two windows share one menu table, so the pass first decides which of them it is for. With the
// find window active, only its own rules apply and the documents are not consulted.
void Window1::updateMenus()
{
    // Clearing the flag first turns a pass already queued into a no-op, since this one does its
    // work.
    m_menuUpdatePending = false;
    if (m_findWin && m_findWin->isActiveWindow()) {
        EnableMenuItemsFindWindow(MainMenuBar(), m_findWin->ContainerFindF1()->pFindNext());
        return;
    }
    WindowMenuState state;
    state.contentsChanged = isWindowModified();
    state.current = currentPane();
    state.tabCount = m_book.tabCount();
    state.currentPosition = m_book.pDocIdxCurrent;
    state.resetVisible = ResetWinGeoVisible();
    EnableMenuItemsPass(MainMenuBar(), state);
    // The buttons of commands that nothing carries out yet.
    if (QAction *pref = m_toolbar->button(TagPref))
        pref->setEnabled(commandHasHandler(QStringLiteral("EditPref"), state.current));
}

bool Window1::enabledNow(const QString &name)
{
    // The state may have changed since the menu opened or since the last pass.
    updateMenus();
    return MainMenuBar().isEnabled(name);
}

// Many requests in one event cost one pass: the first sets the flag and starts the timer, and
// later ones return at once. Callers may therefore ask freely after each change. The timer is
// bound to this window and is dropped with it.
void Window1::requestMenuUpdate()
{
    if (m_menuUpdatePending)
        return;
    m_menuUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_menuUpdatePending)
            updateMenus();
    });
}

// Installed on the application, this sees the events of every object in the main thread, so the
// cheap type test comes first. The event is only watched and goes on to its receiver.
bool Window1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide)
        takeKeysBackAfter(watched);
    return QMainWindow::eventFilter(watched, event);
}

void Window1::takeKeysBackAfter(QObject *closed)
{
    // A box or dialog over this window has closed. Without a window manager nothing gives the
    // window the keys back, and the next key (Undo, a board key) would reach nothing.
    auto *box = qobject_cast<QWidget *>(closed);
    // Passes only a modal top-level box whose parent lies in this window. Menus, tooltips, hidden
    // child widgets and the dialogs of other windows fail one of these tests.
    if (!box || !box->isWindow() || !box->isModal() || !box->parentWidget() || box->parentWidget()->window() != this)
        return;
    // The box is still in the middle of hiding, so the work waits for the event loop. The tests
    // are then made again, because another modal box may have opened or the window may have been
    // hidden meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || QApplication::activeModalWidget())
            return;
        activateWindow();
        // The window remembers which child last had the focus, so a text field being edited gets
        // it back. The key catcher takes it when there is none.
        QWidget *focus = focusWidget();
        (focus ? focus : m_keys)->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void Window1::ToolbarItemClicked(qint64 tag)
{
    const ShellHooks &h = gShellHooks();
    switch (tag) {
    case TagNew:
        callHook("DocOpen2", h.DocOpen2, QStringLiteral("doc"), DocumentFile{});
        break;
    case TagOpen:
        callHook("DocOpen", h.DocOpen);
        break;
    case TagOpenBinder:
        callHook("DocOpenBind", h.DocOpenBind);
        break;
    // These three act on the current document, so they are turned into the matching menu command
    // and sent to the pane like a menu choice.
    case TagSave:
    case TagSaveAs:
    case TagPrint:
        ActionMenuEachDoc(currentPane(), toolbarForwardedCommand(tag));
        break;
    case TagFindFile:
        GenWinFindF();
        break;
    case TagPref:
        if (appCommand)
            appCommand(QStringLiteral("EditPref"));
        break;
    default:
        break;
    }
    requestMenuUpdate();
}

void Window1::ToolbarItemClickedSearch(const QString &text, bool fromField)
{
    // Only text entered in the toolbar's field starts a search; the other call is merely traced.
    if (!fromField) {
        TRACE(QStringLiteral("search from over flow"));
        return;
    }
    if (text.isEmpty())
        return;
    Pane *pane = currentPane();
    if (pane && pane->paneKind() == PaneBoard)
        pane->genFindDlg1(text);
}

void Window1::StatusSaveSet(bool changed)
{
    if (QAction *save = m_toolbar->button(TagSave))
        save->setEnabled(changed);
    // The modified flag does two jobs: it shows the marker at the [*] in the title, and
    // updateMenus reads it back as the state of unsaved contents. Setting only the button would
    // leave the menus behind.
    setWindowModified(changed);
    requestMenuUpdate();
}

void Window1::StatusSaveGet(qint64 position)
{
    Pane *pane = nullptr;
    const PaneKind kind = m_book.GetBrdBnd(position, &pane);
    // The kind is tested first, so the pane is asked only when there is one. A find tab, or no tab
    // at all, counts as unchanged.
    StatusSaveSet((kind == PaneBoard || kind == PaneBinder) && pane->pChanged());
}

void Window1::StatusTBDocSet(bool open)
{
    // An open document is not enough: the button also stays disabled when the current pane has no
    // handler for its command.
    for (qint64 tag : {TagSaveAs, TagPrint})
        if (QAction *a = m_toolbar->button(tag))
            a->setEnabled(open && commandHasHandler(toolbarForwardedCommand(tag), currentPane()));
}

void Window1::EnablePalette(qint64 page)
{
    const Pane *pane = m_book.paneOnPage(page);
    // With no tab open the pane is null, which gives the same disabled palettes as a binder or
    // find panel.
    const bool board = pane && pane->paneKind() == PaneBoard;
    const qint64 colour = gAppSettings().gClr[board ? 1 : 10];
    m_palette->setEnabled(board);
    setTitleColour(m_palette->Label1(), colour);
    m_parts->setEnabled(board);
    setTitleColour(m_parts->Label1(), colour);
}

void Window1::SetOwnerName()
{
    const OwnerNameDisplay d = ownerNameDisplay(gAppSettings());
    m_parts->Label2()->setVisible(d.labelsVisible);
    m_parts->Label3()->setVisible(d.labelsVisible);
    if (d.labelsVisible) {
        m_parts->Label3()->setText(d.name);
        setLabelColour(m_parts->Label3(), gClrItoC(d.colour));
    }
    // Setting a title replaces the whole text, so the [*] is added again; without it the unsaved
    // marker would have no place to appear.
    setWindowTitle(d.title + QStringLiteral("[*]"));
}

void Window1::InitWinPos()
{
    // The member hides the free function of the same name, so the namespace is needed here;
    // without it the call would name this method.
    fitAvailableArea(pinloft::InitWinPos(geometry(), minimumSizeHint(), gAppSettings()));
}

void Window1::fitAvailableArea(const QRect &wanted)
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = s ? s->availableGeometry() : QRect();
    // On a screen smaller than the designed window (or at twice the density) the window may be
    // smaller than designed: it must fit the screen before all else.
    if (!available.isEmpty()) {
        // Everything around the content, such as the bars, is the window's minimum less the
        // content's. With 700 by 500 available and bars 80 high, the content's minimum drops from
        // 800 by 590 to 700 by 420. It is never negative, and later calls can lower it but not
        // raise it.
        const QSize chrome = minimumSizeHint() - centralWidget()->minimumSize();
        centralWidget()->setMinimumSize(
            centralWidget()->minimumSize().boundedTo(available.size() - chrome).expandedTo(QSize(0, 0)));
        // The window's own minimum follows its layout only when that is next laid out.
        if (QLayout *l = layout())
            l->activate();
    }
    setGeometry(fitToScreen(wanted, available));
}

bool Window1::ResetWinGeoVisible() const
{
    if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
        return false;
    // The Alt key is read from the keyboard at this moment, not from the last event, so the answer
    // holds only for the enabling pass that asks.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void Window1::ResetWinGeo()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect available = s->availableGeometry();
    // With an available area starting at 0, 25 the window goes to 10, 30. Its size is left alone.
    move(available.left() + 10, available.top() + 5);
}

bool Window1::pActive() const
{
    return m_canvas->pActive();
}

void Window1::closeEvent(QCloseEvent *event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    // Closing the window is a quit; the window stays when a pane cancels it.
    event->ignore();
    // The quit handler has to call setQuitting before it returns for this close to go through,
    // since the flag is read again right after. If it does not, the event stays ignored and the
    // window stays open.
    if (onQuitRequested)
        onQuitRequested();
    if (m_quitting)
        event->accept();
}

void Window1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        if (active) {
            MainMenuBar().setChecked(QStringLiteral("WinFindF"), false);
            MainMenuBar().setChecked(QStringLiteral("WinWindow1"), true);
        }
        // The document area is told of both gaining and losing activation, while the menu marks
        // change only on gaining it.
        m_canvas->setActive(active);
    } else if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        sharedBandPictures().release(); // no board is shown
    }
    QMainWindow::changeEvent(event);
}

// To be called once, after the shell hooks and callbacks are set, since the first documents are
// opened from here. The toolbar starts with nothing open and nothing to save, and the geometry is
// settled before show() so that the window does not jump.
void Window1::InitApp()
{
    const ShellHooks &h = gShellHooks();
    callHook("OpenRecent", h.OpenRecent);
    StatusTBDocSet(false);
    StatusSaveSet(false);
    InitWinPos();
    m_book.pTabWidth = TabBook::kMaxTabWidth;
    m_canvas->closePictures().InitCloseBtnPic();
    MainMenuBar().setChecked(QStringLiteral("WinWindow1"), true);
    SetOwnerName();
    m_partsPane->InitApp();
    show();
    // Reading the icons takes longer than building the window: they come once it is mapped,
    // still before its first paint.
    m_toolbar->giveIcons();
    installApplicationIcon();
    // The icons make the toolbar taller: the window must still fit the screen.
    fitAvailableArea(geometry());
    QTimer::singleShot(0, this, [] { TRACE(QStringLiteral("main window shown")); });

    OpenDocQueue &queue = gOpenDocQueue();
    // The opener must be in place before the first replay. The hooks are fetched anew for each
    // file.
    queue.opener = [](const QString &kind, const DocumentFile &file) {
        callHook("DocOpen2", gShellHooks().DocOpen2, kind, file);
    };
    // Files handed over at start take the place of the start-up action, which runs only when
    // replay answers false.
    if (!queue.replay())
        startupAction();
    // Files handed over while the start-up action ran are not left behind.
    queue.replay();
    queue.setReady();
    updateMenus();
}

void Window1::startupAction()
{
    const AppSettings &s = gAppSettings();
    const ShellHooks &h = gShellHooks();
    const QString &stored = s.gPrefS[prefS::DocumentFolder];
    // The stored folder is converted when the hook for it is set and is otherwise used as it
    // stands.
    const QString folder = h.asAbsPosix ? h.asAbsPosix(stored) : stored;
    switch (s.gPref[pref::StartupAction]) {
    case 1:
        callHook("DocOpen2", h.DocOpen2, QStringLiteral("doc"), DocumentFile{});
        break;
    case 2:
        // With the folder or the name missing, an empty path is passed on purpose: openChecked
        // then shows its notice, so the user learns why no document came up.
        openChecked(folder.isEmpty() || s.gPrefS[prefS::StartupDocument].isEmpty()
                        ? QString()
                        : QDir(folder).filePath(s.gPrefS[prefS::StartupDocument]));
        break;
    case 3: {
        // The same chooser as the Open command, so bundle folders are picked as one document.
        const FileTypes::DialogFilter filter =
            FileTypes::dialogFilter(QStringLiteral("Panel;PanelNoExt;PanelD;PanelDs"));
        FileRequest request;
        request.parent = this;
        request.title = QStringLiteral("開く");
        request.nameFilters = filter.nameFilters;
        request.bundleExtensions = filter.bundleExtensions;
        request.initialFolder = folder;
        QString chosen;
        {
            // The block limits the menu disabler to the time the chooser is open, so it is gone
            // before the document is opened. Cancelling gives an empty string, and nothing is
            // opened.
            AppMenuDisabler modal;
            chosen = gUi().chooseFile(request).value_or(QString());
        }
        if (!chosen.isEmpty())
            openChecked(chosen);
        break;
    }
    case 4:
        callHook("RestorePrevious", h.RestorePrevious);
        break;
    default:
        break;
    }
}

// The path is classified even when it may be missing, because that step can restore the document.
// The test for existence therefore has to come after it.
void Window1::openChecked(const QString &path)
{
    // Classifying puts back a bundle that a save cut short left at no name.
    DocumentFile file = DocumentFile::of(path, DocumentFile::Ask::MayAsk);
    if (path.isEmpty() || !file.exists) {
        gCautionDlg1(nullptr, QStringLiteral("指定されたファイルが見つかりません。"), QString());
        return;
    }
    // Links are followed to the document itself.
    if (file.canonical != file.path) {
        // Classifying the link's target makes a new record, which would lose what the first pass
        // restored. It is set aside and put back, so the hook still receives it.
        const std::optional<RestoredSave> restored = file.restored;
        file = DocumentFile::of(file.canonical, DocumentFile::Ask::MayAsk);
        file.restored = restored;
    }
    callHook("DocOpen2", gShellHooks().DocOpen2, QStringLiteral("doc"), file);
}

} // namespace pinloft
