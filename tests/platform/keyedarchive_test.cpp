/*
 * Checks keyed archives in both directions: that the writer produces the expected object table,
 * and that the reader accepts sound archives and refuses damaged ones. The small helpers build a
 * "$objects" list by hand, and archiveOf wraps it into a binary property list, so the reader gets
 * input that KeyedArchiver had no part in. References are plain positions in that list, so the
 * tests that swap one object for a damaged one rely on the order wrapperObjects gives. Later tests
 * build larger lists by index arithmetic, charge one archive's budget from several threads, and
 * drive the archiver call by call.
 */
#include "platform/bplistreader.h"
#include "platform/bplistwriter.h"
#include "platform/keyedarchive.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

using namespace pinloft;

namespace {

// A reference is a value type of its own, not an integer: uid(3) points at object 3, while
// PlistValue(3) in the same place is one of the damaged cases below.
PlistValue uid(quint64 v)
{
    return PlistValue(PlistUid{v});
}

PlistValue text(const char *s)
{
    return PlistValue(QString::fromUtf8(s));
}

PlistValue dict(std::initializer_list<std::pair<const char *, PlistValue>> entries)
{
    PlistDictionary d;
    for (const auto &[k, v] : entries)
        d.append(QString::fromUtf8(k), v);
    return PlistValue(d);
}

// The chain runs from the class itself to its root ancestor, and its first name doubles as
// "$classname". It must hold at least one name, because front() is taken without a check.
PlistValue classEntry(std::initializer_list<const char *> chain)
{
    PlistArray names;
    for (const char *n : chain)
        names.push_back(text(n));
    return dict({{"$classname", names.front()}, {"$classes", PlistValue(names)}});
}

// An archive made by hand from its "$objects".
QByteArray archiveOf(const PlistArray &objects, quint64 root = 1, const char *archiver = "NSKeyedArchiver")
{
    // The root defaults to object 1 because object 0 is "$null" in the lists made here. Passing
    // another root or archiver name makes an archive that is damaged in that one respect.
    return bplist::write(dict({{"$version", PlistValue(100000)},
                               {"$archiver", text(archiver)},
                               {"$top", dict({{"root", uid(root)}})},
                               {"$objects", PlistValue(objects)}}));
}

// An array of the wrapper forms Cocoa writes: mutable strings and data, dates,
// dictionaries with key and object lists, a nil element and plain values.
PlistArray wrapperObjects()
{
    // Positions matter here: 1 is the root array, 2 its class, 3 the plain string, 4 and 5 the
    // string wrapper and its class, 6 the plain data, 7 and 8 wrapped data, 9 to 13 the dictionary
    // with its keys, one value and class, 14 the number, 15 and 16 the date. Object 3 is used
    // twice, by the root array and by the dictionary. Inserting an object in the middle shifts
    // every later reference and the indexes the damage cases use.
    return {
        text("$null"),
        dict({{"NS.objects", PlistValue(PlistArray{uid(3), uid(4), uid(6), uid(7), uid(9), uid(0), uid(14), uid(15)})},
              {"$class", uid(2)}}),
        classEntry({"NSArray", "NSObject"}),
        text("plain"),
        dict({{"$class", uid(5)}, {"NS.string", text("可変の文字列")}}),
        classEntry({"NSMutableString", "NSString", "NSObject"}),
        PlistValue(QByteArray("raw")),
        dict({{"NS.data", PlistValue(QByteArray("wrapped"))}, {"$class", uid(8)}}),
        classEntry({"NSMutableData", "NSData", "NSObject"}),
        dict({{"NS.keys", PlistValue(PlistArray{uid(10), uid(11)})},
              {"NS.objects", PlistValue(PlistArray{uid(12), uid(3)})},
              {"$class", uid(13)}}),
        text("kind"),
        text("x"),
        text("text"),
        classEntry({"NSDictionary", "NSObject"}),
        PlistValue(qint64(4294967295)),
        dict({{"NS.time", PlistValue(289127107.0)}, {"$class", uid(16)}}),
        classEntry({"NSDate", "NSObject"}),
    };
}

// The ASSERT macros return from this helper alone, so a caller carries on after a failure here.
void expectWrapperRoot(const std::shared_ptr<const KeyedUnarchiver> &archive)
{
    ASSERT_TRUE(archive);
    const ArchivedObject root = archive->root();
    ASSERT_TRUE(root.isArray());
    // The nil element counts: uid(0) keeps its place as element 5, so the number and the date
    // after it stay at 6 and 7.
    ASSERT_EQ(root.count(), 8);
    EXPECT_EQ(root.at(0).toText(), QStringLiteral("plain"));
    EXPECT_EQ(root.at(1).toText(), QStringLiteral("可変の文字列"));
    EXPECT_EQ(root.at(2).toBytes(), QByteArray("raw"));
    EXPECT_EQ(root.at(3).toBytes(), QByteArray("wrapped"));
    // The same bytes where they lie, plain or wrapped; nothing of a text.
    EXPECT_EQ(root.at(2).bytesView().toByteArray(), QByteArray("raw"));
    EXPECT_EQ(root.at(3).bytesView().toByteArray(), QByteArray("wrapped"));
    EXPECT_TRUE(root.at(0).bytesView().isNull());
    EXPECT_EQ(root.at(4).value(u"kind").toText(), QStringLiteral("text"));
    // The value of "x" is object 3, the same one as element 0, so an object reached by two routes
    // has to read the same on both.
    EXPECT_EQ(root.at(4).value(u"x").toText(), QStringLiteral("plain"));
    EXPECT_EQ(root.at(5).kind(), ArchivedObject::Kind::Null);
    // This is the largest unsigned 32-bit number; a reader that narrowed it to a signed 32-bit
    // integer would give -1.
    EXPECT_EQ(root.at(6).toInteger(), 4294967295);
    // NS.time counts seconds from the start of 2001 in UTC. 289127107 is 3346 days (289094400 s)
    // plus 32707 s, which is 9:05:07 on 1 March 2010.
    EXPECT_EQ(root.at(7).toDate().toDateTime(), QDateTime(QDate(2010, 3, 1), QTime(9, 5, 7), Qt::UTC));
    // A position past the end gives an invalid object, which is something other than the valid
    // object of kind Null at position 5.
    EXPECT_FALSE(root.at(8).isValid());
}

} // namespace

