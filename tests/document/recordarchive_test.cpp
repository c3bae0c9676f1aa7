// Record dictionaries as they are archived: the stored texts, and what archived texts that
// our writer never makes (or that other writers make) read back as.
#include "document/archive/cocoaserialize.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pinloft;

namespace {

// Entries are appended in the order given, so a test decides the key order of the dictionary it
// archives. Keys and, through t(), texts are taken as UTF-8, which lets a case such as "12é" pass
// unchanged.
PlistValue dictOf(std::initializer_list<std::pair<const char *, PlistValue>> entries)
{
    PlistDictionary d;
    for (const auto &[k, v] : entries)
        d.append(QString::fromUtf8(k), v);
    return PlistValue(d);
}

PlistValue t(const char *s)
{
    return PlistValue(QString::fromUtf8(s));
}

// An archive whose element 1 is the given array of dictionaries.
ArchiveRoot archiveWith(const PlistArray &records)
{
    // The root copies the layout that AddHeader followed by one add call produces: element 0 holds
    // the version array and element 1 the records. That is why the restore calls in these tests
    // pass index 1.
    const PlistValue root(PlistArray{PlistValue(PlistArray{t("ver2")}), PlistValue(records)});
    return CocoaSerialize::LoadBytes(*keyedarchive::write(root));
}

// Element 1 of what the serialiser archives, read back as plain values.
template<class Add>
PlistArray storedArray(Add add)
{
    // The callback must add exactly one element after the header, because only element 1 is read
    // back. Going through SaveBytes and LoadBytes means the tests see what was really archived,
    // not the serialiser's state in memory.
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    add(s);
    const ArchiveRoot root = CocoaSerialize::LoadBytes(*s.SaveBytes());
    return archiveElement(root, 1).toValue().value_or(PlistValue()).array();
}

template<class Add>
PlistDictionary storedRecord(Add add)
{
    // Only the first stored dictionary is returned, so a caller puts the record it wants to
    // inspect in slot 1 and leaves the others out. An empty array gives an empty dictionary, which
    // a key check then reports as missing keys.
    const PlistArray array = storedArray(add);
    return array.empty() ? PlistDictionary() : array.front().dictionary();
}

} // namespace

TEST(ItemRecordArchive, StoredTexts)
{
    // Slot 0 is a placeholder that is not archived. With two slots the array holds one dictionary,
    // made from items[1], and storedRecord returns that one.
    ItemRecords items(2);
    ItemRecord &r = items[1];
    r.itemA = QByteArray("styled");
    r.item = QStringLiteral("plain");
    r.kind = QStringLiteral("text");
    r.x = -15;
    r.bkclr = 16777215;
    r.selected = true;
    r.locked = false;
    // effect, effStr and style are filled in here so that the key list below can prove they are
    // not written for a board record.
    r.setEffect(true);
    r.setEffStr(QStringLiteral("e"));
    r.setStyle(QByteArray("s"));
    const PlistDictionary d = storedRecord([&](CocoaSerialize &s) { s.AddDictionaryBoardC(items); });
    QStringList keys;
    for (const auto &[key, value] : d)
        keys.append(key);
    // Comparing the whole list fixes the order as well as the set of keys: bkclr comes before x
    // although x was set first. The plain item is absent too, since this text card carries the
    // styled itemA.
    EXPECT_EQ(keys, (QStringList{"itemA", "kind", "bkclr", "x", "selected", "locked"}));
    EXPECT_EQ(d.value(u"itemA").toBytes(), QByteArray("styled"));
    EXPECT_EQ(d.value(u"x").toText(), QStringLiteral("-15"));
    EXPECT_EQ(d.value(u"bkclr").toText(), QStringLiteral("16777215"));
    EXPECT_EQ(d.value(u"selected").toText(), QStringLiteral("1"));
    EXPECT_EQ(d.value(u"locked").toText(), QStringLiteral("0"));

    // A link card keeps its caption.
    items[1] = ItemRecord();
    // The record is replaced by a fresh one first, so nothing from the text card carries over.
    // With kind webFile and no itemA, item is what holds the caption and has to be stored.
    items[1].kind = QStringLiteral("webFile");
    items[1].item = QStringLiteral("caption");
    const PlistDictionary link = storedRecord([&](CocoaSerialize &s) { s.AddDictionaryBoardC(items); });
    EXPECT_EQ(link.value(u"item").toText(), QStringLiteral("caption"));
}

