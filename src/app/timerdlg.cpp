/*
 * Hands a caution box over to the thread the timer object lives on. A request stores its texts
 * under the mutex and queues fire(), which copies them out under the same mutex and opens the box.
 * m_pending keeps a second call from being queued while one is waiting.
 */
#include "app/timerdlg.h"

#include "common/cautiondlg.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace pinloft {

TimerDlg::TimerDlg(QObject *parent) : QObject(parent) {}

void TimerDlg::request(const QString &mes1, const QString &mes2)
{
    bool post = false;
    {
        QMutexLocker lock(&m_mutex);
        m_mes1 = mes1;
        m_mes2 = mes2;
        post = !m_pending;
        m_pending = true;
    }
    if (post)
        QMetaObject::invokeMethod(this, "fire", Qt::QueuedConnection);
}

void TimerDlg::fire()
{
    QString mes1;
    QString mes2;
    {
        QMutexLocker lock(&m_mutex);
        // Cleared before the box opens, so a request made while it is up queues another call.
        m_pending = false;
        mes1 = m_mes1;
        mes2 = m_mes2;
    }
    // The mutex is released by now, so opening the box does not hold up other threads' requests.
    gCautionDlg1(m_window.data(), mes1, mes2);
}

TimerDlg &TimerDlg1()
{
    // Its queued calls run on the user-interface thread, whichever thread asked first.
    static TimerDlg *timer = [] {
        auto *t = new TimerDlg;
        // The move is made by the creating thread, as moveToThread() requires for an object that
        // has a thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            t->moveToThread(app->thread());
        return t;
    }();
    return *timer;
}

void CautionDlgTimer(const QString &message, const QString &explanation)
{
    TimerDlg1().request(message, explanation);
}

} // namespace pinloft
