// A long random run of board changes, undone to the start and redone to the end: the document
// must come back record for record and byte for byte at both ends.
#include "boardfixture.h"

#include "common/docprefs.h"
#include "document/undo/undojournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <map>
#include <random>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// The records and the document as saved.
struct Snapshot : RecordSnapshot {
    // The bytes of the file SaveContentSerial() writes. They are compared together with the
    // records, so a difference that shows only in the saved form fails the test too.
    QByteArray saved;
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

// An absent value prints as "-", which tells it apart from a present 0. Byte arrays print only
// their length, so two that differ in content alone read the same, as in "40 bytes / 40 bytes".
// Types without a branch of their own go through qint64, so a bool prints as 0 or 1.
template <typename T>
QString shown(const std::optional<T> &v)
{
    if (!v)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return *v;
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QStringLiteral("%1 bytes").arg(v->size());
    else if constexpr (std::is_same_v<T, Picture>)
        return QStringLiteral("picture");
    else
        return QString::number(qint64(*v));
}

// Template deduction looks at no conversions, so the std::optional template above does not match
// this type by itself; the overload converts first. OptionalText below needs its own for the same
// reason.
QString shown(const PackedOptional<qint64> &v)
{
    return shown(std::optional<qint64>(v));
}

template <typename T>
QString shown(const OptionalText<T> &v)
{
    return shown(std::optional<T>(v));
}

// Where two item lists part, field by field, for the failure message.
std::string itemDifferences(const ItemRecords &a, const ItemRecords &b)
{
    QStringList out;
    if (a.size() != b.size())
        out << QStringLiteral("%1 slots against %2").arg(a.size()).arg(b.size());
    // Only slots that both lists have are compared, from slot 0 on; surplus slots show up in the
    // count line alone.
    for (qint64 n = 0; n < qMin(a.size(), b.size()); ++n) {
        if (a[n] == b[n])
            continue;
        const ItemRecord &x = a[n], &y = b[n];
// The argument is both evaluated and turned into text, so it may be a plain member or a getter
// call such as effect(). Both values go into one arg() call on purpose: with chained calls, a card
// text that itself holds "%3" would be taken for a placeholder.
#define FIELD(f)                                                                                                       \
    if (x.f != y.f)                                                                                                    \
        out << QStringLiteral("item %1 " #f ": %2 / %3").arg(n).arg(shown(x.f), shown(y.f));
        FIELD(itemA) FIELD(kind) FIELD(item) FIELD(path) FIELD(enco) FIELD(gno) FIELD(frame) FIELD(bkclr) FIELD(x)
        FIELD(y) FIELD(w) FIELD(h) FIELD(uflg) FIELD(scale) FIELD(selected) FIELD(locked) FIELD(effect())
        FIELD(effStr()) FIELD(style()) FIELD(pict())
#undef FIELD
    }
    return out.join(u'\n').toStdString();
}

// Holds a small start document, a set of random board operations and the generator that drives
// them. The generator is shared by all helpers, so adding, removing or reordering a pick() changes
// the rest of the run.
class BoardUndoSequence : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        newDocument();
        // The settings helpers pick a group index from 0 to size - 1, so the run must begin with
        // at least one group. Case 9 of step() never picks row 0 for deletion.
        GroupRecord zero;
        zero.gno = 0, zero.gnam = QStringLiteral("未分類"), zero.gact = true;
        board.page().pGroup = {zero};
        addCard(QStringLiteral("最初のカード"), 20, 20);
        addCard(QStringLiteral("二枚目"), 200, 40);
        FigureRecord &line = board.page().pDItem[addFigure("line", 10, 300, 200, 320)];
        line.pen = 1, line.color = 0, line.colorF = -1;
        board.groups().ActiveGroup2();
    }

