/*
 * Joins the board's logic to its controls: canvas, lists, side bar and in-place editor. Events
 * from the controls are turned into calls on the board's parts, and the board calls back here to
 * paint, scroll, lay out or update the editor. The canvas draws from m_drawDoc and from copies of
 * the sheet's extent and the drag's state, so these are refreshed before a paint that must show a
 * change. Pane, page and canvas each have coordinates of their own, and positions are converted
 * where they cross.
 */
#include "board/widgets/containerboard.h"

#include "board/commands/boardcommands.h"
#include "board/widgets/boardaccessible.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/boarddrop.h"
#include "board/widgets/boardlistpage.h"
#include "board/widgets/boardsidebar.h"
#include "board/widgets/grouppanel.h"
#include "common/conversions.h"
#include "common/picturecache.h"
#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"
#include "document/model/cardkinds.h"
#include "document/page/drawpage.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <climits>

#include <algorithm>

namespace pinloft {

namespace {

// The board canvas stands 2 pixels in from the page panel's left edge and 22 from its top.
constexpr int kCanvasLeft = 2;
constexpr int kCanvasTop = 22;
constexpr int kDividerWidth = 4;

} // namespace

// The board receives this pane before any control exists; the controls are made in the body below.
// The order there matters: the group panel needs the side bar's container, and the connections
// need the controls they join.
ContainerBoard::ContainerBoard(BoardShell &shell, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_board(*this)
{
    setObjectName(QStringLiteral("ContainerBoard"));
    // At this size the side bar starts at 685 - 203 = 482, the form position from which the side
    // bar counts its places.
    resize(685, 590);
    setAutoFillBackground(true);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PagePanel1"));
    m_boardPage = new QWidget(m_pages);
    m_canvas = new BoardCanvas(m_boardPage);
    m_canvas->setObjectName(QStringLiteral("CanvasBack"));
    m_lists = new BoardListPage(m_pages);
    m_pages->addWidget(m_boardPage);
    m_pages->addWidget(m_lists);

    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("Separator4"));
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Sunken);
    m_side = new BoardSideBar(this);
    m_groupPanel = new GroupPanel(m_board.groups().panel(), m_side->ContainerGroup1());
    (new QVBoxLayout(m_side->ContainerGroup1()))->addWidget(m_groupPanel);
    m_side->ContainerGroup1()->layout()->setContentsMargins(0, 0, 0, 0);

    m_editor = new VerticalTextArea(this);
    m_editor->setObjectName(QStringLiteral("EditField1"));
    // The parked top marks an editor that is not in use; editorChanged hides the editor whenever
    // its top has this value.
    m_editor->setGeometry(20, int(kEditorParked), 100, 10);
    m_editor->setMaxCharacters(BoardClipboard::kMaxPastedCharacters);
    m_editor->hide();

