#include "common/widgets/widgetuserinteraction.h"

#include "common/cautiontext.h"

#include "common/widgets/bundlefiledialog.h"
#include "common/widgets/boardwinpref.h"
#include "common/widgets/colordlg.h"
#include "common/widgets/fieldmirror.h"
#include "common/widgets/figureprefdlg.h"
#include "common/widgets/finddlg.h"
#include "common/widgets/itemprefdlg.h"
#include "common/widgets/previewgdlg.h"
#include "common/widgets/seldeldlg.h"
#include "platform/task.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <memory>

namespace pinloft {

static QWidget *parentWidget(const QPointer<QObject> &parent)
{
    return qobject_cast<QWidget *>(parent.data());
}

namespace {

// A long task's window. Work that must not end halfway has no cancel button, and neither
// Escape nor closing the window takes the window away while it runs.
class ProgressWindow : public QProgressDialog
{
public:
    // total 0: a busy bar.
    ProgressWindow(const ProgressRequest &request, QWidget *parent, int total = 0)
        : QProgressDialog(request.message, QStringLiteral("キャンセル"), 0, total, parent), m_stoppable(request.stoppable)
    {
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        if (!m_stoppable) {
            setCancelButton(nullptr);
            return;
        }
        auto *stop = new QShortcut(QKeySequence(QStringLiteral("Ctrl+.")), this);
        QObject::connect(stop, &QShortcut::activated, this, &QProgressDialog::canceled);
    }
    void reject() override
    {
        if (m_stoppable)
            QProgressDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_stoppable)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    const bool m_stoppable;
};

// Keeps the user's input from every window but the progress window while a long task runs,
// from its start: its window shows only after a moment, and a key or a click before then
// would reach the document whose records the task reads.
class InputHold : public QObject
{
public:
    explicit InputHold(const QWidget &open) : m_open(open) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window hands its input on to its widgets, where it is looked at.
        if (!held(*event) || qobject_cast<QWindow *>(watched))
            return false;
        // The progress window's own, its Ctrl+. shortcut among them, pass.
        for (const QObject *own = watched; own; own = own->parent()) {
            if (own == &m_open)
                return false;
        }
        return true;
    }

private:
    static bool held(const QEvent &event)
    {
        switch (event.type()) {
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            return event.spontaneous();
        case QEvent::KeyRelease:
            return false; // starts nothing, and a key let go meanwhile must not stay down
        default:
            return event.isInputEvent();
        }
    }

    const QWidget &m_open;
};

} // namespace

void WidgetUserInteraction::beep()
{
    QApplication::beep();
}