TEST(ItemRecordArchive, ArchivedTextsReadBack)
{
    const ArchiveRoot root = archiveWith({
        dictOf({{"kind", t("pict")}, {"selected", t("2")}, {"locked", t("0.9")}, {"x", t("-15")}, {"w", t("12.7")},
                {"effect", t("1")}, {"effStr", t("shade")}, {"style", t("runs")}, {"h", t("abc")}}),
        dictOf({{"selected", t("-1")}, {"locked", t("1")}, {"frame", PlistValue(3)}, {"itemA", t("not data")}}),
        dictOf({}),
    });
    ASSERT_TRUE(root);
    // The destination starts with seven slots to show that a successful restore also shrinks it:
    // three dictionaries plus slot 0 leave four.
    ItemRecords items(7);
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, items));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1].kind, QStringLiteral("pict"));
    // Flags follow the whole part of the number and count as set when it is above zero: "2" gives
    // true, "0.9" is cut to 0 and gives false, and "-1" in the next record gives false.
    EXPECT_EQ(items[1].selected, true);
    EXPECT_EQ(items[1].locked, false);
    EXPECT_EQ(items[1].x, -15);
    EXPECT_EQ(items[1].w, 12); // fractions are cut toward zero
    EXPECT_EQ(items[1].h, 0);  // not a number
    // The archive does contain effect, effStr and style, but the board reader ignores those keys.
    // scale has no key at all and stays absent, unlike h, whose unreadable text gives a present 0.
    EXPECT_FALSE(items[1].effect() || items[1].effStr() || items[1].style() || items[1].scale);
    EXPECT_EQ(items[2].selected, false);
    EXPECT_EQ(items[2].locked, true);
    EXPECT_EQ(items[2].frame, 3); // a number where text was expected is taken as it is
    // itemA is expected as bytes, so a text under that key is dropped and not converted, while
    // frame above accepts a number in place of text.
    EXPECT_FALSE(items[2].itemA);
    EXPECT_EQ(items[3], ItemRecord());

    // Elements that are missing or of another kind leave the destination alone.
    EXPECT_FALSE(CocoaSerialize::RestoreDictionaryBoardC(root, 0 + 2, items));
    // The four records of the earlier restore are still there, so the failed call neither cleared
    // nor resized the list. The archive has elements 0 and 1 only, which makes index 2 a missing
    // one.
    EXPECT_EQ(items.size(), 4);
}

TEST(ItemRecordArchive, NumberTextsReadAsTheLongestLeadingNumber)
{
    // Short decimals are read when the archive is decoded, longer or other texts when the
    // record is filled: both roads give the same numbers.
    const struct {
        const char *text;
        // The expected value is 64 bits wide because some cases need it: -2147483649 lies one
        // below the 32-bit minimum and would come back changed from a narrower field.
        qint64 value;
    } cases[] = {
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"999999999", 999999999},
        {"-999999999", -999999999},
        {"1234567890", 1234567890},
        {"-2147483649", -2147483649},
        {"123456789012345678", 123456789012345678},
        {"-", 0},
        {"", 0},
        {"12a", 12},
        {" 42", 42},
        {"+5", 5},
        {"3.99", 3},
        {"1e3", 1000},
        {"12é", 12},
    };
    PlistArray records;
    // One record is made for each case, with gno as the only key, so a wrong result can come only
    // from reading that text.
    for (const auto &c : cases)
        records.push_back(dictOf({{"gno", t(c.text)}}));
    const ArchiveRoot root = archiveWith(records);
    ASSERT_TRUE(root);
    ItemRecords items{ItemRecord()};
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, items));
    // Slot 0 comes before the archived records, so case i is read back in slot i + 1.
    ASSERT_EQ(items.size(), qsizetype(std::size(cases)) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(items[qsizetype(i) + 1].gno, cases[i].value) << cases[i].text;
}