// The written bytes are first taken apart with the plain property list reader, so that a mistake
// shared by archiver and unarchiver cannot hide in the round trip that follows.
TEST(KeyedArchive, WritesTheCocoaStructure)
{
    PlistDictionary record;
    record.append(QStringLiteral("kind"), QStringLiteral("text"));
    const PlistValue root(PlistArray{PlistValue(PlistArray{text("ver2")}), PlistValue(record),
                                     PlistValue(QByteArray("bytes")), PlistValue(PlistDate{10.0})});
    const std::optional<QByteArray> bytes = keyedarchive::write(root);
    ASSERT_TRUE(bytes);
    const std::optional<PlistValue> top = bplist::read(*bytes);
    ASSERT_TRUE(top);
    const PlistDictionary &d = top->dictionary();
    EXPECT_EQ(d.value(u"$archiver").toText(), QStringLiteral("NSKeyedArchiver"));
    EXPECT_EQ(d.value(u"$version").toInteger(), 100000);
    // The root comes directly after "$null", the same place archiveOf assumes by default.
    EXPECT_EQ(d.value(u"$top").dictionary().value(u"root").toUid().value, 1u);
    const PlistArray &objects = d.value(u"$objects").array();
    EXPECT_EQ(objects[0].toText(), QStringLiteral("$null"));
    const PlistDictionary &rootObject = objects[1].dictionary();
    // The class is not stored inside the object: "$class" is a reference, and its value serves as
    // the index into the same object list.
    const PlistDictionary &rootClass = objects[rootObject.value(u"$class").toUid().value].dictionary();
    EXPECT_EQ(rootClass.value(u"$classname").toText(), QStringLiteral("NSMutableArray"));
    EXPECT_TRUE(rootClass.value(u"$classes")
                == PlistValue(PlistArray{text("NSMutableArray"), text("NSArray"), text("NSObject")}));
    EXPECT_EQ(rootObject.value(u"NS.objects").array().size(), 4u);

    const auto archive = KeyedUnarchiver::read(*bytes);
    ASSERT_TRUE(archive);
    const std::optional<PlistValue> back = archive->root().toValue();
    ASSERT_TRUE(back);
    // The wrappers written for arrays, dictionaries and dates have to fold back into plain values,
    // or the trees would differ.
    EXPECT_TRUE(*back == root);
}

