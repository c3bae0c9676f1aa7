// What the board shows of a found card and of its editor: the view scrolls to a card found
// outside it, the editor never outlives the view or the card it stands over, and after a
// change of paper the canvas measures from the new sheet.
#include "panefixture.h"

#include "board/widgets/boardcanvas.h"
#include "board/widgets/boardsidebar.h"
#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class FindShowTest : public BoardPaneTest
{
protected:
    QRect canvasInPane() { return QRect(canvas()->mapTo(&pane, QPoint(0, 0)), canvas()->size()); }
    QString cardText(qint64 n)
    {
        const auto text = DecodeNSData(item(n).itemA.value_or(QByteArray()), 0);
        return text ? text->decoded.string() : QString();
    }
    void setSheet(qint64 paper, qint64 width, qint64 height)
    {
        auto &pref = pane.board().page().pPref;
        pref[docpref::Paper] = paper;
        pref[docpref::SheetWidth] = width;
        pref[docpref::SheetHeight] = height;
        pref[docpref::MaxX] = paper == docpref::PaperUnbounded ? width : 0;
        pref[docpref::MaxY] = paper == docpref::PaperUnbounded ? height : 0;
        pane.board().sheet().InitOffset();
    }
};

// A found card far outside the view, reached from the normal view and from the whole view.
TEST_F(FindShowTest, TheFoundCardIsScrolledIntoViewBeforeTheEditorOpens)
{
    struct Case {
        const char *name;
        qint64 paper;
        qint64 view;
    };
    for (const Case &c : {Case{"normal", 0, ViewNormal}, Case{"whole", docpref::PaperUnbounded, ViewWhole}}) {
        SCOPED_TRACE(c.name);
        setSheet(c.paper, 3000, 3000);
        pane.board().page().pCItem.resize(1);
        pane.board().page().pCIcnt = 0;
        textCard(QStringLiteral("ここ"), 40, 30, 160, 60);
        const qint64 far = textCard(QStringLiteral("遠くの針"), 2500, 2600, 160, 60);
        showPane();
        if (c.view == ViewWhole)
            pane.board().views().PopupMenu1_Change(ViewWhole);
        pane.board().finder().GenFindDlg1(QStringLiteral("針"));
        QApplication::processEvents();

        EXPECT_EQ(pane.board().views().state().pMode, ViewNormal);
        ASSERT_TRUE(pane.EditField1()->isVisible());
        EXPECT_EQ(pane.board().editor().state().pIno, far);
        EXPECT_TRUE(canvasInPane().contains(pane.EditField1()->geometry().adjusted(0, 0, -16, 0)))
            << pane.EditField1()->geometry().x() << "," << pane.EditField1()->geometry().y();
        EXPECT_EQ(pane.EditField1()->textCursor().selectedText(), QStringLiteral("針"));
        pane.board().editor().closeEditor();
    }
}

TEST_F(FindShowTest, TheEditorIsStoredAndHiddenWhenItsViewOrItsCardGoes)
{
    const qint64 n = textCard(QStringLiteral("札"), 40, 30, 160, 60);
    showPane();

    // To the list view: the typed text is in the card, the editor is gone.
    pane.board().editor().openEditorOnItem(n, true);
    ASSERT_TRUE(pane.EditField1()->isVisible());
    QTest::keyClicks(pane.EditField1(), QStringLiteral("A"));
    pane.sideBar()->listButton()->click();
    EXPECT_FALSE(pane.EditField1()->isVisible());
    EXPECT_FALSE(pane.board().editor().state().pEdit);
    EXPECT_EQ(cardText(n), QStringLiteral("A札"));
    // Back on the sheet the card shows what was typed, not the face drawn before the edit.
    pane.sideBar()->sheetButton()->click();
    QApplication::processEvents();
    const QImage shown = canvas()->grab().toImage();
    pane.canvas()->requestPaint(BoardCanvas::FullPaint);
    QApplication::processEvents();
    EXPECT_EQ(shown, canvas()->grab().toImage());

    // The card's group is hidden.
    GroupRecord group;
    group.gno = 1;
    group.gnam = QStringLiteral("隠す");
    group.gact = true;
    pane.board().page().pGroup.append(group);
    item(n).gno = 1;
    pane.board().groups().ActiveGroup2();
    pane.board().editor().openEditorOnItem(n, true);
    ASSERT_TRUE(pane.EditField1()->isVisible());
    QTest::keyClicks(pane.EditField1(), QStringLiteral("B"));
    pane.board().groups().panel().rows.last().shown = false;
    pane.board().groups().ActiveGroupBack(true);
    EXPECT_FALSE(pane.EditField1()->isVisible());
    EXPECT_EQ(cardText(n), QStringLiteral("BA札"));
}

// A card moved past the top-left corner of an unbounded sheet, then the paper of the page
// setup: the canvas draws and hits from the fixed sheet's corner, and going back to no
// fixed size keeps room for the sheet.
TEST_F(FindShowTest, APaperChangeReloadsTheExtentAndTheViewOffsets)
{
    setSheet(docpref::PaperUnbounded, 800, 600);
    const qint64 n = textCard(QStringLiteral("角"), -40, -40, 160, 60);
    UndoStep growth;
    pane.board().sheet().RemakePageSize(-40, -40, 120, 20, growth);
    showPane();
    ASSERT_EQ(pane.board().sheet().state().pOSXoff, -40);

    pane.board().sheet().SetSizeDoc(559, 783, 0, 0);
    const SheetState &st = pane.board().sheet().state();
    EXPECT_EQ(st.pOSXoff, 0);
    EXPECT_EQ(st.pOSYoff, 0);
    EXPECT_EQ(st.pOSXmin, 0);
    EXPECT_EQ(pane.canvas()->state.pOSXoff, 0);
    EXPECT_EQ(pane.canvas()->state.pOSYoff, 0);
    // The card is hit where the canvas draws it now: its right edge 120 px from the sheet's
    // corner (sheet points, the scroll position left out).
    EXPECT_EQ(pane.board().gestures().itemAt(110, 10), n);
    EXPECT_EQ(pane.board().gestures().itemAt(130, 10), 0);

    pane.board().sheet().SetSizeDoc(800, 600, docpref::PaperUnbounded, 0);
    const auto &pref = pane.board().page().pPref;
    EXPECT_GE(pref[docpref::MaxX] - pref[docpref::MinX], 800);
    EXPECT_GE(pref[docpref::MaxY] - pref[docpref::MinY], 600);
    EXPECT_EQ(st.pOSXmax - st.pOSXmin, pref[docpref::MaxX] - pref[docpref::MinX]);
}

} // namespace
