/*
 * Checks that styled text goes into Cocoa's keyed archive form and comes back the same, both plain
 * and scrambled. Most checks go round through the writer and the reader; Written opens an archive
 * as a bare property list, so that its form is judged without the reader under test. Fixture files
 * and an archive built by hand bring in forms that the writer does not produce by itself. Edits
 * pass through a QTextDocument or a real QTextEdit and then ArchivedText::setText, whose edited
 * flag decides whether the original bytes or a new archive are written. The last part feeds in
 * damaged data and reads just the head of a text.
 */
#include "document/archive/attributedarchive.h"

#include "common/styledtextdocument.h"
#include "document/archive/enigma.h"
#include "platform/bplistreader.h"
#include "platform/bplistwriter.h"
#include "platform/keyedarchive.h"
#include "support/testutil.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Weight and slant stay unset, so whatever they turn out to be after reading comes from the font's
// name.
QTextCharFormat fontFormat(const QString &name, double size)
{
    QTextCharFormat f;
    setCharFontName(f, name);
    setCharFontSize(f, size);
    return f;
}

// "abc" in Helvetica 12 with the b in bold.
AttributedString abcWithBoldB()
{
    // A copy with the weight added, so that b differs from its neighbours in nothing else, and a
    // and c can share one attribute dictionary.
    QTextCharFormat bold = fontFormat(QStringLiteral("Helvetica"), 12);
    bold.setFontWeight(QFont::Bold);
    AttributedString text;
    text.append(QStringLiteral("a"), fontFormat(QStringLiteral("Helvetica"), 12));
    text.append(QStringLiteral("b"), bold);
    text.append(QStringLiteral("c"), fontFormat(QStringLiteral("Helvetica"), 12));
    return text;
}

// An unreadable file is reported here by name, but the test goes on with empty bytes: ASSERT
// cannot be used in a function that returns a value.
QByteArray fixture(const char *name)
{
    const QByteArray bytes = test::readFile(test::fixturePath(QStringLiteral("attributed/") + QLatin1String(name)));
    EXPECT_FALSE(bytes.isEmpty()) << name;
    return bytes;
}

// The archive's objects and its root object, for checking the form that was written.
struct Written {
    // The archive's flat table. Objects refer to each other by their index in it.
    PlistArray objects;
    PlistDictionary root;

    // Follows the archive's own path from $top to the root's index and into $objects. If the
    // property list cannot be read, the failure is recorded and both members stay empty, so later
    // lookups give empty values and the checks on them fail too.
    explicit Written(const QByteArray &archive)
    {
        const std::optional<PlistValue> plist = bplist::read(archive);
        EXPECT_TRUE(plist.has_value());
        if (!plist)
            return;
        objects = plist->dictionary().value(u"$objects").array();
        // at() looks into objects, so the table has to be filled before the root can be found.
        root = at(plist->dictionary().value(u"$top").dictionary().value(u"root")).dictionary();
    }
    PlistValue at(const PlistValue &ref) const
    {
        const quint64 uid = ref.toUid().value;
        // An index past the end gives an empty value, so a wrong reference shows as a failed
        // comparison and not as a read outside the table.
        return uid < objects.size() ? objects[uid] : PlistValue();
    }
    PlistValue member(const PlistDictionary &object, QStringView key) const { return at(object.value(key)); }
    QString className(const PlistDictionary &object) const
    {
        // The class is an object of its own: $class refers to a dictionary whose $classname holds
        // the name.
        return member(object, u"$class").dictionary().value(u"$classname").toText();
    }
    // The attribute dictionaries of the archive, in their archived order.
    QList<PlistDictionary> attributeDictionaries() const
    {
        // A text with one run has its dictionary directly under NSAttributes, while several runs
        // have an array of references. Both come back as a list, in which the position is the slot
        // number used by the run table.
        QList<PlistDictionary> result;
        const PlistValue attributes = member(root, u"NSAttributes");
        if (className(attributes.dictionary()) == u"NSDictionary")
            return {attributes.dictionary()};
        for (const PlistValue &ref : attributes.dictionary().value(u"NS.objects").array())
            result.append(at(ref).dictionary());
        return result;
    }
    // The value of an attribute in an attribute dictionary.
    PlistValue attribute(const PlistDictionary &dictionary, QStringView key) const
    {
        const PlistArray &keys = dictionary.value(u"NS.keys").array();
        const PlistArray &values = dictionary.value(u"NS.objects").array();
        // Keys and values are two parallel arrays, so the index of the key is also that of its
        // value. The keys are references, while a value may be a reference or stand in the array
        // itself; the caller gets the value either way.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (at(keys[i]).toText() == key)
                return values[i].type() == PlistValue::Type::Uid ? at(values[i]) : values[i];
        }
        // A missing attribute gives an empty value, not a failure.
        return {};
    }
};

// The text without the archived forms the reader keeps beside what it models.
AttributedString withoutKeptForms(const AttributedString &text)
{
    // A run knows its length but not its start, so the start is summed up along the way. Without
    // this step a text read from a fixture would differ from one built by hand, which has no
    // archived forms beside its colours.
    AttributedString plain;
    qsizetype at = 0;
    for (const AttributedString::Run &run : text.runs()) {
        QTextCharFormat f = run.format;
        for (const int kept : {AttrColorArchive, AttrBackgroundArchive, AttrParagraphArchive, AttrOtherAttributes})
            f.clearProperty(kept);
        plain.append(text.string().mid(at, run.length), f);
        at += run.length;
    }
    return plain;
}

} // namespace

