#include "document/page/documentheader.h"
#include "common/typecodes.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "docopen_fixtures.h"
#include "../platform/forkbuilder.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pinloft;

namespace {

const QString kWrongFormat = QStringLiteral("書類の形式が正しくないので、開けません。");
const QString kNewerVersion = QStringLiteral("このバージョンでは読めない形式です。");
const QString kUnregistered = QStringLiteral("未登録のファイルタイプです。");

class HeaderCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = test::installScriptedUi();
    }
    void TearDown() override { setContainerHeaderReader({}); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // The message and explanation of the only caution box, or "" when none was shown. Every
    // refusal names the file: that last line of the explanation is checked and left out.
    QString told() const
    {
        if (ui->cautions.isEmpty())
            return {};
        EXPECT_EQ(ui->cautions.size(), 1);
        QString explanation = ui->cautions.first().explanation;
        const qsizetype at = explanation.indexOf(dir.path());
        EXPECT_GE(at, 0) << "the box does not name the file: " << explanation.toStdString();
        if (at >= 0)
            explanation.truncate(at);
        if (explanation.endsWith(u'\n'))
            explanation.chop(1);
        return ui->cautions.first().message + u'|' + explanation;
    }

    QTemporaryDir dir;
    ScriptedUserInteraction *ui = nullptr;
};

TEST_F(HeaderCheck, CurrentBundlesByTheirArchiveTag)
{
    ASSERT_TRUE(test::makeDocument(path("Good.pnlds")));
    ASSERT_TRUE(test::makeTaggedBundle(path("First.pnlds"), QStringLiteral("ver1")));
    ASSERT_TRUE(test::makeTaggedBundle(path("Wrong.pnlds"), QStringLiteral("ver3")));
    ASSERT_TRUE(test::makeDocument(path("Cut.pnlds")));
    const QByteArray whole = test::readFile(path("Cut.pnlds/DataFork"));
    ASSERT_TRUE(test::writeFile(path("Cut.pnlds/DataFork"), whole.left(whole.size() / 2)));
    ui->progressRequests.clear(); // the saves that made them

    EXPECT_TRUE(DocOpenHeadDoc(path("Good.pnlds")));
    EXPECT_TRUE(DocOpenHeadDoc(path("First.pnlds")));
    EXPECT_EQ(told(), "");
    // A damaged archive or another tag is refused, and the user hears which file and why.
    EXPECT_FALSE(DocOpenHeadDoc(path("Wrong.pnlds")));
    EXPECT_EQ(told(), kWrongFormat + "|このバージョンでは読めない形式です。");
    ui->cautions.clear();
    EXPECT_FALSE(DocOpenHeadDoc(path("Cut.pnlds")));
    EXPECT_EQ(told(), kWrongFormat + "|データが壊れているか、この形式ではありません。");
    // The check reads on a worker, with a progress window for a large archive.
    EXPECT_EQ(ui->progressRequests.size(), 4);
}

TEST_F(HeaderCheck, AFifoOrRandomBytesAsTheDataFileAreRefusedWithTheFileNamed)
{
    ASSERT_TRUE(QDir().mkpath(path("Pipe.pnlds")));
    ASSERT_TRUE(test::makeFifo(path("Pipe.pnlds/DataFork")));
    bool accepted = true;
    ASSERT_TRUE(test::endsWithin(std::chrono::seconds(10), [&] { accepted = DocOpenHeadDoc(path("Pipe.pnlds")); }));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(told(), kWrongFormat + "|(4)");

    ui->cautions.clear();
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919) % 251);
    ASSERT_TRUE(test::writeFile(path("Noise.pnlds/DataFork"), noise));
    EXPECT_FALSE(DocOpenHeadDoc(path("Noise.pnlds")));
    EXPECT_EQ(told(), kWrongFormat + "|データが壊れているか、この形式ではありません。");
}

TEST_F(HeaderCheck, BundleWithoutDataFileIsRefusedWithTheFormatMessage)
{
    ASSERT_TRUE(QDir().mkpath(path("Empty.pnlds")));
    ASSERT_TRUE(QDir().mkpath(path("Empty.pnlds/PICT")));
    EXPECT_FALSE(DocOpenHeadDoc(path("Empty.pnlds")));
    EXPECT_EQ(told(), kWrongFormat + "|(4)");
}

TEST_F(HeaderCheck, UnregisteredKindAndFilesNamedLikeDocumentsThatAreNone)
{
    ASSERT_TRUE(test::writeFile(path("notes.txt"), "hello"));
    ASSERT_TRUE(test::writeFile(path("Plan.pnlds"), "a plain file, not a bundle"));
    ASSERT_TRUE(test::writeFile(path("random.pnld"), QByteArray(64, '\x7F')));
    const QString wrongFormat = QStringLiteral("書類の形式が正しくないので、開けません。|");
    for (const auto &[name, expected] : {std::pair<const char *, QString>{"notes.txt", kUnregistered + "|"}, {"Plan.pnlds", wrongFormat},
                                         {"random.pnld", wrongFormat}}) {
        ui->cautions.clear();
        EXPECT_FALSE(DocOpenHeadDoc(path(name))) << name;
        EXPECT_EQ(told(), expected) << name;
    }
}

