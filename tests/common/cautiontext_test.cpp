// Caution box lines: only the path in a line too wide is shortened, never the words around it.
#include "common/cautiontext.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

const QString kEllipsis(QChar(0x2026));

TEST(CautionText, OnlyThePathOfAWideLineIsShortened)
{
    // Widths depend on the machine's default font, so the test checks bounds and never an exact
    // shortened string.
    const QFontMetrics metrics{QFont()};
    // 11 + 8 × 13 + 5 = 120 characters, meant to be far wider than the limit below.
    const QString deep = QStringLiteral("/home/user/") + QStringLiteral("とても長いフォルダの名前/").repeated(8) + QStringLiteral("image");
    const struct Case {
        const char *what;
        QString before, path, after;
    } cases[] = {
        {"a path in brackets before the reason", QStringLiteral("「"), deep,
         QStringLiteral("」はフォルダではありません（リンクやファイルの中へは書き出しません）。")},
        {"a path after a label and a space", QStringLiteral("書き出し先: "), deep, QStringLiteral(" を確認して下さい。")},
        {"a path alone", QString(), deep, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int width = 560;
        const QString fitted = fitPathsInLine(c.before + c.path + c.after, metrics, width);
        // These two must hold before the path can be cut out by the lengths of its neighbours.
        ASSERT_TRUE(fitted.startsWith(c.before));
        ASSERT_TRUE(fitted.endsWith(c.after));
        const QString path = fitted.mid(c.before.size(), fitted.size() - c.before.size() - c.after.size());
        EXPECT_TRUE(path.contains(kEllipsis));
        // Both ends survive, so the ellipsis has to fall in the middle of the path.
        EXPECT_TRUE(path.startsWith(QStringLiteral("/home")));
        EXPECT_TRUE(path.endsWith(QStringLiteral("image")));
        // Wide surroundings may push the line past the limit, as the path may still take half the
        // width: with 400 pixels of other text the bound is 400 + 280 = 680, not 560.
        EXPECT_LE(metrics.horizontalAdvance(fitted), std::max(width, metrics.horizontalAdvance(c.before + c.after) + width / 2));
    }
}

TEST(CautionText, LinesThatFitOrNameNoPathStayWhole)
{
    const QFontMetrics metrics{QFont()};
    const QString longSentence = QStringLiteral("この書類は保存されていません。").repeated(10);
    // The first line has a path but is short; the second is 150 characters long but has no path to
    // shorten.
    for (const QString &line : {QStringLiteral("「/tmp/a」はフォルダではありません。"), longSentence})
        EXPECT_EQ(fitPathsInLine(line, metrics, 560), line);
}

} // namespace
