/*
 * Checks the binary property list code in three ways: its writer against its reader, both against
 * Python's plistlib, and the reader against bytes laid out by hand. One sample tree serves the
 * round trip, the Python comparison and the damaged data, while handMade() wraps raw objects in a
 * header, offset table and trailer to reach layouts that are wrong or unusual. Further tests drive
 * BplistWriter directly, to see that widened references, size hints and a sink leave the output
 * the same. The XML reader has a test of its own, and the last test reads archive references
 * through BplistTable, from memory and through a window.
 */
#include "platform/bplistreader.h"
#include "platform/bplisttable.h"
#include "platform/bplistwriter.h"
#include "platform/xmlplistreader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>

using namespace pinloft;

namespace {

// The integers sit on both sides of the one-, two- and four-byte limits, with negatives down to
// the smallest 64-bit value. The Python test picks entries of "numbers" by position and the other
// values by key, so a change here must be carried over to its expected text.
PlistValue sample()
{
    PlistDictionary inner;
    inner.append(QStringLiteral("ascii"), QStringLiteral("plain"));
    inner.append(QStringLiteral("日本語"), QStringLiteral("未分類のカード"));
    inner.append(QStringLiteral("empty"), QStringLiteral(""));
    PlistArray numbers{PlistValue(0), PlistValue(255), PlistValue(256), PlistValue(65535), PlistValue(65536),
                       PlistValue(qint64(4294967295)), PlistValue(qint64(4294967296)), PlistValue(-1),
                       PlistValue(std::numeric_limits<qint64>::min()), PlistValue(1.5), PlistValue(-0.25)};
    PlistDictionary root;
    root.append(QStringLiteral("numbers"), PlistValue(numbers));
    root.append(QStringLiteral("flags"), PlistValue(PlistArray{PlistValue(true), PlistValue(false)}));
    // The length is given because the bytes begin with a NUL, at which a plain C string would end.
    root.append(QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3));
    root.append(QStringLiteral("long"), QString(40, u'x'));
    // Dates count seconds from the start of 2001 UTC: 321234567 is 3717 days and 85767 seconds,
    // which is 2011-03-07 23:49:27.
    root.append(QStringLiteral("date"), PlistDate{321234567.0});
    root.append(QStringLiteral("uid"), PlistUid{7});
    root.append(QStringLiteral("inner"), PlistValue(inner));
    root.append(QStringLiteral("emptyArray"), PlistValue(PlistArray{}));
    return PlistValue(root);
}

// Runs python3 with the script; skips the test when python3 is not installed.
QByteArray python(const QString &script, const QByteArray &input, bool *ran)
{
    *ran = !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
    // A skip only leaves the function it stands in, so this one reports through ran and the
    // calling test has to skip itself.
    if (!*ran)
        return {};
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
    p.write(input);
    // The scripts may read standard input to its end, which comes only when this channel is
    // closed.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return p.readAllStandardOutput();
}

// Builds a minimal binary plist by hand: objects given as raw bytes, one-byte offsets,
// references of refSize bytes, object 0 on top. The offset table follows the last object
// directly, so the last object's bytes end where the table begins.
QByteArray handMade(const QList<QByteArray> &objects, int top = 0, quint64 countOverride = 0, int refSize = 1)
{
    QByteArray out("bplist00");
    QList<int> offsets;
    for (const QByteArray &o : objects) {
        offsets.append(int(out.size()));
        out += o;
    }
    // Each offset is written as one byte, so every object has to start at 255 or below; a later
    // start would lose its high bits.
    const int table = int(out.size());
    for (int off : offsets)
        out.append(char(off));
    // The trailer is 32 bytes: the offset width at byte 6, the reference width at 7, then three
    // big-endian 64-bit numbers for the object count at 8, the top object at 16 and the start of
    // the offset table at 24. refSize is only recorded here; the caller must have encoded the
    // references in its objects at that width.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = char(refSize);
    // Zero means the true count, so an object count of zero cannot be forged this way.
    qToBigEndian<quint64>(countOverride ? countOverride : quint64(objects.size()), trailer.data() + 8);
    qToBigEndian<quint64>(quint64(top), trailer.data() + 16);
    qToBigEndian<quint64>(quint64(table), trailer.data() + 24);
    return out + trailer;
}

} // namespace

TEST(Bplist, RoundTripKeepsEveryType)
{
    const PlistValue v = sample();
    const QByteArray bytes = bplist::write(v);
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    const std::optional<PlistValue> back = bplist::read(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == v);
}

