// Saves cut short between their two renames, planted by hand as they are left on the disk:
// which copy is put back at the document's name, when the user is asked first, and that a
// copy put back leaves nothing that could be put back again.
#include "document/page/pagebundle.h"

#include "common/userinteraction.h"
#include "document/page/documentfile.h"
#include "platform/filetree.h"
#include "platform/savemark.h"
#include "support/flushspy.h"
#include "support/scripteduserinteraction.h"
#include "support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pinloft {
namespace {

// A process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Marks of saves, in this order, made by a process that then ends as if it was killed: its
// locks go with it, the marks stay. False when the marks could not be made.
bool markedByAnEndedSave(const QStringList &marks)
{
    (void)savemark::thisHost(); // read before the fork
    (void)savemark::thisBoot();
    QList<QByteArray> names;
    for (const QString &mark : marks)
        names.append(QFile::encodeName(mark));
    const pid_t child = ::fork();
    if (child == 0) {
        quint64 after = 0;
        for (const QByteArray &name : names) {
            const auto *held = new savemark::Held(AT_FDCWD, name, after); // never let go
            if (!held->made())
                ::_exit(1);
            after = held->sequence();
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Sets the time the folder's data file was last written, in whole seconds.
bool setWritten(const QString &folder, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(folder + "/DataFork").constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

class InterruptedSaveTest : public ::testing::Test
{
protected:
    void SetUp() override { ui = test::installScriptedUi(); }

    QString scratch(qint64 pid, int n) const
    {
        return QStringLiteral("%1/.Plan.pnlds.saving-%2-%3").arg(dir, QString::number(pid), QString::number(n));
    }
    // A save's leftover: a folder whose data file holds the text.
    static bool plant(const QString &folder, const QByteArray &data) { return test::writeFile(folder + "/DataFork", data); }
    // What is left beside the bundle once removals have ended.
    QStringList leftovers() const
    {
        filetree::waitForRemovals();
        return QDir(dir).entryList({".Plan*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }
    QByteArray restored() const { return test::readFile(bundle + "/DataFork"); }

    QTemporaryDir tmp;
    QString dir = QFileInfo(tmp.path()).canonicalFilePath();
    QString bundle = dir + "/Plan.pnlds";
    ScriptedUserInteraction *ui = nullptr;
};

// Once the copy is back under its name, the other copies go: when the document is removed or
// renamed later, nothing comes back at its name, whether the document or its folder is opened.
TEST_F(InterruptedSaveTest, ACopyPutBackLeavesNothingToPutBackAgain)
{
    const pid_t ended = endedProcess();
    struct Case {
        const char *what;
        bool marked;
        bool byFolder;
    };
    for (const Case c : {Case{"an older program's save, opened", false, false}, Case{"an older program's save, its binder", false, true},
                         Case{"a marked save, opened", true, false}, Case{"a marked save, its binder", true, true}}) {
        SCOPED_TRACE(c.what);
        if (c.marked)
            ASSERT_TRUE(markedByAnEndedSave({scratch(ended, 1) + ".lock", scratch(ended, 2) + ".lock"}));
        ASSERT_TRUE(plant(scratch(ended, 1) + ".old", "first"));
        ASSERT_TRUE(plant(scratch(ended, 1), "second"));
        ASSERT_TRUE(plant(scratch(ended, 2) + ".old", "second"));
        ASSERT_TRUE(plant(scratch(ended, 2), "third"));
        ASSERT_TRUE(setWritten(scratch(ended, 2), ::time(nullptr) + 10)); // the newest either way
        const auto restore = [&] {
            return c.byFolder ? !gRestoreInterruptedSaves(dir).isEmpty() : gRestoreInterruptedSave(bundle).has_value();
        };

        ASSERT_TRUE(restore());
        EXPECT_EQ(restored(), "third");
        EXPECT_EQ(leftovers(), QStringList{});
        ASSERT_TRUE(filetree::removeTree(bundle));
        EXPECT_FALSE(restore());
        EXPECT_FALSE(QFileInfo::exists(bundle));
        EXPECT_EQ(ui->cautions.size(), 0);
    }
}

// Two saves cut short, each leaving its new contents and the old ones before it: the later
// save's new contents come back, also where the file system keeps whole seconds only or the
// earlier save's data carries the later time.
TEST_F(InterruptedSaveTest, TheLaterSavesCopyWinsWhateverTheFileTimes)
{
    const time_t now = ::time(nullptr);
    struct Case {
        const char *what;
        time_t earlierSave; // when the earlier save's data was written, by its files
        time_t laterSave;
    };
    for (const Case c : {Case{"equal times", now, now}, Case{"the earlier save's files later", now + 5, now}}) {
        SCOPED_TRACE(c.what);
        const pid_t ended = endedProcess();
        // Numbered so that the earlier save comes first however the folder is listed.
        const QString earlier = scratch(ended, 7);
        const QString later = scratch(ended, 3);
        ASSERT_TRUE(markedByAnEndedSave({earlier + ".lock", later + ".lock"}));
        ASSERT_TRUE(plant(earlier + ".old", "gen 1"));
        ASSERT_TRUE(plant(earlier, "gen 2"));
        ASSERT_TRUE(plant(later + ".old", "gen 3"));
        ASSERT_TRUE(plant(later, "gen 4"));
        for (const QString &folder : QStringList{earlier, earlier + ".old"})
            ASSERT_TRUE(setWritten(folder, c.earlierSave));
        for (const QString &folder : QStringList{later, later + ".old"})
            ASSERT_TRUE(setWritten(folder, c.laterSave));

        const std::optional<RestoredSave> put = gRestoreInterruptedSave(bundle);
        ASSERT_TRUE(put);
        EXPECT_EQ(put->from, later);
        EXPECT_TRUE(put->newContents);
        EXPECT_EQ(restored(), "gen 4");
        EXPECT_EQ(leftovers(), QStringList{});
        ASSERT_TRUE(filetree::removeTree(bundle));
    }
}

// A data file that is a link is no save's (a save never writes one): where it leads, and how
// new that is, does not choose the copy.
TEST_F(InterruptedSaveTest, ALinkedDataFileDoesNotMakeACopyNewest)
{
    const pid_t ended = endedProcess();
    ASSERT_TRUE(plant(scratch(ended, 1) + ".old", "before"));
    ASSERT_TRUE(plant(scratch(ended, 1), "saved"));
    for (const QString &folder : QStringList{scratch(ended, 1), scratch(ended, 1) + ".old"})
        ASSERT_TRUE(setWritten(folder, ::time(nullptr) - 100));
    ASSERT_TRUE(test::writeFile(dir + "/elsewhere", "planted"));
    for (const QString &folder : QStringList{scratch(ended, 2), scratch(ended, 2) + ".old"}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(dir + "/elsewhere", folder + "/DataFork"));
    }
    const std::optional<RestoredSave> put = gRestoreInterruptedSave(bundle);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->from, scratch(ended, 1));
    EXPECT_EQ(restored(), "saved");
}

// Whether the save that left a copy still runs is told by more than its process number: a
// number in use may be another process's by now, or this very process's. A save that cannot
// be told ended is not taken for one under way: the user is told of the copy and asked.
TEST_F(InterruptedSaveTest, ASaveUnderANumberInUseIsToldByItsMarkOrAskedAbout)
{
    const qint64 own = QCoreApplication::applicationPid();
    const qint64 parent = ::getppid();
    enum class Mark { None, Ended, OtherMachine, Held };
    struct Case {
        const char *what;
        qint64 pid;
        Mark mark;
        std::optional<CautionAnswer> answer; // none: not asked
        bool putBack;
        DocumentFile::Ask ask = DocumentFile::Ask::MayAsk;
    };
    const Case cases[] = {
        {"this process's number, no mark", own, Mark::None, {}, true},
        {"this process's number, an ended save's mark", own, Mark::Ended, {}, true},
        {"a running process's number, an ended save's mark", parent, Mark::Ended, {}, true},
        {"a running process's number, no mark, kept", parent, Mark::None, CautionCancel, false},
        {"a running process's number, no mark, put back", parent, Mark::None, CautionAction, true},
        {"a running process's number, no mark, by a reader that may not ask", parent, Mark::None, {}, false, DocumentFile::Ask::No},
        {"another machine's mark, kept", parent, Mark::OtherMachine, CautionCancel, false},
        {"another machine's mark, put back", parent, Mark::OtherMachine, CautionAction, true},
        {"a save under way in this process", own, Mark::Held, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir place;
        dir = QFileInfo(place.path()).canonicalFilePath();
        bundle = dir + "/Plan.pnlds";
        ui->cautions.clear();
        const QString left = scratch(c.pid, 1);
        std::optional<savemark::Held> held;
        if (c.mark == Mark::Ended)
            ASSERT_TRUE(markedByAnEndedSave({left + ".lock"}));
        if (c.mark == Mark::OtherMachine)
            ASSERT_TRUE(test::writeFile(left + ".lock", "pinloft save mark 1\n5\nanother-machine\nits-boot\n"));
        if (c.mark == Mark::Held) {
            held.emplace(AT_FDCWD, QFile::encodeName(left + ".lock"), 0);
            ASSERT_TRUE(held->made());
        }
        ASSERT_TRUE(plant(left + ".old", "before"));
        ASSERT_TRUE(plant(left, "saved"));
        if (c.answer)
            ui->cautionAnswers.push_back(*c.answer);

        const DocumentFile opened = DocumentFile::of(bundle, c.ask);
        EXPECT_EQ(ui->cautions.size(), c.answer ? 1 : 0);
        if (c.answer && !ui->cautions.isEmpty())
            EXPECT_TRUE(ui->cautions[0].message.contains(QStringLiteral("書類の写しがあります"))) << ui->cautions[0].message.toStdString();
        EXPECT_EQ(opened.exists, c.putBack);
        EXPECT_EQ(opened.restored.has_value(), c.putBack);
        if (c.putBack) {
            EXPECT_EQ(restored(), "saved");
            EXPECT_EQ(leftovers(), QStringList{});
        } else {
            EXPECT_EQ(leftovers().size(), c.mark == Mark::None ? 2 : 3);
        }
        held.reset();
        filetree::waitForRemovals();
    }
}

// The copy put back counts as back only once its folder is flushed: while the disk refuses
// that, the old contents stay beside it, for the document's next save to remove.
TEST_F(InterruptedSaveTest, ACopyPutBackKeepsTheOldContentsWhileItsFolderCannotBeFlushed)
{
    const pid_t ended = endedProcess();
    ASSERT_TRUE(markedByAnEndedSave({scratch(ended, 1) + ".lock"}));
    ASSERT_TRUE(plant(scratch(ended, 1) + ".old", "before"));
    ASSERT_TRUE(plant(scratch(ended, 1), "saved"));
    test::FlushSpy spy;
    spy.failOnce(dir, test::DiskCall::Flush);
    ASSERT_TRUE(gRestoreInterruptedSave(bundle));
    const std::vector<test::DiskCall> calls = spy.calls();
    ASSERT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const test::DiskCall &c) { return c.failed && c.path == dir; }))
        << "the folder was never flushed";
    EXPECT_EQ(restored(), "saved");
    EXPECT_TRUE(leftovers().contains(QFileInfo(scratch(ended, 1)).fileName() + ".old"));
}

// Beside the document, a dead save's old contents lose their name on the disk before their
// files go, so that a removal cut short leaves nothing that could be put back.
TEST_F(InterruptedSaveTest, DeadLeftoversBesideTheDocumentLoseTheirNameOnTheDiskFirst)
{
    ASSERT_TRUE(plant(bundle, "current"));
    const pid_t ended = endedProcess();
    ASSERT_TRUE(markedByAnEndedSave({scratch(ended, 1) + ".lock"}));
    ASSERT_TRUE(plant(scratch(ended, 1) + ".old", "before"));
    ASSERT_TRUE(plant(scratch(ended, 1), "saved"));
    test::FlushSpy spy;
    EXPECT_EQ(gRemoveAbandonedSaves(bundle), 2);
    const std::vector<test::DiskCall> calls = spy.calls();
    const int renamed = test::FlushSpy::first(calls, test::DiskCall::Rename, ".gone");
    ASSERT_GE(renamed, 0);
    EXPECT_TRUE(calls[size_t(renamed)].path.endsWith(".old"));
    EXPECT_GT(test::FlushSpy::last(calls, test::DiskCall::Flush, dir), renamed);
    EXPECT_EQ(leftovers(), QStringList{});
    EXPECT_EQ(restored(), "current");
}

// Marks left by saves on another machine, whose clock may run far ahead: a save's own mark
// follows the greatest of them, wherever the folder lists it.
TEST_F(InterruptedSaveTest, ASavesMarkFollowsTheGreatestMarkBesideIt)
{
    constexpr quint64 kAhead = quint64(1) << 62; // beyond this clock's nanoseconds
    for (const auto &[first, second] : {std::pair{kAhead + 2, kAhead + 1}, std::pair{kAhead + 1, kAhead + 2}}) {
        SCOPED_TRACE(first);
        QTemporaryDir place;
        dir = QFileInfo(place.path()).canonicalFilePath();
        bundle = dir + "/Plan.pnlds";
        const auto mark = [](quint64 sequence) -> QByteArray {
            return "pinloft save mark 1\n" + QByteArray::number(sequence) + "\nanother-machine\nits-boot\n";
        };
        ASSERT_TRUE(test::writeFile(scratch(4242, 1) + ".lock", mark(first)));
        ASSERT_TRUE(test::writeFile(scratch(4242, 2) + ".lock", mark(second)));
        std::optional<quint64> own;
        const Result saved = gReplaceBundle(bundle, {"DataFork"}, [&](const QString &folder, durable::FolderBatch &) {
            // The save's mark lies beside its scratch folder while it runs.
            if (const auto held = savemark::read(AT_FDCWD, QFile::encodeName(folder + ".lock")))
                own = held->sequence;
            return plant(folder, "saved") ? Result::success() : Result::failure(QStringLiteral("cannot write"));
        });
        ASSERT_TRUE(saved) << saved.message().toStdString();
        ASSERT_TRUE(own);
        EXPECT_EQ(*own, kAhead + 3);
    }
}

} // namespace
} // namespace pinloft
