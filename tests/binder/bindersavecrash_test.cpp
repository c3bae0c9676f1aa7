#include "binderfixture.h"

#include "binder/bindersavejournal.h"
#include "support/testutil.h"

#include <QCoreApplication>

#include <unistd.h>

using namespace pinloft;
using pinloft::test::BinderFixture;

namespace {

struct Crash {};

class BinderSaveCrash : public BinderFixture
{
protected:
    void TearDown() override { gBinderSaveStepHook = {}; }

    // The contents of the documents the binder lists, in display order.
    static QString listed(BinderContents &b)
    {
        QString out;
        for (qint64 p = 1; p <= b.model.pCIcnt; ++p)
            out += test::readFile(QDir(b.model.at(p).path).filePath("DataFork"));
        return out;
    }
};

// Six documents A..F; C is deleted and the others renumbered in the reverse order, then the
// save stops after its k-th step as if the program had been killed there. The next opening
// lists every document, in the old order or in the new one, and says so once.
TEST_F(BinderSaveCrash, SaveCutShortAfterAnyStepListsEveryDocument)
{
    const QString contents = "ABCDEF";
    const int steps = 5 + 1 + 5; // temporary names, the deletion, final names
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir folder;
        for (int i = 0; i < 6; ++i) {
            const QString bundle = QDir(folder.path()).filePath(QStringLiteral("%1.pnlds").arg(i + 1, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(test::writeFile(QDir(bundle).filePath("DataFork"), contents.mid(i, 1).toUtf8()));
        }
        BinderContents b;
        b.pIdxPath = folder.path();
        b.Load();
        ASSERT_EQ(listed(b), contents);
        b.model.pCidx = 3;
        b.ItemDelete();
        b.model.pCId = {0, 6, 5, 4, 3, 2, 1};
        b.ItemRenum2();

        int done = 0;
        gBinderSaveStepHook = [&] {
            if (++done == k)
                throw Crash{};
        };
        EXPECT_THROW(b.SaveBinder(false, false), Crash);
        gBinderSaveStepHook = {};

        const qsizetype told = ui->cautions.size();
        BinderContents reopened;
        reopened.pIdxPath = folder.path();
        reopened.pTitle = "B";
        reopened.Load();
        const QString shown = listed(reopened);
        EXPECT_TRUE(shown == contents || shown == "FEDBA") << shown.toStdString();
        // Cut after its last rename, the save had nothing left to put right.
        ASSERT_EQ(ui->cautions.size(), told + (k < steps ? 1 : 0));
        if (k < steps)
            EXPECT_EQ(ui->cautions.last().message, "「B」フォルダの前回の保存は途中で中断されていました。");
        const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : left)
            EXPECT_FALSE(name.contains('#') || name == kBinderSaveJournalName) << name.toStdString();

        const qsizetype after = ui->cautions.size();
        reopened.Load(); // nothing left to put right: no second word
        EXPECT_EQ(ui->cautions.size(), after);
    }
}

// Temporary names left without a plan (a save of an older build, a copy of a folder) are
// listed again under their names, or beside them when the name is taken.
TEST_F(BinderSaveCrash, TemporaryNamesWithoutPlanAreListedAgain)
{
    for (const QString &name : {"a.pnlds#", "b.pnlds#2", "b.pnlds", "notes#"})
        ASSERT_TRUE(dir.mkpath(name));
    binder.Load();
    QStringList listed = names();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"a.pnlds", "b 2.pnlds", "b.pnlds"}));
    EXPECT_TRUE(dir.exists("notes#")); // no document: not ours to rename
    EXPECT_EQ(ui->cautions.size(), 1);
}

TEST_F(BinderSaveCrash, FolderThatRefusesThePlanRenamesNothing)
{
    make({"a.pnlds", "b.pnlds"});
    ASSERT_TRUE(test::writeFile(dir.filePath("a.pnlds/DataFork"), "A"));
    binder.model.pCItem[1].name = "b.pnlds";
    binder.model.pCItem[2].name = "a.pnlds";
    ASSERT_TRUE(dir.mkpath(kBinderSaveJournalName + QStringLiteral("/x"))); // in the plan's way
    binder.SaveBinder(false, false);
    EXPECT_FALSE(binder.lastSaveReport.ok());
    EXPECT_EQ(onDisk(), (QStringList{"a.pnlds", "b.pnlds"}));
    EXPECT_EQ(test::readFile(dir.filePath("a.pnlds/DataFork")), "A");
}

