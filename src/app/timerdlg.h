#pragma once
// The deferred caution box: code that must not open a window itself (above all the HTML
// export on its worker thread) leaves a message and its explanation here and returns at
// once; the box is shown later on the user-interface thread. One pending pair: a second
// request before the box shows replaces the texts of the first.
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

namespace pinloft {

class TimerDlg : public QObject
{
    Q_OBJECT
public:
    explicit TimerDlg(QObject *parent = nullptr);

    // The window the box is modal to.
    void setWindow(QObject *window) { m_window = window; }
    // Callable from any thread.
    void request(const QString &mes1, const QString &mes2);

private:
    Q_INVOKABLE void fire();

    mutable QMutex m_mutex;
    QString m_mes1;
    QString m_mes2;
    bool m_pending = false;
    QPointer<QObject> m_window;
};

// The main window's timer; HTMLexport.CautionDlgTimer calls its request.
TimerDlg &TimerDlg1();
void CautionDlgTimer(const QString &message, const QString &explanation);

} // namespace pinloft