    connect(m_editor, &VerticalTextArea::contentsChange, this,
            [this](int position, int, int added) { m_board.editor().EditField1_ContentsChange(position, added); });
    connect(m_editor, &VerticalTextArea::textChanged, this, [this] { m_board.editor().EditField1_TextChange(); });
    // Lets eventFilter see the keys that end editing before the editor handles them.
    m_editor->installEventFilter(this);
    m_editor->setPasteTaker(
        [this](const QString &text, const QTextCursor &at) { return m_board.editor().takePaste(text, at); });
    connect(m_canvas, &BoardCanvas::canvasPressed, this, &ContainerBoard::canvasPressed);
    connect(m_canvas, &BoardCanvas::canvasReleased, this, &ContainerBoard::canvasReleased);
    connect(m_canvas, &BoardCanvas::canvasMoved, this, &ContainerBoard::canvasMoved);
    connect(m_canvas, &BoardCanvas::canvasWheel, this, &ContainerBoard::canvasWheel);
    connect(m_canvas, &BoardCanvas::canvasLeft, this, [this] { m_side->setCoordinates(QStringLiteral("[-,-]")); });
    connect(m_canvas, &BoardCanvas::canvasDoubleClicked, this, [this](QMouseEvent *event) {
        const QPoint p = event->position().toPoint();
        m_board.gestures().CanvasBack_DoubleClick(p.x(), p.y());
    });
    connect(m_canvas, &BoardCanvas::canvasContextMenu, this, &ContainerBoard::canvasContextMenu);
    // The editor follows its card when the view scrolls; painting never moves it.
    for (QScrollBar *bar : {m_canvas->ScrollBarH(), m_canvas->ScrollBarV()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { m_board.editor().DrawCanvasSelectEF(); });

    connect(m_side, &BoardSideBar::segmentClicked, this, [this](qint64 index) {
        m_board.views().SegmentedControl1_Action(index);
        // The click has already checked its button. Setting the segment from the board's state
        // afterwards makes the switch show the view the board really has.
        m_side->setSegment(m_board.views().state().segment);
    });
    connect(m_side, &BoardSideBar::redrawClicked, this, [this] { m_board.views().SegmentedControl3_Action(); });
    connect(m_side, &BoardSideBar::settingsClicked, this, [this] { m_board.run(QStringLiteral("GenPrefDlg")); });
    connect(m_side, &BoardSideBar::viewRowChosen, this, [this](qint64 row) { m_board.views().PopupMenu1_Change(row); });
    m_side->setSettingsAvailable(m_board.commands().find(QStringLiteral("GenPrefDlg")) != nullptr);

    connect(m_lists, &BoardListPage::separatorMoved, this, [this](qint64 top) {
        // The bar reports its top in the list page's coordinates, while the board keeps it in the
        // pane's; showLists converts the other way.
        m_board.views().placeSeparator(m_lists->mapTo(this, QPoint(0, int(top))).y());
    });
    connect(m_lists, &BoardListPage::rowMenuRequested, this, &ContainerBoard::listRowMenu);

    // Needs no member to hold it: the target is a child of the widget it watches and is deleted
    // with it.
    new BoardDropTarget(*this, m_canvas->CanvasBack());
    // The list view takes drops too, only to say that it does not make cards of them.
    new BoardDropTarget(*this, m_lists);
    m_canvas->selectionMarks = [this](QPainter &g) {
        // The selection marks come first, so the drag's feedback lies over them.
        m_board.selection().DrawCanvasSelect2(g);
        m_board.gestures().paintFeedback(g);
    };
    m_canvas->selectionShown = [this] { m_board.editor().DrawCanvasSelectEF(); };
    // The keys act on the current card, else on the current figure (Tab steps them). A card
    // deleted while current stays current until another is chosen: the figure has the keys.
    m_canvas->keyObject = [this]() -> BoardObjectRef {
        const BoardState &st = m_board.state();
        // A number counts only from 1 up to the last record, and a record without a kind is
        // treated as deleted.
        const auto shown = [](const auto &records, qint64 n) {
            return n > 0 && n < records.size() && records[n].kind.value_or(cardkind::Deleted) != cardkind::Deleted;
        };
        if (st.pCmode > 0 && shown(m_board.page().pCItem, st.pCsel))
            return {false, st.pCsel};
        if (st.pDmode > 0 && shown(m_board.page().pDItem, st.pDsel))
            return {true, st.pDsel};
        return {};
    };

    // The canvas keeps a pointer to this member, so later refreshes assign to the same object
    // rather than put another in its place.
    m_drawDoc = drawDocOf(m_board.page(), KeptDrawing::Used);
    m_drawDoc.pictures = &gPictureCache();
    m_canvas->setDocument(&m_drawDoc);
    // Pictures decoded on the workers show as they come.
    connect(&gPictureCache(), &PictureCache::ready, m_canvas, [this] { repaintPicture(); });
    layoutPane();
}

ContainerBoard::~ContainerBoard()
{
    // The controls go first, while the board they report to still exists.
    delete m_editor;
    // Takes the canvas, the lists and their drop targets along, as deleting m_side takes the group
    // panel. Left to QWidget's destructor, they would go after m_board and m_drawDoc had been
    // destroyed.
    delete m_pages;
    delete m_side;
}

QWidget *ContainerBoard::CanvasBack() const
{
    return m_canvas->CanvasBack();
}

// Works from the right: the side bar has a fixed width, the divider stands before it and the pages
// get the rest. At a width of 685 the pages take 478, the canvas in them 476, the divider runs
// from 478 to 482 and the side bar follows. Sizes stop at 0 in a narrow pane.
void ContainerBoard::layoutPane()
{
    const int sideLeft = width() - BoardSideBar::kWidth;
    const int panel = qMax(0, sideLeft - kDividerWidth);
    m_pages->setGeometry(0, 0, panel, height());
    m_canvas->setGeometry(kCanvasLeft, kCanvasTop, qMax(0, panel - kCanvasLeft), qMax(0, height() - kCanvasTop));
    m_divider->setGeometry(panel, 0, kDividerWidth, height());
    m_side->setGeometry(sideLeft, 0, BoardSideBar::kWidth, height());
}

void ContainerBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While pResize is set the controls keep their places; documentResized lays them out itself.
    if (m_board.state().pResize)
        return;
    // The canvas gets its size first, since the extent is then read from it and the editor is
    // placed last.
    layoutPane();
    takeExtentFromCanvas();
    m_board.editor().DrawCanvasSelectEF();
}

