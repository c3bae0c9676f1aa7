#pragma once
// One running program per user: a second start hands the files it was given to the first
// over a local socket that only this user can reach, and exits.
#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <functional>

namespace pinloft {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The server's name; per user unless a test gives its own.
    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);

    // Hands the files (made absolute) to a running program; true when one took them.
    bool forwardToRunning(const QStringList &files, int timeoutMs = 2000) const;
    // Becomes the running program; every file list another start hands over goes to the
    // receiver. False when listening failed (the program then runs on alone).
    bool listen(std::function<void(const QStringList &)> receiver);

    static QString defaultServerName();

private:
    void takeConnection();

    QString m_name;
    QLocalServer m_server;
    std::function<void(const QStringList &)> m_receiver;
};

} // namespace pinloft