TEST(Bplist, EqualStringsAreStoredOnce)
{
    PlistArray many(1000, PlistValue(QStringLiteral("same text")));
    // The array still has 1000 elements, but they all name the same string object.
    const QByteArray bytes = bplist::write(PlistValue(many));
    EXPECT_EQ(bytes.count("same text"), 1);
}

TEST(Bplist, TellsAStringObjectByItsText)
{
    // Short and extended headers, one-byte and two-byte strings, and objects that are not strings.
    BplistWriter w;
    const QString longAscii(20, QLatin1Char('a'));
    // Three characters seven times make 21, past the 14 that a marker can count by itself, so this
    // string has an extended header.
    const QString longWide = QStringLiteral("カード").repeated(7);
    const BplistWriter::Ref plain = w.addUnsharedString(u"abc");
    const BplistWriter::Ref wide = w.addUnsharedString(u"カード");
    const BplistWriter::Ref empty = w.addUnsharedString(QString());
    const BplistWriter::Ref ascii20 = w.addUnsharedString(longAscii);
    const BplistWriter::Ref wide21 = w.addUnsharedString(longWide);
    const BplistWriter::Ref digits = w.addAscii("123");
    // The payload equals that of the string "abc"; only the marker tells them apart. In the same
    // way the integer 15 is stored as the byte of character 15, and must not pass for that text.
    const BplistWriter::Ref bytes = w.addData("abc");
    const BplistWriter::Ref number = w.addInteger(15);
    w.expect(300, 300); // widened references move every object: the answers stay
    // The wrong texts are near misses: one character shorter, one longer, or differing in the last
    // one. The last characters of the two katakana words, U+30C9 and U+30C6, differ only in their
    // low byte, so comparing the high bytes alone would not do.
    const struct {
        BplistWriter::Ref ref;
        QString value;
        bool is;
    } cases[] = {
        {plain, QStringLiteral("abc"), true},   {plain, QStringLiteral("abd"), false},
        {plain, QStringLiteral("ab"), false},   {plain, QStringLiteral("abcd"), false},
        {wide, QStringLiteral("カード"), true}, {wide, QStringLiteral("カーテ"), false},
        {empty, QString(), true},               {empty, QStringLiteral(""), true},
        {empty, QStringLiteral(" "), false},    {ascii20, longAscii, true},
        {ascii20, longAscii + u'a', false},     {wide21, longWide, true},
        {wide21, longWide.left(20), false},     {digits, QStringLiteral("123"), true},
        {bytes, QStringLiteral("abc"), false},  {number, QString(QChar(15)), false},
        {number, QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(w.isString(c.ref, c.value), c.is) << c.ref << " " << c.value.toStdString();
}

TEST(Bplist, WidensReferencesAndOffsetsPastOneByte)
{
    PlistArray many;
    // Every text is different, since equal strings would be stored once and the count would stay
    // small. Together they also take far more than 65,535 bytes, so the offsets outgrow two bytes
    // as well.
    for (int i = 0; i < 70000; ++i)
        many.emplace_back(QString::number(i));
    const PlistValue v(many);
    const QByteArray bytes = bplist::write(v);
    EXPECT_EQ(bytes[bytes.size() - 32 + 7], 4); // 70,001 objects need 4-byte references
    const std::optional<PlistValue> back = bplist::read(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == v);
}

TEST(Bplist, ContainersWrittenBeforeTheReferencesWidenAreRewritten)
{
    // Pairs held in small arrays: the arrays written while 1 or 2 bytes named every object
    // must read back alike once the count needs wider references.
    const struct {
        int pairs;
        int refSize;
    } cases[] = {{50, 1}, {100, 2}, {25000, 4}};
    for (const auto &c : cases) {
        PlistArray pairs;
        for (int i = 0; i < c.pairs; ++i)
            pairs.emplace_back(PlistArray{PlistValue(QStringLiteral("p%1").arg(i)), PlistValue(qint64(i) << 20)});
        const PlistValue v(std::move(pairs));
        const QByteArray bytes = bplist::write(v);
        EXPECT_EQ(bytes[bytes.size() - 32 + 7], c.refSize) << c.pairs;
        const std::optional<PlistValue> back = bplist::read(bytes);
        ASSERT_TRUE(back) << c.pairs;
        EXPECT_TRUE(*back == v) << c.pairs;
    }
}

TEST(Bplist, AnExpectedCountTooHighLeavesTheBytesAlone)
{
    // Room made for 100,000 objects that never come: the references stay as wide as the count
    // needs, whether they took the width of all of them at once or of fewer that surely come
    // and then widened past one or two bytes.
    const struct {
        int pairs;
        std::optional<size_t> surely;
        int refSize;
    } cases[] = {{20, std::nullopt, 1}, {20, 10, 1}, {200, 10, 2}, {30000, 1000, 4}, {30000, 70000, 4}};
    auto build = [](int pairs, bool expect, std::optional<size_t> surely) {
        BplistWriter w;
        if (expect)
            w.expect(100000, 200000, 0, surely);
        std::vector<BplistWriter::Ref> items;
        for (int i = 0; i < pairs; ++i) {
            // Elements in braces are evaluated from left to right, so the string always gets its
            // number before the integer, and both exist before the array that names them.
            const BplistWriter::Ref pair[] = {w.addString(QStringLiteral("k%1").arg(i)), w.addInteger(i)};
            items.push_back(w.addArray(pair));
        }
        return w.finish(w.addArray(items));
    };
    for (const auto &c : cases) {
        const QByteArray expected = build(c.pairs, false, std::nullopt);
        EXPECT_EQ(expected[expected.size() - 32 + 7], c.refSize) << c.pairs;
        // The whole output is compared, not just the width, so a hint may not change the numbering
        // or the order of objects either.
        EXPECT_EQ(build(c.pairs, true, c.surely), expected) << c.pairs << " " << c.surely.value_or(0);
    }
}

// A file told of the output as it is made: what it holds at the end is the output, also where
// the references widened after stretches were told, or narrowed again at the finish.
TEST(Bplist, ASinkToldOfTheOutputEndsWithTheOutput)
{
    struct File final : BplistSink {
        QByteArray bytes;
        int told = 0;
        bool written(qsizetype offset, QByteArrayView piece) override
        {
            // A piece may overwrite what is held or continue it, but may not leave a gap, whose
            // bytes would be unknown.
            if (offset > bytes.size())
                return false;
            // Only the part that overlaps is replaced, and the rest is appended. With 10 bytes
            // held, a piece of 6 at offset 8 replaces 2 bytes and leaves 14.
            bytes.replace(offset, std::min(piece.size(), bytes.size() - offset), piece.toByteArray());
            ++told;
            return true;
        }
    };
    const struct {
        int pairs;
        std::optional<size_t> surely;
    } cases[] = {{20, std::nullopt}, {200, 10}, {30000, 1000}, {30000, 70000}, {2000, std::nullopt}};
    for (const auto &c : cases) {
        File file;
        BplistWriter w;
        w.setSink(&file, 4096);
        w.expect(100000, 200000, 0, c.surely);
        std::vector<BplistWriter::Ref> items;
        for (int i = 0; i < c.pairs; ++i) {
            const BplistWriter::Ref pair[] = {w.addString(QStringLiteral("k%1").arg(i)), w.addInteger(i)};
            items.push_back(w.addArray(pair));
        }
        const QByteArray out = w.finish(w.addArray(items));
        // The file may end up longer than the output, because references narrowed at the finish
        // make the output shorter than what was told before. Only the first out.size() bytes have
        // to agree.
        ASSERT_GE(file.bytes.size(), out.size()) << c.pairs;
        EXPECT_EQ(file.bytes.left(out.size()), out) << c.pairs << " " << c.surely.value_or(0);
        if (c.pairs > 1000)
            EXPECT_GE(file.told, 5) << c.pairs; // told while being made, not all at the end
    }
}

TEST(Bplist, PythonPlistlibReadsWhatWeWrite)
{
    bool ran = false;
    const QByteArray out = python(QStringLiteral(
                                      "import plistlib,sys\n"
                                      "d=plistlib.loads(sys.stdin.buffer.read())\n"
                                      "n=d['numbers']\n"
                                      "print(n[5], n[6], n[7], n[8], n[9])\n"
                                      "print(d['inner']['日本語']==('未分類のカード'), d['bytes'].hex(), d['uid'].data)\n"
                                      "print(d['date'].isoformat(), len(d['long']), d['flags'])\n"),
                                  bplist::write(sample()), &ran);
    if (!ran)
        GTEST_SKIP() << "python3 not installed";
    // n[5] to n[9] are the two values around 2^32, then -1, the smallest 64-bit integer and 1.5.
    EXPECT_EQ(out, "4294967295 4294967296 -1 -9223372036854775808 1.5\n"
                   "True 0001ff 7\n"
                   "2011-03-07T23:49:27 40 [True, False]\n");
}

TEST(Bplist, ReadsWhatPythonPlistlibWrites)
{
    bool ran = false;
    // 2**40 needs an eight-byte integer, UID 300 two bytes, and the 300 characters a length that
    // itself takes two bytes.
    const QByteArray bytes = python(QStringLiteral(
                                        "import plistlib,sys\n"
                                        "d={'a':[1,-5,2**40,3.25,True],'t':'テキスト','b':b'xy','u':plistlib.UID(300),"
                                        "'s':'x'*300}\n"
                                        "sys.stdout.buffer.write(plistlib.dumps(d,fmt=plistlib.FMT_BINARY))\n"),
                                    {}, &ran);
    if (!ran)
        GTEST_SKIP() << "python3 not installed";
    const std::optional<PlistValue> v = bplist::read(bytes);
    ASSERT_TRUE(v);
    const PlistDictionary &d = v->dictionary();
    const PlistArray &a = d.value(u"a").array();
    // This has to stop the test, since the lines below index up to a[4].
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0].toInteger(), 1);
    EXPECT_EQ(a[1].toInteger(), -5);
    EXPECT_EQ(a[2].toInteger(), qint64(1) << 40);
    EXPECT_EQ(a[3].toReal(), 3.25);
    EXPECT_TRUE(a[4].toBool());
    EXPECT_EQ(d.value(u"t").toText(), QStringLiteral("テキスト"));
    EXPECT_EQ(d.value(u"b").toBytes(), QByteArray("xy"));
    EXPECT_EQ(d.value(u"u").toUid().value, 300u);
    EXPECT_EQ(d.value(u"s").toText().size(), 300);
}

