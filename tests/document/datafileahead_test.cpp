// The data file written while its archive is made holds the archive once committed: also where
// the archive was told of before the file could be opened, told again from its start when its
// references widened, or narrowed at the finish, while earlier stretches were on their way.
#include "document/page/datafileahead.h"

#include "platform/bplistwriter.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace pinloft {
namespace {

// Every thread of the global pool held while it lives, so that a write set on its way is not
// begun before the archive tells more.
class PoolHeld
{
public:
    PoolHeld()
    {
        for (int i = 0; i < m_threads; ++i) {
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_go.acquire();
                m_left.release();
            });
        }
        m_started.acquire(m_threads);
    }
    // Waits for every thread to be out: a holder made next in the same place would otherwise
    // count the threads of this one.
    ~PoolHeld()
    {
        m_go.release(m_threads);
        m_left.acquire(m_threads);
    }

private:
    const int m_threads = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore m_started;
    QSemaphore m_go;
    QSemaphore m_left;
};

TEST(DataFileAhead, HoldsTheArchiveWhateverWasToldBeforeItOpened)
{
    const struct {
        int pairs;
        std::optional<size_t> surely; // references narrower (widened later) or wider (narrowed)
        int openAt;                   // the pair before which the file opens; past the end: after finish
        bool held;                    // no write begun while the archive is made
        qsizetype room = 0;           // the room expected, when the output is to outgrow it
    } cases[] = {
        {20, std::nullopt, 0, false},     {3000, std::nullopt, 0, false}, {3000, std::nullopt, 1500, false},
        {30000, 1000, 0, false},          {30000, 1000, 20000, false},    {30000, 70000, 0, false},
        {30000, 70000, 29000, false},     {30000, 1000, 40000, false},    {30000, 1000, 0, true},
        {30000, 1000, 20000, true},       {30000, 70000, 0, true},        {3000, std::nullopt, 0, true},
        {30000, 70000, 0, false, 8192},   {30000, 70000, 0, true, 8192},  {30000, 1000, 10000, false, 8192},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DataFork"));
        DataFileAhead file(path);
        QByteArray out;
        const auto archive = [&] {
            std::optional<PoolHeld> held;
            if (c.held)
                held.emplace();
            BplistWriter w;
            w.setSink(&file, 4096);
            if (c.room)
                w.expect(0, 0, c.room, c.surely);
            else
                w.expect(100000, 200000, 0, c.surely);
            std::vector<BplistWriter::Ref> items;
            for (int i = 0; i < c.pairs; ++i) {
                if (i == c.openAt)
                    file.open();
                const BplistWriter::Ref pair[] = {w.addString(QStringLiteral("k%1").arg(i)), w.addInteger(i)};
                items.push_back(w.addArray(pair));
            }
            out = w.finish(w.addArray(items));
        };
        // A writer takes the buffer its thread's last writer left: on a thread of its own, one
        // expecting little room starts small and grows while stretches are on their way.
        if (c.room)
            std::thread(archive).join();
        else
            archive();
        if (c.openAt >= c.pairs)
            file.open();
        durable::Writer &writer = file.writer();
        ASSERT_TRUE(writer.truncate(out.size()));
        ASSERT_TRUE(writer.commit()) << c.pairs;
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll() == out) << c.pairs << " " << c.surely.value_or(0) << " " << c.openAt << " " << c.held;
    }
}

} // namespace
} // namespace pinloft
