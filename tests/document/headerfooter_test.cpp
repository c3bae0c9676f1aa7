/*
 * Checks the texts printed around a page and the title they can carry. One number selects the
 * three texts by its decimal digits, and the title comes from the document's path once a file is
 * there. The first test passes a fixed time, the second a temporary folder.
 */
#include "document/page/headerfooter.h"

#include "exportfixture.h"
#include "support/testutil.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

TEST(HeaderFooterTest, DigitsChooseTheTexts)
{
    const QDateTime now(QDate(2024, 5, 1), QTime(13, 45, 10));
    // The expected dates are formatted with the system locale, so the test holds whatever language
    // the machine uses.
    const QLocale l = QLocale::system();
    const QString date = l.toString(now.date(), QLocale::LongFormat);
    const QString dateTime = date + u' ' + l.toString(now.time(), QLocale::LongFormat);
    struct Case {
        qint64 choice;
        HeaderFooterTexts texts;
    };
    // Units choose the title, tens the date (1) or date with time (2), hundreds the third text:
    // 121 turns on all three. A tens digit of 3 leaves only the middle text empty.
    const QList<Case> cases{
        {121, {QStringLiteral("T"), dateTime, QStringLiteral("F")}},
        {10, {QString(), date, QString()}},
        {1, {QStringLiteral("T"), QString(), QString()}},
        {0, {}},
        {1000, {}}, // the hundreds digit is 10
        {-121, {}},
        {131, {QStringLiteral("T"), QString(), QStringLiteral("F")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headerFooterTexts(c.choice, QStringLiteral("T"), QStringLiteral("F"), now), c.texts) << c.choice;
    // 100 selects only the third text, which is itself empty, so nothing is left to print.
    EXPECT_TRUE(headerFooterTexts(100, QStringLiteral("T"), QString(), now).empty());
}

TEST(HeaderFooterTest, PrintTitleIsTheFileNameWhileTheFileExists)
{
    QTemporaryDir dir;
    ExportDoc d;
    EXPECT_EQ(printTitle(d.page), QStringLiteral("名称未設定"));
    // Only the .pnlds ending is dropped; other dots belong to the name.
    for (const auto &[name, title] : {std::pair{"plan.final.pnlds", "plan.final"}, std::pair{"memo.2024", "memo.2024"}}) {
        d.page.pIdxPath = dir.filePath(QString::fromLatin1(name));
        // The path is set but its file isn't written yet, so the untitled name still stands.
        EXPECT_EQ(printTitle(d.page), QStringLiteral("名称未設定"));
        ASSERT_TRUE(writeFile(d.page.pIdxPath, "x"));
        EXPECT_EQ(printTitle(d.page), QString::fromLatin1(title));
    }
}