TEST(KeyedArchive, EqualTextsShareOneObject)
{
    KeyedArchiver a;
    const QString card = QStringLiteral("カード %1").arg(1);
    const KeyedArchiver::Uid first = a.text(card);
    // Building a QString from a pointer and a length copies the characters, so the two strings
    // have different storage and can match by content alone.
    EXPECT_EQ(a.text(QString(card.constData(), card.size())), first); // a copy, not the same string
    // What expectText returns for a text may be handed in along with it, and the Uid must come out
    // the same as without it.
    EXPECT_EQ(a.text(card, a.expectText(card)), first);
    // One trailing space is enough to make another object; texts are not trimmed before they are
    // compared.
    EXPECT_NE(a.text(QStringLiteral("カード 1 ")), first);
    EXPECT_NE(a.text(QStringLiteral("カード 2")), first);
    // A null QString and an empty one count as the same text, so they share one object too.
    EXPECT_EQ(a.text(QString()), a.text(QStringLiteral("")));
}

TEST(KeyedArchive, ReadsWrapperFormsFromBinaryAndXml)
{
    expectWrapperRoot(KeyedUnarchiver::read(archiveOf(wrapperObjects())));

    // Here "$class" precedes the contents it describes, and objects 5 and 6 give a "$classname"
    // without a "$classes" list, so the reader must manage with the name alone.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>$archiver</key><string>NSKeyedArchiver</string>
<key>$objects</key><array>
 <string>$null</string>
 <dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict>
  <key>NS.objects</key><array><dict><key>CF$UID</key><integer>3</integer></dict>
  <dict><key>CF$UID</key><integer>4</integer></dict></array></dict>
 <dict><key>$classes</key><array><string>NSMutableArray</string><string>NSArray</string><string>NSObject</string></array>
  <key>$classname</key><string>NSMutableArray</string></dict>
 <dict><key>$class</key><dict><key>CF$UID</key><integer>5</integer></dict><key>NS.string</key><string>ver2</string></dict>
 <dict><key>$class</key><dict><key>CF$UID</key><integer>6</integer></dict><key>NS.data</key><data>AAE=</data></dict>
 <dict><key>$classname</key><string>NSMutableString</string></dict>
 <dict><key>$classname</key><string>NSData</string></dict>
</array>
<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>
<key>$version</key><integer>100000</integer>
</dict></plist>)";
    // The same read call takes both formats; nothing tells it that these bytes are XML.
    const auto archive = KeyedUnarchiver::read(xml);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->root().at(0).toText(), QStringLiteral("ver2"));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(archive->root().at(1).toBytes(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(KeyedUnarchiver::peekText(xml, {0}), QStringLiteral("ver2"));
}

// The format tag is read without decoding the archive: a class nobody asks about does not
// matter, but every object on the way is checked like a full read checks it.
TEST(KeyedArchive, PeeksAtATextAlongArrayPositions)
{
    PlistArray objects = wrapperObjects();
    objects[13] = classEntry({"NSAttributedString", "NSObject"}); // the dictionary's class: off the path
    const QByteArray archive = archiveOf(objects);
    // Shows that a full read refuses this archive, so the texts found below must come from looking
    // at the path alone.
    ASSERT_FALSE(KeyedUnarchiver::read(archive));

    // Each number in a path is a position in the array reached so far, starting at the root: {0}
    // is the root's first element, and {0, 0} would need that element to be an array itself.
    const struct {
        std::initializer_list<quint32> path;
        std::optional<QString> text;
    } cases[] = {
        {{0}, QStringLiteral("plain")},
        {{1}, QStringLiteral("可変の文字列")}, // the string wrapper
        {{2}, std::nullopt},                    // bytes
        {{4}, std::nullopt},                    // a dictionary
        {{5}, std::nullopt},                    // nil
        {{8}, std::nullopt},                    // beyond the array
        {{0, 0}, std::nullopt},                 // into a text
        {{}, std::nullopt},                     // the root array itself
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyedUnarchiver::peekText(archive, c.path), c.text) << c.path.size();

    auto changed = [&](int index, PlistValue v) {
        PlistArray damaged = wrapperObjects();
        damaged[size_t(index)] = std::move(v);
        return archiveOf(damaged);
    };
    const QByteArray good = archiveOf(wrapperObjects());
    // Each of these breaks something on the way to element 0: the archiver name, the root, the
    // class of the root array, or the element reference, which is once out of range and once a
    // plain integer. Cutting the file in half loses the trailer at the end of a binary property
    // list, without which its objects cannot be located.
    for (const QByteArray &damaged : {archiveOf(wrapperObjects(), 1, "NSArchiver"), archiveOf(wrapperObjects(), 99),
                                      changed(2, classEntry({"NSSet", "NSObject"})),
                                      changed(1, dict({{"NS.objects", PlistValue(PlistArray{uid(99)})}, {"$class", uid(2)}})),
                                      changed(1, dict({{"NS.objects", PlistValue(PlistArray{PlistValue(3)})}, {"$class", uid(2)}})),
                                      good.left(good.size() / 2), QByteArray(200, '\x5a')})
        EXPECT_EQ(KeyedUnarchiver::peekText(damaged, {0}), std::nullopt);
}

TEST(KeyedArchive, ReadsAnArchiveMadeByPython)
{
    // Without python3 the test is skipped rather than failed, so a machine lacking it can still
    // run the suite.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 not installed";
    // plistlib knows archive references but nothing of classes: an independent writer.
    const char *script = R"(import plistlib,sys
U=plistlib.UID
arr={'$classname':'NSMutableArray','$classes':['NSMutableArray','NSArray','NSObject']}
objs=['$null',{'NS.objects':[U(3),U(4),U(5)],'$class':U(2)},arr,'ver2',
      {'NS.string':'日本','$class':U(6)},{'NS.objects':[],'$class':U(2)},
      {'$classname':'NSMutableString','$classes':['NSMutableString','NSString','NSObject']}]
d={'$version':100000,'$archiver':'NSKeyedArchiver','$top':{'root':U(1)},'$objects':objs}
sys.stdout.buffer.write(plistlib.dumps(d,fmt=plistlib.FMT_BINARY)))";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    // waitForFinished also returns false when the program could not be started or takes longer
    // than 30 seconds, so no partial output is read as an archive.
    ASSERT_TRUE(p.waitForFinished(30000));
    const auto archive = KeyedUnarchiver::read(p.readAllStandardOutput());
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->root().at(0).toText(), QStringLiteral("ver2"));
    EXPECT_EQ(archive->root().at(1).toText(), QStringLiteral("日本"));
    // An array without elements stays an array with count 0 and does not turn into nil.
    EXPECT_TRUE(archive->root().at(2).isArray());
    EXPECT_EQ(archive->root().at(2).count(), 0);
}

