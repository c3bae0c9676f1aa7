#pragma once
// The application object: the commands that need no document (About, preferences, help, the
// home page, the windows) and the quit, which asks every pane before any file is written.
#include <QObject>
#include <QString>

namespace pinloft {

class Window1;

class App : public QObject
{
    Q_OBJECT
public:
    explicit App(Window1 &window, QObject *parent = nullptr);

    // A menu command of the application object; answers whether it was handled.
    bool handle(const QString &name);
    // App.Event_CancelClose and what follows: refused, cancelled by a pane, or the files
    // written and the program ended. Answers true when the quit was refused or cancelled.
    bool requestQuit();
    bool isQuitting() const { return m_quitting; }

    void ShowAboutPanel();
    // The Preferences command: the preferences window, and what its settings change at once.
    void EditPref();
    void ConnectHP();

    // The end of the session (SIGTERM, SIGHUP, the session manager's end, the event loop's
    // end without a quit): the files a quit writes are written without asking anything;
    // a signal then ends the program.
    void writeFilesQuietly();
    void endBySignal();

    static QString homePage();
    static QStringList creditLines();

private:
    // The parts palette's clip set, then the main window's place.
    void storeGeometry(bool askParts);

    Window1 &m_window;
    bool m_quitting = false;
};

} // namespace pinloft
