// The board for screen readers: the canvas is a list named "ボード" whose children are the
// cards and figures with their kind, text, place and selection; the side bar's picture buttons
// carry the names of their captions; the document's window colour stays on the board; the
// in-place editor is heard by its text, caret and selection; a card moved is told anew.
#include "panefixture.h"

#include "board/widgets/boardaccessible.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/boardsidebar.h"
#include "common/conversions.h"
#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"
#include "support/heardevents.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QInputMethodEvent>
#include <QPalette>
#include <QTest>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class BoardAccessibleTest : public BoardPaneTest
{
protected:
    qint64 figure(const QString &kind, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
    {
        FigureRecord f;
        f.kind = kind;
        f.gno = 0;
        f.x1 = x1, f.y1 = y1, f.x2 = x2, f.y2 = y2;
        f.pen = 1, f.color = 0, f.colorF = -1;
        f.selected = false;
        Page &page = pane.board().page();
        page.pDItem.append(f);
        return ++page.pDIcnt;
    }
    QAccessibleInterface *board() { return QAccessible::queryAccessibleInterface(canvas()); }
};

TEST_F(BoardAccessibleTest, CardsAndFiguresAreChildrenWithKindTextPlaceAndSelection)
{
    const qint64 memo = textCard(QStringLiteral("買い物\nメモ"), 40, 60, 150, 80);
    item(memo).item = QStringLiteral("買い物\nメモ");
    item(memo).selected = true;
    const qint64 gone = textCard(QStringLiteral("消した"), 300, 60, 50, 50);
    item(gone).kind = QStringLiteral("del");
    const qint64 picture = textCard(QString(), 10, 200, 120, 90);
    item(picture).kind = QStringLiteral("pict");
    figure(QStringLiteral("rect"), 400, 300, 250, 220);
    showPane();

    QAccessibleInterface *list = board();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("ボード"));
    ASSERT_EQ(list->childCount(), 3); // the deleted card is left out
    const struct {
        QString name, description;
        bool selected;
    } expected[] = {
        {QStringLiteral("買い物 メモ"), QStringLiteral("テキスト、位置 40, 60、大きさ 150 × 80"), true},
        {QStringLiteral("画像"), QStringLiteral("画像、位置 10, 200、大きさ 120 × 90"), false},
        {QStringLiteral("矩形"), QStringLiteral("矩形、位置 250, 220、大きさ 150 × 80"), false},
    };
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *child = list->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(child->role(), QAccessible::ListItem);
        EXPECT_EQ(child->text(QAccessible::Name), expected[i].name) << i;
        EXPECT_EQ(child->text(QAccessible::Description), expected[i].description) << i;
        EXPECT_EQ(bool(child->state().selected), expected[i].selected) << i;
        EXPECT_EQ(child->parent(), list);
        EXPECT_EQ(list->indexOfChild(child), i);
    }
    // The card's place on the screen, where the canvas shows it, and found there.
    const QRect shown = list->child(0)->rect();
    const QPoint origin = canvas()->mapToGlobal(QPoint(0, 0));
    const DrawSettings &s = pane.canvas()->document()->settings;
    EXPECT_EQ(shown, QRect(origin + QPoint(40 - int(s.minX), 60 - int(s.minY)), QSize(150, 80)));
    EXPECT_EQ(list->childAt(shown.center().x(), shown.center().y()), list->child(0));

    // The selection and deletions are read as they are now.
    item(memo).selected = false;
    item(picture).kind = QStringLiteral("del");
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("矩形"));
}

