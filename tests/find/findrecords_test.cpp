#include "common/attributedstring.h"
#include "document/attributedarchive.h"
#include "document/cocoaserialize.h"
#include "find/finditems.h"
#include "find/findrecords.h"
#include "platform/bplistwriter.h"

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

PlistValue uid(quint64 v)
{
    return PlistValue(PlistUid{v});
}

PlistValue text(const QString &s)
{
    return PlistValue(s);
}

PlistValue dict(std::initializer_list<std::pair<const char *, PlistValue>> entries)
{
    PlistDictionary d;
    for (const auto &[k, v] : entries)
        d.append(QString::fromUtf8(k), v);
    return PlistValue(d);
}

PlistValue uids(std::initializer_list<quint64> values)
{
    PlistArray out;
    for (const quint64 v : values)
        out.push_back(uid(v));
    return PlistValue(out);
}

// A document archive made by hand, in the forms Cocoa writes besides ours: texts and data in
// their mutable wrappers, keys in any order, a kind in UTF-16, nil and a record that is no
// dictionary. Records 2 and 8 hold the same keys in other orders, so a reader that takes the
// key positions of one record for the next gives the wrong kind or text.
struct HandMadeDocument {
    PlistArray objects{text(QStringLiteral("$null"))};
    quint64 add(PlistValue v)
    {
        objects.push_back(std::move(v));
        return objects.size() - 1;
    }
    quint64 classOf(const char *name)
    {
        return add(dict({{"$classname", text(QString::fromLatin1(name))},
                         {"$classes", PlistValue(PlistArray{text(QString::fromLatin1(name))})}}));
    }

    QByteArray archive(const char *recordClass = "NSMutableDictionary", const QString &tag = QStringLiteral("ver2"))
    {
        const quint64 root = add({});
        const quint64 array = classOf("NSMutableArray");
        const quint64 records = classOf(recordClass);
        const quint64 mutableString = classOf("NSMutableString");
        const quint64 mutableData = classOf("NSMutableData");
        const quint64 kind = add(text(QStringLiteral("kind")));
        const quint64 item = add(text(QStringLiteral("item")));
        const quint64 itemA = add(text(QStringLiteral("itemA")));
        const quint64 x = add(text(QStringLiteral("x")));
        const quint64 textKind = add(text(QStringLiteral("text")));
        const quint64 wrappedKind = add(dict({{"NS.string", text(QStringLiteral("text"))}, {"$class", uid(mutableString)}}));
        const auto styled = [&](const QString &s) { return EncodeNSData(gAttrStringGenFromText(s), 0); };
        const quint64 apple = add(dict({{"$class", uid(mutableData)}, {"NS.data", PlistValue(styled(QStringLiteral("りんご")))}}));
        const quint64 orange = add(PlistValue(styled(QStringLiteral("みかん"))));
        const quint64 banana = add(dict({{"NS.string", text(QStringLiteral("Banana"))}, {"$class", uid(mutableString)}}));
        const quint64 photo = add(text(QStringLiteral("写真")));
        const quint64 number = add(PlistValue(qint64(12)));
        const auto record = [&](std::initializer_list<quint64> keys, std::initializer_list<quint64> values) {
            return add(dict({{"NS.keys", uids(keys)}, {"NS.objects", uids(values)}, {"$class", uid(records)}}));
        };
        const quint64 r1 = record({itemA, kind, x}, {apple, wrappedKind, number});
        const quint64 r2 = record({kind, item, x}, {textKind, banana, number});
        const quint64 r3 = record({kind}, {photo});
        const quint64 r4 = record({kind, item}, {0, banana});
        const quint64 r5 = add(text(QStringLiteral("no record")));
        const quint64 r6 = record({kind, item}, {textKind, number});
        const quint64 r7 = record({itemA, kind, x}, {orange, textKind, number});
        const quint64 r8 = record({item, kind, x}, {textKind, banana, number});
        const quint64 r9 = record({kind, item, x}, {textKind, banana, number});
        const quint64 header = add(dict({{"NS.objects", PlistValue(PlistArray{uid(add(text(tag)))})}, {"$class", uid(array)}}));
        const quint64 empty = add(dict({{"$class", uid(array)}}));
        const quint64 list = add(dict({{"NS.objects", uids({r1, r2, r3, r4, r5, r6, r7, r8, r9})}, {"$class", uid(array)}}));
        objects[root] = dict({{"NS.objects", uids({header, empty, empty, empty, empty, list})}, {"$class", uid(array)}});
        return bplist::write(dict({{"$version", PlistValue(100000)},
                                   {"$archiver", text(QStringLiteral("NSKeyedArchiver"))},
                                   {"$top", dict({{"root", uid(root)}})},
                                   {"$objects", PlistValue(objects)}}));
    }
};

QStringList summary(const FindDocument &doc)
{
    QStringList out;
    for (qint64 n = 1; n <= doc.pCIcnt; ++n)
        out << doc.pCItem[n].kind + u':' + doc.pCItem[n].text;
    return out;
}

} // namespace

TEST(FindRecords, ReadsWrappedAndReorderedRecordsAsTheUnarchiverDoes)
{
    const QStringList expected{"text:りんご", "text:Banana", "写真:", ":", ":", "text:", "text:みかん", "Banana:", "text:Banana"};
    const QByteArray archive = HandMadeDocument().archive();
    const std::optional<FindDocument> quick = readFindRecords(archive);
    ASSERT_TRUE(quick);
    EXPECT_EQ(summary(*quick), expected);
    EXPECT_EQ(quick->pCItem.size(), expected.size() + 1);
    // Records naming one stored text share one copy of it: a crafted archive naming a large
    // text from thousands of records costs its size once.
    EXPECT_EQ(quick->pCItem[2].text.constData(), quick->pCItem[9].text.constData());

    // The unarchiver, which the quick reader stands in for, reads the same records.
    const ArchiveRoot root = CocoaSerialize::LoadBytes(archive);
    ASSERT_TRUE(root);
    const ArchivedObject records = archiveElement(root, 5);
    QStringList unarchived;
    for (qsizetype i = 0; i < records.count(); ++i) {
        const ArchivedObject r = records.at(i);
        const QString kind = r.value(u"kind").toText();
        const ArchivedObject item = r.value(u"item");
        QString plain;
        if (kind == u"text")
            plain = item.isText() ? item.toText() : attributedPlainText(r.value(u"itemA").toBytes()).value_or(QString());
        unarchived << kind + u':' + plain;
    }
    EXPECT_EQ(unarchived, expected);
}

TEST(FindRecords, LeavesWhatItCannotReadToTheUnarchiver)
{
    // A record of a class the unarchiver refuses: the whole archive is unreadable, and the
    // quick reader must not find cards in it.
    const QByteArray refused = HandMadeDocument().archive("NSSet");
    EXPECT_FALSE(readFindRecords(refused));
    FindDocument doc;
    FindContent2II(refused, doc);
    EXPECT_EQ(doc.pCIcnt, 0);

    // Not a binary property list, or cut short: left to the unarchiver.
    const QByteArray whole = HandMadeDocument().archive();
    EXPECT_FALSE(readFindRecords(QByteArray("<?xml version=\"1.0\"?><plist/>")));
    EXPECT_FALSE(readFindRecords(whole.left(whole.size() - 40)));

    // Another format's tag: a document with no cards, as before.
    const std::optional<FindDocument> other = readFindRecords(HandMadeDocument().archive("NSMutableDictionary", "ver9"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->pCIcnt, 0);
}
