#include "find/findmatch.h"
#include "find/findprefilter.h"

#include <gtest/gtest.h>

#include <QString>

using namespace pinloft;

namespace {

QByteArray utf16be(const QString &s)
{
    QByteArray out;
    for (QChar c : s)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return out;
}

// Bytes standing around the text, as in a data file.
QByteArray inFile(const QByteArray &text)
{
    return QByteArray("bplist00\x10\x20") + text + QByteArray("\x00\x01\x02", 3);
}

} // namespace

TEST(FindPrefilter, NeverTurnsAwayATextThatMatches)
{
    // Every text holds the words as the card's search would find them; in every form in
    // which a card's text can be stored, the file must get through.
    struct Case {
        QString text;
        QStringList words;
    } cases[] = {
        {"Apple pie", {"APPLE", "pie"}},
        {"りんごとみかん", {"みかん", "りんご"}},
        {"ﾊﾝｶｸ カタカナ", {"ﾊﾝｶｸ"}},
        {"mixed Ｆｕｌｌ width", {"ｆｕｌｌ"}},   // full-width letters: not prefiltered
        {"Ärger", {"ärger"}},                    // letters with case beyond ASCII
        {QStringLiteral("\u017Fun"), {"sun"}},          // long s folds onto s
        {QStringLiteral("\u212Aelvin"), {"kelvin"}},    // the Kelvin sign onto k
        {"a<b & c", {"<b", "&"}},                // escaped in text property lists
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(gFindAllWords(c.text, c.words)) << qPrintable(c.text);
        const FindPrefilter filter(c.words);
        for (const QByteArray &stored : {inFile(utf16be(c.text)), inFile(c.text.toUtf8())})
            EXPECT_TRUE(filter.mayMatch(stored)) << qPrintable(c.text);
    }
}

TEST(FindPrefilter, TurnsAwayFilesWithoutAWord)
{
    const FindPrefilter filter({"Apple", "みかん"});
    EXPECT_FALSE(filter.mayMatch(inFile(utf16be("apple only"))));
    EXPECT_FALSE(filter.mayMatch(inFile(QByteArray("APPLE ") + utf16be("りんご"))));
    EXPECT_TRUE(filter.mayMatch(inFile(QByteArray("APPLE ") + utf16be("みかん"))));
    // Bytes of a character beyond ASCII have no case: U+4751 is no 東 (U+6771), though its
    // bytes are those of "GQ" and "gq".
    EXPECT_FALSE(FindPrefilter({"東"}).mayMatch(inFile(utf16be(QStringLiteral("\u4751")))));
    EXPECT_TRUE(FindPrefilter({"東"}).mayMatch(inFile(utf16be(QStringLiteral("\u6771")))));
    // Texts of a text property list hide behind escapes: such files always get through.
    EXPECT_TRUE(filter.mayMatch("<?xml version=\"1.0\"?><plist><string>&#12415;</string></plist>"));
    EXPECT_TRUE(FindPrefilter({}).mayMatch("anything"));
}

TEST(FindPrefilter, OnlyTheTwoKnownLettersFoldOntoAscii)
{
    // The filter relies on this: apart from U+017F and U+212A, no character outside ASCII
    // matches an ASCII letter, and nothing matches a caseless CJK character but itself.
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString s = QString(QChar(char16_t(c)));
        const QChar folded = QChar(char16_t(c)).toCaseFolded();
        if (folded.unicode() < 0x80)
            EXPECT_TRUE(c == 0x017F || c == 0x212A) << std::hex << unsigned(c);
        for (const char16_t cjk : {u'あ', u'ア', u'語', u'ｱ', u'１'})
            if (c != cjk)
                EXPECT_NE(s.compare(QString(QChar(cjk)), Qt::CaseInsensitive), 0) << std::hex << unsigned(c);
    }
}

TEST(FindPrefilter, FindsAWordWhereverItStandsAndOnlyWhole)
{
    // The word at every place of data of many lengths, filled with bytes that share its
    // first or last byte, in either case: found; with its middle or an end byte changed: not.
    for (const QString &word : {QStringLiteral("Apple"), QStringLiteral("みかん"), QStringLiteral("ab")}) {
        const FindPrefilter filter({word});
        for (const QByteArray &form : {word.toUtf8(), word.toUpper().toUtf8(), utf16be(word.toLower())}) {
            for (qsizetype length = form.size(); length <= form.size() + 40; ++length) {
                for (qsizetype at = 0; at + form.size() <= length; ++at) {
                    QByteArray data(length, '\0');
                    for (qsizetype i = 0; i < length; ++i)
                        data[i] = i % 4 == 0 ? form.front() : i % 4 == 2 ? form.back() : char(0x20 + i % 7);
                    const QByteArray placed = QByteArray(data).replace(at, form.size(), form);
                    EXPECT_TRUE(filter.mayMatch(placed)) << qPrintable(word) << " " << length << " " << at;
                    for (const qsizetype changed : {qsizetype(0), form.size() / 2, form.size() - 1}) {
                        QByteArray broken = placed;
                        broken[at + changed] = '\x01';
                        EXPECT_FALSE(filter.mayMatch(broken)) << qPrintable(word) << " " << length << " " << at;
                    }
                }
            }
        }
    }
}

TEST(FindPrefilter, ATextPropertyListIsSeenWhereverItStarts)
{
    // Filled with '<' before other letters, as binary data often is, and with the start of a
    // marker cut short: only a whole marker lets the file through, at any place and length.
    const FindPrefilter filter({"みかん"});
    for (const QByteArray marker : {QByteArray("<plist"), QByteArray("<?xml"), QByteArray("<dict")}) {
        for (qsizetype length = marker.size(); length <= marker.size() + 40; ++length) {
            QByteArray data(length, '\0');
            for (qsizetype i = 0; i < length; ++i)
                data[i] = i % 3 == 0 ? '<' : i % 3 == 1 ? marker[1] : 'x';
            EXPECT_FALSE(filter.mayMatch(data)) << marker.constData() << " " << length;
            for (qsizetype at = 0; at + marker.size() <= length; ++at) {
                const QByteArray placed = QByteArray(data).replace(at, marker.size(), marker);
                EXPECT_TRUE(filter.mayMatch(placed)) << marker.constData() << " " << length << " " << at;
            }
        }
    }
}