TEST(KeyedArchive, DamagedArchivesAreUnreadable)
{
    const PlistArray good = wrapperObjects();
    // The undamaged list has to be readable first; otherwise the refusals below would prove
    // nothing about the damage.
    ASSERT_TRUE(KeyedUnarchiver::read(archiveOf(good)));
    // Works on a fresh copy of the good objects for each case, so a case carries one damage and
    // not those of the cases before it.
    auto changed = [&](int index, PlistValue v) {
        PlistArray objects = good;
        objects[size_t(index)] = std::move(v);
        return archiveOf(objects);
    };
    const QByteArray goodBytes = archiveOf(good);
    // The cases cover the envelope (archiver, root, plain list), the references, the classes, and
    // wrappers whose contents are missing or of the wrong type. The truncated and garbage ones are
    // not even sound property lists.
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"another archiver", archiveOf(good, 1, "NSArchiver")},
        {"root beyond the objects", archiveOf(good, 99)},
        {"element reference beyond the objects",
         changed(1, dict({{"NS.objects", PlistValue(PlistArray{uid(3), uid(500)})}, {"$class", uid(2)}}))},
        {"element that is no reference",
         changed(1, dict({{"NS.objects", PlistValue(PlistArray{PlistValue(3)})}, {"$class", uid(2)}}))},
        {"unknown class", changed(2, classEntry({"NSAttributedString", "NSObject"}))},
        {"class reference to a plain string", changed(1, dict({{"NS.objects", PlistValue(PlistArray{})}, {"$class", uid(3)}}))},
        {"keys and objects of different counts",
         changed(9, dict({{"NS.keys", PlistValue(PlistArray{uid(10)})},
                          {"NS.objects", PlistValue(PlistArray{uid(12), uid(3)})},
                          {"$class", uid(13)}}))},
        {"string wrapper without its string", changed(4, dict({{"$class", uid(5)}}))},
        {"string wrapper holding a number", changed(4, dict({{"$class", uid(5)}, {"NS.string", PlistValue(5)}}))},
        {"dictionary without class", changed(3, dict({{"x", PlistValue(1)}}))},
        {"bare array in the objects", changed(3, PlistValue(PlistArray{}))},
        {"bare reference in the objects", changed(3, uid(1))},
        {"truncated", goodBytes.left(goodBytes.size() / 2)},
        {"a plain property list", bplist::write(PlistValue(PlistArray{text("ver2")}))},
        {"garbage", QByteArray(200, '\x5a')},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(KeyedUnarchiver::read(c.data)) << c.name;
}