// A flag of 0 gives the plain archive, and 1 and -7 stand for the nonzero values, which scramble
// it without changing its size.
TEST(AttributedArchiveTest, AbcWithBoldBComesBackPlainAndScrambled)
{
    const AttributedString abc = abcWithBoldB();
    const QByteArray plain = EncodeNSData(abc, 0);
    for (const qint64 flag : {0, 1, -7}) {
        const QByteArray data = EncodeNSData(abc, flag);
        ASSERT_EQ(data.size(), plain.size()) << flag;
        EXPECT_EQ(data == plain, flag == 0) << flag;
        const std::optional<ArchivedText> back = DecodeNSData(data, flag);
        ASSERT_TRUE(back.has_value()) << flag;
        EXPECT_EQ(back->decoded, abc) << flag;
        // The original is kept unscrambled whatever the flag was, so it equals the plain archive
        // for all three.
        EXPECT_EQ(back->original, plain) << flag;
        EXPECT_FALSE(back->edited);
    }
    // Scrambled data read as plain is no archive, and the other way round.
    EXPECT_FALSE(DecodeNSData(EncodeNSData(abc, 1), 0).has_value());
    // Reading plain data with a nonzero flag unscrambles what was never scrambled, and the result
    // is no archive.
    EXPECT_FALSE(DecodeNSData(plain, 1).has_value());
}

// Looks at the stored objects themselves. A round trip alone would not notice a form that this
// program's reader accepts and Cocoa's does not expect.
TEST(AttributedArchiveTest, WritesCocoaForm)
{
    const Written w(attributedArchive(abcWithBoldB()));
    // Keyed archives use reference 0 for nil, so the first object has to be this marker.
    EXPECT_EQ(w.objects.front().toText(), u"$null");
    EXPECT_EQ(w.className(w.root), u"NSAttributedString");
    const PlistDictionary string = w.member(w.root, u"NSString").dictionary();
    EXPECT_EQ(w.className(string), u"NSMutableString");
    EXPECT_EQ(string.value(u"NS.string").toText(), u"abc");
    // a and c share the first dictionary: run lengths and slots 1 0, 1 1, 1 0.
    EXPECT_EQ(w.member(w.root, u"NSAttributeInfo").toBytes(), QByteArray("\x01\x00\x01\x01\x01\x00", 6));
    EXPECT_EQ(w.className(w.member(w.root, u"NSAttributes").dictionary()), u"NSArray");
    const QList<PlistDictionary> dictionaries = w.attributeDictionaries();
    // There are three runs but two dictionaries, as equal formats are stored once.
    ASSERT_EQ(dictionaries.size(), 2);
    // Bold is not stored as an attribute of its own; it is part of the font's name.
    const QStringList names = {QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w.className(dictionaries[i]), u"NSDictionary");
        const PlistDictionary font = w.attribute(dictionaries[i], u"NSFont").dictionary();
        EXPECT_EQ(w.className(font), u"NSFont");
        EXPECT_EQ(w.member(font, u"NSName").toText(), names[i]);
        // The stored type is checked apart from the value, so that a whole size like 12 is still
        // written as a real number.
        EXPECT_EQ(font.value(u"NSSize").type(), PlistValue::Type::Real);
        EXPECT_EQ(font.value(u"NSSize").toReal(), 12.0);
        EXPECT_EQ(font.value(u"NSfFlags").toInteger(), 16);
    }
}

// With a single run there is nothing to index, so the run table is left out and the one dictionary
// stands alone.
TEST(AttributedArchiveTest, OneRunIsOneDictionaryAndColoursAreCalibratedRgb)
{
    QTextCharFormat f = fontFormat(QStringLiteral("Osaka"), 10);
    f.setForeground(QColor(255, 0, 128));
    // An alpha of 128 out of 255 is 0.50196..., and the foreground's blue of 128 gives the same
    // number.
    f.setBackground(QColor(0, 0, 255, 128));
    f.setFontUnderline(false);
    const AttributedString text(QStringLiteral("one run"), f);
    const QByteArray archive = attributedArchive(text);
    const Written w(archive);
    EXPECT_FALSE(w.root.contains(u"NSAttributeInfo"));
    const QList<PlistDictionary> dictionaries = w.attributeDictionaries();
    ASSERT_EQ(dictionaries.size(), 1);
    const PlistDictionary colour = w.attribute(dictionaries[0], u"NSColor").dictionary();
    EXPECT_EQ(w.className(colour), u"NSColor");
    EXPECT_EQ(colour.value(u"NSColorSpace").toInteger(), 1);
    // The components are text with a closing zero byte: 15 characters and the zero make 16. The
    // length is given because QByteArray would otherwise stop at that zero. An opaque colour has
    // three components.
    EXPECT_EQ(colour.value(u"NSRGB").toBytes(), QByteArray("1 0 0.501960814\0", 16));
    // A colour that is not opaque gets its alpha as a fourth component; 17 characters and the zero
    // make 18.
    EXPECT_EQ(w.attribute(dictionaries[0], u"NSBackgroundColor").dictionary().value(u"NSRGB").toBytes(),
              QByteArray("0 0 1 0.501960814\0", 18));
    // An underline switched off is written as 0, which lets the text read back below equal the one
    // written.
    EXPECT_EQ(w.attribute(dictionaries[0], u"NSUnderline").toInteger(), 0);
    EXPECT_EQ(attributedFromArchive(archive), text);
}