TEST(Bplist, DamagedDataIsRefused)
{
    const QByteArray good = bplist::write(sample());
    // 0xA1 marks an array of one element, and the byte after it is the reference. Here object 0
    // names itself; in the next case objects 0 and 1 name each other. The reader has to notice
    // this rather than follow the references forever.
    const QByteArray selfArray = handMade({QByteArray("\xA1\x00", 2)});
    const QByteArray loop = handMade({QByteArray("\xA1\x01", 2), QByteArray("\xA1\x00", 2)});
    // Each case breaks one rule. For "offset outside", the single object fills bytes 8 and 9, so
    // byte 10 is its table entry, and 0x7f points to 127 in a list of 43 bytes. The overlong
    // string claims 2^63 - 1 characters, so adding its start to that length would overflow. In
    // "count marker not an integer", a string marker stands where the length should be. "header
    // only" keeps 40 bytes, room for a header and a trailer, but its last 32 bytes are not a
    // trailer.
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"foreign", QByteArray("not a property list at all, long enough to have a trailer")},
        {"truncated", good.left(good.size() - 1)},
        {"header only", good.left(40)},
        {"reference past the objects", handMade({QByteArray("\xA1\x05", 2)})},
        {"offset outside", handMade({QByteArray("\x10\x01", 2)}, 0, 1).replace(10, 1, "\x7f")},
        {"string longer than the data", handMade({QByteArray("\x5F\x13\x7f\xff\xff\xff\xff\xff\xff\xff", 10)})},
        {"count marker not an integer", handMade({QByteArray("\x5F\x50", 2)})},
        {"unknown marker", handMade({QByteArray("\x70", 1)})},
        {"object count beyond the table", handMade({QByteArray("\x09", 1)}, 0, 1000000)},
        {"top beyond the objects", handMade({QByteArray("\x09", 1)}, 3)},
        {"top equal to the object count", handMade({QByteArray("\x09", 1)}, 1)},
        {"array holding itself", selfArray},
        {"two arrays holding each other", loop},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(bplist::read(c.data).has_value()) << c.name;
}

