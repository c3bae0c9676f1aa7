// Record layouts of undo step files and the one engine that writes and reads them, so that
// writer and reader of a key cannot disagree on count, order or encoding of its fields.
#include "common/trace.h"
#include "document/page/page.h"
#include "document/undo/undokinds_p.h"
#include "platform/regularfile.h"

#include <QFileInfo>
#include <QHash>

namespace pinloft {

namespace {

using F = UndoField;

// Pictures are stored under the step number plus this, as the document bundle numbers its
// pictures.
constexpr qint64 kPictureBase = 1128;

// Gives every key the same type. The order of the list is the order in the file, and the keys need
// not be before and after pairs.
UndoLayout sides(F type, std::initializer_list<const char *> keys)
{
    UndoLayout layout;
    for (const char *key : keys)
        layout.append({type, key});
    return layout;
}

// The before half of an item settings record; the after half has the same fields.
UndoLayout itemPrefHalf(bool after)
{
    // The two lists differ in nothing but the last letter of each key. A field added to one half
    // has to be added at the same place in the other.
    if (!after)
        return {{F::Int32, "gnoB"},      {F::Int32, "xB"},          {F::Int32, "yB"},
                {F::Int32, "wB"},        {F::Int32, "hB"},          {F::Int32, "frameB"},
                {F::Int32, "bkclrB"},    {F::Boolean, "selectedB"}, {F::Boolean, "lockedB"},
                {F::Int32, "scaleB"},    {F::Text, "pathB"},        {F::OptPString, "encoB"},
                {F::Int32, "uflgB"}};
    return {{F::Int32, "gnoA"},      {F::Int32, "xA"},          {F::Int32, "yA"},
            {F::Int32, "wA"},        {F::Int32, "hA"},          {F::Int32, "frameA"},
            {F::Int32, "bkclrA"},    {F::Boolean, "selectedA"}, {F::Boolean, "lockedA"},
            {F::Int32, "scaleA"},    {F::Text, "pathA"},        {F::OptPString, "encoA"},
            {F::Int32, "uflgA"}};
}

// The suffix matters to the figure records: applying "pref" appends B or A to a bare name, so "x1"
// is looked up as "x1B" for undo and "x1A" for redo. A key without its partner would be missing in
// one direction.
UndoLayout figurePrefHalf(bool after)
{
    if (!after)
        return {{F::PString, "figkindB"}, {F::Int32, "gnoB"},   {F::Int32, "x1B"},
                {F::Int32, "y1B"},        {F::Int32, "x2B"},    {F::Int32, "y2B"},
                {F::Int32, "penB"},       {F::Int32, "colorB"}, {F::Int32, "colorFB"},
                {F::Boolean, "selectedB"}};
    return {{F::PString, "figkindA"}, {F::Int32, "gnoA"},   {F::Int32, "x1A"},
            {F::Int32, "y1A"},        {F::Int32, "x2A"},    {F::Int32, "y2A"},
            {F::Int32, "penA"},       {F::Int32, "colorA"}, {F::Int32, "colorFA"},
            {F::Boolean, "selectedA"}};
}

// Builds the table from "kind/key" to the list of fields. Writer and reader both walk the same
// list from front to back, so reordering a list or changing a type makes step files written with
// the former list unreadable.
QHash<QString, UndoLayout> buildLayouts()
{
    QHash<QString, UndoLayout> l;
    const UndoLayout moveXY = sides(F::Int32, {"beforeX", "beforeY", "afterX", "afterY"});
    const UndoLayout twoStyled = sides(F::Styled, {"before", "after"});

    l.insert(QStringLiteral("item/del"), sides(F::PString, {"before", "after"}));
    l.insert(QStringLiteral("item/lock"), sides(F::Boolean, {"before", "after"}));
    l.insert(QStringLiteral("item/bkclr"), sides(F::Int32, {"before", "after"}));
    l.insert(QStringLiteral("item/move"), moveXY);
    l.insert(QStringLiteral("item/resize"), moveXY);
    l.insert(QStringLiteral("item/sizefit"), sides(F::Int32, {"before1", "before2", "after1", "after2"}));
    l.insert(QStringLiteral("item/makeItem"),
             {{F::PString, "itemkind"}, {F::Int32, "x"},       {F::Int32, "y"},       {F::Int32, "w"},
              {F::Int32, "h"},          {F::Int32, "frame"},   {F::Int32, "bkclr"},   {F::Boolean, "selected"},
              {F::Boolean, "locked"},   {F::Text, "st"},       {F::Bytes, "sy"},      {F::Int32, "scale"},
              {F::Text, "path"},        {F::Boolean, "ef"},    {F::Text, "efs"},      {F::Int32, "uflg"},
              {F::Styled, "attr"},      {F::Step, "step"},     {F::Picture, "p"}});
    // A change in the editor: the range from "at" that held "before" holds "after".
    l.insert(QStringLiteral("item/edit"), UndoLayout{{F::Int32, "at"}} + twoStyled);
    // The editor's steps carry the card's plain text and styled-text string beside its
    // attributed text, so undo and redo give the card back all three.
    l.insert(QStringLiteral("item/efSet"),
             moveXY + UndoLayout{{F::Styled, "itemA"}, {F::Text, "item"}, {F::Bytes, "style"}});
    // Concatenation keeps the order of the operands: four coordinates, the two styled texts, then
    // the plain text and its style bytes, eight fields in all.
    l.insert(QStringLiteral("item/textS"), moveXY + twoStyled + UndoLayout{{F::Text, "afterItem"}, {F::Bytes, "afterStyle"}});
    // A joined card: its attributed text, plain text and styled-text string on both sides.
    l.insert(QStringLiteral("item/textP"), twoStyled + sides(F::Text, {"beforeItem", "afterItem"})
                                               + sides(F::Bytes, {"beforeStyle", "afterStyle"}));
    l.insert(QStringLiteral("item/linkCng"), sides(F::Text, {"before", "after"}));
    // The step number comes first because the reader needs it to find the picture files. The kind
    // of the item is stored once, as it serves both halves; with 13 fields in each half the record
    // has 30.
    l.insert(QStringLiteral("item/pref"),
             UndoLayout{{F::Step, "step"}, {F::Picture, "pictB"}, {F::Picture, "pictA"}, {F::PString, "itemkind"}}
                 + itemPrefHalf(false) + itemPrefHalf(true));

    const UndoLayout ends = sides(F::Int32, {"beforeX1", "beforeY1", "beforeX2", "beforeY2", "afterX1",
                                              "afterY1", "afterX2", "afterY2"});
    l.insert(QStringLiteral("fig/del"), sides(F::PString, {"before", "after"}));
    l.insert(QStringLiteral("fig/move"), ends);
    l.insert(QStringLiteral("fig/resize"), ends);
    l.insert(QStringLiteral("fig/makeFig"),
             UndoLayout{{F::PString, "figkind"}}
                 + sides(F::Int32, {"pen", "color", "colorF", "x1", "y1", "x2", "y2"})
                 + UndoLayout{{F::Boolean, "selected"}});
    l.insert(QStringLiteral("fig/pref"), figurePrefHalf(false) + figurePrefHalf(true));

    // A kind without keys is entered with a bare slash at the end, because the lookup joins kind,
    // slash and key even when the key is empty.
    l.insert(QStringLiteral("size/"),
             sides(F::Int32, {"beforeWidth", "beforeHeight", "beforeXmin", "beforeYmin", "beforeXmax",
                              "beforeYmax", "afterWidth", "afterHeight", "afterXmin", "afterYmin",
                              "afterXmax", "afterYmax"}));
    l.insert(QStringLiteral("all/zeroMove"), sides(F::Int32, {"x", "y"}));
    l.insert(QStringLiteral("docPref/"), sides(F::Text, {"before", "after"}));
    return l;
}

// A settings record can hold two pictures for one step, so the earlier one gets the letter B to
// keep the file names apart. The other picture keys, "pictA" and "p", use the bare number; they
// never occur in the same layout.
QString slotOf(const QString &pictureKey)
{
    return pictureKey == QLatin1String("pictB") ? QStringLiteral("B") : QString();
}

} // namespace

// Step 3 gives "1131", with slot B "1131B", and for record 2 of the step "1131B-2". Record 0 gets
// no suffix. Saving and loading both take their names from here.
QString UndoPictures::fileName(qint64 step, const QString &slot, qint64 record)
{
    const QString name = QString::number(step + kPictureBase) + slot;
    return record > 0 ? name + u'-' + QString::number(record) : name;
}

// A missing or unreadable file gives a null picture and a trace line, not an error, so the rest of
// the step can still be read. The folder and record number of this object go into the path, so
// they must be those the picture was saved under.
Picture UndoPictures::load(qint64 step, const QString &slot) const
{
    const QString file = folder + u'/' + fileName(step, slot, record);
    if (!QFileInfo::exists(file)) {
        TRACE(QStringLiteral("undo picture missing: ") + file);
        return {};
    }
    const regularfile::Result read = regularfile::read(file, regularfile::kMaxPictureFile);
    Picture picture = read.ok() ? Picture::fromBytes(read.bytes) : Picture();
    if (picture.isNull())
        TRACE(QStringLiteral("undo picture unreadable: ") + file);
    return picture;
}

// An unknown pair gives an empty layout, which the figure records use as their test for a key they
// do not know. The table is built on the first call and lives until the program ends, so callers
// may keep the reference.
const UndoLayout &undoLayout(const QString &kind, const QString &key)
{
    static const QHash<QString, UndoLayout> layouts = buildLayouts();
    static const UndoLayout none;
    const auto it = layouts.constFind(kind + u'/' + key);
    return it == layouts.constEnd() ? none : *it;
}

// Writes the fields in layout order. Pictures do not go into the record's own data: a flag is
// written there, and the picture is queued in pictures.pending under its file name for the caller
// to store.
void writeUndoFields(UndoFieldWriter &out, const UndoRecord &record, const UndoLayout &layout,
                     UndoPictures &pictures)
{
    out.beginRecord(record);
    for (const UndoFieldSpec &field : layout) {
        const QString key = QString::fromLatin1(field.key);
        switch (field.type) {
        case F::PString: out.pstringOf(key); break;
        case F::OptPString: out.pstringOf(key, true); break;
        case F::Int32: out.int32Of(key); break;
        case F::Boolean: out.booleanOf(key); break;
        case F::Text: out.textOf(key); break;
        case F::Bytes: out.bytesOf(key); break;
        case F::Styled: out.styledOf(key); break;
        // The number comes from pictures and not from the record, so the stored step is the very
        // one used in the names of the queued files.
        case F::Step: out.int32(pictures.step, key); break;
        case F::Picture: {
            const Picture picture = record.picture(key);
            // The flag is written for a null picture as well, since the reader expects one for
            // each picture field.
            out.boolean(!picture.isNull());
            if (!picture.isNull())
                pictures.pending.append({UndoPictures::fileName(pictures.step, slotOf(key), pictures.record), picture});
            break;
        }
        }
    }
}

// Mirrors writeUndoFields. The loop does not stop at a failed read, so the reader's ok() tells
// whether the record is usable, not the presence of values in it.
void readUndoFields(UndoFieldReader &in, UndoRecord &record, const UndoLayout &layout,
                    const UndoPictures &pictures)
{
    for (const UndoFieldSpec &field : layout) {
        const QString key = QString::fromLatin1(field.key);
        switch (field.type) {
        case F::PString:
        // The optional form differs in writing alone; both are read the same way.
        case F::OptPString: in.pstringTo(record, key); break;
        case F::Int32:
        case F::Step: in.int32To(record, key); break;
        case F::Boolean: in.booleanTo(record, key); break;
        case F::Text: in.textTo(record, key); break;
        case F::Bytes: record.set(key, in.bytes()); break;
        case F::Styled: in.styledTo(record, key); break;
        // The flag is consumed first and ok() tested after it, so a read that failed at the flag
        // or before it does not lead to a file being opened. Without a picture the key stays
        // unset.
        case F::Picture:
            // The step number stands before the picture flags in every layout that has them.
            if (in.boolean() && in.ok())
                record.setPicture(key, pictures.load(record.value(u"step").toInteger(), slotOf(key)));
            break;
        }
    }
}

// The head is kind, number and key, in that order. The number is written as text, which is why
// readUndoObject has to parse it.
void writeUndoObject(UndoFieldWriter &out, const UndoRecord &record, const QString &kind, UndoPictures &pictures)
{
    out.beginRecord(record);
    out.pstring(kind);
    out.pstringOf(QStringLiteral("no"));
    out.pstringOf(QStringLiteral("key"));
    writeUndoFields(out, record, undoLayout(kind, record.key()), pictures);
}

// The caller has already read the kind and passes it in. The key must be read before the fields,
// because it selects the layout they are read with.
UndoRecord readUndoObject(UndoFieldReader &in, const QString &kind, const UndoPictures &pictures)
{
    UndoRecord record;
    record.set(QStringLiteral("kind"), kind);
    const QString no = in.pstring();
    bool number = false;
    record.set(QStringLiteral("no"), no.toLongLong(&number));
    // An earlier read error is kept: this message is set just when the text was read properly but
    // is no number. The first 20 characters are quoted, so damaged data cannot make the message
    // huge.
    if (in.ok() && !number)
        in.fail(QStringLiteral("an object number that is no number: ") + no.left(20));
    in.pstringTo(record, QStringLiteral("key"));
    readUndoFields(in, record, undoLayout(kind, record.key()), pictures);
    return record;
}

// Redo passes at once, as it makes a new object and needs none to exist. For undo with a count of
// 5 and a list of 6 entries, object 5 passes and object 4 is refused as not the newest. The list
// is longer than the count because numbering starts at 1.
QString undoCheckMade(qint64 count, qint64 size, qint64 made, bool undo, const QString &what)
{
    if (!undo)
        return {};
    if (count < 1 || count >= size)
        return QStringLiteral("no ") + what + QStringLiteral(" to take back");
    // Only the newest object can be taken back: the step made it, and later steps that made
    // others have been undone before.
    if (made != count)
        return QStringLiteral("%1 %2 is not the newest").arg(what).arg(made);
    return {};
}

// Numbers run from 1, and both the counter and the list length limit them. With a count of 3 and a
// list of 4 entries, 1 to 3 pass while 0 and 4 are refused. Callers may index pCItem with a number
// that passed.
QString undoCheckItemNumber(const Page &page, qint64 n)
{
    if (n >= 1 && n <= page.pCIcnt && n < page.pCItem.size())
        return {};
    return QStringLiteral("item %1 is not in the document (%2 items)").arg(n).arg(page.pCIcnt);
}

// Applies the same bounds to figures, which have a counter and list of their own.
QString undoCheckFigureNumber(const Page &page, qint64 n)
{
    if (n >= 1 && n <= page.pDIcnt && n < page.pDItem.size())
        return {};
    return QStringLiteral("figure %1 is not in the document (%2 figures)").arg(n).arg(page.pDIcnt);
}

} // namespace pinloft
