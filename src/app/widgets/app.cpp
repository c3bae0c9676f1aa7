/*
 * Carries out the menu commands that need no document and brings the program to its end. There are
 * two ways out: requestQuit() asks the panes and can be cancelled, while endBySignal() cancels the
 * open dialogs, waits until the code beneath them has returned and writes without asking. m_ending
 * says that a signal's end has begun, m_quitting that the end is settled. The handler of
 * aboutToQuit relies on m_quitting to tell whether the files still have to be written.
 */
#include "app/widgets/app.h"

#include "parts/widgets/containerparts.h"

#include "app/prefdialogtransfer.h"
#include "common/appsettings.h"
#include "common/filetypes.h"
#include "app/quitsequence.h"
#include "app/terminationsignals.h"
#include "app/wingeometry.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/helpbrowser.h"
#include "app/widgets/window1.h"
#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "common/widgets/helpwindows.h"
#include "prefs/widgets/prefdlg.h"

#include <QApplication>
#include <QSessionManager>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace pinloft {

App::App(Window1 &window, QObject *parent) : QObject(parent), m_window(window)
{
    // Both callbacks hold a bare pointer to this object, so it must live as long as the window may
    // call them.
    window.appCommand = [this](const QString &name) { return handle(name); };
    window.onQuitRequested = [this] { requestQuit(); };
    // Closing the last window does not end the event loop; both ways out call quit() themselves.
    QApplication::setQuitOnLastWindowClosed(false);
    auto *terminations = new TerminationSignals(this);
    connect(terminations, &TerminationSignals::received, this, &App::endBySignal);
    // The session manager asks before a logout; the answer must come before it goes on.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { writeFilesQuietly(); },
            Qt::DirectConnection);
    // Catches an event loop that ends by some other route. After requestQuit() or a signal's end
    // m_quitting is true, and nothing is written a second time.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_quitting)
            writeFilesQuietly();
    });
}

void App::storeGeometry(bool askParts)
{
    // CloseWin() may put a question to the user, so the quiet paths pass false and leave the parts
    // pane alone.
    if (ContainerParts *parts = askParts ? m_window.partsPane() : nullptr)
        parts->CloseWin();
    // A maximized window stores the place it would return to, not the screen-filling rectangle.
    storeWindowGeometry(m_window.isMaximized() ? m_window.normalGeometry() : m_window.geometry(), gAppSettings());
}

void App::writeFilesQuietly()
{
    // The clip set's question cannot be asked here: the palette keeps its own changes.
    AppWriteFiles([this] { storeGeometry(false); });
}

namespace {

// A window that holds the user until answered: a modal dialog or sheet.
QDialog *modalDialog(QObject *object)
{
    // The result is null for anything but a dialog, and also for a dialog embedded in another
    // widget, which is no window of its own.
    auto *dialog = qobject_cast<QDialog *>(object);
    return dialog && dialog->isWindow() && (dialog->isModal() || dialog->windowModality() != Qt::NonModal) ? dialog
                                                                                                          : nullptr;
}

} // namespace

void App::endBySignal()
{
    // Once either flag is set the end is already on its way, and a second pass would start a
    // second chain of timers.
    if (m_quitting || m_ending)
        return;
    m_ending = true;
    // The filter goes in before the boxes are rejected, so that a box opened by the code they
    // return to is caught too.
    qApp->installEventFilter(this);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // reject() only asks a dialog's loop to stop. The code that opened it resumes after this
    // method has returned, which is why the rest is left to endWhenUnwound().
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (QDialog *dialog = modalDialog(widget); dialog && dialog->isVisible())
            dialog->reject();
    endWhenUnwound();
}