// An empty text still has its string object, but no runs and so no attributes. Reading it must
// give no runs either, not a single run of length 0.
TEST(AttributedArchiveTest, EmptyStringComesBackEmpty)
{
    const QByteArray archive = EncodeNSData(AttributedString(), 0);
    const Written w(archive);
    EXPECT_EQ(w.member(w.root, u"NSString").dictionary().value(u"NS.string").toText(), u"");
    EXPECT_FALSE(w.root.contains(u"NSAttributes"));
    const std::optional<ArchivedText> back = DecodeNSData(archive, 0);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->decoded, AttributedString());
    EXPECT_TRUE(back->decoded.runs().isEmpty());
}

// Run lengths are stored seven bits to a byte, lowest bits first, with the high bit set while more
// bytes follow.
TEST(AttributedArchiveTest, RunsLongerThan127CharactersTakeTwoBytes)
{
    QTextCharFormat red = fontFormat(QStringLiteral("Helvetica"), 12);
    red.setForeground(QColor(Qt::red));
    QTextCharFormat centred;
    centred.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignHCenter));
    centred.setProperty(AttrLineBreakMode, 4);
    centred.setProperty(AttrVerticalForms, true);
    AttributedString text;
    text.append(QString(130, u'あ'), red);
    text.append(QStringLiteral("abc"), centred);
    // The longest length that fits two bytes is 127 + 127 * 128 = 16383, so this run is the first
    // to need a third.
    text.append(QString(16384, u'x'), red);

    const QByteArray archive = attributedArchive(text);
    const Written w(archive);
    // 130 is 2 + 1 * 128, hence 82 01; 3 is 03; 16384 is 1 * 128 * 128, hence 80 80 01. The slots
    // after them are 0, 1 and 0, since the last run shares the first one's dictionary.
    EXPECT_EQ(w.member(w.root, u"NSAttributeInfo").toBytes(),
              QByteArray("\x82\x01\x00\x03\x01\x80\x80\x01\x00", 9));
    const PlistDictionary style = w.attribute(w.attributeDictionaries()[1], u"NSParagraphStyle").dictionary();
    EXPECT_EQ(w.className(style), u"NSParagraphStyle");
    // Cocoa numbers the alignments differently from Qt: centred is 2 here.
    EXPECT_EQ(style.value(u"NSAlignment").toInteger(), 2);
    EXPECT_EQ(style.value(u"NSLineBreakMode").toInteger(), 4);
    EXPECT_EQ(attributedFromArchive(archive), text);
}

// A known style ending is split off the name and becomes weight and slant. A weight number stays
// in the family, as W3 and W6 are faces of their own, and W6 counts as bold.
TEST(AttributedArchiveTest, FontNamesCarryBoldAndItalic)
{
    struct Case {
        const char *name;
        const char *family;
        bool bold, italic;
    } cases[] = {
        {"Helvetica", "Helvetica", false, false},
        {"Helvetica-Bold", "Helvetica", true, false},
        {"Helvetica-BoldOblique", "Helvetica", true, true},
        {"Times-Italic", "Times", false, true},
        {"HiraKakuProN-W3", "HiraKakuProN-W3", false, false},
        {"HiraKakuProN-W6", "HiraKakuProN-W6", true, false},
        {"Helvetica-Light", "Helvetica-Light", false, false},
        {"Osaka", "Osaka", false, false},
    };
    for (const Case &c : cases) {
        // The whole name is set as the font's name with no weight or slant, so the first archive
        // must carry it unchanged and the reader must take the style from it.
        const AttributedString text(QStringLiteral("x"), fontFormat(QString::fromLatin1(c.name), 12));
        const QByteArray archive = attributedArchive(text);
        const Written w(archive);
        const PlistDictionary font = w.attribute(w.attributeDictionaries()[0], u"NSFont").dictionary();
        EXPECT_EQ(w.member(font, u"NSName").toText(), QLatin1String(c.name));
        const std::optional<AttributedString> back = attributedFromArchive(archive);
        ASSERT_TRUE(back.has_value()) << c.name;
        const QTextCharFormat f = back->formatAt(0);
        EXPECT_EQ(charFontName(f), QLatin1String(c.family)) << c.name;
        // Compared as "at least bold", so that a heavier weight would count as bold too.
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.bold) << c.name;
        EXPECT_EQ(f.fontItalic(), c.italic) << c.name;
        // Read back, the name is written as it came.
        const Written again(attributedArchive(*back));
        EXPECT_EQ(again.member(again.attribute(again.attributeDictionaries()[0], u"NSFont").dictionary(), u"NSName")
                      .toText(),
                  QLatin1String(c.name));
    }
    // Bold set on a weight-numbered face picks the bold weight, and taking it off the light one.
    QTextCharFormat f = fontFormat(QStringLiteral("HiraMinProN-W3"), 12);
    // The name says W3 and the format says bold. The weight wins, and the name is changed within
    // the same family instead of getting a "-Bold" that these faces do not have.
    f.setFontWeight(QFont::Bold);
    const Written w(attributedArchive(AttributedString(QStringLiteral("x"), f)));
    EXPECT_EQ(w.member(w.attribute(w.attributeDictionaries()[0], u"NSFont").dictionary(), u"NSName").toText(),
              u"HiraMinProN-W6");
}

