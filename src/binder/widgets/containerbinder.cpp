/*
 * Lays out the pane of a binder tab and stands between its BinderView and the main window.
 * Buttons, scrolling and most menu commands go to the view; the view calls back through the host
 * methods to set the scroll bar, cursor and caption row and to put its questions in sheets. The
 * two exports and printing go to functions of their own instead. Controls are placed from designed
 * coordinates on every resize. A folder scan shares a clock, a step count and a progress dialog
 * between scanCancelRequested() and scanEnded(), so each scan has to finish with the latter.
 */
#include "binder/widgets/containerbinder.h"

#include "common/menutable.h"
#include "binder/widgets/binderoutputcommands.h"
#include "binder/widgets/bindercanvas.h"
#include "binder/widgets/bindwinpref.h"
#include "binder/widgets/filenamedlg.h"
#include "binder/widgets/filenewdlg.h"
#include "common/bundleimages.h"
#include "common/userinteraction.h"
#include "common/widgets/popupcocoa.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace pinloft {

namespace {

// The designed size of the pane; the side panel keeps its distance to the right edge.
constexpr int kDesignWidth = 685;
constexpr int kDesignHeight = 590;
constexpr QRect kCanvas(2, 22, 463, 552);
// The bar starts on the canvas's last pixel column (2 + 463 - 1 = 464), so the two overlap by one
// pixel.
constexpr QRect kScrollBar(464, 22, 16, 552);
// A scan that takes longer than this shows its progress, with a way to cancel it.
constexpr qint64 kScanProgressAfterMs = 600;

QFrame *separator(QWidget *parent, QFrame::Shape shape)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel *label(QWidget *parent, const QString &text, int pointSize)
{
    auto *l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPointSize(pointSize);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// m_view receives this pane as its host before the canvas and the scroll bar exist. Host calls
// that reach for the controls work only after the body below has made them; loading the binder is
// therefore a separate step, InitApp().
ContainerBinder::ContainerBinder(const QString &path, const QString &title, BinderWindow &window, QWidget *parent)
    : QWidget(parent), m_window(window), m_view(*this)
{
    setObjectName(QStringLiteral("ContainerBinder"));
    // The pane takes no keyboard focus itself; typed keys reach the view through actionKeyDown().
    setFocusPolicy(Qt::NoFocus);
    m_view.contents.pIdxPath = path;
    m_view.contents.pTitle = title;
    m_view.contents.parent = this;

    m_canvas = new BinderCanvas(m_view, this);
    m_canvas->installEventFilter(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("ScrollBarV"));
    m_scroll->setRange(0, 100);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(20);
    // With tracking on, the grid follows the knob while it is dragged, not only when it is let go.
    m_scroll->setTracking(true);
    m_scroll->installEventFilter(this);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) { m_view.ScrollBarV_ValueChanged(value); });
    makeSidePanel();
    resize(kDesignWidth, kDesignHeight);
}

ContainerBinder::~ContainerBinder()
{
    // The dialog's parent is the window and not this pane, so it would outlive a pane closed
    // during a scan. The QPointer is already null if the window deleted the dialog first.
    if (m_scanProgress)
        delete m_scanProgress;
}

void ContainerBinder::makeSidePanel()
{
    m_divider = separator(this, QFrame::VLine);
    // Notes a control with its designed place; resizeEvent() does the placing. A control of the
    // side panel that isn't passed through here stays where it was created.
    const auto right = [this](QWidget *w, const QRect &designed) { m_rightControls.append({w, designed}); };
    right(separator(this, QFrame::HLine), QRect(487, 60, 192, 4));
    right(separator(this, QFrame::HLine), QRect(487, 120, 192, 4));
    right(separator(this, QFrame::HLine), QRect(487, 176, 192, 4));

    struct Button {
        const char *icon;
        QRect place;
        std::function<void()> action;
    };
    // The row order fixes the names and accessors: row 0 becomes SegmentedControl1, row 3
    // SegmentedControl4. The array is local, but connect() keeps its own copy of each action.
    const Button buttons[4] = {
        {"notebook14", QRect(525, 22, 50, 24), [this] { m_view.GenFileNewDlg(); }},
        {"documents14", QRect(585, 22, 50, 24), [this] { m_view.contents.ItemRenum(); }},
        {"reload", QRect(525, 82, 50, 24), [this] { m_view.Reload(); }},
        {"wrench", QRect(585, 82, 50, 24), [this] { m_view.GenPrefDlg(); }},
    };
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SegmentedControl%1").arg(i + 1));
        b->setIcon(QIcon(QPixmap::fromImage(gBundleImage(QString::fromLatin1(buttons[i].icon)))));
        b->setIconSize(QSize(14, 14));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, buttons[i].action);
        m_buttons[i] = b;
        right(b, buttons[i].place);
    }
    right(label(this, QStringLiteral("ファイル"), 12), QRect(532, 2, 100, 20));
    right(label(this, QStringLiteral("新規"), 10), QRect(530, 42, 48, 20));
    right(label(this, QStringLiteral("連番化"), 10), QRect(587, 42, 52, 20));
    right(label(this, QStringLiteral("操作"), 12), QRect(532, 62, 100, 20));
    right(label(this, QStringLiteral("更新"), 10), QRect(530, 102, 48, 20));
    right(label(this, QStringLiteral("設定"), 10), QRect(587, 102, 52, 20));
    right(label(this, QStringLiteral("表示"), 12), QRect(532, 122, 100, 20));

    auto *popup = new PopupCocoa(this);
    popup->SetupCocoaPopup(QStringLiteral("bezelStyle"), qint64(12));
    popup->SetupCocoaPopup(QStringLiteral("cell.arrowPosition"), qint64(2));
    popup->SetupCocoaPopup(QStringLiteral("alignment"), qint64(2));
    m_caption = popup;
    m_caption->setObjectName(QStringLiteral("PopupMenu1"));
    m_caption->addItems({QStringLiteral("ファイル名"), QStringLiteral("コメント欄")});
    m_caption->setFocusPolicy(Qt::NoFocus);
    // Connected after the rows are in, because adding the first row selects it and would otherwise
    // reach the view as a choice by the user.
    connect(m_caption, &QComboBox::currentIndexChanged, this, [this](int row) { m_view.PopupMenu1_Change(row); });
    right(m_caption, QRect(532, 143, 100, 22));
}