TEST_F(HeaderCheck, OldestFormatHeaderVersionAndCount)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool typed; // carries the Mac codes
        bool accepted;
        QString message;
    };
    const Case cases[] = {
        {"v3", test::oldestHeader("panel:a:b:c:3", 2, 2), true, true, ""},
        // With its codes and a ".pnl" name it is still the oldest format, not a container.
        {"typed.pnl", test::oldestHeader("panel:a:b:c:3", 2, 2), true, true, ""},
        {"v3-codeless", test::oldestHeader("panel:a:b:c:3", 0, 0), false, true, ""},
        // A ".pnl" name would send a codeless file to the container check: its header decides.
        {"codeless.pnl", test::oldestHeader("panel:a:b:c:3", 0, 0), false, true, ""},
        {"v4", test::oldestHeader("panel:a:b:c:4", 0, 0), true, false, kNewerVersion + "|"},
        {"other", test::oldestHeader("board:a:b:c:1", 0, 0), true, false, kWrongFormat + "|(B2)"},
        {"count", test::oldestHeader("panel:a:b:c:1", 1000000, 3), true, false, kWrongFormat + "|(B2)"},
        {"negative", test::oldestHeader("panel:a:b:c:1", -5, 0), true, false, kWrongFormat + "|(B2)"},
        {"truncated", test::oldestHeader("panel:a:b:c:1", 0, 0).left(5), true, false, kWrongFormat + "|(B2)"},
    };
    for (const Case &c : cases) {
        ui->cautions.clear();
        const QString file = path(c.name);
        ASSERT_TRUE(test::writeFile(file, c.bytes));
        if (c.typed) {
            FolderItemEx::gSetType(file, QStringLiteral("Panl"));
            FolderItemEx::gSetCreator(file, QStringLiteral("qWv4"));
            if (FolderItemEx::gGetType(file).isEmpty())
                GTEST_SKIP() << "no extended attributes here";
        }
        EXPECT_EQ(DocOpenHeadDoc(file), c.accepted) << c.name;
        EXPECT_EQ(told(), c.message) << c.name;
    }
}

// Copied from a Mac with its "._" header file: the codes come from there, and the ".pnl" name
// does not send the document to the container check.
TEST_F(HeaderCheck, OldestFormatWithItsCodesInTheHeaderFile)
{
    const QString file = path("old.pnl");
    ASSERT_TRUE(test::writeFile(file, test::oldestHeader("panel:a:b:c:3", 2, 2)));
    ASSERT_TRUE(test::writeFile(path("._old.pnl"), test::buildAppleDouble({}, "PanlqWv4")));
    EXPECT_TRUE(DocOpenHeadDoc(file));
    EXPECT_EQ(told(), "");
}

TEST_F(HeaderCheck, ContainerDocumentsByTheirHeaderEntry)
{
    ASSERT_TRUE(test::writeFile(path("Old.pnl"), "container bytes"));
    // No container layer: the document cannot be read by this version.
    EXPECT_FALSE(DocOpenHeadDoc(path("Old.pnl")));
    EXPECT_EQ(told(), kNewerVersion + "|");

    QByteArray header = test::oldestHeader("panel:x:y:z:9", 0, 0);
    setContainerHeaderReader([&](const QString &) { return std::optional<QByteArray>(header); });
    ui->cautions.clear();
    EXPECT_TRUE(DocOpenHeadDoc(path("Old.pnl"))); // no version limit for the container
    EXPECT_EQ(told(), "");

    header = test::oldestHeader("other:x", 0, 0);
    EXPECT_FALSE(DocOpenHeadDoc(path("Old.pnl")));
    EXPECT_EQ(told(), kWrongFormat + "|(4)");

    // A ".pnld" bundle goes through the container check on its data file.
    ui->cautions.clear();
    ASSERT_TRUE(test::writeFile(path("Older.pnld/DataFork"), "container bytes"));
    header = test::oldestHeader("panel", 0, 0);
    EXPECT_TRUE(DocOpenHeadDoc(path("Older.pnld")));
    setContainerHeaderReader([](const QString &) { return std::optional<QByteArray>(); });
    EXPECT_FALSE(DocOpenHeadDoc(path("Older.pnld"))); // no header entry
    EXPECT_EQ(told(), kWrongFormat + "|(4)");
}

} // namespace