// The expected text is built from formats and not taken from this program's writer, so the reader
// is measured against an archive it had no part in.
TEST(AttributedArchiveTest, ReadsCocoaFixtureOfAbc)
{
    const std::optional<ArchivedText> text = DecodeNSData(fixture("abc_bold.bplist"), 0);
    ASSERT_TRUE(text.has_value());
    QTextCharFormat plain = fontFormat(QStringLiteral("Helvetica"), 12);
    // The fixture sets black explicitly. A text without a colour would be a different format, even
    // though it looks the same.
    plain.setForeground(QColor(Qt::black));
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    AttributedString expected;
    expected.append(QStringLiteral("a"), plain);
    expected.append(QStringLiteral("b"), bold);
    expected.append(QStringLiteral("c"), plain);
    // The grey colour is kept in its archived form beside the colour it gives.
    EXPECT_TRUE(text->decoded.formatAt(0).hasProperty(AttrColorArchive));
    // The archived forms have to be stripped first, for the expected text carries none and the
    // formats would not be equal.
    EXPECT_EQ(withoutKeptForms(text->decoded), expected);

    // The program's styled text of the document.
    QTextDocument document;
    // Goes one step further, into the document and from there into the program's own runs, where
    // bold is a plain flag and the family has no style ending.
    setArchivedTextDocument(document, text->decoded);
    const StyledText styled = styledTextFromDocument(document);
    ASSERT_EQ(styled.runs.size(), 3);
    EXPECT_EQ(styled.text(), u"abc");
    EXPECT_FALSE(styled.runs[0].bold);
    EXPECT_TRUE(styled.runs[1].bold);
    EXPECT_EQ(styled.runs[1].font, u"Helvetica");
    EXPECT_EQ(styled.runs[1].size, 12);
}

// Four runs, each with its colour archived in a different way. They are looked at near their ends,
// where a run table read wrongly by one character would show.
TEST(AttributedArchiveTest, ReadsRunsAndColourForms)
{
    const std::optional<AttributedString> text = attributedFromArchive(fixture("runs_and_colours.bplist"));
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->length(), 208);
    ASSERT_EQ(text->runs().size(), 4);
    EXPECT_EQ(text->runs()[0].length, 130);

    // The first run covers 0 to 129, so this is its last character and 130 belongs to the next
    // run.
    const QTextCharFormat red = text->formatAt(129);
    EXPECT_EQ(charFontName(red), u"HiraKakuProN-W3");
    EXPECT_EQ(charFontSize(red, QFont()), 14);
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));

    const QColor blue = text->formatAt(130).foreground().color();
    // QColor::rgb() leaves the alpha out, so the three components are compared exactly here and
    // the alpha by itself below.
    EXPECT_EQ(blue.rgb(), QColor(0, 128, 255).rgb());
    // QColor stores the alpha in a limited number of steps and 0.25 is not exactly one of them, so
    // a small difference is allowed.
    EXPECT_NEAR(blue.alphaF(), 0.25, 0.001);

    // A catalogue colour reads as its fallback, grey from NSWhite.
    const QTextCharFormat centred = text->formatAt(200);
    EXPECT_EQ(centred.foreground().color().rgb(), QColor(128, 128, 128).rgb());
    EXPECT_TRUE(centred.fontUnderline());
    EXPECT_EQ(centred.intProperty(QTextFormat::BlockAlignment), int(Qt::AlignHCenter));

    // The text has 208 characters, so this is the last one and lies in the last run.
    EXPECT_EQ(text->formatAt(207).foreground().color(), QColor(0, 255, 0));
}

// The same function reads XML and binary property lists; the caller does not say which one it has.
TEST(AttributedArchiveTest, ReadsXmlArchiveWithPlainString)
{
    const std::optional<AttributedString> text = attributedFromArchive(fixture("plain_string.xml"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->string(), u"縦書き");
    ASSERT_EQ(text->runs().size(), 1);
    const QTextCharFormat f = text->runs()[0].format;
    EXPECT_TRUE(f.boolProperty(AttrVerticalForms));
    // fontUnderline() is false both for an underline set to none and for one not mentioned, so
    // hasProperty is needed to tell that the archive's "off" was kept.
    EXPECT_TRUE(f.hasProperty(QTextFormat::TextUnderlineStyle));
    EXPECT_FALSE(f.fontUnderline());
    EXPECT_EQ(f.background().color(), QColor(255, 255, 0));
}

// As long as the text is not edited, its original bytes are written back, which preserves even
// what the reader does not understand. After an edit the archive is made anew from the model.
TEST(AttributedArchiveTest, UneditedTextKeepsAttributesItDoesNotKnow)
{
    const QByteArray original = fixture("unknown_attribute.bplist");
    // Scrambled directly with the data key, so that the flag of 1 is checked against the cipher
    // itself and not against EncodeNSData.
    const QByteArray scrambledOriginal = *Enigma::nEncode(original, Enigma::kDataKey);
    for (const qint64 flag : {0, 1}) {
        const QByteArray data = flag ? scrambledOriginal : original;
        std::optional<ArchivedText> text = DecodeNSData(data, flag);
        ASSERT_TRUE(text.has_value());
        // The original is the unscrambled archive for both flags; the scrambling is applied again
        // on writing.
        EXPECT_EQ(text->original, original);
        const QTextCharFormat f = text->decoded.formatAt(0);
        EXPECT_EQ(charFontName(f), u"Times");
        EXPECT_TRUE(f.fontItalic());
        EXPECT_EQ(EncodeNSData(*text, flag), data);

        // Setting the same text is no edit.
        text->setText(text->decoded);
        EXPECT_FALSE(text->edited);
        EXPECT_EQ(EncodeNSData(*text, flag), data);

        AttributedString changed = text->decoded;
        // The mark is given the format of the first character, so the change is in the text and
        // not in the attributes.
        changed.append(QStringLiteral("!"), f);
        text->setText(changed);
        EXPECT_TRUE(text->edited);
        const QByteArray written = EncodeNSData(*text, flag);
        // A new archive has to appear here; the old bytes would drop the added character.
        EXPECT_NE(written, data);
        const std::optional<ArchivedText> back = DecodeNSData(written, flag);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->decoded, changed);
        // The link and the kerning are modelled now and survive the edit.
        EXPECT_EQ(back->decoded.formatAt(4).anchorHref(), u"https://example.org/");
        EXPECT_EQ(back->decoded.formatAt(4).fontLetterSpacing(), 1.5);
    }
}