    // Clicks select without a journal step (selection is where the user points, not a change
    // the journal keeps), so both ends are compared with nothing selected.
    Snapshot snapshot()
    {
        // This changes the board itself, not a copy, and must come before both the record copy and
        // the save so that the two agree. An absent flag stays absent rather than becoming false,
        // which would count as a difference.
        for (ItemRecord &item : board.page().pCItem)
            if (item.selected)
                item.selected = false;
        for (FigureRecord &figure : board.page().pDItem)
            if (figure.selected)
                figure.selected = false;
        Snapshot s{RecordSnapshot::of(board.page()), {}};
        const QString file = dir.filePath(QStringLiteral("data"));
        EXPECT_TRUE(board.page().SaveContentSerial(file, false, false).ok());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        s.saved = f.readAll();
        return s;
    }

    // Both ends are included, and low must not exceed high; callers with a list make sure it is
    // not empty.
    qint64 pick(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(random); }

    // Live objects to act on; 0 when there is none.
    template <typename Records>
    qint64 someLive(const Records &records, qint64 count)
    {
        // Slots count from 1, and a deleted object keeps its slot with the kind "del". With three
        // slots and the second deleted, the choice is between 1 and 3, and the slot number itself
        // is returned.
        QList<qint64> live;
        for (qint64 n = 1; n <= count; ++n)
            if (records[n].kind != u"del")
                live << n;
        return live.isEmpty() ? 0 : live[pick(0, live.size() - 1)];
    }
    qint64 someItem() { return someLive(board.page().pCItem, board.page().pCIcnt); }
    qint64 someFigure() { return someLive(board.page().pDItem, board.page().pDIcnt); }

    // The item settings dialog confirmed with new values: the record first, then the driver's
    // writes as the dialog makes them.
    void itemSettings(qint64 n)
    {
        board.state().pCsel = n;
        ItemRecord &item = board.page().pCItem[n];
        ItemPrefChoice c;
        c.groupIndex = pick(0, board.page().pGroup.size() - 1);
        // The shift is relative, so a card near the edge can end up at a negative position: from x
        // 20 the result lies between -30 and 70. inView() later refuses such points.
        c.x = item.x.value_or(0) + pick(-50, 50);
        c.y = item.y.value_or(0) + pick(-50, 50);
        c.w = pick(40, 300);
        c.h = pick(20, 200);
        c.frame = pick(0, 1);
        c.bkclr = pick(0, 0xFFFFFF);
        c.locked = pick(0, 4) == 0;
        c.uflg = pick(0, 2);
        // The recorder is handed only the new values, so the old ones must still stand in the
        // board when it runs. Writing the item first would leave the undo nothing to go back to.
        board.recorder().recordItemPref(board.state().pCsel, c);
        // The choice holds a position in pGroup, while records store the group's gno; the two need
        // not be equal.
        const GroupRecord &g = board.page().pGroup[c.groupIndex];
        item.gno = g.gno;
        item.x = c.x, item.y = c.y, item.w = c.w, item.h = c.h;
        item.frame = c.frame, item.bkclr = c.bkclr, item.locked = c.locked, item.uflg = c.uflg;
        // A card that is locked or belongs to a group not active cannot stay selected.
        if (!g.gact.value_or(false) || c.locked)
            item.selected = false;
    }

