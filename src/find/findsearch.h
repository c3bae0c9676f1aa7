#pragma once
// One search of find in files, away from the user-interface thread: over every document
// under the document folder, or over every document open in a tab. The open documents come
// as copies of their records taken before the search starts, so the search never touches a
// tab, and a document open in a tab is searched as it stands, unsaved changes included.
//
// The driver reports through callbacks on its own thread; FindSearchJob runs it as a task of
// the long-task pool and hands everything to the user-interface thread as signals.
#include "document/model/records.h"
#include "find/finditems.h"
#include "find/findwalk.h"
#include "platform/task.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace pinloft {

// pMode: where a search looks.
enum FindScope : qint64 { FindScopeFolder = 0, FindScopeOpen = 1 };

// A document open in a tab, as it stood when the search started.
struct FindTabSnapshot {
    qint64 tab = 0;     // its tab number then
    QString title;      // the tab's title, extension included
    QString path;       // its file; empty while untitled
    ItemRecords items;  // its records (a shared copy: the tab's own go on unchanged)
    qint64 count = 0;   // its item slots
};

struct FindRequest {
    QStringList words;
    qint64 mode = FindScopeFolder;
    QString folder;                     // the document folder, a native path
    QList<FindTabSnapshot> openDocuments;
    int threads = 0;                    // readers working at once; 0: as many as sensible
};

// A row of the hit list.
struct FindHit {
    QString name;           // "書類名": file name, or the tab's title
    qint64 itemNo = 0;      // "番号"
    QString path;           // "パス" of a folder search: the document's file
    qint64 tab = 0;         // "パス" of a search of open documents: the tab number then
    qint64 openDocument = -1; // which of the request's open documents the hit is in
};

struct FindSummary {
    FindWalkResult walk = FindWalkResult::Done;
    qint64 documents = 0;       // documents read
    qint64 hits = 0;
    QStringList unregistered;   // files that no reader takes
    bool cancelled = false;
};

struct FindSink {
    std::function<void(const QList<FindHit> &)> hits;          // in walk order
    std::function<void(qint64 done, qint64 total)> progress;
};

// FindContent3: the numbers of the text items that hold every word, ascending. The first
// word picks the candidates, each further word is tested on those still alive.
QList<qint64> FindContent3(const FindDocument &doc, const QStringList &words);

// Runs the whole search on the calling thread (and its helper threads); the sink is called
// from those threads, never at once.
FindSummary runFindSearch(const FindRequest &request, const std::atomic<bool> &cancel, const FindSink &sink);

// What a search reports, sent from its threads and queued to its job, which may go first: Qt
// drops what is still queued for a receiver that went. It belongs to no thread, so that it
// may go on whichever thread lets it go last.
class FindReports : public QObject
{
    Q_OBJECT
public:
    FindReports() { moveToThread(nullptr); }
Q_SIGNALS:
    void hitsFound(const QList<pinloft::FindHit> &hits);
    void progress(qint64 done, qint64 total);
};

class FindSearchJob : public QObject
{
    Q_OBJECT
public:
    explicit FindSearchJob(QObject *parent = nullptr);
    // A search still running is cancelled and left to end on its own (a reader held by a slow
    // disk), so closing never waits for it.
    ~FindSearchJob() override;

    // Starts a search; false (and nothing started) while one runs.
    bool start(FindRequest request);
    void cancel();
    bool running() const { return m_running; }

Q_SIGNALS:
    void hitsFound(const QList<pinloft::FindHit> &hits);
    void progress(qint64 done, qint64 total);
    void finished(const pinloft::FindSummary &summary);

private:
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<FindReports> m_reports;
    Task<FindSummary> m_search;
    bool m_running = false;
};

} // namespace pinloft
