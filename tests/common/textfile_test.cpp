/*
 * Checks how text files are read from disk: which encoding is picked, how failures are reported
 * and how line ends are treated. The file tests write raw bytes into a temporary directory through
 * the fixture and read them back by path, while the line-end tests work on strings alone.
 * ggOpenText takes the encoding and the method as in-out arguments, so the tests seed both and
 * look at them again after the call. It leaves line ends as they stand in the file, whereas
 * gFileReadAll returns text with LF only.
 */
#include "common/textfile.h"

#include "support/testutil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Ends with a line feed because the declaration is matched as a line of its own; text appended to
// it in a case starts on the second line.
const QByteArray kXmlUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

// Writes the high byte of each UTF-16 unit first, so "あ" (U+3042) becomes 30 42. No byte-order
// mark is added; a case that needs one puts it in front itself.
QByteArray utf16BE(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

QByteArray utf16LE(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Every test gets its own directory, which is removed with the fixture, so file names may repeat
// between tests. A failed write is reported but does not stop the test, since the helper has to
// return a path.
struct TextFileTest : ::testing::Test {
    QTemporaryDir dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
};

} // namespace

TEST_F(TextFileTest, OpenTextFindsEncodingByDeclarationMarkOrEstimate)
{
    // The expected text shows how bytes are paired under the estimated encoding. In the EUC-JP
    // case C6 and DC are half-width katakana and the pair FC CB has no character, so four bytes
    // give three characters with a replacement character in the middle.
    struct Case { const char *what; QByteArray bytes; QString text, encoding, method; };
    const Case cases[] = {
        // The declaration wins over everything after its line, and over a mark.
        {"declared UTF-8", kXmlUtf8 + "日本", QString::fromUtf8(kXmlUtf8) + "日本", "UTF-8", "tag"},
        {"declared UTF-8 after a mark", "\xEF\xBB\xBF" + kXmlUtf8, QString::fromUtf8(kXmlUtf8), "UTF-8", "tag"},
        {"declared UTF-16 without a mark", utf16BE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\nあ"),
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\nあ", "UTF-16", "tag"},
        // Lower-case or other declarations count as none.
        {"lower-case declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\x82\xA0",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\rあ", "Shift-JIS", "estimate"},
        {"Shift_JIS declaration", "<?xml encoding=\"Shift_JIS\"?>\n\x85\x5E",
         "<?xml encoding=\"Shift_JIS\"?>\n⑴", "Shift-JIS", "estimate"},
        {"UTF-8 mark", "\xEF\xBB\xBF" "あ", "あ", "UTF-8", "BOM"},
        {"UTF-16 mark", QByteArray("\xFE\xFF\x30\x42", 4), "あ", "UTF-16", "BOM"},
        {"UTF-16LE mark", "\xFF\xFE" + utf16LE("あ\r\nb"), "あ\r\nb", "UTF-16LE", "BOM"},
        {"mark of two bytes only", QByteArray("\xFE\xFF", 2), "", "UTF-16", "BOM"},
        {"Shift-JIS with Apple's characters", "\x93\xFA\x96\x7B\x85\x5E\xFD", "日本⑴©", "Shift-JIS", "estimate"},
        {"EUC-JP is no UTF-8", "\xC6\xFC\xCB\xDC", QString::fromUtf8("ﾆ\xEF\xBF\xBDﾜ"), "Shift-JIS", "estimate"},
        {"valid UTF-8", "日本語", "日本語", "UTF-8", "estimate"},
        {"ASCII", "plain", "plain", "UTF-8", "estimate"},
        {"empty file", "", "", "UTF-8", "estimate"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = write(QString::number(n++), c.bytes);
        // Neither seed is a real encoding or method, so a value left unset by the call shows up as
        // a mismatch below.
        QString encoding = "in";
        QString method = "in";
        const TextFileText read = ggOpenText(path, encoding, method, false);
        EXPECT_EQ(read.status, TextReadStatus::Ok) << c.what;
        EXPECT_EQ(read.text, c.text) << c.what;
        EXPECT_EQ(encoding, c.encoding) << c.what;
        EXPECT_EQ(method, c.method) << c.what;
    }
}

TEST_F(TextFileTest, OpenTextUsesTheGivenEncodingOnlyWithoutDeclarationOrMark)
{
    // These four bytes are "日本" in EUC-JP but would be estimated as Shift-JIS, so the text proves
    // that the caller's encoding was used. The method keeps the caller's value because nothing was
    // detected.
    const QString euc = write("euc", "\xC6\xFC\xCB\xDC");
    QString encoding = "EUC";
    QString method = "caller";
    TextFileText read = ggOpenText(euc, encoding, method, true);
    EXPECT_EQ(read.text, "日本");
    EXPECT_EQ(encoding, "EUC");
    EXPECT_EQ(method, "caller");

    // A little-endian file named so by an earlier read is read so again.
    encoding = "UTF-16LE";
    read = ggOpenText(write("le", utf16LE("ab")), encoding, method, true);
    EXPECT_EQ(read.text, "ab");
    EXPECT_EQ(encoding, "UTF-16LE");

    // A mark outranks the caller's encoding: "EUC" goes in and "UTF-8" comes out, with the method
    // changed to match.
    const QString marked = write("marked", "\xEF\xBB\xBF" "x");
    encoding = "EUC";
    read = ggOpenText(marked, encoding, method, true);
    EXPECT_EQ(encoding, "UTF-8");
    EXPECT_EQ(method, "BOM");

    // An empty encoding counts as none given, even with the last argument true, so the same file
    // now falls through to the estimate.
    encoding.clear();
    method = "caller";
    read = ggOpenText(euc, encoding, method, true);
    EXPECT_EQ(encoding, "Shift-JIS");
    EXPECT_EQ(method, "estimate");
}

TEST_F(TextFileTest, ReadFailuresAreStatusesNeverText)
{
    // Both arguments must come back unchanged after a failed read, so that a caller does not lose
    // the encoding it already had.
    QString encoding = "in";
    QString method = "in";
    const QString missing = dir.filePath("missing.txt");
    TextFileText read = ggOpenText(missing, encoding, method, false);
    EXPECT_EQ(read.status, TextReadStatus::FileNotExists);
    EXPECT_TRUE(read.text.isEmpty());
    EXPECT_EQ(gTextReadStatusMessage(read.status), "File not Exists.");
    EXPECT_EQ(encoding, "in");
    EXPECT_EQ(method, "in");

    // A directory exists but cannot be read as a file, which separates the stream error from the
    // missing-file status.
    read = ggOpenText(dir.path(), encoding, method, false);
    EXPECT_EQ(read.status, TextReadStatus::TextInputStreamError);
    EXPECT_TRUE(read.text.isEmpty());
    EXPECT_EQ(gTextReadStatusMessage(read.status), "Text Input Stream Error.");
    EXPECT_EQ(encoding, "in");

    EXPECT_EQ(gFileReadAll(missing).status, TextReadStatus::FileNotExists);
    EXPECT_EQ(gFileReadAll(dir.path()).status, TextReadStatus::TextInputStreamError);
    EXPECT_EQ(ggOpenTextReadAll(missing, "UTF-8").status, TextReadStatus::FileNotExists);
    // This function returns a string without a status, so a missing file looks the same as a file
    // without a mark.
    EXPECT_TRUE(gFileReadAllBOM(missing).isEmpty());
}

TEST_F(TextFileTest, ReadAllGivesLfText)
{
    // The bom field is the name of the mark found, not of the encoding used: the unmarked
    // Shift-JIS file is decoded correctly and still reports an empty string.
    struct Case { const char *what; QByteArray bytes; QString text, bom; };
    const Case cases[] = {
        {"Shift-JIS", "\x82\xA0\r\n\x82\xA2\r", "あ\nい\n", ""},
        {"UTF-8", "a\r\nb", "a\nb", ""},
        {"UTF-8 mark", "\xEF\xBB\xBF" "a\rb", "a\nb", "UTF-8"},
        {"UTF-16 mark", "\xFE\xFF" + utf16BE("a\r\nb"), "a\nb", "UTF-16"},
        {"UTF-16LE mark", "\xFF\xFE" + utf16LE("あ\r\nb"), "あ\nb", "UTF-16LE"},
        {"empty", "", "", ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = write(QString::number(n++), c.bytes);
        const TextFileText read = gFileReadAll(path);
        EXPECT_EQ(read.status, TextReadStatus::Ok) << c.what;
        EXPECT_EQ(read.text, c.text) << c.what;
        EXPECT_EQ(gFileReadAllBOM(path), c.bom) << c.what;
    }
    // As Shift-JIS these two bytes would be two half-width signs, so a single "あ" shows that the
    // named encoding was applied.
    EXPECT_EQ(ggOpenTextReadAll(write("euc", "\xA4\xA2"), "EUC").text, "あ");
}

TEST(LineEnds, Unify)
{
    // The code tells what was replaced: 0 for nothing, 3 for CRLF pairs alone, 4 as soon as a lone
    // CR occurs, also beside pairs. LF followed by CR is not a pair, so "a\n\r" yields two line
    // feeds.
    struct Case { QString input; int code; QString output; };
    const Case cases[] = {
        {"a\r\nb", 3, "a\nb"},
        {"a\rb", 4, "a\nb"},
        {"a\r\nb\rc", 4, "a\nb\nc"},
        {"a\n\r", 4, "a\n\n"},
        {"a\nb", 0, "a\nb"},
        {"", 0, ""},
    };
    for (const Case &c : cases) {
        // The old content must be overwritten even when the code is 0 or the input is empty.
        QString output = "stale";
        EXPECT_EQ(gUnifyCRLF(c.input, output), c.code) << c.input.toStdString();
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(gUnifyCRLF1(c.input), c.output);
    }
}

TEST(LineEnds, Estimate)
{
    // CR and LF are counted separately. "a\rb\nc" has one of each and so passes for CRLF, while
    // "a\r\nb\nc" has one CR against two LF and does not.
    struct Case { QString text, lineEnd; };
    const Case cases[] = {
        {"a\r\nb", "\r\n"},
        {"a\rb\nc", "\r\n"}, // only the counts matter
        {"a\r\nb\nc", "\n"}, // unequal counts: the platform's
        {"abc", "\n"},
        {"a\rb\r", "\r"},
        {"a\nb", "\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gEstimateCR(c.text), c.lineEnd) << c.text.toStdString();
}
