#include "app/startupfont.h"

#include "common/appsettings.h"
#include "common/globals.h"

#include <QFont>
#include <QGuiApplication>
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace pinloft {

namespace {

// Qt's name for fontconfig's generic sans-serif family, the interface font of desktops that
// name no font of their own.
const QString kQtSansSerif = QStringLiteral("Sans Serif");

QString familyOf(FcPattern *pattern)
{
    FcChar8 *name = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) != FcResultMatch || !name)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(name));
}

// The family of fontconfig's best match for a pattern, after the usual substitutions.
QString bestFamily(FcPattern *pattern)
{
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    QString family;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        family = familyOf(match);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

QString japaneseFamily()
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    return bestFamily(pattern);
}

// A pattern asking for the family of that name.
FcPattern *familyPattern(const QString &name)
{
    FcPattern *pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    return pattern;
}

// The first family after the substitutions, as QFontDatabase::hasFamily resolves a name.
QString substitutedFamily(const QString &name)
{
    FcPattern *pattern = familyPattern(name);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    const QString family = familyOf(pattern);
    FcPatternDestroy(pattern);
    return family;
}

// The family Qt draws a generic family's Latin text in: the best match for the name in an
// upright style and the locale's language.
QString matchedFamily(const QString &name)
{
    FcPattern *pattern = familyPattern(name);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    return bestFamily(pattern);
}

// Whether a font list holds a family of that name; entries carry their foundry in brackets
// when several foundries make the family.
bool holdsFamily(const QStringList &listed, const QString &family)
{
    if (family.isEmpty())
        return false;
    for (const QString &entry : listed) {
        const qsizetype foundry = entry.indexOf(QLatin1String(" ["));
        if (QStringView(entry).left(foundry < 0 ? entry.size() : foundry).compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool listedFamily(const QString &family)
{
    return holdsFamily(QFontDatabase::families(), family);
}

} // namespace

QString firstListedFamily(const QStringList &wanted, const QStringList &listed)
{
    for (const QString &family : wanted) {
        if (holdsFamily(listed, family))
            return family;
    }
    return {};
}

const StartupFontAnswers &startupFontAnswers()
{
    static const StartupFontAnswers answers = [] {
        StartupFontAnswers a;
        if (FcInit()) {
            a.japaneseFamily = japaneseFamily();
            a.osakaAlias = substitutedFamily(QStringLiteral("Osaka"));
            a.sansSerifFamily = matchedFamily(kQtSansSerif);
        }
        return a;
    }();
    return answers;
}

QString gFontOsakaAlt(const QString &name)
{
    if (name != QLatin1String("Osaka"))
        return name;
    if (listedFamily(startupFontAnswers().osakaAlias))
        return name;
    return gAppSettings().gPrefS[prefS::OsakaSubstitute];
}

QString defaultJapaneseFont()
{
    // fontconfig's Japanese default may set Latin text in one width, as on a typewriter.
    QString family = firstListedFamily(proportionalJapaneseFamilies(), QFontDatabase::families());
    if (family.isEmpty())
        family = startupFontAnswers().japaneseFamily;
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

QStringList proportionalJapaneseFamilies()
{
    return {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic")};
}

void preferProportionalJapanese()
{
    const QString installed = firstListedFamily(proportionalJapaneseFamilies(), QFontDatabase::families());
    if (installed.isEmpty())
        return;
    const QStringList macFamilies{QStringLiteral("Osaka"),
                                  QStringLiteral("ヒラギノ角ゴ ProN W3"),
                                  QStringLiteral("ヒラギノ角ゴ Pro W3"),
                                  QStringLiteral("Hiragino Kaku Gothic ProN"),
                                  QStringLiteral("Hiragino Kaku Gothic Pro"),
                                  QStringLiteral("HiraKakuProN-W3"),
                                  QStringLiteral("HiraKakuPro-W3"),
                                  gAppSettings().gPrefS[prefS::OsakaSubstitute],
                                  gDefFont};
    for (const QString &family : macFamilies) {
        if (!family.isEmpty() && !listedFamily(family) && !QFont::substitutes(family).contains(installed))
            QFont::insertSubstitution(family, installed);
    }
}

QString interfaceFamily(const QString &sansSerif, const QString &japaneseDefault, const QStringList &listed)
{
    if (sansSerif.isEmpty() || sansSerif.compare(japaneseDefault, Qt::CaseInsensitive) != 0)
        return sansSerif;
    const QString proportional = firstListedFamily(proportionalJapaneseFamilies(), listed);
    return proportional.isEmpty() ? sansSerif : proportional;
}

void useResolvedInterfaceFamily()
{
    QFont font = QGuiApplication::font();
    if (font.families().value(0) != kQtSansSerif)
        return;
    const StartupFontAnswers &answers = startupFontAnswers();
    // The font list is read only where it can change the answer.
    const QString resolved =
        answers.sansSerifFamily.compare(answers.japaneseFamily, Qt::CaseInsensitive) == 0
            ? interfaceFamily(answers.sansSerifFamily, answers.japaneseFamily, QFontDatabase::families())
            : answers.sansSerifFamily;
    if (resolved.isEmpty())
        return;
    font.setFamilies({resolved});
    QGuiApplication::setFont(font);
}

} // namespace pinloft
