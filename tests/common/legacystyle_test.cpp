/*
 * Checks how old styled text becomes decoded text with runs of font, size, colour and face. The
 * tests build binary style data with styl(), pass it with the raw text bytes to
 * SetLegacyStyledText and compare the runs that come back. Starts in the records count bytes of
 * the raw text, while offsets and lengths of the runs count characters of the decoded text. Font
 * numbers become names through the list read by LoadList; the fixture loads a small one before
 * each test, and a number not in it gives the name in gPrefS[1].
 */
#include "common/appsettings.h"
#include "common/legacystyle.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"

#include "support/testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

enum Face : quint16 {
    Plain = 0, Bold = 0x100, Italic = 0x200, Underline = 0x400,
    Outline = 0x800, Shadow = 0x1000, Condensed = 0x2000, Extended = 0x4000,
};

// Tests fill this by position: {0, 99} is start 0 with font 99, and the rest keep their defaults.
struct Record {
    quint32 start;
    quint16 font = 3;
    quint16 face = Plain;
    quint16 size = 12;
    quint8 red = 0, green = 0, blue = 0;
};

// The highest byte goes first: for width 2 the shift is 8, then 0, so 20 becomes 00 14.
void appendBE(QByteArray &out, quint64 value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// "styl" data as the resource fork holds it: big-endian, 20 bytes a run.
QByteArray styl(const QList<Record> &records, int count = -1)
{
    QByteArray out;
    // A count of 0 or more replaces the true number of records, so that the header can disagree
    // with the data that follows.
    appendBE(out, count < 0 ? records.size() : count, 2);
    for (const Record &r : records) {
        appendBE(out, r.start, 4);
        appendBE(out, 16, 2); // line height, not read
        appendBE(out, 12, 2); // ascent, not read
        appendBE(out, r.font, 2);
        appendBE(out, r.face, 2);
        appendBE(out, r.size, 2);
        // The low bytes of the colour components are junk that must not matter.
        for (const quint8 component : {r.red, r.green, r.blue}) {
            out.append(char(component));
            out.append('\x5A');
        }
    }
    return out;
}

struct Span { qsizetype offset, length; };

struct LegacyStyleTest : ::testing::Test {
    QTemporaryDir dir;
    TextAreaLegacyStyle area;
    ScriptedUserInteraction *ui = nullptr;

    void SetUp() override
    {
        ui = test::installScriptedUi();
        gAppSettings().gPrefS[1] = "DefaultFont";
        const QString list = dir.filePath("fontID.txt");
        ASSERT_TRUE(test::writeFile(list, "3\tGeneva\n20\tTimes\n3\tSecond Geneva\n16384\t\x82\xA8\x82\xA9\n"));
        area.LoadList(list);
    }

    static QList<Span> spans(const LegacyStyledText &styled)
    {
        QList<Span> out;
        for (const LegacyStyleRun &run : styled.runs)
            out.append({run.offset, run.length});
        return out;
    }
};

bool operator==(const Span &a, const Span &b)
{
    return a.offset == b.offset && a.length == b.length;
}

// GoogleTest finds this function through the namespace of Span and prints a failed span as, for
// example, [0+4].
void PrintTo(const Span &s, std::ostream *os)
{
    *os << "[" << s.offset << "+" << s.length << "]";
}

} // namespace

TEST_F(LegacyStyleTest, RunsCoverTheDecodedText)
{
    // "あい" is 82 A0 82 A2; Roman twelve 85 AB decodes to four characters "XIII".
    struct Case {
        const char *what;
        QByteArray text;
        QList<Record> records;
        int count;
        QString decoded;
        QList<Span> spans;
    };
    // A run reaches to the start of the next or to the end of the text: starts 1 and 99 in four
    // characters give one run of 3, and the empty one is left out. With starts 0, 4 and 2 the text
    // is still covered just once, 0 to 4 and 4 to 6. In the case of a boundary inside a character,
    // bytes 1 and 2 hold the lead byte of the second character, so the run at 1 gets it, and the
    // run at 3 holds only a trail byte and vanishes.
    const Case cases[] = {
        {"one run over all", "AB\rCD", {{0}}, -1, "AB\rCD", {{0, 5}}},
        {"two runs", "ABCD", {{0}, {2}}, -1, "ABCD", {{0, 2}, {2, 2}}},
        {"text before the first run stays unstyled", "ABCD", {{2}}, -1, "ABCD", {{2, 2}}},
        {"run starting at the end adds nothing", "ABCD", {{0}, {4}}, -1, "ABCD", {{0, 4}}},
        {"offsets past the end are clamped", "ABCD", {{1}, {99}}, -1, "ABCD", {{1, 3}}},
        {"a run starting before the previous one is empty", "ABCDEF", {{0}, {4}, {2}}, -1, "ABCDEF", {{0, 4}, {4, 2}}},
        {"count 0 leaves all unstyled", "ABCD", {{0}}, 0, "ABCD", {}},
        {"count beyond the records", "ABCD", {{0}, {2}}, 9, "ABCD", {{0, 2}, {2, 2}}},
        {"two-byte characters", "\x82\xA0\x82\xA2", {{0}, {2}}, -1, "あい", {{0, 1}, {1, 1}}},
        // A boundary on a trail byte leaves the character to the run of its lead byte.
        {"boundary inside a character", "\x82\xA0\x82\xA2" "a", {{0}, {1}, {3}, {4}}, -1, "あいa", {{0, 1}, {1, 1}, {2, 1}}},
        {"boundary after a sequence", "\x85\xAB" "b", {{0}, {2}}, -1, "XIIIb", {{0, 4}, {4, 1}}},
    };
    for (const Case &c : cases) {
        const LegacyStyledText styled = area.SetLegacyStyledText(c.text, styl(c.records, c.count));
        EXPECT_EQ(styled.text, c.decoded) << c.what;
        EXPECT_EQ(spans(styled), c.spans) << c.what;
    }
}

