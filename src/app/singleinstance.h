#pragma once
// One running program per user and desktop session: a second start on the same display hands
// the files it was given to the first over a local socket, says so on standard error and
// exits; a start on another display runs a program of its own. The socket lies in the user's private runtime folder
// (XDG_RUNTIME_DIR, else a folder of the user's own that only the user can enter), and the
// program at the other end must run as the same user before anything is handed over, so
// another user can neither take the files nor keep the program from starting.
#include "platform/localmessage.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace pinloft {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The socket's path; per user unless a test gives its own. An empty name (no private
    // folder could be found) turns the single instance off.
    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);

    enum class Start { Forwarded, Listening, Alone };
    // The start of the program: hands the files to a running program of this user (Forwarded:
    // this start should end), or becomes the running program (Listening), or runs on alone
    // when neither is possible. Starts at the same moment take turns under a lock, so that
    // exactly one of them listens and the others hand their files to it.
    Start start(const QStringList &files, std::function<void(const QStringList &)> receiver,
                int timeoutMs = 2000);

    // Hands the files (made absolute) to a running program; true when one of this user took
    // them. A listener of another user gets nothing.
    bool forwardToRunning(const QStringList &files, int timeoutMs = 2000) const;
    // Becomes the running program; every file list another start hands over goes to the
    // receiver, called from the event loop once the connection is done with. False when
    // listening failed; a socket that still answers is never removed.
    bool listen(std::function<void(const QStringList &)> receiver);

    // "<private folder>/pinloft-instance-<display key>", or empty when there is no private folder.
    static QString defaultServerName();
    // The desktop session this start belongs to, as a file-name part: the Wayland display,
    // else the X display without its screen number, and the login session when it is known.
    static QString displayKey();
    // The one line a start that handed its files over writes on standard error.
    static QString handedOverNotice();
    // The user's private runtime folder: XDG_RUNTIME_DIR when it is a folder of this user
    // that no one else may enter, else "pinloft-<uid>" in the temporary folder, made with
    // mode 0700 and checked to be the user's own. Empty when neither can be had.
    static QString privateRuntimeFolder();

private:
    QString m_name;
    LocalListener m_listener;
    std::function<void(const QStringList &)> m_receiver;
};

} // namespace pinloft