TEST(KeyedArchive, CyclesAreNotFollowedIntoValues)
{
    // The root array holds itself: readable object by object, refused as a value tree.
    const PlistArray objects{text("$null"), dict({{"NS.objects", PlistValue(PlistArray{uid(1)})}, {"$class", uid(2)}}),
                             classEntry({"NSArray", "NSObject"})};
    const auto archive = KeyedUnarchiver::read(archiveOf(objects));
    ASSERT_TRUE(archive);
    // Element 0 of object 1 is object 1 again, so every step of at(0) lands on Uid 1. Following
    // one reference at a time needs no end to the chain, whereas toValue would have to copy it for
    // ever and gives no value instead.
    EXPECT_EQ(archive->root().at(0).at(0).at(0).uid(), 1u);
    EXPECT_FALSE(archive->root().toValue().has_value());
}

TEST(KeyedArchive, LargeArchivesReadTheSameInEveryPart)
{
    // Enough objects that decoding is shared among threads. Each dictionary's value lies in
    // the mirror position of the archive, so references cross from every part into others.
    constexpr quint64 n = 70000;
    // Record k takes two places, its dictionary at 3 + 2k and its text at 4 + 2k, so the shared
    // key follows the last record at 3 + 2n = 140003 and the dictionary class at 140004.
    const quint64 key = 3 + 2 * n;
    const quint64 dictionaryClass = key + 1;
    auto entry = [&](quint64 k, PlistArray values) {
        return dict({{"NS.keys", PlistValue(PlistArray{uid(key)})}, {"NS.objects", PlistValue(values)},
                     {"$class", uid(dictionaryClass)}});
    };
    auto valueOf = [](quint64 k) { return 3 + 2 * k + 1; };
    PlistArray elements;
    // Object 1 is a placeholder that keeps the positions right; the root array goes there once its
    // elements are known.
    PlistArray objects{text("$null"), PlistValue(), classEntry({"NSArray", "NSObject"})};
    for (quint64 k = 0; k < n; ++k) {
        elements.push_back(uid(3 + 2 * k));
        // Dictionary k points at the text of record n - 1 - k: dictionary 0 refers to object
        // 140002, which holds "v69999", and the last dictionary refers to object 4, which holds
        // "v0".
        objects.push_back(entry(k, {uid(valueOf(n - 1 - k))}));
        objects.push_back(PlistValue(QStringLiteral("v%1").arg(k)));
    }
    objects[1] = dict({{"NS.objects", PlistValue(elements)}, {"$class", uid(2)}});
    objects.push_back(text("key"));
    objects.push_back(classEntry({"NSDictionary", "NSObject"}));

    const auto archive = KeyedUnarchiver::read(archiveOf(objects));
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->root().count(), qsizetype(n));
    // Looks at both ends and at the two neighbours in the middle, 34999 and 35000, where a split
    // into parts could lose or shift an entry.
    for (const quint64 k : {quint64(0), n / 2 - 1, n / 2, n - 1}) {
        const ArchivedObject d = archive->root().at(qsizetype(k));
        ASSERT_EQ(d.count(), 1) << k;
        EXPECT_EQ(d.keyAt(0).toText(), u"key") << k;
        EXPECT_EQ(d.valueAt(0).toText(), QStringLiteral("v%1").arg(n - 1 - k)) << k;
    }

    // Damage in the last part makes the whole archive unreadable.
    const struct {
        // The list has 140005 objects, so a reference to 10 * n = 700000 points far outside it.
        // The other case gives two valid references for a single key.
        const char *name;
        PlistValue last;
    } damaged[] = {
        {"value reference beyond the objects", entry(n - 1, {uid(10 * n)})},
        {"more values than keys", entry(n - 1, {uid(valueOf(0)), uid(valueOf(1))})},
    };
    for (const auto &d : damaged) {
        PlistArray changed = objects;
        // The last dictionary lies at 3 + 2 * 69999 = 140001, close to the end of the list.
        changed[size_t(3 + 2 * (n - 1))] = d.last;
        EXPECT_FALSE(KeyedUnarchiver::read(archiveOf(changed))) << d.name;
    }
}