// The archive knows alignment as an attribute of characters, while a document holds it per
// paragraph. It travels as a property of the runs and is moved to the block when the document is
// filled.
TEST(AttributedArchiveTest, DocumentBlocksTakeTheirAlignment)
{
    QTextCharFormat centred;
    centred.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignHCenter));
    QTextCharFormat right;
    right.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignRight));
    AttributedString text;
    text.append(QStringLiteral("plain\n"), {});
    // The run includes its line break, so it covers its whole paragraph and the next run begins
    // with the next one.
    text.append(QStringLiteral("centred\n"), centred);
    text.append(QStringLiteral("right"), right);
    const std::optional<AttributedString> back = attributedFromArchive(attributedArchive(text));
    ASSERT_TRUE(back.has_value());
    QTextDocument document;
    setArchivedTextDocument(document, *back);
    ASSERT_EQ(document.blockCount(), 3);
    EXPECT_EQ(document.toPlainText(), u"plain\ncentred\nright");
    // alignment() answers left for a block that has none set, so the property itself is asked for
    // to show that nothing was put there.
    EXPECT_FALSE(document.findBlockByNumber(0).blockFormat().hasProperty(QTextFormat::BlockAlignment));
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignRight);
}

namespace {

// An archive that no writer of this program makes: attributes the editor models beside ones
// it does not, and a CMYK colour under Cocoa's key.
QByteArray cocoaStyledArchive()
{
    // Built bottom up: an object is added to the table and its index is used by whatever refers to
    // it. The root is the exception, as its place is taken first and its content comes last.
    PlistArray objects;
    const auto add = [&objects](PlistValue v) {
        objects.push_back(std::move(v));
        // The reference is the index of the object just added. Objects are not removed or moved
        // afterwards, so it stays valid while the table grows.
        return PlistUid{objects.size() - 1};
    };
    // Adds a new class object on each call, so two objects of the same class may refer to two
    // equal entries.
    const auto cls = [&](const char *name) {
        PlistDictionary c;
        c.append(QStringLiteral("$classname"), QString::fromLatin1(name));
        c.append(QStringLiteral("$classes"), PlistValue(PlistArray{QString::fromLatin1(name), QStringLiteral("NSObject")}));
        return add(PlistValue(std::move(c)));
    };
    // Has to be the first object, since reference 0 means nil.
    add(QStringLiteral("$null"));
    // Keeps index 1 for the root, whose members do not exist yet.
    const PlistUid root = add(PlistValue());
    const PlistUid dictClass = cls("NSDictionary");
    const auto dictionary = [&](std::initializer_list<std::pair<const char *, PlistValue>> entries) {
        PlistArray keys, values;
        for (const auto &[k, v] : entries) {
            keys.emplace_back(add(QString::fromLatin1(k)));
            // A value that is already a reference is used as it is, which lets several
            // dictionaries share one object. Anything else is added to the table first.
            values.emplace_back(v.type() == PlistValue::Type::Uid ? v : PlistValue(add(v)));
        }
        PlistDictionary d;
        d.append(QStringLiteral("NS.keys"), PlistValue(std::move(keys)));
        d.append(QStringLiteral("NS.objects"), PlistValue(std::move(values)));
        d.append(QStringLiteral("$class"), dictClass);
        return add(PlistValue(std::move(d)));
    };
    PlistDictionary cmyk;
    cmyk.append(QStringLiteral("NSColorSpace"), qint64(5));
    // The key spells the letters in the order C, Y, M, K, but the numbers stand for cyan, magenta,
    // yellow and black.
    cmyk.append(QStringLiteral("NSCYMK"), QByteArray("0.1 0.2 0.3 0.4"));
    cmyk.append(QStringLiteral("$class"), cls("NSColor"));
    PlistDictionary shadow;
    shadow.append(QStringLiteral("NSShadowHoriz"), 2.0);
    shadow.append(QStringLiteral("NSShadowVert"), -2.0);
    shadow.append(QStringLiteral("$class"), cls("NSShadow"));
    PlistDictionary paragraph;
    paragraph.append(QStringLiteral("NSAlignment"), qint64(2));
    paragraph.append(QStringLiteral("NSLineBreakMode"), qint64(4));
    // Reference 0 is the "$null" object, so the style has a tab stop entry that holds nothing.
    paragraph.append(QStringLiteral("NSTabStops"), PlistUid{0});
    // The editor has no counterpart for this one; it is here to show that the rest of a paragraph
    // style outlives an edit.
    paragraph.append(QStringLiteral("NSHeadIndent"), 12.0);
    paragraph.append(QStringLiteral("$class"), cls("NSParagraphStyle"));
    // One style object serves all four runs, as they belong to the same paragraph.
    const PlistUid paragraphUid = add(PlistValue(std::move(paragraph)));
    // A run's position in this array is its slot in the run table below.
    PlistArray runs{
        dictionary({{"NSColor", add(PlistValue(std::move(cmyk)))}, {"NSParagraphStyle", paragraphUid}}),
        dictionary({{"NSStrikethrough", qint64(2)}, {"NSUnderline", qint64(9)}, {"NSParagraphStyle", paragraphUid}}),
        dictionary({{"NSSuperScript", qint64(-2)}, {"NSBaselineOffset", 3.5}, {"NSParagraphStyle", paragraphUid}}),
        dictionary({{"NSShadow", add(PlistValue(std::move(shadow)))}, {"NSUnderline", qint64(0x201)},
                    {"NSObliqueness", 0.25}, {"NSParagraphStyle", paragraphUid}}),
    };
    PlistDictionary array;
    array.append(QStringLiteral("NS.objects"), PlistValue(std::move(runs)));
    array.append(QStringLiteral("$class"), cls("NSArray"));
    PlistDictionary string;
    string.append(QStringLiteral("NS.string"), QStringLiteral("CMYK二重下付影"));
    string.append(QStringLiteral("$class"), cls("NSString"));
    PlistDictionary attributed;
    attributed.append(QStringLiteral("NSString"), add(PlistValue(std::move(string))));
    attributed.append(QStringLiteral("NSAttributes"), add(PlistValue(std::move(array))));
    // Pairs of length and slot: (4,0), (2,1), (2,2) and (1,3). They add up to the 9 characters of
    // the string: CMYK, 二重, 下付 and 影.
    attributed.append(QStringLiteral("NSAttributeInfo"), add(QByteArray("\x04\x00\x02\x01\x02\x02\x01\x03", 8)));
    attributed.append(QStringLiteral("$class"), cls("NSAttributedString"));
    // Fills the place kept at the start. It is reached by index, because a reference into the
    // table would not outlast the growth in between.
    objects[root.value] = PlistValue(std::move(attributed));
    PlistDictionary top;
    top.append(QStringLiteral("root"), root);
    PlistDictionary archive;
    archive.append(QStringLiteral("$version"), qint64(100000));
    archive.append(QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver"));
    archive.append(QStringLiteral("$top"), PlistValue(std::move(top)));
    // Moves the table away, so every add() has to be done by now.
    archive.append(QStringLiteral("$objects"), PlistValue(std::move(objects)));
    return bplist::write(PlistValue(std::move(archive)));
}

} // namespace

// What Cocoa's styled text carries beyond fonts and RGB colours reaches the editor's model
// and, after an edit in the real text editor, goes back into the archive in Cocoa's form.
TEST(AttributedArchiveTest, CocoaAttributesSurviveTheEditor)
{
    // Three stages: what the reader makes of the archive, what the writer makes of it after a
    // typed character, and what it makes of attributes that were themselves changed.
    const std::optional<ArchivedText> read = DecodeNSData(cocoaStyledArchive(), 0);
    ASSERT_TRUE(read.has_value());
    const AttributedString &text = read->decoded;
    ASSERT_EQ(text.string(), u"CMYK二重下付影");
    // "NSCYMK", as Cocoa spells it: c, m, y and k in that order.
    EXPECT_EQ(text.formatAt(0).foreground().color().rgb(), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f).rgb());
    // The runs start at 0, 4, 6 and 8, which are the positions asked for here and below.
    const QTextCharFormat doubled = text.formatAt(4);
    EXPECT_TRUE(doubled.fontStrikeOut());
    EXPECT_TRUE(doubled.fontUnderline());
    // The format's own underline flag just says on or off, so Cocoa's number is kept beside it;
    // without it a double underline would be written as a single one.
    EXPECT_EQ(doubled.intProperty(AttrUnderlineStyle), 9);
    EXPECT_EQ(text.formatAt(6).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(text.formatAt(6).doubleProperty(AttrBaselineOffset), 3.5);
    // Of 0x201, the part above the low byte gives the line its dashes.
    EXPECT_EQ(text.formatAt(8).underlineStyle(), QTextCharFormat::DashUnderline);
    EXPECT_EQ(text.formatAt(0).intProperty(QTextFormat::BlockAlignment), int(Qt::AlignHCenter));
    EXPECT_EQ(text.formatAt(0).intProperty(AttrLineBreakMode), 4);

    // Through the editor: its paragraph is centred; a word typed after the shadowed run.
    QTextEdit editor;
    setArchivedTextDocument(*editor.document(), text);
    EXPECT_EQ(editor.document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    editor.show();
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("!"));
    // A copy, since text refers into read and must go on showing what was read.
    ArchivedText edited = *read;
    edited.setText(gAttrStringGetPtr(*editor.document()));
    ASSERT_TRUE(edited.edited);
    const QByteArray archive = EncodeNSData(edited, 0);

    const Written written(archive);
    const QList<PlistDictionary> runs = written.attributeDictionaries();
    // Typing at the end lengthens the last run and must not start a fifth.
    ASSERT_EQ(runs.size(), 4);
    const PlistValue colour = written.attribute(runs[0], u"NSColor");
    EXPECT_EQ(colour.dictionary().value(u"NSColorSpace").toInteger(), 5);
    // The same bytes as were read. Writing the RGB colour shown in the editor would have changed
    // the colour space and lost the ink values.
    EXPECT_EQ(colour.dictionary().value(u"NSCYMK").toBytes(), QByteArray("0.1 0.2 0.3 0.4"));
    const PlistValue paragraph = written.attribute(runs[0], u"NSParagraphStyle");
    EXPECT_EQ(paragraph.dictionary().value(u"NSAlignment").toInteger(), 2);
    EXPECT_EQ(paragraph.dictionary().value(u"NSLineBreakMode").toInteger(), 4);
    EXPECT_EQ(paragraph.dictionary().value(u"NSHeadIndent").toReal(), 12.0); // kept though not modelled
    // The editor knows strikethrough as on or off, yet the 2 comes back and not a plain 1.
    EXPECT_EQ(written.attribute(runs[1], u"NSStrikethrough").toInteger(), 2);
    EXPECT_EQ(written.attribute(runs[1], u"NSUnderline").toInteger(), 9);
    EXPECT_EQ(written.attribute(runs[2], u"NSSuperScript").toInteger(), -2);
    EXPECT_EQ(written.attribute(runs[2], u"NSBaselineOffset").toReal(), 3.5);
    EXPECT_EQ(written.attribute(runs[3], u"NSUnderline").toInteger(), 0x201);
    EXPECT_EQ(written.attribute(runs[3], u"NSObliqueness").toReal(), 0.25);
    const PlistValue shadow = written.attribute(runs[3], u"NSShadow");
    EXPECT_EQ(written.className(shadow.dictionary()), u"NSShadow");
    EXPECT_EQ(shadow.dictionary().value(u"NSShadowHoriz").toReal(), 2.0);
    const std::optional<AttributedString> back = attributedFromArchive(archive);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->string(), u"CMYK二重下付影!");
    EXPECT_EQ(back->runs().last().length, 2); // the typed mark took the run's attributes

