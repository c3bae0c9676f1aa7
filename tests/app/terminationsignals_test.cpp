// SIGTERM and SIGHUP reach the program on its interface thread, through the event loop, and
// not in the handler: a signal raised while the loop is busy waits for it.
#include "app/terminationsignals.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

TEST(TerminationSignals, EachSignalIsHeardOnTheEventLoopAndNotBefore)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TerminationSignals watcher;
        QSignalSpy heard(&watcher, &TerminationSignals::received);
        ASSERT_EQ(std::raise(signal), 0); // the program goes on
        EXPECT_EQ(heard.count(), 0);      // nothing runs inside the handler
        while (heard.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_EQ(heard.count(), 1);
        EXPECT_EQ(heard[0][0].toInt(), signal);
    }
}

// A program too busy to hear the first signal is ended by the second, as before.
TEST(TerminationSignals, ASecondSignalEndsTheProgramAsTheDefaultWould)
{
    TerminationSignals watcher;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // busy: the event loop never runs here
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

} // namespace