TEST(Bplist, CountsAreMeasuredInElementsNotBytes)
{
    // A UTF-16 string of three characters needs six bytes; five are one short.
    const QByteArray utf16(QByteArray("\x63\x00\x41\x00\x42\x00\x43", 7));
    const std::optional<PlistValue> fits = bplist::read(handMade({utf16}));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->toText(), QStringLiteral("ABC"));
    // Five bytes would satisfy a check of three characters against the bytes left. Reading six
    // would take in the offset table, which follows directly.
    EXPECT_FALSE(bplist::read(handMade({utf16.left(6)})).has_value());

    // An array of three two-byte references needs six bytes; five are one short.
    const QByteArray refs(QByteArray("\xA3\x00\x01\x00\x01\x00\x01", 7));
    const std::optional<PlistValue> array = bplist::read(handMade({refs, QByteArray("\x09", 1)}, 0, 0, 2));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->array().size(), 3u);
    // The cut array goes last so that its bytes end where the offset table begins, hence the top
    // object 1 instead of 0.
    EXPECT_FALSE(bplist::read(handMade({QByteArray("\x09", 1), refs.left(6)}, 1, 0, 2)).has_value());
}

TEST(Bplist, SixteenByteIntegerIsReadFromItsLowHalf)
{
    // What Python writes for 2^63 + 5: the high eight bytes zero, the value in the low eight.
    QByteArray big("\x14", 1);
    big += QByteArray(8, '\0');
    big += QByteArray("\x80\x00\x00\x00\x00\x00\x00\x05", 8);
    const std::optional<PlistValue> v = bplist::read(handMade({big}));
    ASSERT_TRUE(v);
    // The value is beyond the signed range, so toInteger() holds its bit pattern and the
    // comparison is made unsigned.
    EXPECT_EQ(quint64(v->toInteger()), (quint64(1) << 63) + 5);
}