    // Changed in the editor: the colour is written as the colour it is now; a centred
    // paragraph set left is written left, with its other settings kept.
    QTextCursor cursor(editor.document());
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    // Merging replaces the foreground and leaves the run's other properties, including what was
    // kept of the CMYK colour. The writer must therefore notice that the kept form no longer gives
    // the colour shown.
    cursor.mergeCharFormat(red);
    editor.setAlignment(Qt::AlignLeft);
    edited.setText(gAttrStringGetPtr(*editor.document()));
    const Written changed(EncodeNSData(edited, 0));
    const PlistDictionary first = changed.attributeDictionaries().first();
    // 1 is calibrated RGB, the space for a colour that was chosen here; the 5 of the CMYK colour
    // must be gone.
    EXPECT_EQ(changed.attribute(first, u"NSColor").dictionary().value(u"NSColorSpace").toInteger(), 1);
    const PlistValue left = changed.attribute(first, u"NSParagraphStyle");
    // The alignment alone is replaced in the kept style: 2 becomes 0, while the line break mode
    // and the indent stay as they were read.
    EXPECT_EQ(left.dictionary().value(u"NSAlignment").toInteger(), 0);
    EXPECT_EQ(left.dictionary().value(u"NSLineBreakMode").toInteger(), 4);
    EXPECT_EQ(left.dictionary().value(u"NSHeadIndent").toReal(), 12.0);
}

