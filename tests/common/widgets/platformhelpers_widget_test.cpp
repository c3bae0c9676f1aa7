/*
 * Checks how a requested knob share becomes a scroll bar's page step, at and beyond the ends of
 * the share's range.
 */
#include "common/platformhelpers.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(PlatformHelpers, ScrollKnobProportion)
{
    // nullptr cannot deduce the bar type, so it is spelled out.
    gScrollKnobProportion<QScrollBar>(nullptr, 0.5);
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 300);
    bar.setValue(120);
    gScrollKnobProportion(&bar, 0.25);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.pageStep(), 100); // 100 / (300 + 100)
    EXPECT_EQ(bar.maximum(), 300);
    gScrollKnobProportion(&bar, 1.0);
    EXPECT_GE(bar.pageStep(), 1 << 29);
    gScrollKnobProportion(&bar, -1.0);
    EXPECT_EQ(bar.pageStep(), 1);
}
