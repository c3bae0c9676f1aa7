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
    // Nobody is there to answer: every box up, and every box the code below it opens on its
    // way out, is closed as its cancel would close it; once that code has returned, the files
    // are written once and the program ends.
    void endBySignal();

    static QString homePage();
    static QStringList creditLines();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts palette's clip set, then the main window's place.
    void storeGeometry(bool askParts);
    // The end a signal asked for, once no box or long task is under way.
    void endWhenUnwound();

    Window1 &m_window;
    bool m_quitting = false;
    bool m_ending = false; // a signal asked for the end
};

} // namespace pinloft
