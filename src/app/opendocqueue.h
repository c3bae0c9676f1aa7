#pragma once
// Files handed to the program from outside (the command line, a second start) enter here.
// Until the main window is ready they wait in the queue; from then on they open at once.
// Each path is classified once, on arrival, and that value is what opens.
#include "document/page/documentfile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pinloft {

// A QObject so that what waits for a box to end goes with the queue.
class OpenDocQueue : public QObject
{
public:
    // App.Event_OpenDocument: classifies the path; an unregistered kind is reported.
    void openDocument(const QString &path);
    // Several paths handed over at once, in order; those that name nothing, and those of no
    // registered kind, are reported together in one box each, however many there are.
    void openDocuments(const QStringList &paths);
    // Paths another start handed over: opened as openDocuments does, but only once no modal
    // dialog or long load is up (they open as soon as the last has ended).
    void openHandedOver(const QStringList &paths);
    // Window1.InitApp's replay: opens every queued entry, also those that arrive meanwhile,
    // and empties the queue. Answers whether anything had been queued (gOpnFlg).
    bool replay();
    // Back to the state of a fresh queue (what waits for a box to end finds nothing).
    void reset();
    // From now on documents open at once.
    void setReady() { gOpnFlg2 = true; }
    bool isReady() const { return gOpnFlg2; }

    // The built-in rule: "pnlds"/"pnld" document, "xxxx" binder, any other folder binder.
    static qint64 classifyByExtension(const DocumentFile &file);

    // Opens one entry ("doc" or "bind") as it was classified; set by the main window.
    std::function<void(const QString &kind, const DocumentFile &file)> opener;

    std::vector<DocumentFile> gOpnFile{DocumentFile{}};
    std::vector<qint64> gOpnKind{0};
    bool gOpnFlg = false;
    bool gOpnFlg2 = false;

private:
    void open(qint64 kind, const DocumentFile &file);
    // The queue kind of the file, 0 when it is not registered.
    static qint64 classify(const DocumentFile &file);
    void take(qint64 kind, const DocumentFile &file);
    void openWaiting();

    QStringList m_waiting; // handed over while a modal dialog was up
};

OpenDocQueue &gOpenDocQueue();

} // namespace pinloft
