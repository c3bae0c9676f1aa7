#pragma once
// Every thread of a thread pool kept busy while one of these lives, so that work started
// meanwhile waits in the pool's queue until a thread that asks for it does it.
#include <QSemaphore>
#include <QThreadPool>

#include <climits>
#include <memory>

namespace pinloft::test {

class HeldPool
{
public:
    explicit HeldPool(QThreadPool &pool = *QThreadPool::globalInstance()) : m_threads(pool.maxThreadCount())
    {
        for (int i = 0; i < m_threads; ++i) {
            // Each task holds the semaphores: a thread let go may still be inside acquire()
            // when this object is gone.
            pool.start(
                [gates = m_gates] {
                    gates->started.release();
                    gates->let.acquire();
                },
                INT_MAX);
        }
        m_gates->started.acquire(m_threads);
    }
    ~HeldPool() { m_gates->let.release(m_threads); }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

private:
    struct Gates {
        QSemaphore started;
        QSemaphore let;
    };
    const int m_threads;
    const std::shared_ptr<Gates> m_gates = std::make_shared<Gates>();
};

} // namespace pinloft::test
