// Archives exchanged with an independent keyed archiver, GNUstep base's. The peer is built
// from its source when the test runs; without GNUstep and an Objective-C compiler the test
// is skipped.
#include "document/archive/attributedarchive.h"

#include "support/testutil.h"

#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Each test gets a fresh object of this class, so the peer is compiled anew in each test's own
// temporary folder and the tests share no files.
class AttributedArchivePeerTest : public ::testing::Test
{
protected:
    // A skip raised here also keeps the test body from running, so the tests below may take m_peer
    // as a built program.
    void SetUp() override
    {
        const QString config = QStandardPaths::findExecutable(QStringLiteral("gnustep-config"));
        const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
        if (config.isEmpty() || gcc.isEmpty())
            GTEST_SKIP() << "GNUstep is not installed";
        // Checked before m_peer is set, since the peer's path lies inside this folder.
        ASSERT_TRUE(m_dir.isValid());
        const QString objcFlags = output(config, {QStringLiteral("--objc-flags")});
        const QString baseLibs = output(config, {QStringLiteral("--base-libs")});
        m_peer = m_dir.filePath(QStringLiteral("peer"));
        // QProcess starts gcc without a shell, so the flags that gnustep-config prints on one line
        // must be split into separate arguments, with quoted parts kept together.
        QStringList args = QProcess::splitCommand(objcFlags);
        args << test::fixturePath(QStringLiteral("attributed/peer.m")) << QStringLiteral("-o") << m_peer;
        // The libraries come after the source, because the linker resolves symbols from left to
        // right and may pass over a library named before the code that needs it.
        args << QProcess::splitCommand(baseLibs);
        QProcess compile;
        compile.start(gcc, args);
        // A compiler that does not start or takes over two minutes gives false here, and a compile
        // error gives a nonzero exit code. Both skip the test, for they tell nothing about the
        // archives.
        if (!compile.waitForFinished(120000) || compile.exitCode() != 0)
            GTEST_SKIP() << "the GNUstep peer does not build: " << compile.readAllStandardError().toStdString();
    }

    static QString output(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        // A crashed process may leave a meaningless exit code, so it is reported as -1 and cannot
        // pass for a 0.
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Trimming drops the newline that ends the output, so the results can be used as arguments
        // or compared without it.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QString peer(const QString &mode, const QString &file, int *exitCode) const
    {
        return output(m_peer, {mode, file}, exitCode);
    }

    // Holds the peer and the archives it exchanges; all of it is deleted together with the fixture
    // object.
    QTemporaryDir m_dir;
    QString m_peer;
};

// The peer's known string: 130 あ without underline, abc underlined, 200 x without
// underline in vertical forms.
AttributedString peerText()
{
    // Setting the underline to false stores a property, which is not the same as leaving it out:
    // it is archived as NSUnderline 0.
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QTextCharFormat vertical = plain;
    vertical.setProperty(AttrVerticalForms, true);
    AttributedString text;
    // With 130, 3 and 200 characters the runs start at 0, 130 and 133 and the text is 333 long.
    // The two long runs have lengths that do not fit one byte of the run table.
    text.append(QString(130, u'あ'), plain);
    text.append(QStringLiteral("abc"), underlined);
    text.append(QString(200, u'x'), vertical);
    return text;
}

} // namespace

// Checks the reader alone: the peer makes the file and nothing of this program's writer is
// involved, so a mistake shared by reader and writer cannot hide.
TEST_F(AttributedArchivePeerTest, ReadsWhatThePeerWrites)
{
    const QString file = m_dir.filePath(QStringLiteral("peer.archive"));
    int exitCode = -1;
    peer(QStringLiteral("write"), file, &exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::optional<ArchivedText> text = DecodeNSData(test::readFile(file), 0);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->decoded, peerText());
}

// The other direction, where the peer judges what this program's writer made.
TEST_F(AttributedArchivePeerTest, PeerReadsWhatWeWrite)
{
    const QString file = m_dir.filePath(QStringLiteral("ours.archive"));
    ASSERT_TRUE(test::writeFile(file, EncodeNSData(peerText(), 0)));
    int exitCode = -1;
    const QString read = peer(QStringLiteral("read"), file, &exitCode);
    ASSERT_EQ(exitCode, 0) << read.toStdString();
    // After the length, each run has its start, its length and its attributes. The third starts at
    // 130 + 3 = 133, and its underline of 0 shows that "off" is written and not left out.
    EXPECT_EQ(read, QStringLiteral("length 333\n"
                                   "0 130 NSUnderline=0\n"
                                   "130 3 NSUnderline=1\n"
                                   "133 200 CTVerticalForms=1 NSUnderline=0\n"
                                   "あ"));
}