TEST(KeyedArchive, DictionariesWhoseKeysTakeTurnsKeepTheirOwnKeys)
{
    // Records of several kinds alternate, each kind with its own keys; here every ordered pair
    // of five keys, more kinds than a reader might remember at once, and pairs that differ
    // only in their order.
    constexpr quint64 keyCount = 5;
    // Five keys give 5 * 4 = 20 ordered pairs, and both (0, 1) and (1, 0) are among them.
    std::vector<std::pair<quint64, quint64>> sets;
    for (quint64 a = 0; a < keyCount; ++a)
        for (quint64 b = 0; b < keyCount; ++b)
            if (a != b)
                sets.emplace_back(a, b);
    // Three rounds over the 20 pairs make 60 records, so a pair returns after 19 others have come
    // between.
    const quint64 n = 3 * sets.size();
    const quint64 firstKey = 4;
    const quint64 firstRecord = firstKey + keyCount;
    PlistArray objects{text("$null"), PlistValue(), classEntry({"NSArray", "NSObject"}),
                       classEntry({"NSDictionary", "NSObject"})};
    for (quint64 k = 0; k < keyCount; ++k)
        objects.push_back(PlistValue(QStringLiteral("key%1").arg(k)));
    PlistArray elements;
    for (quint64 i = 0; i < n; ++i) {
        const auto [a, b] = sets[i % sets.size()];
        // A record takes three places: the dictionary, then the value of each key. Record 21 has
        // the pair (0, 2) and lies at 9 + 63 = 72, with "21:0" at 73 and "21:2" at 74.
        const quint64 at = firstRecord + 3 * i;
        elements.push_back(uid(at));
        objects.push_back(dict({{"NS.keys", PlistValue(PlistArray{uid(firstKey + a), uid(firstKey + b)})},
                                {"NS.objects", PlistValue(PlistArray{uid(at + 1), uid(at + 2)})},
                                {"$class", uid(3)}}));
        objects.push_back(PlistValue(QStringLiteral("%1:%2").arg(i).arg(a)));
        objects.push_back(PlistValue(QStringLiteral("%1:%2").arg(i).arg(b)));
    }
    objects[1] = dict({{"NS.objects", PlistValue(elements)}, {"$class", uid(2)}});

    const auto archive = KeyedUnarchiver::read(archiveOf(objects));
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->root().count(), qsizetype(n));
    for (quint64 i = 0; i < n; ++i) {
        const auto [a, b] = sets[i % sets.size()];
        const ArchivedObject d = archive->root().at(qsizetype(i));
        ASSERT_EQ(d.count(), 2) << i;
        // Keys are compared by position, not looked up by name, so a reader that confused (a, b)
        // with (b, a) would fail here.
        EXPECT_EQ(d.keyAt(0).toText(), QStringLiteral("key%1").arg(a)) << i;
        EXPECT_EQ(d.keyAt(1).toText(), QStringLiteral("key%1").arg(b)) << i;
        EXPECT_EQ(d.valueAt(0).toText(), QStringLiteral("%1:%2").arg(i).arg(a)) << i;
        EXPECT_EQ(d.valueAt(1).toText(), QStringLiteral("%1:%2").arg(i).arg(b)) << i;
    }
}

