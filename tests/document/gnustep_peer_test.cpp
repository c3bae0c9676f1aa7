// Exchanging archives with GNUstep's NSKeyedArchiver, an implementation independent of
// ours. The small Objective-C peer beside this file is compiled when the test runs; without
// GNUstep the test is skipped.
#include "document/archive/cocoaserialize.h"

#include "common/appsettings.h"
#include "document/page/page.h"
#include "document/pagetesthost.h"
#include "support/scripteduserinteraction.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

using namespace pinloft;

namespace {

QString run(const QString &program, const QStringList &args, int *exitCode)
{
    QProcess p;
    p.start(program, args);
    // Building the peer takes a while on a busy machine.
    p.waitForFinished(240000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The peer program, compiled into dir; empty when GNUstep is not installed.
QString buildPeer(const QTemporaryDir &dir, QString *why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gnustep-config")).isEmpty()) {
        *why = QStringLiteral("gnustep-config not found");
        return {};
    }
    int code = 0;
    const QString objcFlags = run(QStringLiteral("gnustep-config"), {QStringLiteral("--objc-flags")}, &code);
    const QString libs = run(QStringLiteral("gnustep-config"), {QStringLiteral("--base-libs")}, &code);
    // Beside this file; __FILE__ is relative to the build folder, not to where ctest runs.
    const QString source = QDir(QStringLiteral(PINLOFT_FIXTURES)).filePath(QStringLiteral("../document/gnustep_peer.m"));
    const QString peer = dir.filePath(QStringLiteral("gnustep_peer"));
    QStringList args{QStringLiteral("-std=gnu11"), QStringLiteral("-w")};
    args += objcFlags.split(u' ', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^-[^M]")));
    args += {source, QStringLiteral("-o"), peer};
    args += libs.split(u' ', Qt::SkipEmptyParts);
    *why = run(QStringLiteral("gcc"), args, &code);
    return code == 0 ? peer : QString();
}

// The peer built in a private folder; a test is skipped where it cannot be built.
class GnustepPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        peer = buildPeer(dir, &why);
        if (peer.isEmpty())
            GTEST_SKIP() << "no GNUstep peer: " << why.toStdString();
    }

    // A bundle whose data file the peer writes in the mode; empty when it could not.
    QString peerBundle(const QString &mode, const QString &name)
    {
        const QString bundle = dir.filePath(name);
        if (!QDir().mkpath(bundle) || !run(peer, {mode, bundle + QStringLiteral("/DataFork")}, &code).isEmpty() || code != 0)
            return {};
        return bundle;
    }
    // The bundle opened as a pane opens it, with the default settings.
    bool open(Page &page, const QString &bundle)
    {
        gAppSettings() = AppSettings{};
        page.pBrd = &host;
        page.InitApp();
        page.pIdxPath = bundle;
        return page.LoadFile();
    }

    QTemporaryDir dir;
    QString peer;
    int code = 0;
    test::FakePageHost host;
};

} // namespace

