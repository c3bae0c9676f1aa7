#include "document/page/crosscheck.h"

#include "exportfixture.h"

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

TEST(CrossCheckTest, PairsOfCardsByTheRule)
{
    struct Rect {
        qint64 x, y, w, h;
    };
    struct Case {
        Rect earlier, later;
        bool crosses;
    };
    const QList<Case> cases{
        {{0, 0, 100, 50}, {100, 0, 50, 50}, false},    // a shared edge
        {{0, 0, 100, 50}, {100, 50, 50, 50}, false},   // a shared corner
        {{0, 0, 100, 50}, {0, 0, 100, 50}, true},      // the same box
        {{0, 0, 100, 100}, {50, 50, 100, 100}, true},  // overlapping corners
        {{0, 0, 200, 200}, {50, 50, 20, 20}, true},    // the later inside the earlier
        {{0, 0, 200, 200}, {0, 0, 200, 100}, true},    // inside, sharing edges
        {{50, 50, 20, 20}, {0, 0, 200, 200}, false},   // the later enclosing the earlier
        {{40, 0, 20, 100}, {0, 40, 100, 20}, false},   // a plus sign
        {{0, 40, 100, 20}, {40, 0, 20, 100}, false},   // the same the other way
        {{40, 0, 20, 100}, {0, 50, 100, 100}, false},  // wide over the lower half of narrow
        {{0, 50, 100, 100}, {40, 0, 20, 100}, true},
        {{0, 0, 100, 100}, {0, 20, 150, 20}, true},    // wider, sharing the left edge
    };
    for (const Case &c : cases) {
        ExportDoc d;
        d.card(QStringLiteral("text"), c.earlier.x, c.earlier.y, c.earlier.w, c.earlier.h);
        d.card(QStringLiteral("pict"), c.later.x, c.later.y, c.later.w, c.later.h);
        EXPECT_EQ(ItemCrossChk(d.page), c.crosses)
            << c.earlier.x << "," << c.earlier.y << "," << c.earlier.w << "," << c.earlier.h << " / " << c.later.x
            << "," << c.later.y << "," << c.later.w << "," << c.later.h;
    }
}

TEST(CrossCheckTest, LockedDeletedAndHiddenCards)
{
    ExportDoc none;
    EXPECT_FALSE(ItemCrossChk(none.page));
    none.card(QStringLiteral("text"), 0, 0, 10, 10);
    EXPECT_FALSE(ItemCrossChk(none.page));

    ExportDoc locked;
    locked.card(QStringLiteral("text"), 0, 0, 100, 100);
    locked.card(QStringLiteral("pict"), 10, 10, 50, 50).locked = true;
    locked.card(QStringLiteral("del"), 10, 10, 50, 50);
    locked.figure(QStringLiteral("rect"), 10, 10, 50, 50);
    EXPECT_FALSE(ItemCrossChk(locked.page));

    ExportDoc hidden;
    hidden.card(QStringLiteral("text"), 0, 0, 100, 100).gno = 3;
    hidden.card(QStringLiteral("webFile"), 10, 10, 50, 50).gno = 3;
    EXPECT_TRUE(ItemCrossChk(hidden.page));
}
