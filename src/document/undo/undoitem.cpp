// Item change records: single values, making an item, its text in the in-place editor, its
// link and its settings.
#include "document/page/page.h"
#include "document/page/pagehost.h"
#include "document/undo/undokinds_p.h"

namespace pinloft {

namespace {

// Compared with the recorded editor top when efSet and textS are replayed, to tell an open editor
// from a parked one.
constexpr qint64 kEditorParked = -1000; // the in-place editor's top while no item is edited

// Only the value's type decides: a null value gives none, while a byte value of length 0 is still
// a text. The style strings further down treat empty bytes as none instead.
std::optional<QByteArray> styledText(const PlistValue &value)
{
    if (value.type() != PlistValue::Type::Bytes)
        return std::nullopt;
    return value.toBytes();
}

std::optional<Picture> pictureOrNone(const Picture &picture)
{
    return picture.isNull() ? std::nullopt : std::optional<Picture>(picture);
}

void put(UndoFieldWriter &out, const UndoRecord &record, UndoPictures &pictures)
{
    writeUndoObject(out, record, QStringLiteral("item"), pictures);
}

UndoRecord get(UndoFieldReader &in, const UndoPictures &pictures)
{
    // decodeStep has already read the kind text to choose this function, so reading goes on at the
    // object number.
    return readUndoObject(in, QStringLiteral("item"), pictures);
}

// replay() runs this on every record of the step before it applies the first one, so apply() can
// use the item number without testing it again.
QString check(const Page &page, const UndoRecord &record, bool undo)
{
    const QString key = record.key();
    // When several made items are taken back, replay() lowers pCIcnt after each check, so each
    // record is compared with the count it will meet.
    if (key == QLatin1String("makeItem"))
        return undoCheckMade(page.pCIcnt, page.pCItem.size(),
                             record.value(u"no").toInteger(), undo, QStringLiteral("item"));
    // An editor change names its item but does not touch it; unknown keys touch nothing.
    if (key == QLatin1String("edit") || undoLayout(QStringLiteral("item"), key).isEmpty())
        return {};
    return undoCheckItemNumber(page, record.value(u"no").toInteger());
}

void makeAgain(Page &page, const UndoRecord &r)
{
    // The pane makes the item from the recorded values; without a pane, redo of makeItem does
    // nothing.
    if (!page.pBrd)
        return;
    UndoItemMake values;
    values.itemkind = r.value(u"itemkind").toText();
    values.x = r.value(u"x").toInteger();
    values.y = r.value(u"y").toInteger();
    values.w = r.value(u"w").toInteger();
    values.h = r.value(u"h").toInteger();
    values.frame = r.value(u"frame").toInteger();
    values.bkclr = r.value(u"bkclr").toInteger();
    values.selected = r.value(u"selected").toBool();
    values.locked = r.value(u"locked").toBool();
    values.st = r.value(u"st").toText();
    values.sy = r.value(u"sy").toBytes();
    values.picture = r.picture(QStringLiteral("p"));
    values.scale = r.value(u"scale").toInteger();
    values.path = r.value(u"path").toText();
    values.ef = r.value(u"ef").toBool();
    values.efs = r.value(u"efs").toText();
    values.uflg = r.value(u"uflg").toInteger();
    values.attr = styledText(r.value(u"attr"));
    page.pBrd->UndoRedoMakeItem(values);
}

// The card's plain text and styled-text string as a record of the editor's steps holds them.
void setCardTexts(ItemRecord &item, const UndoRecord &r, const char *plain, const char *style)
{
    item.item = r.value(QString::fromLatin1(plain)).toText();
    const QByteArray bytes = r.value(QString::fromLatin1(style)).toBytes();
    // Empty style bytes mean that the card has no style string.
    item.setStyle(bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes));
}

// Puts the editor where the side says, sized to the item as it is now.
void placeEditor(Page &page, const ItemRecord &item, const UndoRecord &r, bool undo)
{
    // An item without a recorded width or height gives the editor 0 for it.
    page.pBrd->UndoEditorPlace(undoSide(r, undo, QStringLiteral("beforeX"), QStringLiteral("afterX")).toInteger(),
                               undoSide(r, undo, QStringLiteral("beforeY"), QStringLiteral("afterY")).toInteger(),
                               item.w.value_or(0), item.h.value_or(0));
}

void applySettings(Page &page, qint64 no, const UndoRecord &r, bool undo)
{
    // Picks the side by suffix: "gno" is read from "gnoB" on undo and from "gnoA" on redo.
    const auto v = [&r, undo](const char *name) {
        return r.value(QString(QString::fromLatin1(name) + (undo ? u'B' : u'A')));
    };
    ItemRecord &item = page.pCItem[no];
    item.gno = v("gno").toInteger();
    item.frame = v("frame").toInteger();
    item.bkclr = v("bkclr").toInteger();
    item.x = v("x").toInteger();
    item.y = v("y").toInteger();
    item.w = v("w").toInteger();
    item.h = v("h").toInteger();
    item.selected = v("selected").toBool();
    item.locked = v("locked").toBool();
    item.uflg = v("uflg").toInteger();

    const QString kind = r.value(u"itemkind").toText();
    // The three groups overlap. A pictFile restores picture, scale and path and is reloaded; a
    // textFile restores path and enco and is reloaded; a pict has only picture and scale; a child
    // only its path. Other kinds get just the common fields above.
    const bool pictureKind = kind == QLatin1String("pict") || kind == QLatin1String("pictFile")
                             || kind == QLatin1String("tbloFile");
    const bool reloads = kind == QLatin1String("textFile") || kind == QLatin1String("pictFile")
                         || kind == QLatin1String("tbloFile");
    const bool linked = reloads || kind == QLatin1String("child") || kind == QLatin1String("webFile")
                        || kind == QLatin1String("mailFile") || kind == QLatin1String("binder");
    if (pictureKind) {
        // The after picture is there only when the dialog chose a new one; otherwise the
        // item kept the picture it had before.
        Picture picture = r.picture(QStringLiteral("pictB"));
        if (!undo && !r.picture(QStringLiteral("pictA")).isNull())
            picture = r.picture(QStringLiteral("pictA"));
        item.setPict(pictureOrNone(picture));
        // The scale has a value on both sides even when the picture did not change.
        item.scale = v("scale").toInteger();
    }
    if (linked)
        item.path = v("path").toText();
    if (kind == QLatin1String("textFile"))
        item.enco = v("enco").toText();
    // Comes last, so that the item already holds the path and enco of this side when the pane
    // reloads it.
    if (reloads && page.pBrd)
        page.pBrd->UndoReload(no);
}

void apply(Page &page, const UndoRecord &r, bool undo)
{
    const QString key = r.key();
    const qint64 no = r.value(u"no").toInteger();
    const auto side = [&r, undo](const char *before, const char *after) {
        return undoSide(r, undo, QString::fromLatin1(before), QString::fromLatin1(after));
    };
    PageHost *host = page.pBrd;

    if (key == QLatin1String("makeItem")) {
        // The newest item is the one the step made: steps are replayed in order.
        if (undo) {
            // The pane is told while the item is still in the list and the count still names it.
            // With pCIcnt 3 it receives 3, then the last entry goes and the count becomes 2.
            if (host)
                host->UndoItemTakenBack(page.pCIcnt);
            page.pCItem.removeLast();
            --page.pCIcnt;
        } else {
            makeAgain(page, r);
        }
        return;
    }
    if (key == QLatin1String("edit")) {
        if (host) {
            // The first text is the one in the editor now, the second the one to put in its place.
            // Undo replaces "after" by "before" at the recorded position, redo the reverse. The
            // item itself is not changed.
            host->UndoEditorReplace(r.value(u"at").toInteger(), styledText(side("after", "before")),
                                    styledText(side("before", "after")));
            host->UndoEditorReseat();
        }
        return;
    }
    // check() passes unknown keys without looking at their number, so they must stop here, before
    // the number is used as an index.
    if (undoLayout(QStringLiteral("item"), key).isEmpty())
        return;

    ItemRecord &item = page.pCItem[no];
    if (key == QLatin1String("del")) {
        // A deleted item stays in the list and only its kind changes, so the numbers of the other
        // items stay valid.
        item.kind = side("before", "after").toText();
    } else if (key == QLatin1String("lock")) {
        item.locked = side("before", "after").toBool();
    } else if (key == QLatin1String("bkclr")) {
        item.bkclr = side("before", "after").toInteger();
    } else if (key == QLatin1String("move")) {
        item.x = side("beforeX", "afterX").toInteger();
        item.y = side("beforeY", "afterY").toInteger();
    } else if (key == QLatin1String("resize")) {
        // This key stores width and height under the X and Y names.
        item.w = side("beforeX", "afterX").toInteger();
        item.h = side("beforeY", "afterY").toInteger();
    } else if (key == QLatin1String("sizefit")) {
        item.w = side("before1", "after1").toInteger();
        item.h = side("before2", "after2").toInteger();
    } else if (key == QLatin1String("efSet")) {
        const auto text = styledText(r.value(u"itemA"));
        // Only undo writes the recorded texts back to the item; redo leaves the item alone and
        // loads the styled text into the editor.
        if (undo) {
            item.itemA = text;
            setCardTexts(item, r, "item", "style");
        }
        if (host) {
            placeEditor(page, item, r, undo);
            if (!undo)
                host->UndoEditorSetText(text);
            // With beforeY -1000 and afterY 120, undo ends editing and redo starts it on this
            // item.
            host->UndoEditorSetEditing(side("beforeY", "afterY").toInteger() != kEditorParked, no);
        }
    } else if (key == QLatin1String("textS")) {
        const auto after = styledText(r.value(u"after"));
        // The mirror of efSet: redo writes the finished texts to the item, while undo leaves the
        // item as it is. The editor gets the "after" text both ways.
        if (!undo) {
            item.itemA = after;
            setCardTexts(item, r, "afterItem", "afterStyle");
        }
        if (host) {
            placeEditor(page, item, r, undo);
            host->UndoEditorSetText(after);
            host->UndoEditorReseat();
            // An editor shown open again is open on this card: what is typed there is recorded
            // and committed, not silently dropped.
            host->UndoEditorSetEditing(side("beforeY", "afterY").toInteger() != kEditorParked, no);
        }
    } else if (key == QLatin1String("textP")) {
        // Restores styled text, plain text and style together, on either side and without the
        // editor.
        item.itemA = styledText(side("before", "after"));
        item.item = side("beforeItem", "afterItem").toText();
        const QByteArray style = side("beforeStyle", "afterStyle").toBytes();
        item.setStyle(style.isEmpty() ? std::nullopt : std::optional<QByteArray>(style));
    } else if (key == QLatin1String("linkCng")) {
        // The path is set before the reload, so the pane finds the link of this side in the item.
        item.path = side("before", "after").toText();
        if (host)
            host->UndoReload(no);
    } else if (key == QLatin1String("pref")) {
        applySettings(page, no, r, undo);
    }
}

} // namespace

const UndoKind &undoItemKind()
{
    // Static because the journal's kinds() keeps its address; the name must equal the kind text in
    // the records, by which kindNamed() finds it.
    static const UndoKind kind{"item", put, get, check, apply};
    return kind;
}

} // namespace pinloft