    void figureSettings(qint64 n)
    {
        FigureRecord &fig = board.page().pDItem[n];
        FigurePrefChoice c;
        c.groupIndex = pick(0, board.page().pGroup.size() - 1);
        c.x1 = pick(0, 500), c.y1 = pick(0, 500), c.x2 = pick(0, 500), c.y2 = pick(0, 500);
        c.colorF = pick(-1, 0xFF);
        c.colorL = pick(0, 0xFFFFFF);
        c.pen = pick(1, 8);
        // Anything that is neither a rectangle nor an oval counts as a line. For lines kindCode is
        // a position in the kind list counted from 1, so 2 gives "lineTE"; 0 leaves the kind of a
        // rectangle or oval alone.
        const bool line = fig.kind != u"rect" && fig.kind != u"oval";
        c.kindCode = line ? pick(1, 3) : 0;
        board.recorder().recordFigurePref(n, c);
        const GroupRecord &g = board.page().pGroup[c.groupIndex];
        if (line)
            fig.kind = QStringList{"line", "lineTE", "lineTB"}[c.kindCode - 1];
        fig.gno = g.gno;
        fig.x1 = c.x1, fig.y1 = c.y1, fig.x2 = c.x2, fig.y2 = c.y2;
        fig.pen = c.pen, fig.color = c.colorL;
        // The recorded choice may carry a fill even for a line, but the line is stored with -1.
        // Redo has to arrive at the same -1 for the end states to match.
        fig.colorF = line ? -1 : c.colorF;
        if (!g.gact.value_or(false))
            fig.selected = false;
    }

    // The pointer as the pane delivers it: arrives, presses, moves in steps, lets go. Points
    // are canvas points.
    void gesture(QPoint from, QPoint to)
    {
        board.gestures().Event_MouseMove(from.x(), from.y());
        board.gestures().Event_MouseDown(from.x(), from.y(), {});
        for (int i = 1; i <= 3; ++i) {
            // Multiplying before dividing makes the last step land exactly on the target: a shift
            // of 10 gives 3, 7 and 10. With equal ends the gesture is a plain click.
            const QPoint p = from + (to - from) * i / 3;
            board.gestures().Event_MouseDrag(p.x(), p.y(), {});
        }
        board.gestures().Event_MouseUp(to.x(), to.y(), {});
    }
    // Scrolls a document point into view and answers it as a canvas point; none when the
    // point lies where no scrolling reaches.
    std::optional<QPoint> inView(qint64 x, qint64 y)
    {
        if (x < 0 || y < 0)
            return std::nullopt;
        // The point is put 150 from the canvas edge where the scroll allows: x 500 gives scroll
        // 350 and canvas 150, x 100 gives scroll 0 and canvas 100. The scroll stays set, so an
        // answer holds only until the next call.
        view.scroll = QPoint(int(qMax<qint64>(0, x - 150)), int(qMax<qint64>(0, y - 150)));
        return QPoint(int(x - view.scroll.x()), int(y - view.scroll.y()));
    }
    QPoint someShift() { return QPoint(int(pick(-90, 90)), int(pick(-90, 90))); }