namespace {

// How a card's text field is set: the archive stores the key only when the field is present,
// and a present empty text is a present one, however the empty value was made.
enum class TextState { Missing, NullValue, Empty, Filled };

// NullValue and Empty both leave the field present; they differ only in whether the Qt value
// inside is null. The same literal serves both types: QString decodes it from UTF-8 and QByteArray
// keeps the bytes, so bytesOf gives equal results for either.
template<class T>
void setText(OptionalText<T> &field, TextState state)
{
    switch (state) {
    case TextState::Missing:
        field = std::nullopt;
        break;
    case TextState::NullValue:
        field = T();
        break;
    case TextState::Empty:
        field = T("");
        break;
    case TextState::Filled:
        field = T("値");
        break;
    }
}

// The field's value as bytes, nullopt when missing.
template<class T>
std::optional<QByteArray> bytesOf(const OptionalText<T> &field)
{
    if (!field)
        return std::nullopt;
    // Bytes are the common form that lets one test loop compare QString and QByteArray fields. A
    // null QString becomes an empty array, and Qt compares null and empty byte arrays as equal, so
    // only nullopt stands apart.
    if constexpr (std::is_same_v<T, QString>)
        return field->toUtf8();
    else
        return *field;
}

// The fields have different types, so one pointer-to-member type could not cover them. Captureless
// lambdas converted to plain function pointers hide the type and let the fields share one table.
struct TextField {
    const char *key;
    void (*set)(ItemRecord &, TextState);
    std::optional<QByteArray> (*get)(const ItemRecord &);
};

// The member name is also turned into the archive key, so this works only for fields whose key is
// spelled exactly like the member.
#define TEXT_FIELD(name)                                                                                     \
    TextField{#name, [](ItemRecord &r, TextState s) { setText(r.name, s); },                              \
              [](const ItemRecord &r) { return bytesOf(r.name); }}

const TextField kTextFields[] = {TEXT_FIELD(itemA), TEXT_FIELD(kind), TEXT_FIELD(item), TEXT_FIELD(path),
                                 TEXT_FIELD(enco)};

#undef TEXT_FIELD

ItemRecord cardWith(const TextField &field, TextState state)
{
    ItemRecord r;
    // The other fields are tested on a textFile card, a kind for which item, path and enco are
    // stored when present. When kind itself is under test, its state comes from field.set alone.
    if (QByteArrayView(field.key) != "kind")
        r.kind = QStringLiteral("textFile");
    // A number is set as well, so the card differs from a default record even when kind is the
    // missing field, and a lost record cannot pass for a restored one.
    r.x = 7;
    field.set(r, state);
    return r;
}

std::optional<QByteArray> expectedText(TextState state)
{
    // There is no default label, so a compiler can warn when a new TextState is not handled here.
    // Both empty states share one result because the archive must not tell them apart.
    switch (state) {
    case TextState::Missing:
        return std::nullopt;
    case TextState::NullValue:
    case TextState::Empty:
        return QByteArray("");
    case TextState::Filled:
        break;
    }
    return QByteArray("値");
}

} // namespace