// The one place where the extent goes from the canvas to the sheet; syncExtent copies it the other
// way. It applies to an unbounded sheet in the normal view only.
void ContainerBoard::takeExtentFromCanvas()
{
    // Where the sheet fits in the canvas the extent reaches to the canvas's edge.
    if (!m_board.sheet().unbounded() || m_board.views().state().pMode != ViewNormal)
        return;
    m_board.sheet().reachCanvas(m_canvas->pOSXmax, m_canvas->pOSYmax);
}

// The number of the card that the picture omits because the editor stands in for it, or 0 when
// every card is drawn.
qint64 ContainerBoard::leftOutItem() const
{
    // While its text is still being made the editor paints nothing, and the card shows.
    return m_editor->holdingInput() ? 0 : m_board.editor().seeThroughCardEdited();
}

// Repaints only when the omitted card has changed, so it can be called after each editor update at
// little cost.
void ContainerBoard::showLeftOutItem()
{
    if (leftOutItem() == m_drawDoc.leftOutItem)
        return;
    refreshDrawDoc();
    repaintPicture();
}

// Picks the request by the canvas's view row, so that the whole view is not repainted as a normal
// one.
void ContainerBoard::repaintPicture()
{
    m_canvas->requestPaint(m_canvas->viewRow() == 1 ? BoardCanvas::WholeView : BoardCanvas::NormalRepaint);
}

void ContainerBoard::refreshDrawDoc()
{
    // The assignment replaces every field, including the picture cache and the omitted card, so
    // both must be set again after it.
    m_drawDoc = drawDocOf(m_board.page(), KeptDrawing::Used);
    m_drawDoc.pictures = &gPictureCache();
    m_drawDoc.leftOutItem = leftOutItem();
    m_canvas->pEoffs = m_board.state().pEoffs;
    syncExtent();
}

// The canvas holds its own copy of the sheet's offsets and limits. Call this after the sheet has
// changed them and before the canvas uses them.
void ContainerBoard::syncExtent()
{
    const SheetState &st = m_board.sheet().state();
    m_canvas->state.pOSXoff = st.pOSXoff;
    m_canvas->state.pOSYoff = st.pOSYoff;
    m_canvas->pOSXmin = st.pOSXmin;
    m_canvas->pOSYmin = st.pOSYmin;
    m_canvas->pOSXmax = st.pOSXmax;
    m_canvas->pOSYmax = st.pOSYmax;
}

// Moves the bars in one of two ways. AsUser only sets the value, and the view scrolls as it does
// for the user; otherwise the whole axis is handed to the canvas. An axis that is not given leaves
// its bar alone.
void ContainerBoard::setScrollBars(const std::optional<ScrollAxis> &h, const std::optional<ScrollAxis> &v,
                                   ScrollSet how)
{
    if (how == ScrollSet::AsUser) {
        // The bar's own handler scrolls the view.
        if (h)
            m_canvas->ScrollBarH()->setValue(int(std::clamp<qint64>(h->scroll, INT_MIN, INT_MAX)));
        if (v)
            m_canvas->ScrollBarV()->setValue(int(std::clamp<qint64>(v->scroll, INT_MIN, INT_MAX)));
        return;
    }
    // The extent goes first, so the canvas sets its bars against the sheet's present limits.
    syncExtent();
    if (h)
        m_canvas->setScrollAxis(Qt::Horizontal, *h);
    if (v)
        m_canvas->setScrollAxis(Qt::Vertical, *v);
}

QRect ContainerBoard::canvasRect() const
{
    const QWidget *area = m_canvas->CanvasBack();
    return QRect(area->mapTo(this, QPoint(0, 0)), area->size());
}

QPoint ContainerBoard::scrollPosition() const
{
    return QPoint(int(m_canvas->state.pScrX), int(m_canvas->state.pScrY));
}

