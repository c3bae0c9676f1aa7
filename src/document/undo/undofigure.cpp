// Figure change records: deleting, moving and resizing a figure, making it and its settings.
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undokinds_p.h"

namespace pinloft {

namespace {

// Tells which kinds keep a fill colour; applying "pref" stores -1 for the others.
bool filled(const QString &kind)
{
    return kind == QLatin1String("rect") || kind == QLatin1String("oval");
}

void put(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &pictures)
{
    writeUndoObject(out, record, QStringLiteral("fig"), pictures);
}

UndoRecord get(UndoFieldReader &in, const UndoPictures &pictures)
{
    return readUndoObject(in, QStringLiteral("fig"), pictures);
}

// Making is tested apart, because its redo refers to a figure that does not exist yet. A key
// without a layout passes, since apply ignores it as well. The remaining keys need a valid number,
// as apply indexes the list without testing it.
QString check(const Page &page, const UndoRecord &record, bool undo)
{
    const QString key = record.key();
    if (key == QLatin1String("makeFig"))
        return undoCheckMade(page.pDIcnt, page.pDItem.size(),
                             record.value(u"no").toInteger(), undo, QStringLiteral("figure"));
    if (undoLayout(QStringLiteral("fig"), key).isEmpty())
        return {};
    return undoCheckFigureNumber(page, record.value(u"no").toInteger());
}

// Relies on check having accepted the record for the same direction and the same state of the
// page.
void apply(Page &page, const UndoRecord &r, bool undo)
{
    const QString key = r.key();
    // Picks the value of the side to be restored, the first key for undo and the second for redo.
    const auto side = [&r, undo](const char *before, const char *after) {
        return undoSide(r, undo, QString::fromLatin1(before), QString::fromLatin1(after));
    };
    if (key == QLatin1String("makeFig")) {
        // The newest figure is the one the step made: steps are replayed in order.
        if (undo) {
            // The list and its counter must shrink together, or the number checks would accept a
            // figure that is gone.
            page.pDItem.removeLast();
            --page.pDIcnt;
        } else if (page.pBrd) {
            // Redo hands the stored values to the board, which makes the figure. Without a board
            // nothing is added.
            UndoFigureMake values;
            values.kind = r.value(u"figkind").toText();
            values.pen = r.value(u"pen").toInteger();
            values.color = r.value(u"color").toInteger();
            values.colorF = r.value(u"colorF").toInteger();
            values.x1 = r.value(u"x1").toInteger();
            values.y1 = r.value(u"y1").toInteger();
            values.x2 = r.value(u"x2").toInteger();
            values.y2 = r.value(u"y2").toInteger();
            values.selected = r.value(u"selected").toBool();
            page.pBrd->MakeFigure2Redo(values);
        }
        return;
    }
    if (undoLayout(QStringLiteral("fig"), key).isEmpty())
        return;

    FigureRecord &figure = page.pDItem[r.value(u"no").toInteger()];
    if (key == QLatin1String("del")) {
        // Deleting is a change of kind: the figure keeps its place in the list, so the numbers
        // held by other records stay valid.
        figure.kind = side("before", "after").toText();
    } else if (key == QLatin1String("move") || key == QLatin1String("resize")) {
        figure.x1 = side("beforeX1", "afterX1").toInteger();
        figure.y1 = side("beforeY1", "afterY1").toInteger();
        figure.x2 = side("beforeX2", "afterX2").toInteger();
        figure.y2 = side("beforeY2", "afterY2").toInteger();
    } else if (key == QLatin1String("pref")) {
        // Builds the key from the bare name and the side, as "pen" to "penB" for undo or "penA"
        // for redo.
        const auto v = [&r, undo](const char *name) {
            return r.value(QString(QString::fromLatin1(name) + (undo ? u'B' : u'A')));
        };
        const QString kind = v("figkind").toText();
        figure.kind = kind;
        figure.gno = v("gno").toInteger();
        figure.x1 = v("x1").toInteger();
        figure.y1 = v("y1").toInteger();
        figure.x2 = v("x2").toInteger();
        figure.y2 = v("y2").toInteger();
        figure.pen = v("pen").toInteger();
        figure.color = v("color").toInteger();
        figure.selected = v("selected").toBool();
        // The kind of the restored side decides: going back to "oval" takes the stored fill
        // colour, while a kind that is not filled gets -1 whatever the record holds.
        figure.colorF = filled(kind) ? v("colorF").toInteger() : -1;
    }
}

} // namespace

const UndoKind &undoFigureKind()
{
    static const UndoKind kind{"fig", put, get, check, apply};
    return kind;
}

} // namespace pinloft
