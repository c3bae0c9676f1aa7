#include "app/startupfont.h"

#include "common/appsettings.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace pinloft {

QString gFontOsakaAlt(const QString &name)
{
    if (name != QLatin1String("Osaka"))
        return name;
    if (QFontDatabase::hasFamily(name))
        return name;
    return gAppSettings().gPrefS[prefS::OsakaSubstitute];
}

QString defaultJapaneseFont()
{
    QString family;
    if (FcInit()) {
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8 *name = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
                family = QString::fromUtf8(reinterpret_cast<const char *>(name));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (family.isEmpty())
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (family.isEmpty())
        family = QStringLiteral("sans-serif");
    return family;
}

QString GetSystemFont()
{
    if (QFontDatabase::families().contains(QStringLiteral("system")))
        return QStringLiteral("system");
    const QString osaka = gFontOsakaAlt(QStringLiteral("Osaka"));
    if (!osaka.isEmpty())
        return osaka;
    return defaultJapaneseFont();
}

} // namespace pinloft