TEST(ItemRecordArchive, TextFieldsKeepMissingApartFromEmpty)
{
    const TextState states[] = {TextState::Missing, TextState::NullValue, TextState::Empty, TextState::Filled};
    for (const TextField &field : kTextFields) {
        for (const TextState state : states) {
            SCOPED_TRACE(testing::Message() << field.key << " state " << int(state));
            const ItemRecord card = cardWith(field, state);
            const std::optional<QByteArray> expected = expectedText(state);
            EXPECT_EQ(field.get(card), expected);

            // Copies and moves keep the state, and records compare by it.
            ItemRecord copy = card;
            // This comparison has to come before the move below, after which the contents of copy
            // can no longer be relied on.
            EXPECT_EQ(copy, card);
            const ItemRecord moved = std::move(copy);
            EXPECT_EQ(moved, card);
            EXPECT_EQ(field.get(moved), expected);
            // Two cards must be equal exactly when their expected bytes are. NullValue and Empty
            // therefore compare equal, while Missing differs from both and from Filled.
            for (const TextState other : states)
                EXPECT_EQ(cardWith(field, other) == card, expectedText(other) == expected) << int(other);

            // The key is stored only when present, with the value as it is.
            const ItemRecords items{ItemRecord(), card};
            const PlistDictionary stored = storedRecord([&](CocoaSerialize &s) { s.AddDictionaryBoardC(items); });
            const PlistValue value = stored.value(QString::fromLatin1(field.key));
            // A lookup of a missing key gives a null value. A present but empty text must still
            // give a non-null one, or the two states would merge in the archive.
            EXPECT_EQ(!value.isNull(), expected.has_value());
            if (expected) {
                const bool bytes = value.type() == PlistValue::Type::Bytes;
                EXPECT_EQ(bytes ? value.toBytes() : value.toText().toUtf8(), *expected);
            }

            // And reads back as it was.
            CocoaSerialize s;
            s.AddHeader(QStringLiteral("ver2"));
            s.AddDictionaryBoardC(items);
            // The destination starts without any slots, so the expected size of 2 also shows that
            // the reader creates slot 0 itself before it adds the card.
            ItemRecords loaded;
            ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(CocoaSerialize::LoadBytes(*s.SaveBytes()), 1, loaded));
            ASSERT_EQ(loaded.size(), 2);
            EXPECT_EQ(loaded[1], card);
            EXPECT_EQ(field.get(loaded[1]), expected);
        }
    }
}

TEST(FigureAndGroupArchive, StoredTextsAndFlags)
{
    FigureRecords figures(2);
    figures[1].kind = QStringLiteral("oval");
    figures[1].colorF = -1;
    figures[1].x1 = -40;
    figures[1].selected = true;
    const PlistDictionary d = storedRecord([&](CocoaSerialize &s) { s.AddDictionaryBoardD(figures); });
    // Just the four fields set above are stored; fields left absent get no key, not a zero or an
    // empty text.
    EXPECT_EQ(d.size(), 4);
    EXPECT_EQ(d.value(u"colorF").toText(), QStringLiteral("-1"));
    EXPECT_EQ(d.value(u"x1").toText(), QStringLiteral("-40"));
    EXPECT_EQ(d.value(u"selected").toText(), QStringLiteral("1"));

    // The unknown key "other" must be skipped without failing the record, and the second group has
    // no gnam, which has to stay absent.
    const ArchiveRoot root = archiveWith({dictOf({{"gno", t("1")}, {"gact", t("0")}, {"gnam", t("A")}, {"other", t("x")}}),
                                          dictOf({{"gno", t("2")}, {"gact", t("2")}})});
    GroupRecords groups; // no group 0 at all: the slot is made empty
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardG(root, 1, groups));
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0], GroupRecord());
    EXPECT_EQ(groups[1].gnam, QStringLiteral("A"));
    EXPECT_EQ(groups[1].gact, false);
    EXPECT_EQ(groups[2].gact, true);
    EXPECT_FALSE(groups[2].gnam);
}