    // A card or figure chosen with a click, then dragged by its body (move) or by its resize
    // corner or an end point (resize).
    void mouseOnItem(qint64 n, bool resize)
    {
        const ItemRecord &c = board.page().pCItem[n];
        const qint64 x = c.x.value_or(0), y = c.y.value_or(0), w = c.w.value_or(0), h = c.h.value_or(0);
        const auto body = inView(x + 4, y + 4);
        if (!body)
            return;
        gesture(*body, *body);
        // Worked out after the click because inView() scrolls again; a corner point computed
        // earlier would belong to the old scroll. The resize point lies 3 inside the bottom right
        // corner.
        const auto from = resize ? inView(x + w - 3, y + h - 3) : inView(x + 4, y + 4);
        if (from)
            gesture(*from, *from + someShift());
    }
    void mouseOnFigure(qint64 n, bool resize)
    {
        const FigureRecord &f = board.page().pDItem[n];
        const qint64 x1 = f.x1.value_or(0), y1 = f.y1.value_or(0), x2 = f.x2.value_or(0), y2 = f.y2.value_or(0);
        const auto edge = inView(qMin(x1, x2) + 1, (y1 + y2) / 2);
        if (!edge)
            return;
        gesture(*edge, *edge);
        // Steps 4 from one end towards the other so that the press falls just inside: from 100
        // towards 40 gives 96. Equal coordinates stay as they are.
        const auto towards = [](qint64 from, qint64 to) { return from + (to > from ? 4 : to < from ? -4 : 0); };
        const auto from = resize ? inView(towards(x2, x1), towards(y2, y1)) : inView(qMin(x1, x2) + 1, (y1 + y2) / 2);
        if (from)
            gesture(*from, *from + someShift());
    }
    // Typing into a text card: the editor opened on it, keys and a backspace, then closed.
    void typeInto(qint64 n)
    {
        if (board.page().pCItem[n].kind != u"text")
            return;
        board.editor().openEditorOnItem(n, true);
        QTextCursor cursor(&view.editor);
        cursor.movePosition(pick(0, 1) ? QTextCursor::End : QTextCursor::Start);
        for (qint64 k = pick(1, 4); k > 0; --k)
            cursor.insertText(QString(QChar(char16_t(u'あ' + pick(0, 40)))));
        // The cursor stands behind the last typed character, so the backspace removes that one. If
        // only one was typed, the card's text is back to what it was.
        if (pick(0, 2) == 0)
            cursor.deletePreviousChar();
        board.editor().EditFieldDone();
        board.editor().EditFieldDisable();
    }
    // The delete commands: of the chosen card, of the chosen figure, of the whole selection.
    void deleteSome()
    {
        switch (pick(0, 2)) {
        case 0:
            if (const qint64 n = someItem()) {
                // The helper chooses the card with a click but then drags it as well, so a move
                // may be recorded ahead of the deletion. The figure case works the same way.
                mouseOnItem(n, false);
                board.objects().ItemDelete();
            }
            break;
        case 1:
            if (const qint64 n = someFigure()) {
                mouseOnFigure(n, false);
                board.objects().FigureDelete();
            }
            break;
        default:
            board.selection().ObjectDeleteSelect();
        }
    }

    void step()
    {
        ContainerGroup &panel = board.groups().panel();
        const qint64 before = board.page().pUndoPos;
        const qint64 operation = pick(0, 15);
        switch (operation) {
        case 0:
        case 1: {
            UndoItemMake v;
            v.itemkind = pick(0, 1) ? QStringLiteral("text") : QStringLiteral("text2");
            v.x = pick(0, 600), v.y = pick(0, 600), v.w = 120, v.h = 50;
            v.bkclr = 0xFFFFFF;
            v.selected = pick(0, 1);
            v.st = QStringLiteral("カード%1").arg(pick(0, 999));
            // A new card is placed at its given position plus the scroll, so a random scroll
            // checks that the recorded step holds the document position.
            view.scroll = QPoint(int(pick(0, 100)), int(pick(0, 100)));
            board.objects().MakeItem(v, true);
            break;
        }
        case 2: {
            UndoFigureMake v;
            v.kind = QStringList{"line", "lineTE", "lineTB", "rect", "oval"}[pick(0, 4)];
            v.pen = pick(1, 5), v.color = pick(0, 0xFFFFFF), v.colorF = pick(-1, 0xFFFFFF);
            v.x1 = pick(0, 500), v.y1 = pick(0, 500), v.x2 = pick(0, 500), v.y2 = pick(0, 500);
            board.objects().MakeFigure2(v, true);
            break;
        }
        case 3:
        case 4:
            if (const qint64 n = someItem())
                itemSettings(n);
            break;
        case 5:
            if (const qint64 n = someFigure())
                figureSettings(n);
            break;
        case 6:
            panel.BevelNew_Action();
            break;
        case 7: {
            const qint64 row = pick(0, panel.rows.size() - 1);
            // The row is changed before the handler is called, which finds the new state already
            // in place, as after a click on the cell.
            panel.rows[row].shown = !panel.rows[row].shown;
            panel.Listbox1_CellAction(row, 0);
            break;
        }
        case 8: {
            const qint64 row = pick(0, panel.rows.size() - 1);
            panel.Listbox1_CellGotFocus(row, 2);
            panel.rows[row].name = QStringLiteral("組%1").arg(pick(0, 99));
            panel.Listbox1_CellLostFocus(row, 2);
            break;
        }
        case 9:
            if (panel.rows.size() > 1) {
                panel.Listbox1_Change(pick(1, panel.rows.size() - 1));
                // The answer must be waiting before the delete action runs, since the confirmation
                // is asked inside that call.
                ui->cautionAnswers = {CautionAction};
                panel.BevelDel_Action();
            }
            break;
        case 10:
        case 11:
            if (const qint64 n = someItem())
                mouseOnItem(n, pick(0, 2) == 0);
            break;
        case 12:
            if (const qint64 n = someFigure())
                mouseOnFigure(n, pick(0, 1) == 0);
            break;
        case 13:
            deleteSome();
            break;
        case 14:
        case 15:
            if (const qint64 n = someItem())
                typeInto(n);
            break;
        }
        // Counts operations that moved the undo position, not steps: an operation that records two
        // steps adds one, and one that finds nothing to act on adds none.
        if (board.page().pUndoPos > before)
            ++recorded[operation];
    }

