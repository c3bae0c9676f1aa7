#include "platform/localmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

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