namespace {

// GNUstep's AppKit peer (colours, paragraph styles, shadows); empty when it does not build.
QString buildStyledPeer(const QTemporaryDir &dir, std::string *why)
{
    // The reason for a failure goes out through why, since GTEST_SKIP returns without a value and
    // cannot stand in a function that returns a string. The caller does the skipping.
    const QString config = QStandardPaths::findExecutable(QStringLiteral("gnustep-config"));
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (config.isEmpty() || gcc.isEmpty()) {
        *why = "GNUstep is not installed";
        return {};
    }
    const auto output = [](const QString &program, const QStringList &args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const QString peer = dir.filePath(QStringLiteral("peer_styled"));
    QStringList args = QProcess::splitCommand(output(config, {QStringLiteral("--objc-flags")}));
    // The -w silences gcc's warnings, which leaves the error text in the skip message readable.
    args << QStringLiteral("-w") << test::fixturePath(QStringLiteral("attributed/peer_styled.m")) << QStringLiteral("-o")
         << peer;
    // This peer links the GUI libraries, where the one above needs just the base ones.
    args << QProcess::splitCommand(output(config, {QStringLiteral("--gui-libs")}));
    QProcess compile;
    compile.start(gcc, args);
    if (!compile.waitForFinished(120000) || compile.exitCode() != 0) {
        *why = "the GNUstep AppKit peer does not build: " + compile.readAllStandardError().toStdString();
        return {};
    }
    return peer;
}

} // namespace

// Styled text GNUstep's AppKit wrote, with a CMYK colour, strikethrough, superscript and
// subscript, baseline offset, kerning, a link, underline styles and a shadow, edited in the
// text editor and archived again: the peer reads every attribute back.
TEST(AttributedArchiveStyledPeer, EditedTextKeepsCocoaAttributes)
{
    QTemporaryDir dir;
    std::string why;
    const QString peer = buildStyledPeer(dir, &why);
    if (peer.isEmpty())
        GTEST_SKIP() << why;
    const auto run = [&peer](const QString &mode, const QString &file, int *exitCode) {
        QProcess p;
        p.start(peer, {mode, file});
        p.waitForFinished(60000);
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const QString theirs = dir.filePath(QStringLiteral("theirs.archive"));
    int exitCode = -1;
    run(QStringLiteral("write"), theirs, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // What the peer reads from its own file is the yardstick; the file edited here is held against
    // it at the end.
    const QString before = run(QStringLiteral("read"), theirs, &exitCode);
    ASSERT_EQ(exitCode, 0);

    std::optional<ArchivedText> text = DecodeNSData(test::readFile(theirs), 0);
    ASSERT_TRUE(text.has_value());
    // Cocoa's CMYK key, read as cyan, magenta, yellow and black.
    EXPECT_EQ(text->decoded.formatAt(0).foreground().color().rgb(), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f).rgb());
    EXPECT_EQ(text->decoded.formatAt(16).anchorHref(), u"https://example.org/a?b=1");

    QTextEdit editor;
    setArchivedTextDocument(*editor.document(), text->decoded);
    // The editor is shown and focused before the key click, so that the mark goes through the
    // widget's own typing and takes the format at the cursor.
    editor.show();
    editor.setFocus();
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral("!"));
    text->setText(gAttrStringGetPtr(*editor.document()));
    // An unedited text is written back from its original bytes, which would make the comparison
    // below pass without the writer doing anything.
    ASSERT_TRUE(text->edited);
    const QString ours = dir.filePath(QStringLiteral("ours.archive"));
    ASSERT_TRUE(test::writeFile(ours, EncodeNSData(*text, 0)));
    const QString after = run(QStringLiteral("read"), ours, &exitCode);
    ASSERT_EQ(exitCode, 0) << after.toStdString();

    // The same runs with the same attributes; the mark typed at the end joined the last run.
    QStringList expected = before.split(u'\n');
    ASSERT_EQ(expected.size(), 10) << before.toStdString();
    // The last run starts at 19 and had one character, so the text was 20 long and is 21 with the
    // typed mark.
    expected[0] = QStringLiteral("length 21");
    expected[9].replace(QStringLiteral("19 1 "), QStringLiteral("19 2 "));
    EXPECT_EQ(after, expected.join(u'\n'));
    // The equality above would also hold if both readings lacked an attribute, so two of them are
    // looked for by name. The 513 is 0x201, the underline with a pattern.
    EXPECT_TRUE(after.contains(QStringLiteral("NSSuperScript=-2")));
    EXPECT_TRUE(after.contains(QStringLiteral("NSShadow=shadow(2,-2) NSUnderline=513")));
}