TEST_F(GnustepPeer, ArchivesTravelBothWays)
{
    // GNUstep writes, we read; the XML form holds the same.
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    ASSERT_EQ(run(peer, {QStringLiteral("write"), theirs}, &code), QString());
    ASSERT_EQ(code, 0);
    const QString theirsXml = dir.filePath(QStringLiteral("theirs.xml"));
    ASSERT_EQ(run(peer, {QStringLiteral("xml"), theirsXml}, &code), QString());
    ASSERT_EQ(code, 0);
    const ArchiveRoot xmlRoot = CocoaSerialize::LoadData(theirsXml);
    ASSERT_TRUE(xmlRoot);
    EXPECT_TRUE(xmlRoot->root().toValue() == CocoaSerialize::LoadData(theirs)->root().toValue());
    ArchiveRoot root;
    ASSERT_TRUE(CocoaSerialize::LoadData(theirs, root));
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    EXPECT_EQ(tag, QStringLiteral("ver2"));
    std::array<qint64, 5> integers{9, 9, 9, 9, 9};
    ASSERT_TRUE(CocoaSerialize::RestoreArrayInteger(root, 1, integers));
    EXPECT_EQ(integers, (std::array<qint64, 5>{20, -1, -2147483648, 7, 9}));
    QStringList strings;
    ASSERT_TRUE(CocoaSerialize::RestoreArrayString(root, 2, strings));
    EXPECT_EQ(strings, (QStringList{QStringLiteral("2"), QStringLiteral("可変"), QStringLiteral("")}));
    ItemRecords items(1);
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardC(root, 3, items));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1].kind, QStringLiteral("text"));
    EXPECT_EQ(items[1].x, -15);
    EXPECT_EQ(items[1].selected, true);
    EXPECT_EQ(items[1].itemA, QByteArray("bp\x00\xff", 4));
    EXPECT_EQ(items[2].kind, QStringLiteral("del"));
    EXPECT_EQ(items[3].item, QStringLiteral("見出し"));
    EXPECT_EQ(items[3].bkclr, 16777215);
    GroupRecords groups(1);
    ASSERT_TRUE(CocoaSerialize::RestoreDictionaryBoardG(root, 4, groups));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1].gnam, QStringLiteral("グループ"));
    EXPECT_EQ(groups[1].gact, false);

    // We write, GNUstep reads.
    CocoaSerialize s;
    s.AddHeader(QStringLiteral("ver2"));
    s.AddArrayInteger(std::array<qint64, 3>{2, -1, 2147483648});
    s.AddArrayString(QStringList{QStringLiteral("10"), QStringLiteral("Osaka"), QString()});
    ItemRecords ours(1);
    ItemRecord card;
    card.itemA = QByteArray("\x01\x02", 2);
    card.item = QStringLiteral("not stored");
    card.kind = QStringLiteral("text");
    card.x = -15;
    card.locked = false;
    ours.append(card);
    ItemRecord gone;
    gone.kind = QStringLiteral("del");
    ours.append(gone);
    s.AddDictionaryBoardC(ours);
    FigureRecords figures(1);
    FigureRecord line;
    line.kind = QStringLiteral("line");
    line.colorF = -1;
    figures.append(line);
    s.AddDictionaryBoardD(figures);
    GroupRecords noGroups(1);
    s.AddDictionaryBoardG(noGroups);
    const QString mine = dir.filePath(QStringLiteral("mine"));
    ASSERT_TRUE(s.SaveData(mine, false, std::nullopt));
    const QString dump = run(peer, {QStringLiteral("read"), mine}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dump, QStringLiteral("[[\"ver2\"],[2,4294967295,2147483648],[\"10\",\"Osaka\",\"\"],"
                                   "[{itemA=<0102>,kind=\"text\",locked=\"0\",x=\"-15\"},{kind=\"del\"}],"
                                   "[{colorF=\"-1\",kind=\"line\"}],[]]"));
}

// A document from a newer version whose string settings arrays are longer than this
// version's, written by GNUstep: opened, saved and read back by GNUstep with every string.
TEST_F(GnustepPeer, LongerStringSettingsSurviveASave)
{
    const QString bundle = peerBundle(QStringLiteral("document"), QStringLiteral("Newer.pnlds"));
    ASSERT_FALSE(bundle.isEmpty());
    const QString data = bundle + QStringLiteral("/DataFork");
    Page page;
    ASSERT_TRUE(open(page, bundle));
    EXPECT_EQ(page.pPrefS[10], QStringLiteral("s10"));
    EXPECT_EQ(page.pPrefSMore, QStringList({QStringLiteral("十二"), QStringLiteral("s12")}));
    page.pPrefS[1] = QStringLiteral("Osaka");
    ASSERT_TRUE(page.SaveContentSerial(data, false, false).ok());

    const QString dump = run(peer, {QStringLiteral("read"), data}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(dump.contains(QStringLiteral("[\"s0\",\"Osaka\",\"s2\",\"s3\",\"s4\",\"s5\",\"s6\",\"s7\",\"s8\",\"s9\","
                                             "\"s10\",\"十二\",\"s12\"]")))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("\"t19\",\"t20\",\"t21\"]"))) << dump.toStdString();
}

// A document from the Cocoa side whose web, mail and text link targets are gone: opened with
// "後で" for each, another card moved and the document saved, GNUstep reads every link card's
// text back as it was.
TEST_F(GnustepPeer, LinkCardsKeepTheirTextWhileTheirTargetsAreGone)
{
    const QString bundle = peerBundle(QStringLiteral("links"), QStringLiteral("Links.pnlds"));
    ASSERT_FALSE(bundle.isEmpty());
    const QString data = bundle + QStringLiteral("/DataFork");
    ScriptedUserInteraction *ui = test::installScriptedUi();
    ui->cautionAnswers = {CautionCancel, CautionCancel, CautionCancel};
    Page page;
    ASSERT_TRUE(open(page, bundle));
    EXPECT_EQ(ui->cautions.size(), 3);
    ASSERT_EQ(page.pCIcnt, 4);
    page.pCItem[4].x = 260;
    ASSERT_TRUE(page.SaveBDB(QString(), false));

    const QString dump = run(peer, {QStringLiteral("read"), data}, &code);
    EXPECT_EQ(code, 0);
    for (const char *kept : {"item=\"https://example.com/page?a=1\"", "item=\"mailto:someone@example.com\"",
                             "item=\"本文のコピー\"", "x=\"260\""})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(kept))) << kept << "\n" << dump.toStdString();
}
