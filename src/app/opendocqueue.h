#pragma once
// Files handed to the program from outside (the command line, a second start) enter here.
// Until the main window is ready they wait in the queue; from then on they open at once.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pinloft {

class OpenDocQueue
{
public:
    // App.Event_OpenDocument: classifies the path; an unregistered kind is reported.
    void openDocument(const QString &path);
    // Several paths handed over at once, in order; those of no registered kind are reported
    // together in one box, however many there are.
    void openDocuments(const QStringList &paths);
    // Paths another start handed over: opened as openDocuments does, but only once no modal
    // dialog or long load is up (they wait until it has ended).
    void openHandedOver(const QStringList &paths);
    // Window1.InitApp's replay: opens every queued entry, also those that arrive meanwhile,
    // and empties the queue. Answers whether anything had been queued (gOpnFlg).
    bool replay();
    // From now on documents open at once.
    void setReady() { gOpnFlg2 = true; }
    bool isReady() const { return gOpnFlg2; }

    // The built-in rule: "pnlds"/"pnld" document, "xxxx" binder, any other folder binder.
    static qint64 classifyByExtension(const QString &path);

    // Opens one entry ("doc" or "bind", native path); set by the main window.
    std::function<void(const QString &kind, const QString &path)> opener;

    std::vector<QString> gOpnPath{QString()};
    std::vector<qint64> gOpnKind{0};
    bool gOpnFlg = false;
    bool gOpnFlg2 = false;

private:
    void open(qint64 kind, const QString &path);
    // The queue kind of the path, 0 when it is not registered.
    static qint64 classify(const QString &path);
    void take(qint64 kind, const QString &path);
    void openWaiting();

    QStringList m_waiting; // handed over while a modal dialog was up
};

OpenDocQueue &gOpenDocQueue();

} // namespace pinloft
