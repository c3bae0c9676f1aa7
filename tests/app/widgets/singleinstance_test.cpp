// The single instance through real local sockets: hand-overs to a receiver that raises a box,
// starts at the same moment, a socket of another user, stale and live sockets.
#include "app/opendocqueue.h"
#include "app/shellhooks.h"
#include "app/singleinstance.h"
#include "common/cautiondlg.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "common/widgets/widgetuserinteraction.h"
#include "support/testutil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace pinloft {
namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Whether this process has the file open.
bool openHere(const QByteArray &path)
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path.constData(), error);
    if (error)
        return false;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) == file)
            return true;
    }
    return false;
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString name = dir.filePath("pinloft-instance");
};

TEST_F(SingleInstanceTest, AHandOverThatRaisesABoxAnsweredLaterDoesNotCrashTheReceiver)
{
    setUserInteraction(std::make_unique<WidgetUserInteraction>());
    SingleInstance running(name);
    int boxes = 0;
    ASSERT_TRUE(running.listen([&](const QStringList &files) {
        // Answered from a timer, long after the second start has gone.
        QTimer::singleShot(400, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        gCautionDlg1(nullptr, QStringLiteral("未登録のファイルタイプです。"), files.join(u'\n'));
        ++boxes;
    }));
    for (int round = 0; round < 2; ++round) {
        bool forwarded = false;
        std::thread second([&] { forwarded = SingleInstance(name).forwardToRunning({QStringLiteral("/tmp/a.txt")}); });
        EXPECT_TRUE(waitFor([&] { return boxes == round + 1; }));
        second.join();
        EXPECT_TRUE(forwarded);
    }
    test::installScriptedUi();
}

TEST_F(SingleInstanceTest, ThreeStartsAtOnceGiveOneRunningProgram)
{
    // Polled below while the starts run: Alone until a start knows what it is.
    std::array<std::atomic<SingleInstance::Start>, 3> results;
    for (auto &r : results)
        r = SingleInstance::Start::Alone;
    // Threads of Qt's own: the running program's socket needs an event loop in its thread.
    std::vector<std::unique_ptr<QThread>> starts;
    std::atomic<int> received{0};
    std::atomic<bool> done{false};
    for (int i = 0; i < 3; ++i) {
        starts.emplace_back(QThread::create([&, i] {
            SingleInstance start(name);
            results[size_t(i)] = start.start({QStringLiteral("/tmp/%1.pnlds").arg(i)},
                                             [&](const QStringList &) { ++received; });
            if (results[size_t(i)] == SingleInstance::Start::Listening) {
                // The running program hears the others until they are done.
                QEventLoop loop;
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    if (done)
                        loop.quit();
                });
                poll.start(20);
                loop.exec();
            }
        }));
        starts.back()->start();
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        int forwarded = 0;
        for (const auto &r : results)
            forwarded += r.load() == SingleInstance::Start::Forwarded;
        if (forwarded == 2 && received == 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    done = true;
    for (auto &s : starts)
        s->wait();
    EXPECT_EQ(std::count(results.begin(), results.end(), SingleInstance::Start::Listening), 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), SingleInstance::Start::Forwarded), 2);
    EXPECT_EQ(received, 2);
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedAndALiveOneIsNeverRemoved)
{
    // A socket file that no program answers on, as a program that ended abnormally leaves it.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(s);
    SingleInstance first(name);
    EXPECT_EQ(first.start({}, [](const QStringList &) {}), SingleInstance::Start::Listening);

    // A later start whose listen fails keeps the running program's socket.
    SingleInstance second(name);
    EXPECT_FALSE(second.listen([](const QStringList &) {}));
    bool forwarded = false;
    std::thread third([&] { forwarded = SingleInstance(name).forwardToRunning({QStringLiteral("/tmp/x")}); });
    third.join();
    EXPECT_TRUE(forwarded);
}

TEST_F(SingleInstanceTest, AStartWaitsWhileAnotherHoldsTheLockAndNotForOneThatDied)
{
    const QByteArray lockPath = QFile::encodeName(name + QStringLiteral(".lock"));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another start, deciding, holds the lock until it is killed.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(2);
        char ready = 'r';
        (void)::write(report[1], &ready, 1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(child, 0);
    ::close(report[1]);
    char ready = 0;
    ASSERT_EQ(::read(report[0], &ready, 1), 1);
    ::close(report[0]);

    std::atomic<bool> killed{false};
    std::atomic<bool> returned{false};
    std::thread killer([&] {
        // The holder dies once the start is seen trying the lock: the start keeps the lock file
        // open while it waits, and lets it go only when it returns.
        while (!returned && !openHere(lockPath))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        killed = true;
        ::kill(child, SIGKILL);
    });
    SingleInstance start(name);
    const SingleInstance::Start started = start.start({}, [](const QStringList &) {});
    const bool waited = killed;
    returned = true;
    killer.join();
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(waited) << "the start went on while another held the lock";
    // The lock went with the program that died: no waiting out the time limit and running alone.
    EXPECT_EQ(started, SingleInstance::Start::Listening);
    EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral(".lock")));
}

