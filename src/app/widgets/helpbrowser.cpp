#include "app/widgets/helpbrowser.h"

#include <QFile>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace pinloft {

namespace {
QPointer<QTextBrowser> gHelp;
} // namespace

QWidget *helpWindow()
{
    return gHelp.data();
}

bool showHelpDocument(const QString &resource, const QString &title)
{
    initShellResources();
    if (!QFile::exists(resource))
        return false;
    if (!gHelp) {
        gHelp = new QTextBrowser;
        gHelp->setAttribute(Qt::WA_DeleteOnClose);
        gHelp->setObjectName(QStringLiteral("HelpBrowser"));
        // Web addresses open in the user's browser; nothing else is followed outside.
        gHelp->setOpenExternalLinks(true);
        gHelp->resize(640, 520);
        // Closed by the keys that close a reading window elsewhere on the desktop.
        for (const QKeySequence keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
            new QShortcut(keys, gHelp.data(), gHelp.data(), &QWidget::close);
    }
    gHelp->setWindowTitle(title);
    gHelp->setSource(QUrl(QStringLiteral("qrc") + resource));
    gHelp->show();
    gHelp->raise();
    gHelp->activateWindow();
    return true;
}

} // namespace pinloft
