// The board pane on a real widget: the canvas shows the document, a double click opens the
// in-place editor over a card, typing goes into it and a click outside stores it.
#include "../boardfixture.h"
#include "panefixture.h"

#include "board/widgets/boardcanvas.h"
#include "board/widgets/boardlistpage.h"
#include "board/widgets/boardsidebar.h"
#include "board/widgets/containerboard.h"
#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"
#include "document/undo/undojournal.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class PaneTest : public BoardPaneTest
{
protected:
    void SetUp() override
    {
        BoardPaneTest::SetUp();
        if (HasFatalFailure())
            return;
        horizontal = card(QStringLiteral("横書き"), 40, 30, 160, 60, 0);
        vertical = card(QStringLiteral("縦書き"), 300, 30, 60, 160, 1);
        showPane();
    }
    qint64 card(const QString &text, qint64 x, qint64 y, qint64 w, qint64 h, qint64 uflg)
    {
        const qint64 n = textCard(text, x, y, w, h);
        item(n).uflg = uflg;
        return n;
    }
    QString cardText(qint64 n)
    {
        const auto text = DecodeNSData(pane.board().page().pCItem[n].itemA.value_or(QByteArray()), 0);
        return text ? text->decoded.string() : QString();
    }

    qint64 horizontal = 0, vertical = 0;
};

TEST_F(PaneTest, TheEditorOpensOverTheCardTakesTypingAndIsStoredByAClickOutside)
{
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    VerticalTextArea *editor = pane.EditField1();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry().topLeft(), canvas()->mapTo(&pane, QPoint(40, 30)));
    EXPECT_EQ(editor->size(), QSize(160 + 16, 60));
    EXPECT_EQ(editor->orientation(), 0);
    EXPECT_TRUE(editor->hasFocus());

    // A plain-text document: the caret starts at the beginning of the card's text.
    QTest::keyClicks(editor, QStringLiteral("Ab"));
    EXPECT_EQ(editor->toPlainText(), "Ab横書き");
    EXPECT_EQ(pane.board().page().pUndoPos, 3); // the opening and two keys

    const int focusBefore = shell.keyFocus;
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(250, 400));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(cardText(horizontal), "Ab横書き");
    EXPECT_TRUE(pane.board().pChanged());
    EXPECT_GT(shell.keyFocus, focusBefore);
}

// Under a dark theme the editor still shows the card as the board draws it: the card's
// background and black text, not the theme's light text on the light card.
TEST_F(PaneTest, TheEditorKeepsTheCardsColoursUnderADarkTheme)
{
    const QPalette kept = QApplication::palette();
    QPalette dark = kept;
    dark.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    QApplication::setPalette(dark);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    VerticalTextArea *editor = pane.EditField1();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(editor->palette().color(QPalette::Base), pane.board().editor().state().background); // the card's background
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::setPalette(kept);
}

// A commit whose undo step cannot be written (the undo folder's disk full) still stores what
// was typed, and says that it cannot be undone; Ctrl+Z then says why instead of taking back a
// step from before it.
TEST_F(PaneTest, WhatWasTypedIsStoredWhenItsUndoStepCannotBeWritten)
{
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    VerticalTextArea *editor = pane.EditField1();
    QTest::keyClicks(editor, QStringLiteral("Ab"));
    Page &page = pane.board().page();
    const qint64 next = page.pUndoPos + 1;
    ASSERT_TRUE(QDir().mkpath(undoStepFile(page, next) + u"/blocker"));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(250, 400));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(cardText(horizontal), "Ab横書き");
    EXPECT_EQ(page.pUndoPos, 0);
    EXPECT_TRUE(pane.board().pChanged());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("この変更は取り消せません。"));
    pane.board().run(QStringLiteral("EditUndo"));
    EXPECT_EQ(cardText(horizontal), "Ab横書き");
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].message, QStringLiteral("取り消せません。"));
}

// On a card without a background of its own the editor shows what the board shows beneath the
// card (here a red card and the sheet) and, over it, its own text alone: the card's text as
// stored is not drawn under it. A card with a background keeps the editing background.
TEST_F(PaneTest, TheEditorOnASeeThroughCardShowsWhatLiesBeneath)
{
    const QColor red(255, 0, 0), white(255, 255, 255), editing(255, 255, 192);
    const QPoint at = canvas()->mapTo(&pane, QPoint(0, 0));
    Page &page = pane.board().page();
    page.pPref[docpref::EditorBackground] = 0xFFFFC0;
    page.pPref[docpref::DocumentBackground] = 0xFFFFFF;
    page.pPref[docpref::FontSize] = 14;
    const qint64 beneath = textCard(QString(), 200, 300, 100, 60);
    item(beneath).bkclr = 0xFF0000;
    struct Case {
        qint64 bkclr;
        bool seeThrough;
    } cases[] = {{0, true}, {-1, true}, {0xFFFFFF, false}};
    for (const Case &c : cases) {
        const qint64 n = textCard(QStringLiteral("WWWWWW"), 150, 300, 120, 60);
        item(n).bkclr = c.bkclr;
        item(n).frame = 0;
        pane.board().editor().openEditorOnItem(n, false);
        VerticalTextArea *editor = pane.EditField1();
        ASSERT_TRUE(editor->isVisible());
        // Emptied: whatever is dark over the card's first line (right of the caret, left of the
        // red card) would be its stored text.
        pane.board().editor().selectAllInEditor();
        QTest::keyClick(editor, Qt::Key_Backspace);
        ASSERT_TRUE(editor->toPlainText().isEmpty());
        const auto darkOverTheFirstLine = [&](const QImage &shot) {
            int dark = 0;
            for (int y = 300; y < 320; ++y)
                for (int x = 160; x < 196; ++x)
                    dark += qGray(shot.pixel(at + QPoint(x, y))) < 128;
            return dark;
        };
        QImage shot = pane.grab().toImage();
        const QColor sheet = shot.pixelColor(at + QPoint(125, 345)); // left of the cards
        EXPECT_EQ(sheet, white);
        EXPECT_EQ(darkOverTheFirstLine(shot), 0) << c.bkclr;
        EXPECT_EQ(shot.pixelColor(at + QPoint(250, 345)), c.seeThrough ? red : editing) << c.bkclr;
        EXPECT_EQ(shot.pixelColor(at + QPoint(165, 345)), c.seeThrough ? sheet : editing) << c.bkclr;

        QTest::keyClicks(editor, QStringLiteral("WW"));
        EXPECT_GT(darkOverTheFirstLine(pane.grab().toImage()), 0) << c.bkclr;
        // Closed, the board draws the card again, with what was typed.
        QTest::keyClick(editor, Qt::Key_Escape);
        shot = pane.grab().toImage();
        EXPECT_GT(darkOverTheFirstLine(shot), 0) << c.bkclr;
        EXPECT_EQ(shot.pixelColor(at + QPoint(250, 345)), c.seeThrough ? red : white) << c.bkclr;
        item(n).kind = QStringLiteral("del");
    }
}