// A card is heard by what it shows: a text card by its styled text, kept apart from "item",
// which a card written by this program leaves empty.
TEST_F(BoardAccessibleTest, ACardIsNamedByTheTextItShows)
{
    const struct {
        const char *kind;
        std::optional<QString> styled; // "itemA"
        std::optional<QString> item;
        QString name;
    } cases[] = {
        {"text", QStringLiteral("Hello card one"), std::nullopt, QStringLiteral("Hello card one")},
        {"text", QStringLiteral("二行の\nカード"), QStringLiteral("古い文"), QStringLiteral("二行の カード")},
        {"text", std::nullopt, QStringLiteral("プレーン"), QStringLiteral("プレーン")},
        {"text", std::nullopt, std::nullopt, QStringLiteral("テキスト")},
        {"webFile", std::nullopt, QStringLiteral("example.org"), QStringLiteral("example.org")},
    };
    for (const auto &c : cases) {
        const qint64 n = textCard(QString(), 10, 10, 100, 40);
        item(n).kind = QString::fromLatin1(c.kind);
        item(n).itemA = c.styled ? std::optional(EncodeNSData(AttributedString(*c.styled), 0)) : std::nullopt;
        item(n).item = c.item;
    }
    showPane();
    QAccessibleInterface *list = board();
    ASSERT_EQ(list->childCount(), int(std::size(cases)));
    for (int i = 0; i < list->childCount(); ++i)
        EXPECT_EQ(list->child(i)->text(QAccessible::Name), cases[i].name) << i;
}

// Typing into a card is heard: the editor, named by the card's kind, has the card's text, its
// caret and selection, and tells what is typed and removed and where the caret goes, written
// across or down.
TEST_F(BoardAccessibleTest, TheCardEditorTellsItsTextCaretAndSelection)
{
    pane.board().page().pPref[docpref::FontSize] = 14;
    const qint64 across = textCard(QStringLiteral("横書き"), 40, 30, 160, 60);
    const qint64 down = textCard(QStringLiteral("縦書き"), 300, 30, 60, 160);
    item(down).uflg = 1;
    showPane();
    const struct {
        qint64 card;
        QPoint click;
        QString text;
    } cards[] = {{across, QPoint(60, 50), QStringLiteral("横書き")}, {down, QPoint(330, 60), QStringLiteral("縦書き")}};
    for (const auto &c : cards) {
        // The text the editor is loaded with is no typing.
        HeardEvents opening;
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, c.click);
        VerticalTextArea *editor = pane.EditField1();
        ASSERT_TRUE(editor->isVisible()) << c.card;
        EXPECT_TRUE(opening.of(QAccessible::TextInserted).empty()) << c.card;
        EXPECT_TRUE(opening.of(QAccessible::TextRemoved).empty()) << c.card;
        EXPECT_TRUE(opening.of(QAccessible::TextUpdated).empty()) << c.card;
        ASSERT_EQ(editor->orientation(), item(c.card).uflg.value_or(0));
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(editor);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::EditableText);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("テキスト"));
        EXPECT_TRUE(heard->state().editable);
        EXPECT_TRUE(heard->state().focused);
        QAccessibleTextInterface *text = heard->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), c.text);
        EXPECT_EQ(text->cursorPosition(), 0);

        HeardEvents events;
        QTest::keyClicks(editor, QStringLiteral("Ab"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Backspace);
        const QString name = QStringLiteral("テキスト");
        const std::vector<Heard> changes{
            {QAccessible::TextInserted, name, QStringLiteral("A"), 0},
            {QAccessible::TextInserted, name, QStringLiteral("b"), 1},
            {QAccessible::TextInserted, name, QStringLiteral("\n"), 2},
            {QAccessible::TextRemoved, name, QStringLiteral("\n"), 2},
            {QAccessible::TextRemoved, name, QStringLiteral("b"), 1},
        };
        std::vector<Heard> told = events.of(QAccessible::TextInserted);
        const std::vector<Heard> removed = events.of(QAccessible::TextRemoved);
        told.insert(told.end(), removed.begin(), removed.end());
        EXPECT_EQ(told, changes);
        EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("A") + c.text);
        ASSERT_FALSE(events.of(QAccessible::TextCaretMoved).empty());
        EXPECT_EQ(events.of(QAccessible::TextCaretMoved).back().position, 1);
        EXPECT_EQ(text->cursorPosition(), 1);

        // A selection made by the screen reader is the editor's, and told.
        events.all.clear();
        text->setSelection(0, 1, 3);
        EXPECT_EQ(editor->textCursor().selectionStart(), 1);
        EXPECT_EQ(editor->textCursor().selectionEnd(), 3);
        int start = -1, end = -1;
        ASSERT_EQ(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
        ASSERT_EQ(events.of(QAccessible::TextSelectionChanged).size(), 1u);
        EXPECT_EQ(events.of(QAccessible::TextSelectionChanged)[0].selectionStart, 1);
        EXPECT_EQ(events.of(QAccessible::TextSelectionChanged)[0].selectionEnd, 3);
        // Typed over, the selection is told gone with the text it held.
        events.all.clear();
        QTest::keyClicks(editor, QStringLiteral("X"));
        EXPECT_EQ(events.of(QAccessible::TextRemoved), (std::vector<Heard>{{QAccessible::TextRemoved, name, c.text.left(2), 1}}));
        EXPECT_EQ(events.of(QAccessible::TextInserted), (std::vector<Heard>{{QAccessible::TextInserted, name, QStringLiteral("X"), 1}}));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QInputMethodEvent typed;
        typed.setCommitString(c.text.left(2));
        QCoreApplication::sendEvent(editor, &typed);
        EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("A") + c.text);

        // Each character lies where the editor shows it, along the line it is written in.
        const QRect first = text->characterRect(1), second = text->characterRect(2);
        const QRect shown(editor->mapToGlobal(QPoint(0, 0)), editor->size());
        EXPECT_TRUE(shown.contains(first)) << c.card;
        EXPECT_FALSE(first.isEmpty());
        if (editor->orientation() == 0)
            EXPECT_GT(second.center().x(), first.center().x());
        else
            EXPECT_GT(second.center().y(), first.center().y());
        EXPECT_EQ(text->offsetAtPoint(first.topLeft() + QPoint(first.width() / 4, first.height() / 4)), 1);
        QTest::keyClick(editor, Qt::Key_Escape);
        ASSERT_FALSE(editor->isVisible());
    }
}