// loopLevel() is 1 when only the program's own loop runs; a dialog's exec() started from it makes
// it 2, and the end is put off until it is back at 1.
void App::endWhenUnwound()
{
    // The code that opened a box goes on as after Cancel, and a long task stops at its next
    // look; until they have returned, a loop of theirs runs inside the program's own.
    if (QApplication::activeModalWidget() || gAppMenuDsbl() || QThread::currentThread()->loopLevel() > 1) {
        // Waiting in place would keep this call on top of the very code that has to return, so the
        // check is repeated from a timer every 20 ms.
        QTimer::singleShot(20, this, &App::endWhenUnwound);
        return;
    }
    writeFilesQuietly();
    // Set after the write and before quit(), so that aboutToQuit finds it true and does not write
    // again.
    m_quitting = true;
    // The window is told before closeAllWindows() sends it a close event.
    m_window.setQuitting(true);
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

bool App::eventFilter(QObject *watched, QEvent *event)
{
    // Show arrives while the dialog is still opening. The queued reject() runs once events are
    // processed again, normally in the dialog's own loop, which it then ends.
    if (m_ending && event->type() == QEvent::Show)
        if (QDialog *dialog = modalDialog(watched))
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

QString App::homePage()
{
    return QStringLiteral("https://pinloft.example.org/");
}

QStringList App::creditLines()
{
    return {QStringLiteral("Pinloft プロジェクト"), homePage(), QStringLiteral("Linux 版（Qt 6）"),
            QStringLiteral("Copyright © Pinloft プロジェクト")};
}

bool App::handle(const QString &name)
{
    if (name == QLatin1String("AppleAbout")) {
        ShowAboutPanel();
    } else if (name == QLatin1String("EditPref")) {
        EditPref();
    } else if (name == QLatin1String("FileQuit")) {
        requestQuit();
    } else if (name == QLatin1String("HelpKey")) {
        HelpWin *help = HelpWin::instance(&m_window);
        help->raise();
        help->activateWindow();
    } else if (name == QLatin1String("HelpHome")) {
        ConnectHP();
    } else if (name == QLatin1String("HelpReadme")) {
        if (!showHelpDocument(kReadmePage, QStringLiteral("お読み下さい")))
            gCautionDlg1(nullptr, QStringLiteral("File Not Found."), QString());
    } else if (name == QLatin1String("HelpHelpbook")) {
        if (!showHelpDocument(kHelpPage, QStringLiteral("Pinloft II ヘルプ")))
            gCautionDlg1(nullptr, QStringLiteral("File Not Found."), QString());
    } else if (name == QLatin1String("WinBringAllFront")) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isWindow())
                w->raise();
    } else if (name == QLatin1String("WinWindow1")) {
        // show() alone would leave a minimized window minimized.
        if (m_window.isMinimized())
            m_window.showNormal();
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
    } else {
        return false;
    }
    return true;
}

bool App::requestQuit()
{
    // A call after the end is settled answers false, just as the quit that settled it did.
    if (m_quitting)
        return false;
    // Runs once every tab agreed to close and the open documents and recent items are written:
    // the parts palette writes its clip set first, then the window's place is kept.
    if (AppEventCancelClose(m_window.panesInTabOrder(), [this] { storeGeometry(true); }))
        return true;
    // A cancelled quit has returned above with the flag still false, so the user can quit again
    // later and aboutToQuit still writes the files.
    m_quitting = true;
    m_window.setQuitting(true);
    QApplication::closeAllWindows();
    // quit() is left to the event loop, so the menu command or window event that led here finishes
    // first.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return false;
}

void App::ShowAboutPanel()
{
    AboutPanel about(&m_window);
    about.StaticText1->setText(QStringLiteral("Ver. ") + QStringLiteral("1.3.4"));
    about.Label1->setText(QStringLiteral("Universal Application"));
    about.StaticText2->setText(creditLines().join(QStringLiteral("\n\n")) + QLatin1Char('\n'));
    // Lives until the function returns, and so for as long as exec() runs.
    AppMenuDisabler modal;
    about.exec();
}

void App::EditPref()
{
    // GenPrefDlg() reaches the window, the tab strip and the dialog through these callbacks, so
    // the host is filled in completely before the call.
    PrefDialogHost host;
    host.run = [this](PrefDialogFields &fields, const PrefDlgContext &context, qint64 page) {
        PrefDlg::run(fields, context, page, &m_window);
    };
    host.setOwnerName = [this] { m_window.SetOwnerName(); };
    host.redrawTabBar = [this] { m_window.canvasBack()->update(); };
    const FileTypes::DialogFilter documents = FileTypes::dialogFilter(FileTypes::PanelDs().name);
    host.documentFilters = documents.nameFilters;
    host.documentBundleExtensions = documents.bundleExtensions;
    GenPrefDlg(host);
}

void App::ConnectHP()
{
    if (gConfirmDlg(&m_window, QStringLiteral("接続する"), QStringLiteral("Pinloftのホームページに接続しますか？"),
                    QStringLiteral("ブラウザを起動して、") + homePage() + QStringLiteral(" にアクセスします。")))
        QDesktopServices::openUrl(QUrl(homePage()));
}

} // namespace pinloft
