/*
 * Pins down the bytes styled text is stored as, in both directions. A run becomes one record:
 * three flag bytes, a 16-bit size and a 32-bit colour, high byte first, then the font name and the
 * text, each closed by a 0 byte. Records follow each other with no count or separator, so a wrong
 * length in one shifts all that come after it. The tests build runs with makeRun, write them with
 * gStyleGet and read them back with gStyleSet, or with gStyleSetAlt, which takes a fallback font
 * name.
 */
#include "common/styledtext.h"

#include <QStringEncoder>

#include "stylerun_maker.h"

#include <gtest/gtest.h>

using namespace pinloft;
using pinloft::test::makeRun;

TEST(StyledTextString, GoldenRecord)
{
    StyledText styled;
    styled.runs.append(makeRun("abc", "Osaka", 12, 0x123456, true, false, true));
    // The length is given because the data holds 0 bytes, at which a plain C string would end: 3
    // flags + 2 size + 4 colour + 6 for the name + 4 for the text = 19.
    const QByteArray expected("\x01\x00\x01" "\x00\x0C" "\x00\x12\x34\x56" "Osaka\0" "abc\0", 19);
    EXPECT_EQ(gStyleGet(styled), expected);

    bool ok = false;
    EXPECT_EQ(gStyleSet(expected, &ok), styled);
    EXPECT_TRUE(ok);
}

TEST(StyledTextString, RunsRoundTripInOrder)
{
    StyledText styled;
    styled.runs.append(makeRun("日本語の", "HiraKakuProN-W3", 14, 0xFF0000, false, true, false));
    styled.runs.append(makeRun(QString(), QString(), 9, 0));
    styled.runs.append(makeRun("\nsecond line", "Helvetica-Bold", 48, 0xFFFFFF, true, true, true));
    const QByteArray data = gStyleGet(styled);
    // An empty text and an empty name take one 0 byte each: the next record follows at once.
    const qsizetype second = 11 + 15 + 12;
    EXPECT_EQ(data.mid(second + 9, 2), QByteArray(2, '\0'));
    // A record takes 9 fixed bytes and two terminators, plus the UTF-8 lengths of name and text.
    // The first is 11 + 15 + 12 = 38, its four characters taking three bytes each; the total is 38
    // + 11 + 37 = 86.
    EXPECT_EQ(data.size(), second + 11 + (11 + 14 + 12));
    bool ok = false;
    EXPECT_EQ(gStyleSet(data, &ok), styled);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gStyleSet(data).text(), QStringLiteral("日本語の\nsecond line"));
}

TEST(StyledTextString, EmptyStringHasNoRuns)
{
    EXPECT_TRUE(gStyleGet(StyledText()).isEmpty());
    bool ok = false;
    EXPECT_TRUE(gStyleSet(QByteArray(), &ok).runs.isEmpty());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(gStyleSetAlt(QByteArray(), "Osaka").runs.isEmpty());
}

TEST(StyledTextString, SizesAreTruncatedToSixteenBits)
{
    struct Case { double size; double stored; };
    // Fractions are cut toward zero, and sizes out of range stop at the nearest limit instead of
    // wrapping: 40000 reads back as 32767, not as -25536.
    const Case cases[] = {{10.5, 10}, {-3.7, -3}, {40000, 32767}, {-40000, -32768}, {0, 0}};
    for (const Case &c : cases) {
        StyledText styled;
        styled.runs.append(makeRun("x", "Osaka", c.size, 0));
        EXPECT_EQ(gStyleSet(gStyleGet(styled)).runs.value(0).size, c.stored) << c.size;
    }
}

TEST(StyledTextString, DefaultFontOnlyForRunsWithoutFont)
{
    StyledText styled;
    styled.runs.append(makeRun("a", QString(), 12, 0));
    styled.runs.append(makeRun("b", "Osaka", 12, 0));
    const QByteArray data = gStyleGet(styled);
    // Byte 9 is the first after the fixed part, so a 0 there is an empty name. The fallback is put
    // in on reading and is not stored.
    EXPECT_EQ(data.mid(9, 1), QByteArray(1, '\0'));
    EXPECT_EQ(gStyleSet(data).runs[0].font, QString());
    const StyledText alt = gStyleSetAlt(data, "IPAGothic");
    EXPECT_EQ(alt.runs[0].font, "IPAGothic");
    EXPECT_EQ(alt.runs[1].font, "Osaka");
}

TEST(StyledTextString, TruncatedDataKeepsCompleteRunsAndFails)
{
    StyledText styled;
    styled.runs.append(makeRun("first", "Osaka", 12, 0x00FF00));
    styled.runs.append(makeRun("second", "Osaka", 18, 0x0000FF));
    const QByteArray data = gStyleGet(styled);
    const qsizetype firstLength = 11 + 5 + 5;
    // Cut inside the fixed part, inside the font name, before and inside the text's end.
    for (qsizetype cut : {qsizetype(1), qsizetype(8), qsizetype(12), qsizetype(15),
                          firstLength + 4, firstLength + 9, data.size() - 3, data.size() - 1}) {
        // Starts true so that only a reported failure can pass. A record counts once its last 0
        // byte is there: the first ends at byte 21, so cuts at 25 and 30 still give one run.
        bool ok = true;
        const StyledText read = gStyleSet(data.left(cut), &ok);
        EXPECT_FALSE(ok) << cut;
        EXPECT_EQ(read.runs.size(), cut > firstLength ? 1 : 0) << cut;
        if (!read.runs.isEmpty())
            EXPECT_EQ(read.runs[0], styled.runs[0]);
    }
}