// A card moved or resized changes its description, and screen readers that keep what they
// were told hear of it; a card only selected keeps its description.
TEST_F(BoardAccessibleTest, ACardMovedOrResizedTellsItsNewDescription)
{
    const qint64 moved = textCard(QStringLiteral("動く"), 40, 60, 150, 80);
    const qint64 resized = textCard(QStringLiteral("広がる"), 300, 60, 100, 50);
    const qint64 selected = textCard(QStringLiteral("選ぶ"), 40, 300, 100, 50);
    textCard(QStringLiteral("そのまま"), 300, 300, 100, 50);
    showPane();
    HeardEvents events;
    pane.requestPaint(BoardCanvas::NormalRepaint);
    events.all.clear();

    item(moved).x = 70;
    item(resized).w = 180;
    item(selected).selected = true;
    pane.requestPaint(BoardCanvas::NormalRepaint);
    const std::vector<Heard> told = events.of(QAccessible::DescriptionChanged);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].name, QStringLiteral("動く"));
    EXPECT_EQ(told[1].name, QStringLiteral("広がる"));
    EXPECT_EQ(board()->child(0)->text(QAccessible::Description), QStringLiteral("テキスト、位置 70, 60、大きさ 150 × 80"));
    EXPECT_EQ(events.of(QAccessible::StateChanged).size(), 1u);

    // Told once: nothing changed since.
    events.all.clear();
    pane.requestPaint(BoardCanvas::NormalRepaint);
    EXPECT_TRUE(events.of(QAccessible::DescriptionChanged).empty());
}

TEST_F(BoardAccessibleTest, PictureButtonsAreNamedAndTheSideBarKeepsTheDesktopsColours)
{
    pane.board().page().pPref[docpref::WindowBackground] = 0xFFEEDD;
    showPane();
    for (const char *name : {"SegmentedControl1", "SegmentedControl1List", "SegmentedControl3", "SegmentedControl2"}) {
        auto *button = pane.sideBar()->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty()) << name;
    }
    EXPECT_EQ(pane.canvas()->palette().color(QPalette::Window), gClrItoC(0xFFEEDD));
    EXPECT_EQ(pane.sideBar()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(pane.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

TEST(BoardObjectKindName, NamesEveryKind)
{
    for (const char *kind : {"text", "pict", "textFile", "pictFile", "tbloFile", "webFile", "mailFile", "child", "binder",
                             "line", "lineTE", "lineTB", "rect", "oval"})
        EXPECT_NE(boardObjectKindName(QString::fromLatin1(kind)), QString::fromLatin1(kind)) << kind;
}

} // namespace