TEST(Bplist, CountsAroundTheExtendedHeaderRoundTrip)
{
    // Up to 14 elements the count sits in the marker; from 15 on it follows as an integer.
    for (int n : {14, 15, 16}) {
        PlistArray items;
        PlistDictionary dict;
        for (int i = 0; i < n; ++i) {
            items.emplace_back(qint64(i));
            dict.append(QStringLiteral("k%1").arg(i), PlistValue(qint64(i)));
        }
        PlistDictionary root;
        root.append(QStringLiteral("ascii"), QString(n, u'a'));
        root.append(QStringLiteral("utf16"), QString(n, u'字'));
        root.append(QStringLiteral("data"), QByteArray(n, '\x7f'));
        root.append(QStringLiteral("array"), PlistValue(items));
        root.append(QStringLiteral("dict"), PlistValue(dict));
        const PlistValue v(root);
        const QByteArray bytes = bplist::write(v);
        // For 14 the header is the single byte 0x5E. For 15 it is 0x5F, then 0x10 for a one-byte
        // integer, then 0x0F.
        const QByteArray header = n < 15 ? QByteArray(1, char(0x50 | n)) : QByteArray("\x5F\x10", 2) + char(n);
        EXPECT_TRUE(bytes.contains(QByteArray(header + QByteArray(n, 'a')))) << n;
        const std::optional<PlistValue> back = bplist::read(bytes);
        ASSERT_TRUE(back) << n;
        EXPECT_TRUE(*back == v) << n;
    }
}

TEST(Bplist, DeepNestingIsRefusedButSharingIsNot)
{
    // 600 arrays, each holding the next: deeper than any document.
    BplistWriter w;
    BplistWriter::Ref inner = w.addBool(true);
    for (int i = 0; i < 600; ++i)
        inner = w.addArray({&inner, 1});
    EXPECT_FALSE(bplist::read(w.finish(inner)).has_value());

    // Each level refers twice to the one below: shared, not copied.
    BplistWriter s;
    BplistWriter::Ref shared = s.addBool(true);
    // Sixty levels make only 61 objects, but following every path would reach the bottom 2^60
    // times. The read ends only if an object already read is used again, and for the same reason
    // the result is not walked or compared here.
    for (int i = 0; i < 60; ++i) {
        const BplistWriter::Ref pair[] = {shared, shared};
        shared = s.addArray(pair);
    }
    EXPECT_TRUE(bplist::read(s.finish(shared)).has_value());
}

