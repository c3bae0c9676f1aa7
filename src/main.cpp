#include "app/appwiring.h"
#include "app/commandline.h"
#include "app/opendocqueue.h"
#include "app/qttranslations.h"
#include "app/singleinstance.h"
#include "app/startupfont.h"
#include "app/startupwarmup.h"
#include "app/widgets/app.h"
#include "app/widgets/appicon.h"
#include "app/widgets/deferrediconstyle.h"
#include "app/widgets/opendialogs.h"
#include "app/widgets/window1.h"
#include "document/widgets/documentuserinteraction.h"
#include "platform/sessionbus.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> answer = pinloft::commandLineAnswer(arguments)) {
        std::fputs(answer->toUtf8().constData(), stdout);
        return 0;
    }
    if (!pinloft::graphicalSessionReachable(arguments, QProcessEnvironment::systemEnvironment())) {
        std::fputs(pinloft::noGraphicalSessionMessage().toUtf8().constData(), stderr);
        return 1;
    }
    pinloft::FontConfigWarmUp fontConfig;
    pinloft::markSessionBusAbsentUnlessReachable();
    QApplication app(argc, argv);
    QApplication::setStyle(new pinloft::DeferredIconStyle);
    QApplication::setApplicationName(QStringLiteral("Pinloft"));
    pinloft::installQtTranslations(app);
    pinloft::setUserInteraction(std::make_unique<pinloft::DocumentUserInteraction>());

    // One program per user and display: a second start hands its files to the first and ends. Listening
    // starts before the start-up sequence, whose messages wait for the user: a second start
    // meanwhile hands its files over and they join the queue.
    const QStringList files = QApplication::arguments().mid(1);
    pinloft::SingleInstance single;
    const auto started = single.start(files, [](const QStringList &handed) {
        pinloft::gOpenDocQueue().openHandedOver(handed);
        if (pinloft::Window1 *window = pinloft::Window1::instance()) {
            window->raise();
            window->activateWindow();
        }
    });
    if (started == pinloft::SingleInstance::Start::Forwarded) {
        std::fprintf(stderr, "%s\n", pinloft::SingleInstance::handedOverNotice().toLocal8Bit().constData());
        return 0;
    }

    pinloft::nameDesktopEntry();
    pinloft::installApplicationHooks();
    pinloft::gOpenDocQueue().openDocuments(files);
    fontConfig.wait();
    pinloft::useResolvedInterfaceFamily();
    pinloft::AppInitApp();

    pinloft::Window1 window;
    pinloft::App application(window);
    pinloft::installDocumentOpening(window);
    window.InitApp();
    // A TERM heard under a box of the start-up has ended the program already.
    if (application.isQuitting())
        return 0;
    return app.exec();
}