TEST(StyledTextString, NulCharactersCannotCorruptTheRecords)
{
    StyledText styled;
    // A 0 byte ends a field, so one inside a name or text would shift the fields after it; the
    // characters are dropped instead.
    styled.runs.append(makeRun(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "Osa" + QString(QChar(0)) + "ka", 12, 0));
    styled.runs.append(makeRun("c", "Osaka", 12, 0));
    bool ok = false;
    const StyledText read = gStyleSet(gStyleGet(styled), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(read.runs.size(), 2);
    EXPECT_EQ(read.runs[0].text, "ab");
    EXPECT_EQ(read.runs[0].font, "Osaka");
    EXPECT_EQ(read.runs[1].text, "c");
}

// Texts of every UTF-8 length, with a pair and a lone half of a surrogate pair: the bytes are
// those of QString::toUtf8, whatever room the text takes. Long texts, encoded in pieces, are
// cut inside a pair where a piece would end there.
TEST(StyledTextString, TextsAreTheirUtf8)
{
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // A high half. In front of the pair, which starts with a high half of its own, it still stays
    // unpaired.
    const QString lone(QChar(0xD800));
    for (const QString &text :
         QStringList{QStringLiteral("abc"), QStringLiteral("é長"), pair + u'x', u'x' + lone, lone + pair + lone,
                     QString(30000, QChar(u'長')), pair.repeated(300001) + u'x',
                     QString(QStringLiteral("aé長") + pair).repeated(400001), pair.repeated(900001) + lone}) {
        StyledText styled;
        styled.runs.append(makeRun(text, QStringLiteral("明朝"), 12, 0));
        const QByteArray expected = QByteArray("\0\0\0\0\x0C\0\0\0\0", 9) + QStringLiteral("明朝").toUtf8() + '\0'
                                    + text.toUtf8() + '\0';
        EXPECT_EQ(gStyleGet(styled), expected) << text.size();
    }
}

TEST(StyledTextString, ColourBytesIgnoreTheUnusedHighByte)
{
    const QByteArray data("\x00\x00\x00" "\x00\x0C" "\xFF\xAB\xCD\xEF" "\0" "x\0", 13);
    // The stored colour is FF AB CD EF; the leading FF must not reach the value.
    EXPECT_EQ(gStyleSet(data).runs.value(0).colour, 0xABCDEF);
}

TEST(StyledTextString, JapaneseFontNamesBecomeEnglish)
{
    struct Case { const char *name; const char *english; };
    // The weight is kept for some families and dropped for others, such as StdN W8; names with no
    // Japanese part, and the empty name, come back unchanged.
    const Case cases[] = {
        {"ヒラギノ角ゴ ProN W3", "Hiragino Kaku Gothic ProN W3"},
        {"ヒラギノ角ゴ Pro W6", "Hiragino Kaku Gothic Pro W6"},
        {"ヒラギノ角ゴ StdN W8", "Hiragino Kaku Gothic StdN"},
        {"ヒラギノ角ゴ Std W8", "Hiragino Kaku Gothic Std"},
        {"ヒラギノ丸ゴ ProN W4", "Hiragino Maru Gothic ProN"},
        {"ヒラギノ丸ゴ Pro W4", "Hiragino Maru Gothic Pro"},
        {"ヒラギノ明朝 ProN W6", "Hiragino Mincho ProN W6"},
        {"小塚明朝 Pr6N EL", "Kozuka Mincho Pr6N EL"},
        {"小塚ゴシック Pr6N B", "Kozuka Gothic Pr6N B"},
        {"Osaka", "Osaka"},
        {"HiraKakuProN-W3", "HiraKakuProN-W3"},
        {"", ""},
    };
    // Qt has no Shift_JIS codec of its own and relies on ICU or the system for it, so the test
    // stops here where neither offers one.
    QStringEncoder shiftJis("Shift_JIS");
    ASSERT_TRUE(shiftJis.isValid());
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(gStyleSetFnameCocoa(name.toUtf8()), QString::fromUtf8(c.english)) << c.name;
        const QByteArray sjis = shiftJis(name);
        EXPECT_EQ(gStyleSetFnameCocoa(sjis), QString::fromUtf8(c.english)) << c.name;
    }

    // A Shift_JIS name inside a stored record is read the same way.
    QByteArray record("\x00\x00\x00\x00\x0C\x00\x00\x00\x00", 9);
    record += shiftJis(QStringLiteral("小塚ゴシック Pr6N R"));
    // The name's terminator, the text "x" and its terminator complete the record.
    record += QByteArray("\0x\0", 3);
    EXPECT_EQ(gStyleSet(record).runs.value(0).font, "Kozuka Gothic Pr6N R");
}
