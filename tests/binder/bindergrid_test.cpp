/*
 * Checks where the binder grid places document boxes, how tall it becomes, how far it scrolls and
 * which entries reach into a visible band. The models are built in memory, without a folder.
 * ResetItemPos writes each place into the model's entries and keeps the total height in the grid;
 * gBinderVisible reads those places back, so the layout has to run first.
 */
#include "binder/bindergrid.h"

#include <QPoint>
#include <QSize>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

BinderModel modelOf(const QList<QSize> &boxes)
{
    BinderModel m;
    for (const QSize &box : boxes) {
        BinderEntry e;
        e.w = box.width();
        e.h = box.height();
        m.pCItem.append(e);
        // Entries count from 1, so the order list gets the index the entry has just received.
        m.pCId.append(m.pCItem.size() - 1);
    }
    m.pCIcnt = boxes.size();
    return m;
}

struct LayoutCase {
    const char *what;
    qint64 canvasWidth;
    QList<QSize> boxes;
    QList<QPoint> places;
    qint64 height;
};

TEST(BinderGrid, BoxesFlowAndWrapByTheCanvasWidth)
{
    const QSize a4(119, 168);
    // A box stays in its row while x + width + 5 is at most the canvas width: 377 + 81 + 5 = 463
    // fits in 463 and wraps in 462. The next row starts at the row's top plus its tallest box plus
    // 20, here 5 + 168 + 20 = 193.
    const LayoutCase cases[] = {
        {"three fit, the fourth wraps", 463, {a4, a4, a4, a4}, {{5, 5}, {129, 5}, {253, 5}, {5, 193}}, 193 + 168 + 20},
        {"a box that exactly fills the row stays", 377 + 81 + 5, {a4, a4, a4, {81, 10}},
         {{5, 5}, {129, 5}, {253, 5}, {377, 5}}, 5 + 168 + 20},
        {"one pixel less wraps it", 377 + 81 + 4, {a4, a4, a4, {81, 10}},
         {{5, 5}, {129, 5}, {253, 5}, {5, 193}}, 193 + 10 + 20},
        {"a wide first box moves down by the row gap alone", 463, {{500, 40}, a4}, {{5, 25}, {5, 85}}, 85 + 168 + 20},
        {"a 0 x 0 box takes the gap", 463, {{0, 0}, {0, 0}, a4}, {{5, 5}, {10, 5}, {15, 5}}, 5 + 168 + 20},
        {"the row height is its tallest box", 200, {{60, 30}, {60, 90}, {60, 10}, {60, 10}},
         {{5, 5}, {70, 5}, {135, 5}, {5, 115}}, 115 + 10 + 20},
        {"an empty binder", 463, {}, {}, 25},
    };
    for (const LayoutCase &c : cases) {
        BinderModel m = modelOf(c.boxes);
        BinderGrid grid;
        grid.ResetItemPos(m, c.canvasWidth);
        for (qsizetype i = 0; i < c.places.size(); ++i)
            EXPECT_EQ(QPoint(int(m.at(i + 1).x), int(m.at(i + 1).y)), c.places[i]) << c.what << " box " << i + 1;
        EXPECT_EQ(grid.height(), c.height) << c.what;
    }
}

TEST(BinderGrid, DeletedEntriesTakeNoPlaceAndDisplayOrderRules)
{
    BinderModel m = modelOf({{100, 50}, {100, 60}, {100, 70}});
    m.pCId = {0, 3, 1, 2}; // entry 3 shown first
    m.pCItem[1].kind = "del";
    m.pCItem[1].x = 999;
    BinderGrid grid;
    grid.ResetItemPos(m, 463);
    EXPECT_EQ(m.pCItem[3].x, 5);
    // Entry 1 stands between 3 and 2 in the order, yet entry 2 lands at 5 + 100 + 5 = 110: a
    // deleted entry takes neither width nor gap.
    EXPECT_EQ(m.pCItem[2].x, 110);
    EXPECT_EQ(m.pCItem[1].x, 999); // a deleted entry keeps its old place
}

TEST(BinderGrid, ScrollRangeFromGridAndCanvasHeights)
{
    struct Case {
        qint64 grid, canvas;
        bool enabled;
        qint64 maximum;
        double knob;
    };
    // A grid exactly as tall as the canvas does not scroll. For 2000 in 500 the maximum is 2000 -
    // 500 = 1500 and the knob 500 / 2000 = 0.25.
    for (const Case &c : {Case{25, 25, false, 0, 1.0}, Case{25, 552, false, 0, 1.0}, Case{553, 552, true, 1, 552.0 / 553},
                          Case{2000, 500, true, 1500, 0.25}}) {
        const BinderScrollRange r = gBinderScrollRange(c.grid, c.canvas);
        EXPECT_EQ(r.enabled, c.enabled) << c.grid << " in " << c.canvas;
        EXPECT_EQ(r.maximum, c.maximum);
        EXPECT_DOUBLE_EQ(r.knob, c.knob);
    }
}

TEST(BinderGrid, VisibleEntriesAreThoseReachingIntoTheBand)
{
    // Four rows of three boxes 100 x 100: rows start at 5, 125, 245, 365.
    QList<QSize> boxes(12, QSize(100, 100));
    BinderModel m = modelOf(boxes);
    BinderGrid grid;
    grid.ResetItemPos(m, 330);
    ASSERT_EQ(m.at(4).y, 125);
    // Reduces the visible positions to the distinct tops of their rows; 16 is the caption height
    // counted as part of a box.
    const auto rows = [&](qint64 top, qint64 bottom) {
        QList<qint64> firsts;
        for (qint64 k : gBinderVisible(m, top, bottom, 16))
            if (!firsts.contains(m.at(k).y))
                firsts.append(m.at(k).y);
        return firsts;
    };
    EXPECT_EQ(rows(0, 100), (QList<qint64>{5}));
    EXPECT_EQ(rows(0, 126), (QList<qint64>{5, 125}));
    // The caption under the first row reaches to 5 + 100 + 16.
    EXPECT_EQ(rows(121, 200), (QList<qint64>{5, 125}));
    EXPECT_EQ(rows(122, 200), (QList<qint64>{125}));
    EXPECT_EQ(rows(250, 1000), (QList<qint64>{245, 365}));
    EXPECT_EQ(gBinderVisible(m, 0, 126, 16).size(), 6);
    // The result holds display positions, and a deleted entry drops out even though its old place
    // still lies in the band.
    m.pCItem[2].kind = "del";
    EXPECT_EQ(gBinderVisible(m, 0, 100, 16), (QList<qint64>{1, 3}));
}

} // namespace