TEST_F(LegacyStyleTest, AttributesOfARun)
{
    struct Case { quint16 face; bool bold, italic, underline; };
    const Case cases[] = {
        {Plain, false, false, false},
        {Bold | Underline, true, false, true},
        {Italic, false, true, false},
        {Outline | Shadow | Condensed | Extended, false, false, false},
        {0x00FF, false, false, false}, // the filler byte is no face
    };
    for (const Case &c : cases) {
        const Record record{0, 20, c.face, 24, 0xDD, 0x08, 0x06};
        const LegacyStyledText styled = area.SetLegacyStyledText("AB", styl({record}));
        ASSERT_EQ(styled.runs.size(), 1);
        const LegacyStyleRun &run = styled.runs[0];
        EXPECT_EQ(run.bold, c.bold) << c.face;
        EXPECT_EQ(run.italic, c.italic) << c.face;
        EXPECT_EQ(run.underline, c.underline) << c.face;
        EXPECT_EQ(run.fontName, "Times");
        EXPECT_EQ(run.size, 24);
        // The high bytes DD, 08 and 06 are joined as red, green and blue; the 5A in each low byte
        // is dropped.
        EXPECT_EQ(run.colour, 0xDD0806);
    }
}

TEST_F(LegacyStyleTest, EmptyTextOrStyle)
{
    EXPECT_TRUE(area.SetLegacyStyledText("", styl({{0}})).text.isEmpty());
    EXPECT_TRUE(area.SetLegacyStyledText("", "").runs.isEmpty());
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    const LegacyStyledText plain = area.SetLegacyStyledText("\x82\xA0" "b", "");
    EXPECT_EQ(plain.text, "あb");
    EXPECT_TRUE(plain.runs.isEmpty());
    // Style data too short for its count is no style.
    EXPECT_TRUE(area.SetLegacyStyledText("ab", QByteArray(1, '\0')).runs.isEmpty());
    // One record needs 2 + 20 = 22 bytes, so 21 leave it incomplete.
    EXPECT_TRUE(area.SetLegacyStyledText("ab", styl({{0}}).left(21)).runs.isEmpty());
}

TEST_F(LegacyStyleTest, FontNamesFromTheList)
{
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(area.GetFontName(3), "Geneva"); // the first of two lines wins
    EXPECT_EQ(area.GetFontName(16384), "おか");  // Shift-JIS names
    EXPECT_EQ(area.GetFontName(7), "DefaultFont");
    EXPECT_EQ(area.SetLegacyStyledText("a", styl({{0, 99}})).runs[0].fontName, "DefaultFont");
}

TEST_F(LegacyStyleTest, FontListLines)
{
    TextAreaLegacyStyle other;
    const QString list = dir.filePath("odd.txt");
    // Number reading stops at the first character that does not fit: 12abc gives 12, -3.9 gives
    // -3, and a word without digits gives 0. A third column is ignored, a line without a tab gets
    // an empty name, and an empty line adds no entry.
    ASSERT_TRUE(test::writeFile(list, "12abc\tTwelve\tignored\r\n-3.9\tNegative\r\nnothing\tZero\r\n7\r\n\r\n"));
    other.LoadList(list);
    EXPECT_EQ(other.fontID, (QList<qint64>{12, -3, 0, 7}));
    EXPECT_EQ(other.fontNam, (QStringList{"Twelve", "Negative", "Zero", ""}));
}

TEST_F(LegacyStyleTest, MissingFontListSaysSoAndUsesTheDefault)
{
    TextAreaLegacyStyle other;
    other.LoadList(dir.filePath("none.txt"));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "fontIDリストが見つかりませんでした。");
    EXPECT_EQ(ui->cautions[0].explanation, "systemをフォント名として使います。");
    EXPECT_TRUE(other.fontID.isEmpty());
    EXPECT_EQ(other.GetFontName(3), "DefaultFont");
}

TEST_F(LegacyStyleTest, ShippedFontList)
{
    TextAreaLegacyStyle shipped;
    // Called without a path, LoadList finds a list of its own; the absence of a caution shows that
    // it was there.
    shipped.LoadList();
    EXPECT_TRUE(ui->cautions.isEmpty());
    EXPECT_EQ(shipped.GetFontName(16384), "Osaka");
    EXPECT_EQ(shipped.GetFontName(20), "Times");
}