    // The operations that recorded at least one step, by their number in step().
    std::map<qint64, int> recorded;

    QTemporaryDir dir;
    // The fixed seed lets a failing run be repeated.
    std::mt19937 random{20261214};
};

TEST_F(BoardUndoSequence, ThreeHundredChangesUndoToTheStartAndRedoToTheEnd)
{
    const Snapshot start = snapshot();
    for (int k = 0; k < 300; ++k)
        step();
    // Taking the snapshot also clears the selection, so the undo run starts with nothing selected.
    const Snapshot end = snapshot();
    const qint64 steps = board.page().pUndoPos;
    // Operations may record nothing, so fewer than 300 steps are acceptable, but a run with few
    // steps would prove little.
    ASSERT_GT(steps, 200);
    ASSERT_EQ(board.page().pUndoMax, steps);
    // Every kind of change took part: mouse moves and resizes of cards and figures,
    // deletions, typing.
    EXPECT_GT(recorded[10] + recorded[11], 5);
    EXPECT_GT(recorded[12], 2);
    EXPECT_GT(recorded[13], 2);
    EXPECT_GT(recorded[14] + recorded[15], 5);

    for (qint64 k = 0; k < steps; ++k) {
        // Each replay runs under another scroll than the change was made with; a step that used
        // the current scroll would put objects elsewhere and fail the comparison.
        view.scroll = QPoint(int(pick(0, 300)), int(pick(0, 300)));
        board.undoRedo(true);
    }
    EXPECT_EQ(board.page().pUndoPos, 0);
    EXPECT_FALSE(board.page().pUndo);
    EXPECT_TRUE(board.page().pRedo);
    const Snapshot undone = snapshot();
    // The lists are compared one by one first so that a failure names the part that differs; the
    // last comparison adds the saved bytes.
    EXPECT_EQ(undone.items, start.items) << itemDifferences(undone.items, start.items);
    EXPECT_EQ(undone.figures, start.figures);
    EXPECT_EQ(undone.groups, start.groups);
    EXPECT_EQ(undone, start);

    for (qint64 k = 0; k < steps; ++k) {
        view.scroll = QPoint(int(pick(0, 300)), int(pick(0, 300)));
        board.undoRedo(false);
    }
    EXPECT_EQ(board.page().pUndoPos, steps);
    EXPECT_EQ(board.page().pUndoMax, steps) << "replays recorded nothing";
    const Snapshot redone = snapshot();
    EXPECT_EQ(redone.items, end.items) << itemDifferences(redone.items, end.items);
    EXPECT_EQ(redone.figures, end.figures);
    EXPECT_EQ(redone.groups, end.groups);
    EXPECT_EQ(redone, end);
    EXPECT_TRUE(view.groupFills > 0);
    // The panel must follow the replayed group changes as well, ending with one row for each
    // group.
    EXPECT_EQ(board.groups().panel().rows.size(), end.groups.size());
}

} // namespace