namespace {

// The entry is filled beyond what a single kind stores, so the keys that appear in the archive
// show the choice made for that kind. gno and enco are set although none of the kinds tested
// writes them.
PartEntry part(const char *kind)
{
    PartEntry e;
    e.kind = t(kind);
    e.frame = 1;
    e.bkclr = 16777215;
    e.locked = true;
    e.effect = false;
    e.uflg = 0;
    e.x = 10;
    e.y = -5;
    e.w = 100;
    e.h = 50;
    e.Sx = 3;
    e.Sy = 4;
    e.scale = 80;
    // Tab is the separator inside the packed info, xywh and SxSy texts. item has a key of its own,
    // so its tab and newline must survive unchanged.
    e.item = t("line 1\tcol\nline 2");
    e.path = t("/tmp/file");
    e.itemA = QByteArray("styled");
    e.gno = 2;
    e.enco = t("auto");
    return e;
}

} // namespace

TEST(PartEntryArchive, KeysByKind)
{
    const struct {
        const char *kind;
        QStringList keys;
    } cases[] = {
        {"text", {"info", "xywh", "SxSy", "item", "itemA"}},
        {"text2", {"info", "xywh", "SxSy", "item", "itemA"}},
        {"pict", {"info", "xywh", "SxSy", "scale"}},
        {"textFile", {"info", "xywh", "SxSy", "path"}},
        {"mailFile", {"info", "xywh", "SxSy", "path"}},
        {"binder", {"info", "xywh", "SxSy", "path"}},
        {"tbloFile", {"info", "xywh", "SxSy", "path", "scale"}},
        {"pictFile", {"info", "xywh", "SxSy", "path", "scale"}},
        // Another kind, even one differing only in letter case, is an empty dictionary.
        {"someday", {}},
        {"Text", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        PartEntries entries{PartEntry(), part(c.kind)};
        // The order list is indexed by display position and holds entry numbers. Position 0 is a
        // placeholder like entry 0, so this list shows entry 1 at position 1.
        const qint64 order[] = {0, 1};
        const PlistDictionary d = storedRecord([&](CocoaSerialize &s) { s.AddDictionaryFennik(entries, order); });
        QStringList keys;
        for (const auto &[key, value] : d)
            keys.append(key);
        EXPECT_EQ(keys, c.keys) << c.kind;
        if (keys.isEmpty())
            continue;
        // info packs kind, frame, bkclr, locked, effect and uflg in that order, joined by tabs.
        // The flags are written as the words True and False here, not as 1 and 0 as in board
        // records.
        EXPECT_EQ(d.value(u"info").toText(), QString::fromLatin1(c.kind) + QStringLiteral("\t1\t16777215\tTrue\tFalse\t0"));
        EXPECT_EQ(d.value(u"xywh").toText(), QStringLiteral("10\t-5\t100\t50"));
        EXPECT_EQ(d.value(u"SxSy").toText(), QStringLiteral("3\t4"));
    }
}

TEST(PartEntryArchive, DisplayOrderDeletedEntriesAndRoundTrip)
{
    PartEntries entries{PartEntry(), part("text"), part("del"), part("pict"), part("del"), part("text2")};
    entries[5].item = t("fifth");
    // Display positions 1..5 show entries 5, 2, 3, 4, 1; a sixth position lies past the
    // entries and is not visited; a bad number is skipped.
    const qint64 order[] = {0, 5, 2, 3, 99, 1, 3};
    // With six slots, positions 1 to 5 are visited: 5 gives text2, 2 is a "del" entry and is
    // dropped, 3 gives pict, 99 is out of range, and 1 gives text. That makes three dictionaries;
    // visiting the sixth position would store entry 3 a second time.
    EXPECT_EQ(storedArray([&](CocoaSerialize &c) { c.AddDictionaryFennik(entries, order); }).size(), 3u);
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryFennik(entries, order);
    const ArchiveRoot root = CocoaSerialize::LoadBytes(*s.SaveBytes());
    PartEntries loaded(10);
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryFennik(root, 1, loaded));
    ASSERT_EQ(loaded.size(), 4);
    // The archive keeps display order, not entry order, so entry 5 comes back in slot 1. The
    // display order becomes the entry numbering after loading.
    EXPECT_EQ(loaded[1].kind, t("text2"));
    EXPECT_EQ(loaded[1].item, t("fifth"));
    EXPECT_EQ(loaded[2].kind, t("pict"));
    EXPECT_EQ(loaded[3].item, t("line 1\tcol\nline 2"));
    EXPECT_EQ(loaded[3].itemA, QByteArray("styled"));
    // Values come back as text; the Boolean text reads back as the same value.
    EXPECT_EQ(loaded[3].x, t("10"));
    // locked went in as a Boolean and returns as the text "True", so a direct comparison with a
    // Boolean value would fail. partBool accepts the text form and is the way to read such a flag.
    EXPECT_EQ(loaded[3].locked, t("True"));
    EXPECT_TRUE(partBool(loaded[3].locked));
    EXPECT_FALSE(partBool(loaded[3].effect));
    EXPECT_EQ(loaded[3].effStr, t(""));
    // These three were set by part() but are not stored for a text entry, so they return null and
    // not as empty texts.
    EXPECT_TRUE(loaded[3].gno.isNull() && loaded[3].enco.isNull() && loaded[3].path.isNull());
    EXPECT_EQ(loaded[2].scale, t("80"));

    // No entries: an empty array, read back without touching the destination.
    CocoaSerialize none;
    none.AddHeader(QStringLiteral("ver2"));
    none.AddDictionaryFennik(PartEntries(1), {});
    PartEntries kept{PartEntry(), part("text")};
    // Success is reported for an empty array too, so the return value alone does not tell whether
    // the destination was replaced.
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryFennik(CocoaSerialize::LoadBytes(*none.SaveBytes()), 1, kept));
    EXPECT_EQ(kept.size(), 2);
}