// These formats are made with Qt's own setters and have no archived form to fall back on, so the
// writer must derive each Cocoa value itself.
TEST(AttributedArchiveTest, LinksAndKerningAreWrittenAsCocoaDoes)
{
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/?q=1"));
    // Qt's letter spacing is a percentage unless told otherwise, while NSKern is a distance. The
    // type has to come back too, or the comparison at the end fails.
    link.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    link.setFontLetterSpacing(2.5);
    QTextCharFormat up;
    up.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    up.setFontStrikeOut(true);
    AttributedString text;
    text.append(QStringLiteral("link"), link);
    text.append(QStringLiteral("up"), up);
    const Written written(attributedArchive(text));
    const QList<PlistDictionary> runs = written.attributeDictionaries();
    ASSERT_EQ(runs.size(), 2);
    const PlistValue url = written.attribute(runs[0], u"NSLink");
    EXPECT_EQ(written.className(url.dictionary()), u"NSURL");
    // The link is an NSURL object, whose address is again a reference to a string and not the
    // string itself.
    EXPECT_EQ(written.member(url.dictionary(), u"NS.relative").toText(), u"https://example.org/?q=1");
    EXPECT_EQ(written.attribute(runs[0], u"NSKern").toReal(), 2.5);
    // Qt has one level of superscript and one kind of strikethrough, and both become 1.
    EXPECT_EQ(written.attribute(runs[1], u"NSSuperScript").toInteger(), 1);
    EXPECT_EQ(written.attribute(runs[1], u"NSStrikethrough").toInteger(), 1);
    const std::optional<AttributedString> back = attributedFromArchive(attributedArchive(text));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
}

// Covers data that is no archive, archives with a wrong run table or root, and systematic damage
// to a good one.
TEST(AttributedArchiveTest, UnreadableDataFailsCleanly)
{
    for (const char *name : {"bad_run_index.bplist", "run_past_end.bplist", "run_cut_off.bplist",
                             "not_attributed.bplist"})
        EXPECT_FALSE(DecodeNSData(fixture(name), 0).has_value()) << name;
    EXPECT_FALSE(DecodeNSData(QByteArray(), 0).has_value());
    EXPECT_FALSE(DecodeNSData("not an archive", 1).has_value());
    // A correct keyed archive whose root is a plain string, so it is the kind of the root that
    // must be refused.
    EXPECT_FALSE(DecodeNSData(keyedarchive::write(PlistValue(QStringLiteral("text"))).value(), 0).has_value());

    // Every cut and every single damaged byte of a real archive: an answer, never a crash.
    const QByteArray archive = fixture("runs_and_colours.bplist");
    // Stops one byte short of the whole. A binary property list ends with the trailer that locates
    // its objects, so each shorter piece lacks part of it and must be refused.
    for (qsizetype n = 0; n < archive.size(); ++n)
        EXPECT_FALSE(DecodeNSData(archive.left(n), 0).has_value()) << n;
    for (qsizetype i = 0; i < archive.size(); ++i) {
        // Flips the lowest bit, the highest bit and all bits of one byte: a value off by one, a
        // changed marker or sign, and a completely different byte.
        for (const uchar flip : {0x01, 0x80, 0xFF}) {
            QByteArray damaged = archive;
            damaged[i] = char(uchar(damaged[i]) ^ flip);
            (void)DecodeNSData(damaged, 0);
        }
    }
}

