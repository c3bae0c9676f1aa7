/*
 * Keeps at most one current progress window, held by a static guarded pointer. instance() creates
 * and shows it on first use and afterwards returns the same one; closeProgressDlg raises
 * m_closing, closes the window and clears the pointer. Without that flag closeEvent refuses every
 * close.
 */
#include "common/widgets/progressdlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace pinloft {

namespace {
QPointer<ProgressDlg> &openWindow()
{
    // A QPointer turns null by itself when the window is destroyed, for instance along with its
    // parent, so no dangling pointer is handed out.
    static QPointer<ProgressDlg> window;
    return window;
}
} // namespace

ProgressDlg::ProgressDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressDlg"));
    setWindowTitle(QStringLiteral("進行状況"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(45, 15, 30, 10);
    grid->setHorizontalSpacing(6);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedSize(200, 12);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    grid->addWidget(ProgressBar1, 0, 0, Qt::AlignLeft);
    StaticText1 = new QLabel(QStringLiteral("データを書き出しています..."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setMinimumWidth(202);
    grid->addWidget(StaticText1, 1, 0);
    ChasingArrows1 = new QProgressBar(this);
    ChasingArrows1->setObjectName(QStringLiteral("ChasingArrows1"));
    ChasingArrows1->setFixedSize(16, 16);
    // An empty range, 0 to 0, makes a QProgressBar show endless activity instead of a value.
    ChasingArrows1->setRange(0, 0);
    ChasingArrows1->setTextVisible(false);
    grid->addWidget(ChasingArrows1, 1, 1);
}

ProgressDlg *ProgressDlg::instance(QWidget *parent)
{
    QPointer<ProgressDlg> &window = openWindow();
    if (!window) {
        // The parent counts only here; a later call's parent is ignored while the window is open.
        window = new ProgressDlg(parent);
        window->show();
    }
    return window;
}

void ProgressDlg::closeEvent(QCloseEvent *event)
{
    // The user has no way to close it; only the export does.
    if (!m_closing)
        event->ignore();
}

void closeProgressDlg()
{
    if (ProgressDlg *window = openWindow()) {
        // Has to be set before close(), or closeEvent would ignore the request.
        window->m_closing = true;
        window->close();
        // Delete-on-close destroys the window later, from the event loop; clearing the pointer now
        // keeps instance() from returning the closed window.
        openWindow() = nullptr;
    }
}

} // namespace pinloft