TEST_F(PaneTest, EscapeOrCtrlReturnEndTheEditingAsAClickOutsideDoes)
{
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                         {Qt::Key_Return, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
        VerticalTextArea *editor = pane.EditField1();
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, key, modifiers);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(pane.board().editor().state().pEdit);
        EXPECT_TRUE(cardText(horizontal).startsWith(u'x')) << cardText(horizontal).toStdString();
        EXPECT_FALSE(item(horizontal).selected.value_or(false));
    }
    EXPECT_EQ(cardText(horizontal), QStringLiteral("xx横書き")) << "Ctrl+Return made no new line";
}

// The editor takes no paste that would make its card longer than a pasted card may be.
TEST_F(PaneTest, APasteIntoTheEditorPastWhatACardTakesIsRefused)
{
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(60, 50));
    VerticalTextArea *editor = pane.EditField1();
    ASSERT_TRUE(editor->isVisible());
    const qint64 steps = pane.board().page().pUndoPos;
    QGuiApplication::clipboard()->setText(QString(BoardClipboard::kMaxPastedCharacters - 2, u'あ'));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("横書き"));
    EXPECT_EQ(pane.board().page().pUndoPos, steps);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("テキストが大きすぎるため、貼り付けできません。"));
}

TEST_F(PaneTest, TheEditorBreaksLinesWhereTheCardDoes)
{
    const QString text = QString(40, QChar(0x3042)) + QStringLiteral(" words of Latin text to wrap somewhere");
    struct Case {
        qint64 uflg, w, h;
    } cases[] = {{0, 160, 60}, {1, 60, 160}, {2, 60, 160}};
    pane.board().page().pPref[docpref::FontSize] = 14;
    for (const Case &c : cases) {
        const qint64 n = card(text, 40, 120, c.w, c.h, c.uflg);
        pane.board().editor().openEditorOnItem(n, false);
        VerticalTextArea *editor = pane.EditField1();
        ASSERT_TRUE(editor->isVisible());
        // The card lays its text out inside a 3-pixel margin.
        VerticalLayout card;
        card.setUflg(c.uflg);
        card.setFont(editor->document()->defaultFont());
        card.setText(editor->toPlainText(), {});
        card.setBoxSize(QSizeF(c.w - 6, c.h - 6));
        card.doLayout();
        const VerticalLayout &shown = editor->textLayout();
        ASSERT_GT(card.lineCount(), 2) << c.uflg;
        ASSERT_EQ(shown.lineCount(), card.lineCount()) << c.uflg;
        for (int line = 0; line < card.lineCount(); ++line)
            EXPECT_EQ(shown.lineStart(line), card.lineStart(line)) << c.uflg << " line " << line;
        pane.board().editor().EditFieldDone();
        pane.board().editor().EditFieldDisable();
    }
}

TEST_F(PaneTest, AVerticalCardOpensAVerticalEditor)
{
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, QPoint(320, 100));
    VerticalTextArea *editor = pane.EditField1();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->orientation(), 1);
    EXPECT_EQ(editor->size(), QSize(60, 160 + 16));
}

TEST_F(PaneTest, TheListViewShowsTheCardsAndTheSideBarFollowsTheMode)
{
    pane.sideBar()->listButton()->click();
    EXPECT_EQ(pane.PagePanel1()->currentWidget(), pane.listPage());
    QTableWidget *items = pane.listPage()->Listbox1();
    ASSERT_EQ(items->rowCount(), 2);
    EXPECT_EQ(items->item(1, 5)->text(), "縦書き");
    EXPECT_FALSE(pane.sideBar()->PopupMenu1()->isVisible());

    items->selectAll();
    pane.sideBar()->sheetButton()->click();
    EXPECT_EQ(pane.PagePanel1()->currentWidget()->findChild<BoardCanvas *>(), pane.canvas());
    EXPECT_EQ(pane.board().state().pCmode, 2);
    EXPECT_TRUE(pane.sideBar()->PopupMenu1()->isVisible());
}

TEST_F(PaneTest, TheEditorFollowsItsCardWhenTheViewScrolls)
{
    pane.board().editor().openEditorOnItem(horizontal, false);
    const int top = pane.EditField1()->y();
    QScrollBar *bar = pane.canvas()->ScrollBarV(); // the sheet is taller than the canvas
    ASSERT_GE(bar->maximum(), 10);
    bar->setValue(10);
    EXPECT_EQ(pane.EditField1()->y(), top - 10);
}

} // namespace