// The document and the drag's state are brought up to date before the request is made, so the
// paint that answers it finds both current.
void ContainerBoard::requestPaint(qint64 phase)
{
    refreshDrawDoc();
    handDragState(phase);
    m_canvas->requestPaint(phase);
}

// Copies field by field instead of assigning the whole state, because the canvas's state also
// holds its scroll position and the sheet's offsets, which must survive.
void ContainerBoard::handDragState(qint64 phase)
{
    BoardDragState &to = m_canvas->state;
    BoardDragState &from = m_board.gestures().drag();
    to.pCodDD = from.pCodDD;
    to.pCodS = from.pCodS;
    to.pCodC = from.pCodC;
    to.pCodD = from.pCodD;
    to.pCdrg = from.pCdrg;
    to.pDdrg = from.pDdrg;
    to.pDkind = from.pDkind;
    to.pRSx = from.pRSx;
    to.pRSy = from.pRSy;
    to.pRSw = from.pRSw;
    to.pRSh = from.pRSh;
    to.pRSflg = from.pRSflg;
    to.pDrawMode = m_board.state().pDrawMode;
    // The outline request is one-shot: it goes with this paint, and any other paint drops it.
    if (!from.pDrawKind.isEmpty()) {
        to.pDrawKind = from.pDrawKind;
        from.pDrawKind.clear();
    } else if (phase != BoardCanvas::FullPaint) {
        // A full paint that brings no new outline request skips this and keeps the one the canvas
        // already has.
        to.pDrawKind.clear();
    }
}

void ContainerBoard::documentResized()
{
    // The document's window colour is the board's, around its sheet; the side bar and the strip
    // above the board are the program's and keep the desktop's colours.
    QPalette pal = m_canvas->palette();
    pal.setColor(QPalette::Window, gClrItoC(m_board.pref(docpref::WindowBackground)));
    m_canvas->setPalette(pal);
    refreshDrawDoc();
    m_canvas->setDocument(&m_drawDoc);
    layoutPane();
    takeExtentFromCanvas();
}

// Shows the board's view state on the controls. The list view returns early, so the canvas keeps
// its earlier view row until a board view is chosen again.
void ContainerBoard::viewModeChanged()
{
    const ViewState &st = m_board.views().state();
    m_side->setSegment(st.segment);
    m_side->setViewRow(st.viewRow, st.viewPopupEnabled);
    const bool list = st.pMode == ViewList;
    m_side->setBoardControlsVisible(!list);
    if (list) {
        // Filled before the page is switched, so the old rows do not show first.
        showLists();
        m_pages->setCurrentWidget(m_lists);
        return;
    }
    m_pages->setCurrentWidget(m_boardPage);
    // The canvas must have the current document before the new view row is set.
    refreshDrawDoc();
    m_canvas->setViewRow(int(st.viewRow));
}

void ContainerBoard::showLists()
{
    const auto rows = [](const QList<BoardViews::ListRow> &from) {
        QList<BoardListPage::Row> to;
        for (const BoardViews::ListRow &r : from)
            to.append({r.number, r.cells, r.selected});
        return to;
    };
    m_lists->setItems(rows(m_board.views().SetListItem()));
    m_lists->setFigures(rows(m_board.views().SetListFigure()));
    // From the pane's coordinates, in which the board keeps the separator, to the list page's own.
    m_lists->setSeparator(m_board.views().state().pSepY - m_lists->mapTo(this, QPoint(0, 0)).y());
}

ListSelection ContainerBoard::listSelection(bool figures) const
{
    return m_lists->selection(figures);
}

// Runs finishEditorText before giving the document out, so it can do more than read.
// setEditorSelection goes through here and thus counts the characters after that step.
QTextDocument &ContainerBoard::editorDocument()
{
    m_board.editor().finishEditorText();
    return *m_editor->document();
}

void ContainerBoard::awaitEditorDocument()
{
    m_editor->holdInput();
}

void ContainerBoard::setEditorDocument(std::unique_ptr<QTextDocument> document)
{
    m_editor->setDocument(std::move(document));
}

BoardView::LentText ContainerBoard::lendEditorDocument()
{
    // The cursor is taken before the document is lent. Its anchor and position travel along, so
    // setEditedEditorDocument can be given a selection when the document comes back.
    const QTextCursor caret = m_editor->textCursor();
    return {m_editor->lendDocument(), caret.anchor(), caret.position()};
}

