// Long undo steps (a long card's texts): written whole when recorded and read back the same,
// refused at once when they cannot be written, and never seen cut short, even by a kill in the
// middle of the write.
#include "document/undo/undojournal.h"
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

class UndoLongStepTest : public test::UndoTest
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

TEST_F(UndoLongStepTest, LongStepsAreWholeWhenRecordedAndReplayTheSameFromTheirFiles)
{
    // A lone half of a surrogate pair comes back as the file gives it.
    const QString a = longPath(u'あ') + QChar(0xD800), b = longPath(u'b') + QStringLiteral("\U0001F600");
    const QString aRead = QString::fromUtf8(a.toUtf8());
    ASSERT_TRUE(UndoPut(page, linkStep(s("/start"), a)));
    // Whole once recorded.
    ASSERT_TRUE(QFileInfo::exists(undoStepFile(page, 1)));
    EXPECT_GT(QFileInfo(undoStepFile(page, 1)).size(), a.size() * 3);
    ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
    ASSERT_TRUE(UndoPut(page, linkStep(a, b)));

    // Down and up twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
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

// What cannot be written fails at once, and leaves nothing half written: a change refused
// keeps the journal, a change made anyway empties it and is told once.
TEST_F(UndoLongStepTest, ALongStepThatCannotBeWrittenFailsAtOnce)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        page.pUndoPos = page.pUndoMax = 0;
        page.pUndo = page.pRedo = false;
        host.failures.clear();
        host.lost.clear();
        ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
        ASSERT_TRUE(QDir().mkpath(undoStepFile(page, 2) + u"/blocker"));
        const UndoStep step = linkStep(s("/start"), longPath(u'あ'));
        EXPECT_FALSE(refused ? UndoPutOrRefuse(page, step) : UndoPut(page, step));
        EXPECT_EQ(host.failures.size(), refused ? 1 : 0);
        EXPECT_EQ(host.lost.size(), refused ? 0 : 1);
        EXPECT_EQ(page.pUndoPos, refused ? 1 : 0);
        EXPECT_EQ(page.pUndo, refused);
        EXPECT_EQ(undoLost(page), !refused);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        ASSERT_TRUE(QDir(undoStepFile(page, 2)).removeRecursively());
    }
}

const char *const kKillLoop = "PINLOFT_UNDO_KILL_LOOP";

// Started by the test below as a child process; skipped otherwise. Writes the same long step
// as step 1 again and again until killed.
TEST_F(UndoLongStepTest, WriteLoopOfTheChild)
{
    if (qEnvironmentVariableIsEmpty(kKillLoop))
        GTEST_SKIP() << "run only as the child of AKillDuringTheWriteLeavesNoStepCutShort";
    const UndoStep step = linkStep(s("/start"), longPath(u'あ') + longPath(u'い'));
    ASSERT_TRUE(UndoPut(page, step));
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
                    {QStringLiteral("--gtest_filter=UndoLongStepTest.WriteLoopOfTheChild")});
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