void ContainerBinder::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    // The designed margins are 685 - 465 = 220 to the right of the canvas and 590 - 574 = 16 below
    // it. In a pane 800 wide the canvas gets 800 - 2 - 220 = 578, and the bar starts at 800 - 221
    // = 579. The lower bound of 1 keeps sizes positive in a very small pane.
    const int fromRight = kDesignWidth - (kCanvas.x() + kCanvas.width());
    const int fromBottom = kDesignHeight - (kCanvas.y() + kCanvas.height());
    m_canvas->setGeometry(kCanvas.x(), kCanvas.y(), std::max(w - kCanvas.x() - fromRight, 1),
                          std::max(h - kCanvas.y() - fromBottom, 1));
    m_scroll->setGeometry(w - (kDesignWidth - kScrollBar.x()), kScrollBar.y(), kScrollBar.width(),
                          std::max(h - kScrollBar.y() - fromBottom, 1));
    m_divider->setGeometry(w - (kDesignWidth - 478), 0, 4, h);
    for (const auto &[widget, designed] : m_rightControls)
        widget->setGeometry(designed.translated(w - kDesignWidth, 0));
}

bool ContainerBinder::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the scroll bar moves the grid by the binder's own step.
    if (watched == m_scroll && event->type() == QEvent::Wheel) {
        // One wheel notch is 120 units, and turning it away from the user counts as positive. The
        // sign is turned so that up means a lower value: 120 gives -1.0, and 30 from a finer
        // device gives -0.25.
        m_view.ScrollBarV_MouseWheel(-static_cast<QWheelEvent *>(event)->angleDelta().y() / 120.0);
        // Handled here, or the scroll bar would also move by its own step.
        return true;
    }
    // A click in the grid gives the binder the keys (Delete, the arrows), wherever they went
    // before: the find panel's field, say.
    if (watched == m_canvas && event->type() == QEvent::MouseButtonPress)
        m_window.takeKeys();
    // The press is only observed; it still goes on to the canvas.
    return QWidget::eventFilter(watched, event);
}

void ContainerBinder::enableMenuItems(MenuModel &menu)
{
    for (const QString &name : m_view.EnableMenuItemsBinder())
        menu.setEnabled(name, true);
    // These are handled by this pane and not by the view, so they are enabled whatever the view's
    // list holds.
    for (const char *name : {"FileExportHTML", "FileExportPDF", "FilePrint"})
        menu.setEnabled(QString::fromLatin1(name), true);
}

void ContainerBinder::actionMenu(const QString &name)
{
    // The output functions need the window for its open documents and a widget as parent, which is
    // why they are called from here.
    if (name == u"FileExportHTML")
        SaveExportHTML(m_view, m_window, this);
    else if (name == u"FileExportPDF")
        SaveExportPDF(m_view, m_window, this);
    else if (name == u"FilePrint")
        PrintFiles(m_view, m_window, this);
    else
        m_view.ActionMenuBinder(name);
}

QSize ContainerBinder::canvasSize() const
{
    return m_canvas->size();
}

void ContainerBinder::refresh()
{
    m_canvas->update();
}

void ContainerBinder::setCursorShape(BinderCursor cursor)
{
    switch (cursor) {
    case BinderCursor::Arrow:
        m_canvas->unsetCursor();
        break;
    case BinderCursor::OpenHand:
        m_canvas->setCursor(Qt::OpenHandCursor);
        break;
    case BinderCursor::ClosedHand:
        m_canvas->setCursor(Qt::ClosedHandCursor);
        break;
    }
}

