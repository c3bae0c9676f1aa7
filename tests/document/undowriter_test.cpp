// Long undo steps are written on the writer thread: in the journal's order, replayed from
// memory meanwhile, dropped and told once when their file fails afterwards, and never seen
// cut short, even by a kill in the middle of the write.
#include "document/undowriter_p.h"
#include "document/undofixture.h"
#include "support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <signal.h>

namespace pinloft {
namespace {

using test::rec;
using test::s;

// Megabytes of UTF-8: far above what is written at once.
QString longPath(char16_t c)
{
    return u'/' + QString(1 << 20, QChar(c));
}

class UndoWriterTest : public test::UndoTest
{
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        addTextCard(QStringLiteral("/start"));
    }
    // Item 1's link from one path to another, as the board records a changed link.
    UndoStep linkStep(const QString &from, const QString &to)
    {
        page.pCItem[1].path = to;
        return {rec({{"kind", s("item")}, {"no", 1}, {"key", s("linkCng")}, {"before", from}, {"after", to}})};
    }
    // Names in the step folder that are not whole step files.
    QStringList leftovers() const
    {
        QStringList names = QDir(undoStepFolder(page)).entryList(QDir::Files | QDir::Hidden);
        names.removeIf([](const QString &name) { return name.startsWith(u"undo"); });
        return names;
    }
};

TEST_F(UndoWriterTest, StepsAreWrittenInTheJournalsOrderAndReplayTheSameFromMemoryAndFromTheirFiles)
{
    // A lone half of a surrogate pair comes back as the file gives it, from memory too.
    const QString a = longPath(u'あ') + QChar(0xD800), b = longPath(u'b') + QStringLiteral("\U0001F600");
    const QString aRead = QString::fromUtf8(a.toUtf8());
    ASSERT_TRUE(UndoPut(page, linkStep(s("/start"), a)));
    // A short step waits for the long one before it: when it is recorded, the one before is whole.
    ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
    ASSERT_TRUE(QFileInfo::exists(undoStepFile(page, 1)));
    EXPECT_GT(QFileInfo(undoStepFile(page, 1)).size(), a.size() * 3);
    ASSERT_TRUE(UndoPut(page, linkStep(a, b)));

    // Twice down and up: first with the newest step from memory, then with every step read back.
    for (const bool fromFiles : {false, true}) {
        SCOPED_TRACE(fromFiles ? "from the files" : "the newest from memory");
        if (fromFiles)
            UndoJournalClose(page);
        const struct {
            UndoStatus (*step)(Page &);
            QString path;
            qint64 x;
        } walk[] = {{EditUndo, aRead, 5}, {EditUndo, aRead, 0}, {EditUndo, s("/start"), 0},
                    {EditRedo, aRead, 0}, {EditRedo, aRead, 5}, {EditRedo, b, 5}};
        for (const auto &w : walk) {
            ASSERT_TRUE(w.step(page));
            EXPECT_EQ(page.pCItem[1].path, w.path);
            EXPECT_EQ(page.pCItem[1].x, w.x);
        }
    }
    EXPECT_TRUE(host.failures.isEmpty());
    EXPECT_TRUE(host.lost.isEmpty());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

// While the writer is busy the step is undone and redone from memory, without waiting for it.
// Its file then fails (a folder took its name): the step goes, the position stays below it,
// the user is told once, and the next step takes its number.
TEST_F(UndoWriterTest, AStepWhoseFileFailsAfterwardsIsDroppedAndToldOnce)
{
    ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
    const QString a = longPath(u'あ');
    {
        const UndoWriterHold busy;
        ASSERT_TRUE(UndoPut(page, linkStep(s("/start"), a)));
        EXPECT_FALSE(QFileInfo::exists(undoStepFile(page, 2)));
        ASSERT_TRUE(EditUndo(page));
        EXPECT_EQ(page.pCItem[1].path, s("/start"));
        ASSERT_TRUE(EditRedo(page));
        EXPECT_EQ(page.pCItem[1].path, a);
        ASSERT_TRUE(QDir().mkpath(undoStepFile(page, 2) + u"/blocker"));
    }
    // The window's thread hears of it from its event loop.
    while (host.lost.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(host.lost.first().contains(u"step 2")) << host.lost.first().toStdString();
    EXPECT_TRUE(host.failures.isEmpty());
    EXPECT_EQ(page.pUndoPos, 1);
    EXPECT_EQ(page.pUndoMax, 1);
    EXPECT_FALSE(page.pRedo);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();

    ASSERT_TRUE(QDir(undoStepFile(page, 2)).removeRecursively());
    ASSERT_TRUE(UndoPut(page, moveStep(5, 7)));
    EXPECT_EQ(page.pUndoPos, 2);

    // Both changes stay; undo takes back the new step, then the one below the lost one.
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].x, 5);
    EXPECT_EQ(page.pCItem[1].path, a);
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].x, 0);
    EXPECT_EQ(host.lost.size(), 1);
}

