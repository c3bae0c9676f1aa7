#pragma once
// A small file beside the scratch folder of a save while the save runs: it holds the save's
// place in the order of saves, the machine and its boot, and the saving process holds a lock
// on it (flock) for as long as the save runs. A process number alone cannot tell a save under
// way from one cut short: numbers are used again after a restart, a save on a shared folder
// may run on another machine, and the number may be this very process's.
#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace pinloft::savemark {

struct Mark {
    quint64 sequence = 0; // later saves have greater ones
    QByteArray host;      // the machine's id
    QByteArray boot;      // the id of the machine's current boot
};

// What the leftovers of a save are.
enum class State {
    Running, // a save under way
    Ended,   // its process is gone: the leftovers can be put back or removed
    InDoubt, // it cannot be told (another machine, no lock): ask before using them
};

// The mark of a save, held by the process that saves: made with a sequence greater than
// every one given (those of the other marks beside it) and locked; removed when let go.
class Held
{
public:
    // dirFd: the folder (AT_FDCWD for an absolute name).
    Held(int dirFd, QByteArray name, quint64 after);
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

    bool made() const { return m_fd >= 0; }
    quint64 sequence() const { return m_sequence; }

private:
    int m_dir;
    QByteArray m_name;
    int m_fd = -1;
    quint64 m_sequence = 0;
};

// The mark named in the folder, when it is one: never through a link.
std::optional<Mark> read(int dirFd, const QByteArray &name);

// The state of a save that left its mark (none: a save of an older program, or a mark
// removed meanwhile) under the process number pid. ownRunning: for this process's own
// number, whether one of its saves is using those leftovers now.
State stateOf(int dirFd, const QByteArray &markName, qint64 pid, bool ownRunning);

// This machine's id and its boot's (empty when the system does not say).
const QByteArray &thisHost();
const QByteArray &thisBoot();

} // namespace pinloft::savemark
