/*
 * Checks which families the program draws in from the start: what the generic family resolves to,
 * which proportional Japanese family is chosen, and what the interface font becomes. Choices made
 * from a list of families are tested with made-up lists, the others with the fonts of the machine,
 * and tests that need a font it does not have are skipped. The application font belongs to the
 * whole process, so tests that change it hold a guard.
 */
#include "app/startupfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Puts the application font back after a test changed it.
class AppFontGuard
{
public:
    // Takes its copy when built, so a guard has to stand before the first setFont. The destructor
    // also runs when a test leaves early, as on a skip.
    AppFontGuard() : m_font(QGuiApplication::font()) {}
    ~AppFontGuard() { QGuiApplication::setFont(m_font); }

private:
    QFont m_font;
};

} // namespace

TEST(StartupFontTest, AnswersAreTheFamiliesQtDrawsIn)
{
    const StartupFontAnswers &answers = startupFontAnswers();
    ASSERT_FALSE(answers.sansSerifFamily.isEmpty());
    // QFontInfo names the family really used, whereas QFont would only repeat the name asked for.
    EXPECT_EQ(answers.sansSerifFamily, QFontInfo(QFont(QStringLiteral("Sans Serif"), 9)).family());
    ASSERT_FALSE(answers.japaneseFamily.isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(answers.japaneseFamily)) << answers.japaneseFamily.toStdString();
}

TEST(StartupFontTest, FirstListedFamilyTakesTheBestInstalledOne)
{
    const QStringList wanted = proportionalJapaneseFamilies();
    // The order of the wanted families decides, not that of the listed ones: Noto Sans CJK JP
    // stands last in the first case and still wins. IPAGothic, the Mono and the KR family are not
    // wanted, so that case gives an empty string. Matching ignores letter case and the foundry in
    // brackets, and the answer has the spelling of the wanted list.
    const struct {
        QStringList listed;
        QString expected;
    } cases[] = {
        {{"IPAGothic", "IPAPGothic", "Noto Sans CJK JP"}, "Noto Sans CJK JP"},
        {{"IPAGothic", "IPAPGothic", "DejaVu Sans"}, "IPAPGothic"},
        {{"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK KR"}, ""},
        {{"noto sans cjk jp [GOOG]", "IPAPGothic"}, "Noto Sans CJK JP"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstListedFamily(wanted, c.listed), c.expected) << c.listed.join(u',').toStdString();
}

TEST(StartupFontTest, DefaultJapaneseFontSetsLatinTextProportionally)
{
    const QString installed = firstListedFamily(proportionalJapaneseFamilies(), QFontDatabase::families());
    if (installed.isEmpty())
        GTEST_SKIP() << "no proportional Japanese family installed";
    const QString family = defaultJapaneseFont();
    EXPECT_EQ(family, installed);
    const QFont font(family, 12);
    EXPECT_EQ(QFontInfo(font).family(), installed);
    const QFontMetricsF metrics(font);
    // In a font of one fixed width both letters would advance equally.
    EXPECT_LT(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'M'));
}

TEST(StartupFontTest, AMissingJapaneseFamilyIsDrawnInAProportionalOne)
{
    QString installed;
    // The isEmpty test lets the first installed family win; later ones do not replace it.
    for (const QString &family : proportionalJapaneseFamilies())
        if (installed.isEmpty() && QFontDatabase::hasFamily(family))
            installed = family;
    if (installed.isEmpty())
        GTEST_SKIP() << "no proportional Japanese family installed";
    // Has to come before the font is looked up below, since it steers what a missing family is
    // replaced with.
    preferProportionalJapanese();
    // A family that comes with macOS; where it is missing, another one has to be drawn in its
    // place.
    const QFont mac(QStringLiteral("ヒラギノ角ゴ ProN W3"), 12);
    EXPECT_EQ(QFontInfo(mac).family(), installed);
    // Latin letters of different widths, as a typeset text has them.
    const QFontMetricsF metrics(mac);
    EXPECT_LT(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'M'));
}

TEST(StartupFontTest, ResolvedInterfaceFamilyMeasuresTheSame)
{
    const AppFontGuard guard;
    const QFont generic(QStringLiteral("Sans Serif"), 9);
    QGuiApplication::setFont(generic);
    useResolvedInterfaceFamily();
    const QFont resolved = QGuiApplication::font();
    const StartupFontAnswers &answers = startupFontAnswers();
    if (answers.sansSerifFamily == answers.japaneseFamily)
        GTEST_SKIP() << "the generic family is the Japanese default here: see InterfaceFamilyUnderAJapaneseLocale";
    // The generic name gives way to the one real family, while the size in points stays.
    EXPECT_EQ(resolved.families(), QStringList{answers.sansSerifFamily});
    EXPECT_EQ(resolved.pointSizeF(), generic.pointSizeF());

    // The window's own words, Japanese and Latin: the same glyphs take the same room.
    const QFontMetricsF before(generic);
    // The widths and heights are compared exactly, so even a small shift in the interface's layout
    // would show.
    const QFontMetricsF after(resolved);
    EXPECT_EQ(after.height(), before.height());
    for (const char *text : {"ファイル", "編集", "ウィンドウ", "新規", "開く", "書類内検索", "拡張クリップボード",
                             "Ctrl+N", "OK", "abc 123"}) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(after.horizontalAdvance(s), before.horizontalAdvance(s)) << text;
    }
}

TEST(StartupFontTest, InterfaceFamilyUnderAJapaneseLocale)
{
    // Under a Japanese locale fontconfig answers "Sans Serif" with its Japanese default, which
    // may set Latin letters in one width; the interface then takes a proportional family.
    const QStringList both{"DejaVu Sans", "IPAGothic", "Noto Sans CJK JP"};
    // The second argument is IPAGothic throughout, so only a first argument equal to it is
    // replaced. An empty one stays empty whatever is listed.
    const struct {
        const char *sansSerif;
        QStringList listed;
        const char *expected;
    } cases[] = {
        {"DejaVu Sans", both, "DejaVu Sans"},           // another locale: kept
        {"IPAGothic", both, "Noto Sans CJK JP"},        // the Japanese default: a proportional one
        {"IPAGothic", {"IPAGothic", "IPAPGothic"}, "IPAPGothic"},
        {"IPAGothic", {"IPAGothic"}, "IPAGothic"},      // none installed: kept
        {"", both, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(interfaceFamily(QString::fromUtf8(c.sansSerif), QStringLiteral("IPAGothic"), c.listed),
                  QString::fromUtf8(c.expected))
            << c.sansSerif;
}

TEST(StartupFontTest, OtherInterfaceFamiliesAreKept)
{
    const AppFontGuard guard;
    // Only "Sans Serif" is to be resolved: "Monospace", generic as well, and a family that does
    // not exist both keep their names.
    for (const char *family : {"DejaVu Serif", "Monospace", "No Such Font 123"}) {
        const QFont font(QString::fromLatin1(family), 11);
        QGuiApplication::setFont(font);
        useResolvedInterfaceFamily();
        EXPECT_EQ(QGuiApplication::font().families(), font.families()) << family;
    }
}