// What can fail at once fails at once: the change is then refused as before.
TEST_F(UndoWriterTest, ALongStepThatCannotBeWrittenIsRefusedAtOnce)
{
    ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
    ASSERT_TRUE(QDir().mkpath(undoStepFile(page, 2) + u"/blocker"));
    EXPECT_FALSE(UndoPut(page, linkStep(s("/start"), longPath(u'あ'))));
    EXPECT_EQ(host.failures.size(), 1);
    EXPECT_EQ(page.pUndoPos, 1);
    EXPECT_EQ(page.pUndoMax, 1);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

const char *const kKillLoop = "PINLOFT_UNDO_KILL_LOOP";

// Started by the test below as a child process; skipped otherwise. Writes the same long step
// as step 1 again and again until killed.
TEST_F(UndoWriterTest, WriteLoopOfTheChild)
{
    if (qEnvironmentVariableIsEmpty(kKillLoop))
        GTEST_SKIP() << "run only as the child of AKillDuringTheWriteLeavesNoStepCutShort";
    const UndoStep step = linkStep(s("/start"), longPath(u'あ') + longPath(u'い'));
    ASSERT_TRUE(UndoPut(page, step));
    UndoJournalClose(page);
    const QString whole = QDir::homePath() + u"/whole";
    ASSERT_TRUE(QFile::copy(undoStepFile(page, 1), whole));
    std::printf("home=%s\nstep=%s\n", qPrintable(QDir::homePath()), qPrintable(undoStepFile(page, 1)));
    std::fflush(stdout);
    for (;;) {
        page.pUndoPos = page.pUndoMax = 0;
        ASSERT_TRUE(UndoPut(page, step));
    }
}

TEST(UndoWriterKill, AKillDuringTheWriteLeavesNoStepCutShort)
{
    const quint32 seed = test::randomSeed();
    SCOPED_TRACE(testing::Message() << "PINLOFT_TEST_SEED=" << seed);
    QRandomGenerator random(seed);
    for (int kill = 0; kill < 6; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillLoop), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=UndoWriterTest.WriteLoopOfTheChild")});
        ASSERT_TRUE(child.waitForStarted());
        QString home, file;
        while (file.isEmpty() && child.waitForReadyRead(60000)) {
            while (child.canReadLine()) {
                const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
                if (line.startsWith(u"home="))
                    home = line.mid(5);
                else if (line.startsWith(u"step="))
                    file = line.mid(5);
            }
        }
        ASSERT_FALSE(file.isEmpty()) << "the child never wrote its first step";
        QThread::msleep(random.bounded(200));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        const QByteArray whole = test::readFile(home + u"/whole");
        ASSERT_GT(whole.size(), 6 << 20);
        // The step is the whole one; what was cut short lies under another name, and is no step.
        EXPECT_TRUE(test::readFile(file) == whole) << "step 1 is not the whole step";
        const QStringList steps = QDir(QFileInfo(file).path()).entryList({QStringLiteral("undo*")}, QDir::Files);
        EXPECT_EQ(steps, QStringList{QStringLiteral("undo1")});
        QDir(home).removeRecursively();
    }
}

} // namespace
} // namespace pinloft