namespace {

// Each attribute dictionary's text colour as archived: its space and its component data.
QStringList colourForms(const Written &w)
{
    // One entry per attribute dictionary, in slot order, so two archives can be compared as lists.
    // The component bytes are shown in hex, so that even a different spelling of the same number
    // counts as a change.
    QStringList forms;
    for (const PlistDictionary &attributes : w.attributeDictionaries()) {
        const PlistDictionary colour = w.attribute(attributes, u"NSColor").dictionary();
        QString form = QString::number(colour.value(u"NSColorSpace").toInteger());
        for (const QStringView key : {u"NSRGB", u"NSWhite", u"NSComponents"}) {
            PlistValue v = colour.value(key);
            // The bytes may stand in the colour or be an object of their own; both give the same
            // entry.
            if (v.type() == PlistValue::Type::Uid)
                v = w.at(v);
            if (v.type() == PlistValue::Type::Bytes)
                form += QStringLiteral(" %1=%2").arg(key, QString::fromLatin1(v.toBytes().toHex()));
        }
        forms << form;
    }
    return forms;
}

} // namespace

// Text edited in the editor is archived with every colour in the space and with the
// components it was read with: device RGB with alpha stays device RGB, in the runs the edit
// left alone and in the run it typed into.
TEST(AttributedArchiveTest, EditedTextKeepsEachColourAsRead)
{
    // The text as read is kept in text, and each turn edits a document and a copy made from it, so
    // the second edit does not build on the first.
    const QByteArray archive = fixture("runs_and_colours.bplist");
    std::optional<ArchivedText> text = DecodeNSData(archive, 0);
    ASSERT_TRUE(text.has_value());
    // The first run has 130 characters, so 131 is one character into the second. Inserted text
    // takes the format of the character before it, which puts each mark inside the run meant.
    for (const int at : {1, 131}) { // into the calibrated red run, then the device blue one
        QTextDocument document;
        setArchivedTextDocument(document, text->decoded);
        QTextCursor cursor(&document);
        cursor.setPosition(at);
        cursor.insertText(QStringLiteral("+"));
        ArchivedText edited = *text;
        edited.setText(gAttrStringGetPtr(document));
        ASSERT_TRUE(edited.edited);
        const QStringList before = colourForms(Written(archive));
        ASSERT_EQ(before.size(), 4);
        // Makes sure that the fixture really has a colour in space 2, or the comparison below
        // would not show that device RGB is kept.
        EXPECT_TRUE(before[1].startsWith(QStringLiteral("2 NSRGB="))) << before[1].toStdString();
        // The marks joined existing runs, so there must still be four dictionaries in the same
        // order with the same bytes.
        EXPECT_EQ(colourForms(Written(EncodeNSData(edited, 0))), before) << at;
    }
}

// A drawing reads only the head of a long text: its characters keep their formats, and an
// archive whose later runs are damaged fails as a whole read of it fails.
TEST(AttributedArchiveTest, TheHeadKeepsItsFormatsAndADamagedTailStillFails)
{
    // The limits are no text at all, the ends of the first and second runs, the exact length, and
    // more than there is.
    const QByteArray archive = attributedArchive(abcWithBoldB());
    for (const qsizetype limit : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(100)}) {
        const std::optional<AttributedString> head = attributedHeadFromArchive(archive, limit);
        ASSERT_TRUE(head) << limit;
        // left() gives the whole text for a limit beyond its end, and the head has to do the same.
        EXPECT_EQ(head->string(), QStringLiteral("abc").left(limit));
        // Just the b at index 1 is bold, so a head cut between runs must not shift or stretch the
        // formats.
        for (qsizetype i = 0; i < head->length(); ++i)
            EXPECT_EQ(head->formatAt(i).fontWeight() == QFont::Bold, i == 1) << limit << " at " << i;
    }
    EXPECT_TRUE(gAttrStringCompare(*attributedHeadFromArchive(archive, 3), *attributedFromArchive(archive)));

    // The run table (1,0) (1,1) (1,0) with its last run made longer than the text.
    QByteArray damaged = archive;
    const QByteArray table("\x01\x00\x01\x01\x01\x00", 6);
    // replace() changes every match, so the table's six bytes must occur once, or the damage would
    // reach other parts of the archive too.
    ASSERT_EQ(damaged.count(table), 1);
    // The runs now claim 1 + 1 + 5 = 7 characters of a text of 3. The table keeps its six bytes,
    // so the rest of the archive still reads and the run length is the one thing wrong.
    damaged.replace(table, QByteArray("\x01\x00\x01\x01\x05\x00", 6));
    EXPECT_FALSE(attributedFromArchive(damaged));
    // One character lies wholly in the undamaged first run, so a reader that stopped there would
    // succeed; the later runs have to be checked all the same.
    EXPECT_FALSE(attributedHeadFromArchive(damaged, 1));
}