void ContainerBoard::setEditedEditorDocument(std::unique_ptr<QTextDocument> document, qint64 anchor, qint64 position,
                                             const std::vector<ContentsChange> &changes)
{
    m_editor->takeEditedDocument(std::move(document), int(anchor), int(position), changes);
}

void ContainerBoard::editorReady()
{
    // While input is held, leftOutItem gives 0 and the card is drawn. The release therefore has to
    // come before showLeftOutItem, which then takes the card out of the picture if the editor
    // replaces it.
    m_editor->releaseInput();
    showLeftOutItem();
}

// Brings the editor control in line with the board's editor state: direction of writing, colours,
// line length, place and visibility. A top of kEditorParked means that it is hidden.
void ContainerBoard::editorChanged()
{
    const EditorState &ed = m_board.editor().state();
    // The direction is switched only when it differs from the one last applied.
    if (ed.uflg != m_editorOrientation) {
        m_editorOrientation = ed.uflg;
        m_editor->ToggleVtext(ed.uflg);
    }
    // The editor stands on its card: the editing background (none on a see-through card) and
    // the document's black for text without a colour of its own, whatever the desktop's theme.
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, ed.background);
    pal.setColor(QPalette::Text, Qt::black);
    m_editor->setPalette(pal);
    // Length, width and height are kept at 1 or more, so an empty or not yet measured state still
    // gives the editor a valid size.
    m_editor->setLineLength(qreal(qMax<qint64>(1, ed.lineLength)));
    m_editor->setGeometry(int(ed.left), int(ed.top), int(qMax<qint64>(1, ed.width)), int(qMax<qint64>(1, ed.height)));
    const bool shown = ed.top != kEditorParked;
    if (shown) {
        // Screen readers name the editor by the kind of card it edits.
        const auto &items = m_board.page().pCItem;
        // Without a valid card number the name is looked up for an empty kind.
        const bool known = ed.pIno > 0 && ed.pIno < items.size();
        m_editor->setAccessibleName(boardObjectKindName(known ? items[ed.pIno].kind.value_or(QString()) : QString()));
    } else if (m_editor->hasFocus()) {
        // The keys go back to the board before the editor hides, or the focus would pass
        // through whatever control follows the editor first.
        m_shell.focusBoardKeys();
    }
    m_editor->setVisible(shown);
    if (shown)
        m_editor->raise();
    m_editor->update();
    showLeftOutItem();
}

bool ContainerBoard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Modifiers are compared exactly: plain Escape and Ctrl+Return end the editing, while
    // Shift+Escape or a plain Return go on to the editor.
    if (!(key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
        && !(enter && key->modifiers() == Qt::ControlModifier))
        return false;
    // As a click on free board: the text is kept, the editor closes, nothing stays selected.
    m_board.editor().EditFieldDone();
    m_board.editor().EditFieldDisable();
    m_board.selection().ItemUnSelect();
    requestPaint(BoardCanvas::NormalRepaint);
    // Consumes the key, so the editor does not also act on it.
    return true;
}

void ContainerBoard::focusEditor()
{
    m_editor->setFocus(Qt::OtherFocusReason);
}

