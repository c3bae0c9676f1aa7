// The item, figure and group arrays of a document archive. Every value is stored as text:
// numbers as decimal integers, flags as "1" or "0", the styled text of a card as data. A key
// that a record lacks is not stored, and an archived key that is missing stays missing.
#include "document/archive/cocoaserialize.h"
#include "document/archive/cocoaserialize_p.h"

#include <array>
#include <span>
#include <variant>

namespace pinloft {

namespace {

template<class R>
using Member = std::variant<std::optional<QString> R::*, OptionalText<QString> R::*, std::optional<qint64> R::*,
                            PackedOptional<qint64> R::*, std::optional<bool> R::*, std::optional<QByteArray> R::*,
                            OptionalText<QByteArray> R::*>;

template<class R>
struct Field {
    QLatin1StringView key;
    Member<R> member;
};

// The keys in the order in which they are written. Constant, so that the loops over a
// record's fields, unrolled, know each field's kind where it is read: no dispatch per field of
// every record.
constexpr Field<ItemRecord> kItemFields[] = {
    {QLatin1StringView("itemA"), &ItemRecord::itemA}, {QLatin1StringView("kind"), &ItemRecord::kind},
    {QLatin1StringView("item"), &ItemRecord::item},   {QLatin1StringView("path"), &ItemRecord::path},
    {QLatin1StringView("enco"), &ItemRecord::enco},   {QLatin1StringView("gno"), &ItemRecord::gno},
    {QLatin1StringView("frame"), &ItemRecord::frame}, {QLatin1StringView("bkclr"), &ItemRecord::bkclr},
    {QLatin1StringView("x"), &ItemRecord::x},         {QLatin1StringView("y"), &ItemRecord::y},
    {QLatin1StringView("w"), &ItemRecord::w},         {QLatin1StringView("h"), &ItemRecord::h},
    {QLatin1StringView("uflg"), &ItemRecord::uflg},   {QLatin1StringView("scale"), &ItemRecord::scale},
    {QLatin1StringView("selected"), &ItemRecord::selected},
    {QLatin1StringView("locked"), &ItemRecord::locked},
};

constexpr Field<FigureRecord> kFigureFields[] = {
    {QLatin1StringView("kind"), &FigureRecord::kind},   {QLatin1StringView("gno"), &FigureRecord::gno},
    {QLatin1StringView("x1"), &FigureRecord::x1},       {QLatin1StringView("x2"), &FigureRecord::x2},
    {QLatin1StringView("y1"), &FigureRecord::y1},       {QLatin1StringView("y2"), &FigureRecord::y2},
    {QLatin1StringView("pen"), &FigureRecord::pen},     {QLatin1StringView("color"), &FigureRecord::color},
    {QLatin1StringView("colorF"), &FigureRecord::colorF},
    {QLatin1StringView("selected"), &FigureRecord::selected},
};

constexpr Field<GroupRecord> kGroupFields[] = {
    {QLatin1StringView("gnam"), &GroupRecord::gnam},
    {QLatin1StringView("gno"), &GroupRecord::gno},
    {QLatin1StringView("gact"), &GroupRecord::gact},
};

// The text a record holds under a text field, null where the field is no text or missing.
template<class R>
const QString *textOf(const R &record, const Member<R> &member)
{
    if (const auto text = std::get_if<std::optional<QString> R::*>(&member))
        return (record.**text) ? &*(record.**text) : nullptr;
    if (const auto text = std::get_if<OptionalText<QString> R::*>(&member))
        return (record.**text) ? &*(record.**text) : nullptr;
    return nullptr;
}

template<class R, size_t N>
std::array<QLatin1StringView, N> keysOf(const Field<R> (&fields)[N])
{
    std::array<QLatin1StringView, N> keys;
    for (size_t i = 0; i < N; ++i)
        keys[i] = fields[i].key;
    return keys;
}

// How many records ahead of the one being written the texts and numbers of a record are
// looked up in the archiver's tables; the characters of its texts are fetched twice as far
// ahead, so that the hashing of them finds them in the cache, and the record itself three times
// as far, so that finding its texts does not wait on it: between the tables and the output the
// loop touches too much for the processor to see the records' walk and fetch it ahead.
constexpr qsizetype kLookAhead = 4;

// The archived array of records 1 to the last; skipKey(record) names a key to leave out.
template<class R, size_t N, class Skip>
KeyedArchiver::Uid archiveArray(KeyedArchiver &a, const QList<R> &records, const Field<R> (&fields)[N],
                                Skip skipKey)
{
    a.expectDictionaries(size_t(std::max<qsizetype>(records.size() - 1, 0)), N);
    const KeyedArchiver::Uid array = a.reserve();
    std::array<KeyedArchiver::Uid, N> keyUids;
    for (size_t f = 0; f < N; ++f)
        keyUids[f] = a.text(QString(fields[f].key));
    const KeyedArchiver::Uid yes = a.text(QStringLiteral("1"));
    const KeyedArchiver::Uid no = a.text(QStringLiteral("0"));

    // The text hashes of the record being written and of those looked up ahead, by record
    // number modulo their count.
    constexpr qsizetype kRing = kLookAhead + 1;
    std::array<std::array<size_t, N>, kRing> hashes{};
    const auto lookAhead = [&](qsizetype i) {
        if (i + 2 * kLookAhead < records.size()) {
            // Every cache line of the record: its fields are read wherever they lie.
            const char *record = reinterpret_cast<const char *>(records.constData() + i + 2 * kLookAhead);
            for (size_t line = 0; line < sizeof(R); line += 64)
                __builtin_prefetch(record + line);
        }
        if (i + kLookAhead < records.size()) {
            const R &later = records[i + kLookAhead];
#pragma GCC unroll 16
            for (size_t f = 0; f < N; ++f) {
                if (const QString *value = textOf(later, fields[f].member))
                    KeyedArchiver::fetchText(*value);
            }
        }
        if (i >= records.size())
            return;
        const R &record = records[i];
#pragma GCC unroll 16
        for (size_t f = 0; f < N; ++f) {
            if (const QString *value = textOf(record, fields[f].member)) {
                hashes[size_t(i % kRing)][f] = a.expectText(*value);
            } else if (const auto number = std::get_if<std::optional<qint64> R::*>(&fields[f].member)) {
                if (const auto &value = record.**number)
                    a.expectDecimal(*value);
            } else if (const auto packed = std::get_if<PackedOptional<qint64> R::*>(&fields[f].member)) {
                if (const auto &value = record.**packed)
                    a.expectDecimal(*value);
            }
        }
    };
    for (qsizetype i = 1; i <= kLookAhead; ++i)
        lookAhead(i);

    // A record's keys and values fit arrays of the field count: no growth checks per field.
    std::array<KeyedArchiver::Uid, N> keys, values;
    std::vector<KeyedArchiver::Uid> items;
    items.reserve(size_t(std::max<qsizetype>(records.size() - 1, 0)));
    for (qsizetype i = 1; i < records.size(); ++i) {
        lookAhead(i + kLookAhead);
        const R &record = records[i];
        const auto &hash = hashes[size_t(i % kRing)];
        const QLatin1StringView skip = skipKey(record);
        const KeyedArchiver::Uid dict = a.reserve();
        size_t count = 0;
#pragma GCC unroll 16
        for (size_t f = 0; f < N; ++f) {
            if (fields[f].key == skip)
                continue;
            std::visit(
                [&](auto member) {
                    const auto &value = record.*member;
                    if (!value)
                        return;
                    using T = std::decay_t<decltype(*value)>;
                    keys[count] = keyUids[f];
                    if constexpr (std::is_same_v<T, QString>)
                        values[count] = a.text(*value, hash[f]);
                    else if constexpr (std::is_same_v<T, qint64>)
                        values[count] = a.decimal(*value);
                    else if constexpr (std::is_same_v<T, bool>)
                        values[count] = *value ? yes : no;
                    else
                        values[count] = a.bytes(*value);
                    ++count;
                },
                fields[f].member);
        }
        a.setDictionary(dict, std::span(keys.data(), count), std::span(values.data(), count));
        items.push_back(dict);
    }
    a.setArray(array, items);
    return array;
}

template<class R>
QLatin1StringView noSkip(const R &)
{
    return {};
}

template<class R, size_t N>
bool restoreRecords(const ArchiveRoot &root, qint64 index, QList<R> &records, const Field<R> (&fields)[N])
{
    static const auto keys = keysOf(fields);
    // Each thread that fills records takes a copy, with a text cache of its own.
    return serialize::restoreDictionaries(root, index, records, keys,
                                          [&fields, texts = serialize::TextCache()](
                                              R &record, int field, const ArchivedObject &value) mutable {
        std::visit(
            [&](auto member) {
                auto &target = record.*member;
                using T = std::decay_t<decltype(*target)>;
                if constexpr (std::is_same_v<T, QString>) {
                    if (value.isText())
                        target = texts.text(value);
                } else if constexpr (std::is_same_v<T, qint64>) {
                    target = serialize::integerOf(value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    target = serialize::integerOf(value) >= 1;
                } else if (value.kind() == ArchivedObject::Kind::Bytes) {
                    target = value.sharedBytes(); // styled text: no copy of each card's own
                }
            },
            fields[field].member);
    });
}

} // namespace

void CocoaSerialize::AddDictionaryBoardC(const ItemRecords &items)
{
    append(items);
}

void CocoaSerialize::AddDictionaryBoardD(const FigureRecords &figures)
{
    append(figures);
}

void CocoaSerialize::AddDictionaryBoardG(const GroupRecords &groups)
{
    append(groups);
}

KeyedArchiver::Uid serialize::archiveRecords(KeyedArchiver &archiver, const ItemRecords &items)
{
    // A card with styled text is stored without its plain text.
    return archiveArray(archiver, items, kItemFields, [](const ItemRecord &record) {
        return record.itemA ? QLatin1StringView("item") : QLatin1StringView();
    });
}

KeyedArchiver::Uid serialize::archiveRecords(KeyedArchiver &archiver, const FigureRecords &figures)
{
    return archiveArray(archiver, figures, kFigureFields, noSkip<FigureRecord>);
}

KeyedArchiver::Uid serialize::archiveRecords(KeyedArchiver &archiver, const GroupRecords &groups)
{
    return archiveArray(archiver, groups, kGroupFields, noSkip<GroupRecord>);
}

bool CocoaSerialize::RestoreDictionaryBoardC(const ArchiveRoot &root, qint64 index, ItemRecords &items)
{
    return restoreRecords(root, index, items, kItemFields);
}

bool CocoaSerialize::RestoreDictionaryBoardD(const ArchiveRoot &root, qint64 index, FigureRecords &figures)
{
    return restoreRecords(root, index, figures, kFigureFields);
}

bool CocoaSerialize::RestoreDictionaryBoardG(const ArchiveRoot &root, qint64 index, GroupRecords &groups)
{
    return restoreRecords(root, index, groups, kGroupFields);
}

} // namespace pinloft
