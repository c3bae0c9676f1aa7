#include "app/widgets/helpbrowser.h"

#include <QFile>
#include <QPointer>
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
    }
    gHelp->setWindowTitle(title);
    gHelp->setSource(QUrl(QStringLiteral("qrc") + resource));
    gHelp->show();
    gHelp->raise();
    gHelp->activateWindow();
    return true;
}

} // namespace pinloft