TEST(PartEntryArchive, AnEntryOfAnotherKindReadsBackWithoutKeysInItsPlace)
{
    // An unknown kind is treated differently from "del": it still takes up a place as an empty
    // dictionary, so pict stays in slot 3 and the positions after it do not shift.
    PartEntries entries{PartEntry(), part("text"), part("someday"), part("pict")};
    const qint64 order[] = {0, 1, 2, 3};
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryFennik(entries, order);
    PartEntries loaded;
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryFennik(CocoaSerialize::LoadBytes(*s.SaveBytes()), 1, loaded));
    ASSERT_EQ(loaded.size(), 4);
    EXPECT_EQ(loaded[1].kind, t("text"));
    EXPECT_EQ(loaded[2], PartEntry());
    EXPECT_EQ(loaded[3].kind, t("pict"));
}

TEST(PartEntryArchive, ShortPackedValuesAndUnknownKeys)
{
    // The first record has packed texts with too few parts, the second has parts that are there
    // but empty. Missing and empty parts must lead to the same defaults.
    const ArchiveRoot root = archiveWith({
        dictOf({{"info", t("text")}, {"xywh", t("1\t2")}, {"effStr", t("x")}, {"thumb", t("y")}}),
        dictOf({{"info", t("pict\t\t\t\t1\t")}, {"SxSy", t("")}}),
    });
    PartEntries entries;
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryFennik(root, 1, entries));
    ASSERT_EQ(entries.size(), 3);
    const PartEntry &a = entries[1];
    EXPECT_EQ(a.kind, t("text"));
    EXPECT_EQ(a.frame, t(""));
    EXPECT_EQ(a.bkclr, t(""));
    // Missing parts get defaults by field: the flags become a real false and uflg a real 0, while
    // frame, bkclr and the coordinates become empty text.
    EXPECT_EQ(a.locked, PlistValue(false));
    EXPECT_EQ(a.effect, PlistValue(false));
    EXPECT_EQ(a.uflg, PlistValue(0));
    EXPECT_EQ(a.effStr, t(""));
    EXPECT_EQ(a.x, t("1"));
    EXPECT_EQ(a.w, t(""));
    EXPECT_EQ(a.h, t(""));
    const PartEntry &b = entries[2];
    EXPECT_EQ(b.locked, PlistValue(false));
    // Split at the tabs, the info text gives pict, three empty parts, "1" and a last empty part.
    // The fifth part is effect, which keeps its text form, while the empty fourth and sixth parts
    // give locked false and uflg 0.
    EXPECT_EQ(b.effect, t("1"));
    EXPECT_TRUE(partBool(b.effect));
    EXPECT_EQ(b.uflg, PlistValue(0));
    EXPECT_EQ(b.Sx, t(""));
    EXPECT_EQ(b.Sy, t(""));
    // A packed key that is missing altogether leaves its fields null, whereas the empty SxSy text
    // above sets both of its fields to empty text.
    EXPECT_TRUE(b.x.isNull());
}