// Several threads build records from one archive at once, each charging what it makes: together
// they get nearly the whole budget and never more, and once it is spent, or once the archive is
// stopped, every charge fails on every thread, whatever a thread had taken before.
TEST(KeyedArchive, TheBudgetBoundsWhatThreadsChargeTogether)
{
    const QByteArray data = archiveOf(wrapperObjects());
    const quint64 budget = KeyedUnarchiver::budgetFor(data.size());
    // The archive still consults this flag after read has returned, as the end of the test shows,
    // so it is declared before the archives and outlives them.
    std::atomic<bool> stop{false};
    const auto archive = KeyedUnarchiver::read(data, &stop);
    const auto other = KeyedUnarchiver::read(data);
    ASSERT_TRUE(archive && other);

    constexpr int kThreads = 4;
    // Each thread writes to its own slot, so no lock is needed, and the sums are read after the
    // join.
    std::array<quint64, kThreads> charged{};
    std::array<bool, kThreads> failAfterward{};
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Mostly small pieces, now and then one larger than a thread takes at once.
            for (quint64 i = 0;; ++i) {
                // Thread t asks for 1000 + t at a time and for 300000 at every hundredth step, so
                // the threads do not run in equal steps.
                const quint64 piece = i % 100 == 99 ? 300000 : 1000 + t;
                if (!archive->charge(piece))
                    break;
                // Counted after a charge has succeeded; the piece that was refused is not part of
                // the total.
                charged[size_t(t)] += piece;
            }
            // Each thread waits here until all have been refused once. Without this a thread could
            // test its later charges while others were still spending. Even a charge of 0 has to
            // fail by then.
            ++done;
            while (done < kThreads) {
            }
            failAfterward[size_t(t)] = !archive->charge(0) && !archive->charge(1);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const quint64 total = std::accumulate(charged.begin(), charged.end(), quint64(0));
    EXPECT_LE(total, budget);
    // At most 1 MiB may be left over, which allows for shares that threads had taken but not used
    // up and for the pieces refused at the end. The subtraction is unsigned, so the budget itself
    // has to be larger than that.
    EXPECT_GE(total, budget - (quint64(1) << 20));
    EXPECT_TRUE(archive->exhausted());
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(failAfterward[size_t(t)]) << t;
    // Another archive's budget is its own.
    EXPECT_TRUE(other->charge(1000));
    // Its 1000 must be granted although the same threads' archive of the same data is spent.
    EXPECT_FALSE(other->exhausted());

    // A stopped archive refuses charges, even to a thread that has taken some budget before.
    const auto stopped = KeyedUnarchiver::read(data, &stop);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->charge(1000));
    // The first archive shares this flag, so its own checks have to come before it is set.
    stop = true;
    EXPECT_FALSE(stopped->charge(1));
    // A stop counts as exhausted as well, although this archive had granted no more than 1000.
    EXPECT_TRUE(stopped->exhausted());
}