TEST(XmlPlist, ReadsCocoaForms)
{
    // The forms that need more than copying are an escaped ampersand, base64 data with line breaks
    // around it, a UTC date, and a dictionary whose one key is CF$UID, which has to come back as a
    // UID. "big" is above the signed 32-bit range.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>n</key><integer>-42</integer>
	<key>big</key><integer>4294967295</integer>
	<key>r</key><real>2.5</real>
	<key>t</key><true/>
	<key>s</key><string>未分類 &amp; more</string>
	<key>d</key><data>
	AAH/
	</data>
	<key>when</key><date>2010-03-01T09:05:07Z</date>
	<key>ref</key><dict><key>CF$UID</key><integer>12</integer></dict>
	<key>a</key><array><string>x</string><array/></array>
</dict>
</plist>
)";
    const std::optional<PlistValue> v = xmlplist::read(xml);
    ASSERT_TRUE(v);
    const PlistDictionary &d = v->dictionary();
    EXPECT_EQ(d.value(u"n").toInteger(), -42);
    EXPECT_EQ(d.value(u"big").toInteger(), 4294967295);
    EXPECT_EQ(d.value(u"r").toReal(), 2.5);
    EXPECT_TRUE(d.value(u"t").toBool());
    EXPECT_EQ(d.value(u"s").toText(), QStringLiteral("未分類 & more"));
    EXPECT_EQ(d.value(u"d").toBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(d.value(u"when").toDate().toDateTime(), QDateTime(QDate(2010, 3, 1), QTime(9, 5, 7), Qt::UTC));
    EXPECT_EQ(d.value(u"ref").toUid().value, 12u);
    EXPECT_EQ(d.value(u"a").array().size(), 2u);

    // In turn: no text at all, a key without a value, an integer that is no number, two top
    // values, an array never closed, and a foreign root element.
    for (const char *bad : {"", "<plist><dict><key>a</key></dict></plist>", "<plist><integer>x</integer></plist>",
                            "<plist><string>a</string><string>b</string></plist>", "<plist><array>",
                            "<notplist/>"})
        EXPECT_FALSE(xmlplist::read(bad).has_value()) << bad;
}

namespace {

// Bytes handed out only through reads, as a file's are.
class Streamed final : public BplistSource
{
public:
    explicit Streamed(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 size() const override { return m_bytes.size(); }
    bool read(qint64 at, char *to, qsizetype n) override
    {
        // Subtracting avoids the overflow that at + n could give. A start beyond the end makes the
        // right side negative, so it is refused too, and a read gives all n bytes or none.
        if (at < 0 || n > m_bytes.size() - at)
            return false;
        std::copy_n(m_bytes.constData() + at, n, to);
        return true;
    }

private:
    QByteArray m_bytes;
};

} // namespace

TEST(Bplist, ReadsArchiveReferencesOfEveryWidth)
{
    for (int width = 1; width <= 8; ++width) {
        // Object 0: an array naming objects 2 and 1, two archive references (UIDs 7 and 5).
        auto arrayOf = [&](std::initializer_list<quint64> refs) {
            // The count shares the marker byte, so this holds for up to 14 references.
            QByteArray array(1, char(0xA0 | refs.size()));
            for (const quint64 ref : refs) {
                // The high byte goes first: at width 3, reference 2 becomes 00 00 02.
                for (int b = width - 1; b >= 0; --b)
                    array.append(char((ref >> (8 * b)) & 0xFF));
            }
            return array;
        };
        const QByteArray uid5("\x80\x05", 2), uid7("\x80\x07", 2);
        const auto anyCharge = [](quint64) { return true; };
        // Bytes in memory are read where they lie; a file is read through a window, here
        // narrower than the array.
        for (const qsizetype window : {qsizetype(0), qsizetype(10)}) {
            // Window 0 stands for bytes in memory. With the window of 10, the array outgrows it
            // from width 5 on, where it takes 1 + 2 * 5 = 11 bytes.
            auto readInto = [&](const QByteArray &list, BplistTable &table) {
                BplistBytes inMemory(list);
                Streamed streamed(list);
                return window ? table.read(streamed, window, anyCharge)
                              : table.read(inMemory, BplistTable::kWindow, anyCharge);
            };
            BplistTable table;
            // The references run against the order of the objects, so a table that returned them
            // in file order would swap 7 and 5 below.
            ASSERT_TRUE(readInto(handMade({arrayOf({2, 1}), uid5, uid7}, 0, 0, width), table)) << width << " " << window;
            BplistTable::Object array;
            ASSERT_TRUE(table.object(0, array)) << width;
            ASSERT_EQ(array.kind, BplistReader::Kind::Array) << width;
            ASSERT_EQ(array.count, 2u) << width;
            // The references come out as 32-bit object numbers, whatever their width in the list.
            const quint32 *refs = table.refs(array);
            EXPECT_EQ(table.uid(table.at(refs[0])), 7u) << width << " " << window;
            EXPECT_EQ(table.uid(table.at(refs[1])), 5u) << width << " " << window;

            BplistTable refused;
            // The list has objects 0 to 2, so 3 is the first number that names nothing. The read
            // itself has to refuse it, at every width.
            EXPECT_FALSE(readInto(handMade({arrayOf({1, 3}), uid5, uid7}, 0, 0, width), refused))
                << width << " " << window << ": a reference beyond the objects";
        }
    }
}
