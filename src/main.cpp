#include "app/appwiring.h"
#include "app/opendocqueue.h"
#include "app/shellhooks.h"
#include "app/singleinstance.h"
#include "app/widgets/app.h"
#include "app/widgets/opendialogs.h"
#include "app/widgets/window1.h"
#include "common/widgets/widgetuserinteraction.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pinloft"));
    pinloft::setUserInteraction(std::make_unique<pinloft::WidgetUserInteraction>());

    // One program per user: a second start hands its files to the first and ends.
    const QStringList files = QApplication::arguments().mid(1);
    pinloft::SingleInstance single;
    if (single.forwardToRunning(files))
        return 0;

    pinloft::installApplicationHooks();
    pinloft::callHook(pinloft::gShellHooks().AppInitApp);

    pinloft::Window1 window;
    pinloft::App application(window);
    pinloft::installDocumentOpening(window);
    single.listen([&window](const QStringList &handed) {
        for (const QString &f : handed)
            pinloft::gOpenDocQueue().openDocument(f);
        window.raise();
        window.activateWindow();
    });
    for (const QString &f : files)
        pinloft::gOpenDocQueue().openDocument(f);
    window.InitApp();
    return app.exec();
}