// Dictionaries written one after another whose keys repeat, change in one key or in their
// count and come back, each archived by a fresh archiver of the same thread (which takes the
// last one's tables): every dictionary reads back with its own keys and values.
TEST(KeyedArchive, WrittenDictionariesKeepTheirKeysAndValuesAcrossRunsAndArchives)
{
    // The order of the sets matters: the same keys three times running, then a changed last key, a
    // return, one key fewer twice, the first two swapped, a return again, and a single key of
    // another name.
    const std::vector<std::vector<const char *>> keySets = {
        {"x", "y", "w"}, {"x", "y", "w"}, {"x", "y", "w"}, {"x", "y", "h"}, {"x", "y", "w"},
        {"x", "y"},      {"x", "y"},      {"y", "x", "w"}, {"x", "y", "w"}, {"kind"},
    };
    // The rounds share some numbers: 51 is written for set 5, key 1 with base 0 and for set 1, key
    // 1 with base 40. An entry left over from the previous archiver's tables would therefore give
    // a wrong reference.
    for (const qint64 base : {qint64(0), qint64(40), qint64(70000)}) {
        SCOPED_TRACE(base);
        std::optional<QByteArray> bytes;
        {
            // The inner block ends this archiver before the next round makes its own, so its
            // tables are free to be taken over.
            KeyedArchiver a;
            // Uids are reserved before the contents exist: the root gets its place first and is
            // filled by setArray last, and each dictionary likewise precedes its keys and values.
            const KeyedArchiver::Uid root = a.reserve();
            std::vector<KeyedArchiver::Uid> items;
            for (size_t i = 0; i < keySets.size(); ++i) {
                const KeyedArchiver::Uid d = a.reserve();
                std::vector<KeyedArchiver::Uid> keys, values;
                for (size_t k = 0; k < keySets[i].size(); ++k) {
                    keys.push_back(a.text(QString::fromLatin1(keySets[i][k])));
                    // No set has more than three keys, so 10 * i + k differs for every value in an
                    // archive. The number is stored as text and read back as such below.
                    values.push_back(a.decimal(base + qint64(10 * i + k)));
                }
                // Keys and values are parallel lists, so the k-th value belongs to the k-th key.
                a.setDictionary(d, keys, values);
                items.push_back(d);
            }
            a.setArray(root, items);
            bytes = a.finish(root);
        }
        const auto archive = KeyedUnarchiver::read(*bytes);
        ASSERT_TRUE(archive);
        ASSERT_EQ(archive->root().count(), qsizetype(keySets.size()));
        for (size_t i = 0; i < keySets.size(); ++i) {
            const ArchivedObject d = archive->root().at(qsizetype(i));
            ASSERT_EQ(d.count(), qsizetype(keySets[i].size())) << i;
            for (size_t k = 0; k < keySets[i].size(); ++k) {
                EXPECT_EQ(d.keyAt(qsizetype(k)).toText(), QString::fromLatin1(keySets[i][k])) << i << k;
                EXPECT_EQ(d.valueAt(qsizetype(k)).toText(), QString::number(base + qint64(10 * i + k))) << i << k;
            }
        }
    }
}