void ContainerBinder::setScrollBar(const BinderScrollRange &range, qint64 value)
{
    // Blocked because a new maximum or value would emit valueChanged and run back into the view
    // that is just setting the bar.
    const QSignalBlocker quiet(m_scroll);
    m_scroll->setEnabled(range.enabled);
    // The maximum has to come before the value, which is clamped to it: going from 100 to 500 with
    // value 300, the other order would stop at 100.
    m_scroll->setMaximum(int(range.maximum));
    // The page step sizes the knob to the visible share of the grid.
    m_scroll->setPageStep(range.enabled ? std::max(m_canvas->height(), 20) : 20);
    m_scroll->setValue(int(value));
}

void ContainerBinder::setCaptionRow(qint64 row)
{
    const QSignalBlocker quiet(m_caption);
    // A row other than 0 or 1 clears the selection. The blocker keeps this from coming back as the
    // user's choice.
    m_caption->setCurrentIndex(row == 0 || row == 1 ? int(row) : -1);
}

QObject *ContainerBinder::dialogParent() const
{
    return window();
}

QWidget *ContainerBinder::sheetParent() const
{
    // Sheets belong to the top-level window, so a window-modal one blocks the whole window and not
    // just the pane.
    return window();
}

bool ContainerBinder::scanCancelRequested()
{
    // There is no separate start call: the first call after scanEnded(), or the very first one,
    // starts the clock and the count.
    if (!m_scanClock.isValid()) {
        m_scanClock.start();
        m_scanSteps = 0;
    }
    ++m_scanSteps;
    if (!m_scanProgress) {
        // A scan shorter than 600 ms shows nothing and can't be cancelled. Once the dialog exists,
        // the time is no longer looked at.
        if (m_scanClock.elapsed() < kScanProgressAfterMs)
            return false;
        // The folder's entry count serves as an estimate of the number of steps; the value set
        // below is capped at it.
        m_scanProgress = new QProgressDialog(QStringLiteral("バインダを読み込んでいます..."), QStringLiteral("キャンセル"), 0,
                                             int(QDir(m_view.contents.pIdxPath).count()), sheetParent());
        m_scanProgress->setWindowModality(Qt::WindowModal);
        // The delay has already passed above; by default the dialog would wait some seconds more.
        m_scanProgress->setMinimumDuration(0);
    }
    // A modal progress dialog lets its cancel button (and Escape) be pressed meanwhile.
    m_scanProgress->setValue(int(std::min<qint64>(m_scanSteps, m_scanProgress->maximum())));
    return m_scanProgress->wasCanceled();
}

void ContainerBinder::scanEnded()
{
    // Makes the next scan start with a fresh clock and count.
    m_scanClock.invalidate();
    if (m_scanProgress)
        m_scanProgress->deleteLater();
    // deleteLater() leaves the dialog alive until the event loop runs, so the pointer is cleared
    // by hand and the next scan can't pick up the old dialog.
    m_scanProgress = nullptr;
}

std::optional<BinderNameAnswer> ContainerBinder::askName(const QString &name, const QString &comment)
{
    FileNameDlg sheet(sheetParent());
    sheet.EditField1()->setText(name);
    sheet.EditField2()->setPlainText(comment);
    {
        AppMenuDisabler modal;
        sheet.exec();
    }
    // The sheet lives until the function returns, so its fields can still be read after exec(). No
    // value tells the view that the user backed out.
    if (!sheet.pReturn)
        return std::nullopt;
    return BinderNameAnswer{sheet.EditField1()->text(), sheet.EditField2()->toPlainText()};
}

std::optional<BinderNewAnswer> ContainerBinder::askNewDocument(const NewDocumentChoices &choices)
{
    FileNewDlg sheet(sheetParent());
    sheet.EditField1()->clear();
    sheet.PopupMenu1()->addItems(choices.rows);
    sheet.PopupMenu1()->setCurrentIndex(int(choices.preselected));
    {
        AppMenuDisabler modal;
        sheet.exec();
    }
    if (!sheet.pReturn)
        return std::nullopt;
    // An empty template name stands for the first radio button; otherwise the answer is the text
    // of the chosen row, not its number.
    const QString templ = sheet.RadioButton1()->isChecked() ? QString() : sheet.PopupMenu1()->currentText();
    return BinderNewAnswer{sheet.EditField1()->text(), templ};
}

std::optional<BinderPrefForm> ContainerBinder::askPrefs(const BinderPrefForm &form)
{
    BindWinPref sheet(sheetParent());
    sheet.fill(form);
    {
        AppMenuDisabler modal;
        sheet.exec();
    }
    if (!sheet.pReturn)
        return std::nullopt;
    // Returns what the controls hold now, including defaults the user loaded while the sheet was
    // open.
    return sheet.read();
}

} // namespace pinloft