// A plan that names a place outside the binder folder (read back from a damaged or forged
// file) is not obeyed: nothing leaves the folder, each document is listed again under its own
// name, and the plan goes.
TEST_F(BinderSaveCrash, APlanNamingAPathOutsideTheBinderIsNotObeyed)
{
    const QDir binderDir(dir.filePath("binder"));
    ASSERT_TRUE(binderDir.mkpath("sub"));
    binder.pIdxPath = binderDir.path();
    ASSERT_TRUE(test::writeFile(binderDir.filePath("a.pnlds#/DataFork"), "A"));
    ASSERT_TRUE(test::writeFile(binderDir.filePath("b.pnlds#/DataFork"), "B"));
    ASSERT_TRUE(test::writeFile(binderDir.filePath(kBinderSaveJournalName),
                                "pinloft binder save 1\npass 2\n"
                                "a.pnlds\ta.pnlds%23\t..%2Foutside.pnlds\n"
                                "b.pnlds\tb.pnlds%23\tsub%2Fx.pnlds\n"));
    binder.Load();
    EXPECT_FALSE(dir.exists("outside.pnlds"));
    EXPECT_FALSE(binderDir.exists("sub/x.pnlds"));
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"binder"});
    EXPECT_EQ(names(), (QStringList{"a.pnlds", "b.pnlds"}));
    EXPECT_EQ(listed(binder), "AB");
    EXPECT_FALSE(binderDir.exists(kBinderSaveJournalName));
}

// What saves killed while writing their plan left (the plan under the process's name, the
// writer's fresh file) is removed at the next opening when that process no longer runs, or is
// this one; another running process's is left alone.
TEST_F(BinderSaveCrash, LeftoversOfDeadSavesAreRemovedAtOpening)
{
    make({"a.pnlds"});
    const QString dead = QStringLiteral("2000000000"); // above any process number
    const QString running = QString::number(QCoreApplication::applicationPid() == 1 ? 2 : 1);
    const QString plan = QLatin1String(kBinderSaveJournalName);
    // This process's own: a save runs on the interface thread, so none of its is under way.
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QStringList deadOnes{"." + plan + "." + dead + ".new-1x2y3", plan + "." + dead, "." + plan + "." + own + ".new-4d5e6",
                               plan + "." + own};
    const QStringList runningOnes{"." + plan + "." + running + ".new-abc", plan + "." + running};
    for (const QString &name : deadOnes + runningOnes)
        ASSERT_TRUE(test::writeFile(dir.filePath(name), "pinloft binder save 1\npass 1\n"));
    binder.Load();
    for (const QString &name : deadOnes)
        EXPECT_FALSE(dir.exists(name)) << name.toStdString();
    for (const QString &name : runningOnes)
        EXPECT_TRUE(dir.exists(name)) << name.toStdString();
    EXPECT_EQ(names(), QStringList{"a.pnlds"});

    // A save of this program leaves none.
    binder.model.pCItem[1].name = "b.pnlds";
    binder.SaveBinder(false, true);
    QStringList left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeIf([&](const QString &name) { return runningOnes.contains(name); });
    EXPECT_EQ(left, QStringList{"b.pnlds"});
}

} // namespace

namespace {

// A document that a save cut short left at no name, under the number of a process that runs
// (an older program's save, which left no mark): the opening says that a copy is there and
// puts it back when asked to; kept where it is, it is not asked about at every reload.
TEST_F(BinderSaveCrash, ACopyThatCannotBeToldEndedIsOfferedOnce)
{
    make({"a.pnlds"});
    const QString left = dir.filePath(QStringLiteral(".b.pnlds.saving-%1-1").arg(::getppid()));
    ASSERT_TRUE(test::writeFile(left + ".old/DataFork", "before"));
    ASSERT_TRUE(test::writeFile(left + "/DataFork", "saved"));
    ui->cautions.clear();

    binder.Load();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_TRUE(ui->cautions[0].explanation.contains("「b.pnlds」")) << ui->cautions[0].explanation.toStdString();
    EXPECT_EQ(names(), QStringList{"a.pnlds"});
    binder.Load();
    EXPECT_EQ(ui->cautions.size(), 1) << "kept: not asked again";

    BinderContents other;
    other.pIdxPath = dir.path();
    ui->cautionAnswers.push_back(CautionAction);
    other.Load();
    EXPECT_EQ(names(other), (QStringList{"a.pnlds", "b.pnlds"}));
    EXPECT_EQ(test::readFile(dir.filePath("b.pnlds/DataFork")), "saved");
    EXPECT_EQ(dir.entryList({".b.pnlds*"}, QDir::AllEntries | QDir::Hidden), QStringList{});
}

} // namespace
