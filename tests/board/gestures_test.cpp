// The gestures alone, driven by synthetic events with no Board: a figure drawn with the tool,
// and the rubber band with and without Option held.
#include "boardfixture.h"

#include "board/gestures/gestures.h"
#include "board/selection/boardselection.h"

using namespace pinloft;
using namespace pinloft::test;

namespace {

// The board's acts as calls noted down.
class NotedActs : public BoardActs
{
public:
    // The overrides that note nothing here leave no trace, so an expectation on this list says
    // nothing about them. For runCommand the entry is the command's own name.
    QStringList calls;
    // Kept as passed, start point before end point and not sorted, so a test sees the direction in
    // which the figure was drawn.
    QList<std::array<qint64, 4>> figures;
    QList<QPoint> cards;

    void commitEditor() override { calls << QStringLiteral("commitEditor"); }
    void hideEditor() override { calls << QStringLiteral("hideEditor"); }
    void makeTextCard(const QString &, qint64, qint64, const std::optional<QByteArray> &) override {}
    void growSheetFor(qint64, qint64, qint64, qint64) override {}
    void growSheetToHold(qint64, qint64, qint64, qint64) override {}
    void repaintAll() override {}
    // Stays false even after markChanged(), which is only noted in calls.
    bool hasChanges() const override { return false; }
    void markChanged() override { calls << QStringLiteral("markChanged"); }
    void applySheetSize(qint64, qint64) override {}
    void showDocPref() override {}
    void showSheetView() override {}
    void closeEditor() override {}
    bool editorOpen() const override { return false; }
    void openEditorOn(qint64, bool) override {}
    void runCommand(const QString &name) override { calls << name; }
    void makeFigure(qint64 x1, qint64 y1, qint64 x2, qint64 y2) override { figures.append({x1, y1, x2, y2}); }
    void makeCardAt(qint64 x, qint64 y) override { cards.append(QPoint(int(x), int(y))); }
    void growSheet(qint64, qint64, qint64, qint64, UndoStep &) override {}
    bool dropCardOnto(qint64, qint64) override { return false; }
};

class GestureTest : public ::testing::Test
{
protected:
    GestureTest()
    {
        GroupRecord shown;
        shown.gno = 0;
        shown.gact = true;
        page.pGroup.append(shown);
    }
    // Returns the card's number, which is also its index in pCItem. The first card gets 1, so this
    // relies on a fresh Page already holding an unused slot 0.
    qint64 addCard(qint64 x, qint64 y, qint64 w, qint64 h)
    {
        ItemRecord item = cardRecord(QStringLiteral("text"), x, y, w, h);
        item.selected = false;
        page.pCItem.append(item);
        return ++page.pCIcnt;
    }

    // Declaration order is construction order: recorder is given page and view, board is given the
    // members above it, selection the board, and parts the selection, state and records. Keep each
    // member below the ones handed to it.
    Page page;
    BoardState st;
    ViewState views;
    SheetState sheet;
    FakeBoardView view;
    BoardRecorder recorder{page, view};
    NotedActs acts;
    QString path;
    BoardContext board{page, st, views, sheet, view, path, recorder, acts};
    BoardSelection selection{board};
    GestureState state;
    UndoStep records;
    GestureParts parts{board, selection, state, records};
    // The callback is empty, so a scroll in these tests feeds no pointer position back into a
    // gesture.
    AutoScroll autoScroll{view, [](QPoint, MouseKeys) {}};
};

TEST_F(GestureTest, AFigureIsDrawnFromPressToReleaseInDocumentPointsAndAClickDrawsNone)
{
    struct Case {
        QPoint scroll, origin;
        bool moved;
        std::optional<std::array<qint64, 4>> figure;
    };
    // The second case adds scroll and origin to each canvas point: the press at (10, 20) becomes
    // 10 + 30 - 100 = -60 and 20 + 40 - 50 = 10, the release at (50, 60) becomes -20 and 50.
    const Case cases[] = {
        {{0, 0}, {0, 0}, true, std::array<qint64, 4>{10, 20, 50, 60}},
        // The scroll and the origin of an unbounded sheet both move the canvas points.
        {{30, 40}, {-100, -50}, true, std::array<qint64, 4>{-60, 10, -20, 50}},
        {{0, 0}, {0, 0}, false, std::nullopt},
    };
    st.pDrawMode = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll.x() << " moved " << c.moved);
        acts.figures.clear();
        view.paints.clear();
        view.scroll = c.scroll;
        sheet.pOSXoff = c.origin.x();
        sheet.pOSYoff = c.origin.y();
        // The gesture is new in each case, but the state and records inside parts belong to the
        // fixture and carry over.
        DrawFigureGesture draw(parts);
        draw.press(10, 20, {});
        EXPECT_FALSE(draw.move(50, 60, {}));
        // The line follows the pointer as the outline of the next paint.
        EXPECT_EQ(state.drag.pDrawKind, QStringLiteral("DrawTempLine"));
        EXPECT_TRUE(view.paints.contains(4));
        // The third case makes the same press and move as the first. What differs is the moved
        // flag passed here, so the flag and not the distance decides whether a figure is made.
        draw.release(50, 60, {}, c.moved);
        using Figures = QList<std::array<qint64, 4>>;
        EXPECT_EQ(acts.figures, c.figure ? Figures{*c.figure} : Figures{});
    }
}

TEST_F(GestureTest, TheBandSelectsWhatLiesInsideAndWithOptionMakesACardInstead)
{
    const qint64 card = addCard(100, 100, 50, 40);
    struct Case {
        bool option;
        bool selects;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "option " << c.option);
        page.pCItem[card].selected = false;
        // The selection is held twice, in the record's flag and in these two, so both are reset
        // together.
        st.pCmode = st.pCsel = 0;
        acts.cards.clear();
        acts.calls.clear();
        BandGesture band(parts, autoScroll);
        MouseKeys keys;
        keys.option = c.option;
        // The press gets no keys. Option is held in the move and at the release, and that is
        // enough to turn the band into a new card.
        band.press(90, 90, {});
        band.move(200, 200, keys);
        EXPECT_TRUE(band.state().bandDragged);
        band.release(200, 200, keys, true);
        EXPECT_FALSE(band.state().bandActive);
        EXPECT_EQ(page.pCItem[card].selected.value_or(false), c.selects);
        EXPECT_EQ(st.pCsel, c.selects ? card : 0);
        // The card is made where the pointer was let go, not at the press point (90, 90).
        EXPECT_EQ(acts.cards, c.option ? QList<QPoint>{QPoint(200, 200)} : QList<QPoint>{});
        // Either way the editor's text is put into its card first.
        EXPECT_TRUE(acts.calls.contains(QStringLiteral("commitEditor")));
    }
}

} // namespace