TEST(ItemRecordArchive, EveryNumberRoundTripsWithAbsentKeptApart)
{
    // Each value in one field at a time, the others absent: the extremes of the stored range,
    // zero, and absence itself must all read back as they were written.
    const std::optional<qint64> values[] = {std::numeric_limits<qint64>::min(), -1, 0, 1,
                                            std::numeric_limits<qint64>::max(), std::nullopt};
    PackedOptional<qint64> ItemRecord::*const fields[] = {&ItemRecord::gno, &ItemRecord::frame, &ItemRecord::bkclr,
                                                          &ItemRecord::x,   &ItemRecord::y,     &ItemRecord::w,
                                                          &ItemRecord::h,   &ItemRecord::uflg,  &ItemRecord::scale};
    // Nine fields with six values each give 54 records after the slot 0 placeholder. All of them
    // go through a single archive, so an error that shifts records would show as well.
    ItemRecords items{ItemRecord()};
    for (const auto field : fields) {
        for (const auto &value : values) {
            ItemRecord r;
            r.kind = QStringLiteral("text");
            r.*field = value;
            items.append(r);
        }
    }
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddDictionaryBoardC(items);
    const ArchiveRoot root = CocoaSerialize::LoadBytes(*s.SaveBytes());
    ASSERT_TRUE(root);
    ItemRecords read{ItemRecord()};
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 1, read));
    ASSERT_EQ(read.size(), items.size());
    for (qsizetype n = 1; n < items.size(); ++n) {
        EXPECT_EQ(read[n], items[n]) << n;
        // Each number is also compared by itself, as a plain optional, so the check does not rest
        // on the record's own equality alone, and a present 0 cannot pass for an absent value.
        for (const auto field : fields)
            EXPECT_EQ(std::optional<qint64>(read[n].*field), std::optional<qint64>(items[n].*field)) << n;
    }
}

TEST(ItemRecordExtras, ClearedExtrasEqualNoneAndCopiesAreApart)
{
    ItemRecord plain;
    ItemRecord cleared;
    // Setting an extra and clearing it again must leave no trace that equality can see, or a
    // record edited back to its first state would count as changed.
    cleared.setEffStr(QStringLiteral("shade"));
    cleared.setEffStr(std::nullopt);
    EXPECT_EQ(cleared, plain);

    ItemRecord original;
    original.setStyle(QByteArray("runs"));
    original.setEffect(false); // present and false is not absent
    ItemRecord copy = original;
    EXPECT_EQ(copy, original);
    // A change on either side must not reach the other: first the copy gets a new style and the
    // original keeps "runs", then the original's effect is cleared and the copy keeps its false.
    copy.setStyle(QByteArray("other"));
    EXPECT_EQ(original.style(), QByteArray("runs"));
    EXPECT_NE(copy, original);
    original.setEffect(std::nullopt);
    EXPECT_EQ(copy.effect(), false);
    EXPECT_FALSE(original.effect());
}
