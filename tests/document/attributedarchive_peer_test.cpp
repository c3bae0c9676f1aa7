// Archives exchanged with an independent keyed archiver, GNUstep base's. The peer is built
// from its source when the test runs; without GNUstep and an Objective-C compiler the test
// is skipped.
#include "document/attributedarchive.h"

#include "support/testutil.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// GoogleTest makes a new fixture for each test, so each test compiles the peer into a temporary
// folder of its own. A skip or a fatal failure in SetUp keeps the test body from running, so the
// bodies can rely on m_peer being built.
class AttributedArchivePeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString config = QStandardPaths::findExecutable(QStringLiteral("gnustep-config"));
        const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
        if (config.isEmpty() || gcc.isEmpty())
            GTEST_SKIP() << "GNUstep is not installed";
        ASSERT_TRUE(m_dir.isValid());
        const QString objcFlags = output(config, {QStringLiteral("--objc-flags")});
        const QString baseLibs = output(config, {QStringLiteral("--base-libs")});
        m_peer = m_dir.filePath(QStringLiteral("peer"));
        // gnustep-config prints its flags as one line of text, which splitCommand cuts into
        // separate arguments. The libraries follow the source file because a linker may resolve
        // symbols from left to right.
        QStringList args = QProcess::splitCommand(objcFlags);
        args << test::fixturePath(QStringLiteral("attributed/peer.m")) << QStringLiteral("-o") << m_peer;
        args << QProcess::splitCommand(baseLibs);
        QProcess compile;
        compile.start(gcc, args);
        // exitCode means something only once the process has finished, hence the order of the two
        // checks. The skip message carries the compiler's own words, the one clue to why nothing
        // was tested.
        if (!compile.waitForFinished(120000) || compile.exitCode() != 0)
            GTEST_SKIP() << "the GNUstep peer does not build: " << compile.readAllStandardError().toStdString();
    }

    // Gives the program's trimmed standard output, so that flags and expected texts need no
    // trailing newline. A crash is reported as -1, which the tests' comparison with 0 turns into a
    // failure.
    static QString output(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QString peer(const QString &mode, const QString &file, int *exitCode) const
    {
        return output(m_peer, {mode, file}, exitCode);
    }

    QTemporaryDir m_dir;
    QString m_peer;
};

// The peer's known string: 130 あ without underline, abc underlined, 200 x without
// underline in vertical forms.
AttributedString peerText()
{
    // Turning the underline off stores a property, which is not the same as leaving it unset: the
    // peer lists it as NSUnderline=0. The vertical format copies plain to carry that property too.
    QTextCharFormat plain;
    plain.setFontUnderline(false);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QTextCharFormat vertical = plain;
    vertical.setProperty(AttrVerticalForms, true);
    AttributedString text;
    text.append(QString(130, u'あ'), plain);
    text.append(QStringLiteral("abc"), underlined);
    text.append(QString(200, u'x'), vertical);
    return text;
}

} // namespace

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

TEST_F(AttributedArchivePeerTest, PeerReadsWhatWeWrite)
{
    const QString file = m_dir.filePath(QStringLiteral("ours.archive"));
    ASSERT_TRUE(test::writeFile(file, EncodeNSData(peerText(), 0)));
    int exitCode = -1;
    const QString read = peer(QStringLiteral("read"), file, &exitCode);
    ASSERT_EQ(exitCode, 0) << read.toStdString();
    // Each run is given as start, length and attributes: 130 + 3 puts the last run at 133, and its
    // 200 characters end at 333.
    EXPECT_EQ(read, QStringLiteral("length 333\n"
                                   "0 130 NSUnderline=0\n"
                                   "130 3 NSUnderline=1\n"
                                   "133 200 CTVerticalForms=1 NSUnderline=0\n"
                                   "あ"));
}