void ContainerBoard::setEditorSelection(qint64 start, qint64 length)
{
    QTextDocument &document = editorDocument();
    QTextCursor cursor(&document);
    // characterCount includes the closing paragraph mark, so the last caret position is one less:
    // "abc" counts 4 and ends at 3. A start of 2 with a length of 5 then selects from 2 to 3.
    const int end = document.characterCount() - 1;
    cursor.setPosition(int(std::clamp<qint64>(start, 0, end)));
    cursor.setPosition(int(std::clamp<qint64>(start + length, 0, end)), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}

qint64 ContainerBoard::editorSelectionStart() const
{
    return m_editor->textCursor().selectionStart();
}

qint64 ContainerBoard::editorSelectionLength() const
{
    // selectionEnd is not before selectionStart whichever way the text was selected, so the length
    // is not negative.
    const QTextCursor cursor = m_editor->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void ContainerBoard::showEditorPosition(qint64 position)
{
    // The editor keeps its caret in view by itself: the selection just made is shown.
    Q_UNUSED(position);
}

void ContainerBoard::groupListChanged()
{
    // The board exists before the panel does, so a change may be reported while there is nothing
    // to refresh.
    if (m_groupPanel)
        m_groupPanel->refresh();
}

void ContainerBoard::showOpenHand()
{
    m_canvas->CanvasBack()->setCursor(Qt::OpenHandCursor);
}

MouseKeys ContainerBoard::mouseKeys(const QMouseEvent *event) const
{
    MouseKeys keys;
    const Qt::KeyboardModifiers mods = event->modifiers();
    keys.shift = mods & Qt::ShiftModifier;
    // On macOS, Qt reports the Command key as ControlModifier.
    keys.command = mods & Qt::ControlModifier;
    keys.option = mods & Qt::AltModifier;
    // button() names the button that caused the event. Move events have none, so a drag is not
    // contextual even with the right button held.
    keys.contextual = event->button() == Qt::RightButton;
    keys.pan = m_canvas->spaceHeld();
    return keys;
}

void ContainerBoard::setPointerShape(PointerShape shape)
{
    QWidget *area = m_canvas->CanvasBack();
    switch (shape) {
    case PointerShape::OpenHand:
        area->setCursor(Qt::OpenHandCursor);
        break;
    case PointerShape::ClosedHand:
        area->setCursor(Qt::ClosedHandCursor);
        break;
    case PointerShape::AllDirections:
        area->setCursor(Qt::SizeAllCursor);
        break;
    case PointerShape::Arrow:
        // Removes the area's own cursor, so it shows the one it inherits.
        area->unsetCursor();
        break;
    }
}

ScrollBars ContainerBoard::scrollBars() const
{
    const auto axis = [](const QScrollBar *bar) {
        ScrollAxis a;
        a.enabled = bar->isEnabled();
        a.maximum = bar->maximum();
        a.scroll = bar->value();
        return a;
    };
    return {axis(m_canvas->ScrollBarH()), axis(m_canvas->ScrollBarV())};
}

void ContainerBoard::canvasPressed(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_board.gestures().Event_MouseDown(p.x(), p.y(), mouseKeys(event));
    // Board keys keep reaching the board after a click on the canvas.
    if (event->button() == Qt::LeftButton)
        m_shell.focusBoardKeys();
}

void ContainerBoard::canvasReleased(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_board.gestures().Event_MouseUp(p.x(), p.y(), mouseKeys(event));
}

void ContainerBoard::canvasMoved(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QPoint scroll = scrollPosition();
    // Canvas position plus scroll position plus the sheet's lower limit gives the sheet
    // coordinate: a pointer at 30, scrolled by 100 on a sheet that starts at -50, shows 80.
    m_side->setCoordinates(QStringLiteral("[%1,%2]")
                               .arg(p.x() + scroll.x() + m_board.sheet().state().pOSXmin)
                               .arg(p.y() + scroll.y() + m_board.sheet().state().pOSYmin));
    // buttons() tells which buttons are held; a move event has no button of its own to ask for.
    if (event->buttons() & Qt::LeftButton)
        m_board.gestures().Event_MouseDrag(p.x(), p.y(), mouseKeys(event));
    else
        m_board.gestures().Event_MouseMove(p.x(), p.y());
}

void ContainerBoard::canvasWheel(QWheelEvent *event)
{
    // One notch (120) scrolls three steps; a wheel turned away from the user scrolls up.
    const QPoint delta = event->angleDelta();
    m_board.gestures().Event_MouseWheel(-delta.x() / 40, -delta.y() / 40);
    // Accepted, so the wheel event is not passed on to the parent widgets.
    event->accept();
}

void ContainerBoard::canvasContextMenu(const QPoint &position, const QPoint &globalPosition)
{
    runMenu(m_board.CanvasBack_ConstructContextualMenu(position.x(), position.y()), globalPosition);
}

void ContainerBoard::listRowMenu(bool figures, qint64 number, const QPoint &globalPosition)
{
    runMenu(m_board.listRowMenu(figures, number), globalPosition);
}

// Shows the captions as a menu and waits for the choice; a caption of "-" becomes a separator, and
// no captions means no menu. The canvas and the lists share it. The board is told only the text of
// the chosen entry, so captions must reach its handler unchanged and be distinct within a menu.
void ContainerBoard::runMenu(const QStringList &captions, const QPoint &globalPosition)
{
    if (captions.isEmpty())
        return;
    QMenu menu(this);
    for (const QString &caption : captions) {
        if (caption == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(caption);
    }
    // exec gives null when the menu is closed without a choice, and then nothing is run.
    if (const QAction *chosen = menu.exec(globalPosition))
        m_board.CanvasBack_ContextualMenuAction(chosen->text());
}

} // namespace pinloft
