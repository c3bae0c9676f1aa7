// The part entries of the clip set: one dictionary per entry that is not deleted, in display
// order. "info", "xywh" and "SxSy" pack several values into one text, joined by TABs; every
// value is text except the styled text, which is data. Read back, values stay text.
#include "document/archive/cocoaserialize.h"
#include "document/archive/cocoaserialize_p.h"
#include "document/archive/partentryfields.h"
#include "document/model/cardkinds.h"

#include <algorithm>

namespace pinloft {

namespace {

const QString kTab = QStringLiteral("\t");

QString packed(std::initializer_list<const PlistValue *> values)
{
    QStringList fields;
    for (const PlistValue *v : values)
        fields.append(partText(*v));
    return fields.join(kTab);
}

bool isOneOf(const QString &kind, std::initializer_list<QLatin1StringView> kinds)
{
    for (const QLatin1StringView k : kinds) {
        if (kind == k)
            return true;
    }
    return false;
}

// One of the ten card kinds (a deleted slot is never written).
bool isKnownKind(const QString &kind)
{
    return kind != cardkind::Deleted
        && std::any_of(cardkind::All.begin(), cardkind::All.end(), [&](QLatin1StringView k) { return kind == k; });
}

PlistValue entryDictionary(const PartEntry &e, const QString &kind)
{
    PlistDictionary dict;
    // An entry of another kind is an empty dictionary: it keeps its place, and with it the
    // numbers of the thumbnails after it, but nothing of its own.
    if (!isKnownKind(kind))
        return PlistValue(std::move(dict));
    dict.append(QStringLiteral("info"), packed({&e.kind, &e.frame, &e.bkclr, &e.locked, &e.effect, &e.uflg}));
    dict.append(QStringLiteral("xywh"), packed({&e.x, &e.y, &e.w, &e.h}));
    dict.append(QStringLiteral("SxSy"), packed({&e.Sx, &e.Sy}));
    if (isOneOf(kind, {QLatin1StringView("text"), QLatin1StringView("text2")})) {
        dict.append(QStringLiteral("item"), partText(e.item));
        if (e.itemA)
            dict.append(QStringLiteral("itemA"), *e.itemA);
        return PlistValue(std::move(dict));
    }
    const bool hasPath = isOneOf(kind, {QLatin1StringView("textFile"), QLatin1StringView("child"),
                                        QLatin1StringView("binder"), QLatin1StringView("webFile"),
                                        QLatin1StringView("mailFile"), QLatin1StringView("pictFile"),
                                        QLatin1StringView("tbloFile")});
    const bool hasScale = isOneOf(kind, {QLatin1StringView("pict"), QLatin1StringView("pictFile"),
                                         QLatin1StringView("tbloFile")});
    if (hasPath)
        dict.append(QStringLiteral("path"), partText(e.path));
    if (hasScale)
        dict.append(QStringLiteral("scale"), partText(e.scale));
    return PlistValue(std::move(dict));
}

enum Key { Info, Xywh, SxSy, Item, ItemA, Scale, Path };
const QLatin1StringView kKeys[] = {QLatin1StringView("info"), QLatin1StringView("xywh"),
                                   QLatin1StringView("SxSy"), QLatin1StringView("item"),
                                   QLatin1StringView("itemA"), QLatin1StringView("scale"),
                                   QLatin1StringView("path")};

void restoreKey(PartEntry &e, int key, const ArchivedObject &value)
{
    if (key == ItemA) {
        if (value.kind() == ArchivedObject::Kind::Bytes)
            e.itemA = value.toBytes();
        return;
    }
    if (!value.isText())
        return;
    const QString text = value.toText();
    switch (key) {
    case Info:
        gPartEntryReadInfo(e, text);
        break;
    case Xywh:
        gPartEntryReadXywh(e, text);
        break;
    case SxSy:
        gPartEntryReadSxSy(e, text);
        break;
    case Item:
        e.item = text;
        break;
    case Scale:
        e.scale = text;
        break;
    case Path:
        e.path = text;
        break;
    }
}

} // namespace

void CocoaSerialize::AddDictionaryFennik(const PartEntries &entries, std::span<const qint64> order)
{
    PlistArray array;
    for (qsizetype position = 1; position < entries.size(); ++position) {
        // An order position that names no entry is skipped rather than trusted.
        if (size_t(position) >= order.size())
            break;
        const qint64 number = order[size_t(position)];
        if (number < 1 || number >= entries.size())
            continue;
        const PartEntry &entry = entries[qsizetype(number)];
        const QString kind = partText(entry.kind);
        if (kind == u"del")
            continue;
        array.push_back(entryDictionary(entry, kind));
    }
    append(PlistValue(std::move(array)));
}

bool CocoaSerialize::RestoreDictionaryFennik(const ArchiveRoot &root, qint64 index, PartEntries &entries)
{
    return serialize::restoreDictionaries(root, index, entries, kKeys, restoreKey);
}

} // namespace pinloft
