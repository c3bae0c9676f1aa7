/*
 * Takes a page layout from the print dialog's state through the "pinfo" file and back, and checks
 * that damaged data gives the default layout. SavePinfo writes only once the dialog's saved flag
 * is set; OpenPinfo replaces printInfo with what it reads.
 */
#include "app/pagesetup.h"
#include "prefstestutil.h"
#include "support/testutil.h"

#include <QPageSize>
#include <gtest/gtest.h>

using namespace pinloft;
using test::PrefsFixture;

TEST_F(PrefsFixture, PageSetupConfirmedInOneRunIsTheNextStart)
{
    OpenPinfo(); // no folder, no file: the default
    EXPECT_TRUE(gPrintDialog().printInfo.isValid());
    makeFolder();

    // A fractional width, landscape and four different margins make a rounded or swapped value
    // show.
    const QPageLayout custom(QPageSize(QSizeF(500.5, 700), QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Landscape, QMarginsF(10, 20, 30, 40), QPageLayout::Millimeter);
    gPrintDialog().printInfo = custom;
    EXPECT_FALSE(SavePinfo()); // not confirmed: the file is left alone
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("pinfo"))));

    gPrintDialog().saved = true;
    ASSERT_TRUE(SavePinfo());
    // Overwritten first, so the custom values can only come from the file.
    gPrintDialog().printInfo = defaultPageLayout();
    OpenPinfo();
    const QPageLayout &read = gPrintDialog().printInfo;
    EXPECT_EQ(read.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(read.units(), QPageLayout::Millimeter);
    EXPECT_NEAR(read.pageSize().size(QPageSize::Point).width(), 500.5, 0.01);
    EXPECT_NEAR(read.margins(QPageLayout::Millimeter).bottom(), custom.margins(QPageLayout::Millimeter).bottom(), 0.01);

    const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    const auto back = ReadPinfo(WritePinfo(a5));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pageSize().id(), QPageSize::A5);
}

TEST_F(PrefsFixture, DamagedPageSetupFallsBackToTheDefault)
{
    const QByteArray good = WritePinfo(defaultPageLayout());
    // Every shortened form is refused, from no bytes to one too few.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ReadPinfo(good.left(cut))) << cut;
    // The length stays right in both changed copies, so only a check of the values can refuse
    // them.
    QByteArray hugeMargins = good;
    hugeMargins.replace(good.size() - 4, 4, QByteArray::fromHex("7fffffff"));
    EXPECT_FALSE(ReadPinfo(hugeMargins));
    QByteArray badId = good;
    badId.replace(8, 4, QByteArray::fromHex("ffffffff"));
    EXPECT_FALSE(ReadPinfo(badId));

    makeFolder();
    ASSERT_TRUE(test::writeFile(file(QStringLiteral("pinfo")), "bplist00 not ours"));
    // Starting from an invalid layout shows that OpenPinfo itself sets the default.
    gPrintDialog().printInfo = QPageLayout();
    OpenPinfo();
    EXPECT_TRUE(gPrintDialog().printInfo == defaultPageLayout());
}
