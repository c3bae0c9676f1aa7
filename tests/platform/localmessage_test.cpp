#include "platform/localmessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pinloft {
namespace {

// A sender that speaks raw bytes, as a broken or hostile program of the same user would.
void sendRaw(const QString &path, const QByteArray &bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray header(quint32 length)
{
    QByteArray h(4, Qt::Uninitialized);
    qToBigEndian(length, h.data());
    return h;
}

class LocalMessageTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("socket"));
    std::unique_ptr<LocalListener> listener = std::make_unique<LocalListener>();
    QList<QByteArray> got;

    void SetUp() override
    {
        QObject::connect(listener.get(), &LocalListener::received, [this](const QByteArray &m) { got << m; });
        ASSERT_TRUE(listener->listen(path));
    }
};

TEST_F(LocalMessageTest, MessagesOfEverySizeArriveWhole)
{
    // Empty, small, and larger than the socket's buffer, so that it comes in pieces and the
    // sender waits for the reader.
    const QList<QByteArray> messages{QByteArray(), QByteArray("a\0b", 3), QByteArray(3 << 20, 'x')};
    for (const QByteArray &message : messages) {
        got.clear();
        LocalSend sent = LocalSend::Failed;
        std::thread sender([&] { sent = sendLocalMessage(path, message, 5000); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); })) << message.size();
        sender.join();
        EXPECT_EQ(sent, LocalSend::Sent);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0], message);
    }
}

TEST_F(LocalMessageTest, BrokenSendersAreDroppedAndLaterOnesServed)
{
    sendRaw(path, header(1000) + "cut short");                    // ends before its message
    sendRaw(path, header(quint32(kMaxLocalMessage) + 1) + "big");  // claims too much
    sendRaw(path, "\0\0");                                         // not even a header
    sendRaw(path, header(2) + "ok");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }));
    // Every connection read to its end and closed: a broken one would have been delivered by then.
    // The listener's children are its connections and its own socket notifier.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener->children().size() == 1; }));
    EXPECT_EQ(got, QList<QByteArray>{"ok"});
    // Nothing listens here: not a listener's socket.
    EXPECT_EQ(sendLocalMessage(dir.filePath(QStringLiteral("none")), "x", 500), LocalSend::NoListener);
    EXPECT_EQ(sendLocalMessage(path, QByteArray(kMaxLocalMessage + 1, 'x'), 500), LocalSend::Failed);
}

TEST_F(LocalMessageTest, SendersThatNeverFinishAreBoundedAndTimedOut)
{
    // Many connections, each a megabyte into a frame that claims the most a message may be,
    // and kept open, as a hostile program of the same user would.
    constexpr int kSenders = 40;
    std::vector<int> fds(kSenders, -1);
    std::vector<std::thread> senders;
    const QByteArray name = QFile::encodeName(path);
    for (int i = 0; i < kSenders; ++i) {
        // Each on its own thread: a connection waits while the listener's queue is full.
        senders.emplace_back([&fds, i, name] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            fds[size_t(i)] = fd;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
                return;
            const QByteArray bytes = header(quint32(kMaxLocalMessage)) + QByteArray(1 << 20, 'x');
            for (qsizetype done = 0; done < bytes.size();) {
                const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
                if (n <= 0)
                    return;  // dropped by the listener
                done += n;
            }
        });
    }
    qint64 mostHeld = 0;
    int mostOpen = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        mostHeld = std::max(mostHeld, listener->heldBytes());
        mostOpen = std::max(mostOpen, listener->openConnections());
    }
    EXPECT_GT(mostHeld, 0);
    EXPECT_LE(mostHeld, kMaxLocalHeld);
    EXPECT_LE(mostOpen, kMaxLocalConnections);
    // Past the time a message may take, every connection is closed and nothing is held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener->openConnections() == 0; }, 3000));
    EXPECT_EQ(listener->heldBytes(), 0);
    // The senders the listener left waiting in its queue are taken and dropped meanwhile.
    std::atomic<bool> joined{false};
    std::thread joiner([&] {
        for (std::thread &sender : senders)
            sender.join();
        joined = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return joined.load(); }, 10000));
    joiner.join();
    for (const int fd : fds) {
        char byte;
        EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), 0);  // closed by the listener
        ::close(fd);
    }
    // And the next sender is served.
    LocalSend sent = LocalSend::Failed;
    std::thread sender([&] { sent = sendLocalMessage(path, "later", 5000); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }));
    sender.join();
    EXPECT_EQ(sent, LocalSend::Sent);
    EXPECT_EQ(got, QList<QByteArray>{"later"});
}

TEST_F(LocalMessageTest, TheSocketFileGoesWithItsListenerAndOnlyItsOwn)
{
    // A second listener at the same place fails while the first answers.
    LocalListener second;
    EXPECT_FALSE(second.listen(path));
    listener.reset();
    EXPECT_FALSE(QFileInfo::exists(path));

    // A file that is not a socket is nobody's to remove.
    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("keep");
    plain.close();
    EXPECT_FALSE(second.listen(path));
    EXPECT_EQ(QFileInfo(path).size(), 4);
    QFile::remove(path);

    // A listener whose file another has replaced leaves that one alone when it ends.
    auto replaced = std::make_unique<LocalListener>();
    ASSERT_TRUE(replaced->listen(path));
    QFile::remove(path);
    ASSERT_TRUE(second.listen(path));
    replaced.reset();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(localListenerAnswers(path, 500));
}

} // namespace
} // namespace pinloft
