// The board for screen readers: the canvas is a list named "ボード" whose children are the
// cards and figures with their kind, text, place and selection; the side bar's picture buttons
// carry the names of their captions; the document's window colour stays on the board.
#include "panefixture.h"

#include "board/widgets/boardaccessible.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/boardsidebar.h"
#include "common/conversions.h"
#include "common/docprefs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QPalette>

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
        Page &page = pane.board().page;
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

TEST_F(BoardAccessibleTest, PictureButtonsAreNamedAndTheSideBarKeepsTheDesktopsColours)
{
    pane.board().page.pPref[docpref::WindowBackground] = 0xFFEEDD;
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
