#pragma once
// The signals that end the program from outside: SIGTERM (a logout, a kill) and SIGHUP (the
// terminal or session gone). A handler may do almost nothing safely, so it only writes the
// signal's number into a pipe; a socket notifier reads it on the interface thread, where the
// program writes its settings and ends. A second signal ends the program at once, as the
// signal's default does, should the first not have been heard (the program stuck).
#include <QObject>

class QSocketNotifier;

namespace pinloft {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP while the object lives; one object at a time.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace pinloft
