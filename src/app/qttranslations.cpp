#include "app/qttranslations.h"

#include "common/trace.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pinloft {

bool installQtTranslations(QCoreApplication &app)
{
    // Every other word of the program is Japanese, whatever the system's locale.
    auto *translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        TRACE(QStringLiteral("Qt's Japanese translations are missing in ") + folder);
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace pinloft