TEST_F(SingleInstanceTest, AListenerOfAnotherUserGetsNothingAndTheStartGoesOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator to listen as another user";
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const QByteArray path = QFile::encodeName(name);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another user listens where the program would.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(s, 4) != 0)
            ::_exit(3);
        ::chmod(path.constData(), 0777);
        char ready = 'r';
        (void)::write(report[1], &ready, 1);
        const int c = ::accept(s, nullptr, nullptr);
        char buffer[4096];
        ssize_t total = 0;
        for (ssize_t n; c >= 0 && (n = ::read(c, buffer, sizeof buffer)) > 0;)
            total += n;
        const unsigned char got = total > 255 ? 255 : static_cast<unsigned char>(total);
        (void)::write(report[1], &got, 1);
        for (;;) // still listening, until the test ends it
            ::pause();
    }
    ASSERT_GT(child, 0);
    ::close(report[1]);
    char ready = 0;
    ASSERT_EQ(::read(report[0], &ready, 1), 1);

    SingleInstance start(name);
    EXPECT_FALSE(start.forwardToRunning({QStringLiteral("/home/secret/plan.pnlds")}, 1000));
    EXPECT_EQ(start.start({QStringLiteral("/home/secret/plan.pnlds")}, [](const QStringList &) {}, 1000),
              SingleInstance::Start::Alone);
    unsigned char got = 255;
    EXPECT_EQ(::read(report[0], &got, 1), 1);
    EXPECT_EQ(got, 0) << "the other user's listener received bytes";
    ::close(report[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(SingleInstancePlace, TheSocketLiesInAPrivateFolderOfTheUser)
{
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(SingleInstance::defaultServerName(), runtime.filePath("pinloft-instance-" + SingleInstance::displayKey()));

    // A runtime folder others may enter is not used.
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0755);
    const QString fallback = SingleInstance::privateRuntimeFolder();
    EXPECT_NE(fallback, runtime.path());
    ASSERT_FALSE(fallback.isEmpty());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, ::getuid());
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SingleInstanceTest, OnlyAbsolutePathsAreTakenFromAHandOver)
{
    SingleInstance running(name);
    QStringList got;
    ASSERT_TRUE(running.listen([&](const QStringList &files) { got = files; }));
    // Raw bytes as another program of the user may send them: relative paths would open from
    // the folder this program started in.
    const QByteArray message("."
                             "\0Secret.pnlds\0../up.pnlds\0/tmp/kept.pnlds\0",
                             43);
    ASSERT_EQ(sendLocalMessage(name, message, 2000), LocalSend::Sent);
    ASSERT_TRUE(waitFor([&] { return !got.isEmpty(); }));
    EXPECT_EQ(got, QStringList{QStringLiteral("/tmp/kept.pnlds")});
}

// A file of no registered kind, in dir.
QString unknownFileIn(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("note.txt"));
    EXPECT_TRUE(test::writeFile(file, "x"));
    return file;
}

TEST(HandedOverFiles, AQueueGoneWhileFilesWaitLeavesNoRetryBehind)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    QTemporaryDir dir;
    const QString file = unknownFileIn(dir);
    {
        AppMenuDisabler modal;
        auto queue = std::make_unique<OpenDocQueue>();
        queue->openHandedOver({file});
    }
    // What waited for the box would have run on the queue that is gone.
    waitFor([] { return false; }, 600);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

// Files handed over while boxes are up open as soon as the last box has gone, not before.
TEST(HandedOverFiles, FilesWaitingForBoxesOpenOnceTheLastHasGone)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    QTemporaryDir dir;
    const QString file = unknownFileIn(dir);
    OpenDocQueue queue;
    {
        AppMenuDisabler under;
        {
            AppMenuDisabler over; // a box over a box
            queue.openHandedOver({file});
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui->cautions.isEmpty()) << "a box is still up";
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("未登録のファイルタイプです。"));
}

TEST(HandedOverFiles, AThousandUnknownFilesGiveOneBox)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 1000; ++i) {
        files << dir.filePath(QStringLiteral("note%1.txt").arg(i));
        ASSERT_TRUE(test::writeFile(files.last(), "x"));
    }
    OpenDocQueue queue;
    queue.openHandedOver(files);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("未登録のファイルタイプです。"));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("note0.txt")));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("ほか 990 個のファイル")));

    // While a modal dialog is up, handed-over files wait for it to end.
    ui->cautions.clear();
    {
        AppMenuDisabler modal;
        queue.openHandedOver({files[0]});
        EXPECT_TRUE(ui->cautions.isEmpty());
    }
    EXPECT_TRUE(waitFor([&] { return ui->cautions.size() == 1; }));
}

} // namespace
} // namespace pinloft
