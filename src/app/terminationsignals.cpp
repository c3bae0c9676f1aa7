#include "app/terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace pinloft {

namespace {

constexpr int kCaught[] = {SIGTERM, SIGHUP};
int pipeEnds[2] = {-1, -1}; // written by the handler, read by the notifier
volatile sig_atomic_t heard = 0;

void onSignal(int signal)
{
    // A second signal finds the program still there, perhaps stuck: it ends it as the
    // signal's default would.
    if (heard) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    heard = 1;
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[0], &number, 1);
    errno = saved;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kCaught)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return; // the signals keep their default: they end the program
    heard = 0;
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    setHandler(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    delete m_notifier;
    for (int &end : pipeEnds) {
        ::close(end);
        end = -1;
    }
}

void TerminationSignals::readPipe()
{
    char numbers[16];
    const ssize_t n = ::read(pipeEnds[1], numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i)
        Q_EMIT received(int(numbers[i]));
}

} // namespace pinloft