namespace {

// The widest a caution box's text grows before it wraps.
constexpr int kCautionTextWidth = 560;

// Paths that would not fit are cut in the middle, the sentence around them kept whole; the
// label then grows to its widest line, up to the limit, and wraps the rest.
QString fitCautionText(QLabel *label, const QString &text)
{
    if (!label)
        return text;
    const QFontMetrics metrics = label->fontMetrics();
    QStringList lines = text.split(u'\n');
    int widest = 0;
    for (QString &line : lines) {
        line = fitPathsInLine(line, metrics, kCautionTextWidth);
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    label->setMinimumWidth(std::min(widest + 2, kCautionTextWidth));
    return lines.join(u'\n');
}

} // namespace

CautionAnswer WidgetUserInteraction::caution(const CautionBox &box)
{
    QWidget *parent = parentWidget(box.parent);
    QMessageBox dialog(parent);
    dialog.setIcon(QMessageBox::Warning);
    dialog.setText(box.message);
    dialog.setInformativeText(box.explanation);
    dialog.setText(fitCautionText(dialog.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")), box.message));
    if (!box.explanation.isEmpty())
        dialog.setInformativeText(
            fitCautionText(dialog.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")), box.explanation));
    // With a parent the box is modal to that window only, like a sheet.
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPushButton *action = dialog.addButton(box.actionCaption, QMessageBox::AcceptRole);
    QPushButton *alternate = nullptr;
    if (box.buttons >= 2)
        dialog.setEscapeButton(dialog.addButton(box.cancelCaption, QMessageBox::RejectRole));
    if (box.buttons >= 3)
        alternate = dialog.addButton(box.alternateCaption, QMessageBox::DestructiveRole);
    dialog.setDefaultButton(action);
    dialog.exec();
    if (dialog.clickedButton() == action)
        return CautionAction;
    if (alternate && dialog.clickedButton() == alternate)
        return CautionAlternate;
    return CautionCancel;
}

ColourAnswer WidgetUserInteraction::chooseColour(const ColourRequest &request)
{
    ColorDlg dialog(parentWidget(request.parent));
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.pColor = request.initial;
    dialog.pCaption = request.prompt;
    dialog.pTrnEnb = request.allowTransparent;
    dialog.exec();
    ColourAnswer answer;
    answer.confirmed = dialog.pReturn;
    answer.transparent = dialog.pTnspt;
    answer.colour = dialog.pColor;
    return answer;
}

std::optional<QString> WidgetUserInteraction::chooseFile(const FileRequest &request)
{
    BundleFileDialog dialog(parentWidget(request.parent), request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.chosenPath();
    if (chosen.isEmpty())
        return std::nullopt;
    rememberDialogFolder(chosen);
    return chosen;
}

std::optional<QString> WidgetUserInteraction::chooseRow(const ChoiceRequest &request)
{
    EncSetDlg dialog(parentWidget(request.parent));
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.rows.isEmpty())
        fillPopup(dialog.PopupMenu1, request.rows);
    dialog.PopupMenu1->setCurrentIndex(int(request.selected));
    dialog.exec();
    if (!dialog.pReturn)
        return std::nullopt;
    return dialog.PopupMenu1->currentText();
}

std::optional<qint64> WidgetUserInteraction::chooseRowIndex(const ChoiceRequest &request)
{
    AppMenuDisabler menusOff;
    // The chooser's form, with every row a row: names such as "-" are choices here.
    EncSetDlg dialog(parentWidget(request.parent));
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.PopupMenu1->clear();
    dialog.PopupMenu1->addItems(request.rows);
    dialog.PopupMenu1->setCurrentIndex(int(request.selected));
    dialog.exec();
    if (!dialog.pReturn || dialog.PopupMenu1->currentIndex() < 0)
        return std::nullopt;
    return dialog.PopupMenu1->currentIndex();
}

bool WidgetUserInteraction::runPrintDialog(QPrinter &printer, QObject *parent)
{
    AppMenuDisabler menusOff;
    QPrintDialog dialog(&printer, parentWidget(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetUserInteraction::runPageSetup(QPrinter &printer, QObject *parent)
{
    AppMenuDisabler menusOff;
    QPageSetupDialog dialog(&printer, parentWidget(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> WidgetUserInteraction::askText(const TextRequest &request)
{
    FindDlg dialog(parentWidget(request.parent));
    dialog.setWindowModality(request.parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.exec();
    if (!dialog.pReturn)
        return std::nullopt;
    return dialog.pFtxt;
}

bool WidgetUserInteraction::runLongTask(const ProgressRequest &request, const LongTask &work)
{
    constexpr int kShowAfterMs = 400;
    std::atomic<bool> stop{false};
    AppMenuDisabler modal;
    // A pane that is not in a window yet (a document being opened) lends the active window.
    QWidget *parent = parentWidget(request.parent);
    if (!parent || !parent->isVisible())
        parent = QApplication::activeWindow();
    ProgressWindow progress(request, parent);
    progress.setMinimumDuration(std::numeric_limits<int>::max()); // shown by the timer below
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        stop = true;
        progress.setLabelText(QStringLiteral("中止しています…"));
    });
    const InputHold hold(progress);
    QEventLoop loop;
    Task<> worker = Task<>::beside([&] { work(stop); }, longTaskPool());
    worker.whenDone(&loop, [&] { loop.quit(); });
    QTimer::singleShot(kShowAfterMs, &progress, [&] {
        if (!worker.isDone())
            progress.show();
    });
    if (!worker.isDone())
        loop.exec();
    worker.wait();
    return !stop;
}

bool WidgetUserInteraction::stepProgress(const ProgressRequest &request, qint64 done, qint64 total)
{
    // One window for the steps of one piece of work; it goes when the work ends or stops.
    static std::unique_ptr<ProgressWindow> window;
    if (done >= total) {
        window.reset();
        return true;
    }
    if (!window) {
        QWidget *parent = parentWidget(request.parent);
        window = std::make_unique<ProgressWindow>(request, parent, int(total));
        window->setMinimumDuration(400);
    }
    window->setValue(int(done));
    if (!window->wasCanceled())
        return true;
    window.reset();
    return false;
}

void WidgetUserInteraction::runItemPref(ItemPrefDlgFields &fields, QObject *parent)
{
    ItemPrefDlg::run(fields, parentWidget(parent));
}

void WidgetUserInteraction::runFigurePref(FigurePrefDlgFields &fields, QObject *parent)
{
    FigurePrefDlg::run(fields, parentWidget(parent));
}

void WidgetUserInteraction::runSelDel(SelDelDlgFields &fields, QObject *parent)
{
    SelDelDlg::run(fields, parentWidget(parent));
}

void WidgetUserInteraction::runBoardWinPref(BoardWinPrefFields &fields, QObject *parent)
{
    BoardWinPref::run(fields, parentWidget(parent));
}

void WidgetUserInteraction::runPictureExport(const QImage &picture, QObject *parent)
{
    PreviewGDlg dialog(parentWidget(parent));
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.pPic = picture;
    dialog.InitApp();
    dialog.exec();
}

} // namespace pinloft
