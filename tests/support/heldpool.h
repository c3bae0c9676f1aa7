#pragma once
// Every thread of a thread pool kept busy while one of these lives, so that work started
// meanwhile waits in the pool's queue until a thread that asks for it does it.
#include <QSemaphore>
#include <QThreadPool>

#include <climits>

namespace pinloft::test {

class HeldPool
{
public:
    explicit HeldPool(QThreadPool &pool = *QThreadPool::globalInstance()) : m_threads(pool.maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            pool.start(
                [this] {
                    m_started.release();
                    m_let.acquire();
                },
                INT_MAX);
        }
        m_started.acquire(m_threads);
    }
    ~HeldPool() { m_let.release(m_threads); }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

private:
    const int m_threads;
    QSemaphore m_started;
    QSemaphore m_let;
};

} // namespace pinloft::test
