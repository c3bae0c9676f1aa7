#include "find/findsearch.h"

#include "find/findmatch.h"
#include "find/findprefilter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace pinloft {

namespace {

constexpr int kMaxReaders = 8;
constexpr qint64 kProgressInterval = 50; // milliseconds between reports of progress, and of hits
// How often a reader waiting for the walk looks at the cancel.
constexpr std::chrono::milliseconds kWaitSlice{20};

struct DocumentResult {
    QList<FindHit> hits;
    bool unregistered = false;
};

QString canonical(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// The documents of a folder search, read by several threads and reported in walk order.
class FolderSearch
{
public:
    FolderSearch(const FindRequest &request, const std::atomic<bool> &cancel, const FindSink &sink)
        : m_request(request), m_cancel(cancel), m_sink(sink), m_prefilter(request.words)
    {
        for (qsizetype i = 0; i < request.openDocuments.size(); ++i) {
            const QString path = canonical(request.openDocuments[i].path);
            if (!path.isEmpty() && !m_tabs.contains(path))
                m_tabs.insert(path, i);
        }
    }

    FindSummary run()
    {
        FindSummary summary;
        m_clock.start();
        m_wanted = m_request.threads > 0 ? m_request.threads : std::clamp(QThread::idealThreadCount(), 1, kMaxReaders);
        // Documents are read as the walk finds them, by readers started as there is work for
        // them; the walking thread joins them once the walk is done.
        const FindWalkResult walk =
            FindFiles2(m_request.folder, [this, &summary](const QString &path) { found(path, summary); }, m_cancel);
        {
            const std::lock_guard lock(m_mutex);
            m_walked = true;
            if (walk != FindWalkResult::NoFolder)
                report(summary); // the whole count is known now
        }
        m_more.notify_all();
        if (walk != FindWalkResult::NoFolder)
            work(summary);
        for (const Task<> &reader : m_readers)
            reader.wait();
        summary.walk = walk;
        if (walk == FindWalkResult::NoFolder)
            return summary;
        handOnHits(summary); // what a cancelled search found since the last report
        summary.cancelled = walk == FindWalkResult::Cancelled || m_cancel.load();
        summary.documents = m_reported;
        return summary;
    }

private:
    void found(const QString &path, FindSummary &summary)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_paths.append(path);
            m_results.emplace_back();
        }
        m_more.notify_one();
        if (int(m_readers.size()) < m_wanted - 1 && m_readers.size() < size_t(m_paths.size()))
            m_readers.push_back(Task<>::beside([this, &summary] { work(summary); }, longTaskPool()));
    }

    void work(FindSummary &summary)
    {
        QByteArray scratch; // this thread's data files, one after another
        for (;;) {
            qsizetype i = 0;
            QString path;
            {
                std::unique_lock lock(m_mutex);
                // A walk held by a slow folder leaves its readers waiting, not a cancel.
                while (m_next >= m_paths.size() && !m_walked && !m_cancel.load(std::memory_order_relaxed))
                    m_more.wait_for(lock, kWaitSlice);
                if (m_cancel.load(std::memory_order_relaxed) || m_next >= m_paths.size())
                    return;
                i = m_next++;
                path = m_paths[i];
            }
            DocumentResult result = searchDocument(path, scratch);
            const std::lock_guard lock(m_mutex);
            m_results[size_t(i)] = std::move(result);
            report(summary);
        }
    }

    DocumentResult searchDocument(const QString &path, QByteArray &scratch)
    {
        DocumentResult result;
        FindDocument doc;
        if (const auto tab = m_tabs.constFind(path); tab != m_tabs.cend()) {
            const FindTabSnapshot &open = m_request.openDocuments[*tab];
            doc = FindContentTab(open.items, open.count);
        } else if (FindContent2(path, doc, &m_prefilter, &m_cancel, &scratch) == FindReadStatus::Unregistered) {
            result.unregistered = true;
            return result;
        }
        const QString name = QFileInfo(path).fileName();
        for (const qint64 n : FindContent3(doc, m_request.words))
            result.hits.append(FindHit{name, n, path, 0, -1});
        return result;
    }

    // Takes, under the lock, what is complete from the front of the walk order. Hits are
    // handed on at most once an interval (the first at once), so that the hit list grows
    // in a few large steps rather than in one for every document.
    void report(FindSummary &summary)
    {
        while (size_t(m_reported) < m_results.size() && m_results[size_t(m_reported)]) {
            DocumentResult &r = *m_results[size_t(m_reported)];
            m_pending.append(r.hits);
            if (r.unregistered)
                summary.unregistered.append(m_paths[m_reported]);
            m_results[size_t(m_reported)].reset();
            ++m_reported;
        }
        const bool done = m_walked && m_reported == m_paths.size();
        const qint64 now = m_clock.elapsed();
        if (done || now - m_lastHits >= kProgressInterval) {
            if (!m_pending.isEmpty())
                m_lastHits = now;
            handOnHits(summary);
        }
        // Progress is told once the walk has counted the documents.
        if (m_sink.progress && m_walked && (done || now - m_lastProgress >= kProgressInterval)) {
            m_lastProgress = now;
            m_sink.progress(m_reported, m_paths.size());
        }
    }

    void handOnHits(FindSummary &summary)
    {
        summary.hits += m_pending.size();
        if (!m_pending.isEmpty() && m_sink.hits)
            m_sink.hits(m_pending);
        m_pending.clear();
    }

    const FindRequest &m_request;
    const std::atomic<bool> &m_cancel;
    const FindSink &m_sink;
    const FindPrefilter m_prefilter;
    QHash<QString, qsizetype> m_tabs;
    QStringList m_paths;
    int m_wanted = 1;                // readers at once
    std::vector<Task<>> m_readers; // the readers beside the walking thread
    // Under m_mutex: the walk's finds, their results and who reads which.
    std::mutex m_mutex;
    std::condition_variable m_more; // the walk found a document, or ended
    bool m_walked = false;
    std::deque<std::optional<DocumentResult>> m_results;
    qsizetype m_next = 0;
    qint64 m_reported = 0;
    QList<FindHit> m_pending; // reported, not yet handed on
    QElapsedTimer m_clock;
    qint64 m_lastProgress = -kProgressInterval;
    qint64 m_lastHits = -kProgressInterval;
};

FindSummary searchOpenDocuments(const FindRequest &request, const std::atomic<bool> &cancel, const FindSink &sink)
{
    FindSummary summary;
    const qint64 total = request.openDocuments.size();
    for (qint64 i = 0; i < total; ++i) {
        if (cancel.load()) {
            summary.cancelled = true;
            break;
        }
        const FindTabSnapshot &open = request.openDocuments[i];
        const FindDocument doc = FindContentTab(open.items, open.count);
        QList<FindHit> hits;
        for (const qint64 n : FindContent3(doc, request.words))
            hits.append(FindHit{open.title, n, QString(), open.tab, i});
        ++summary.documents;
        summary.hits += hits.size();
        if (!hits.isEmpty() && sink.hits)
            sink.hits(hits);
        if (sink.progress)
            sink.progress(i + 1, total);
    }
    return summary;
}

} // namespace

QList<qint64> FindContent3(const FindDocument &doc, const QStringList &words)
{
    QList<qint64> candidates;
    if (words.isEmpty())
        return candidates;
    const qint64 n = std::min<qint64>(doc.pCIcnt, doc.pCItem.size() - 1);
    for (qint64 i = 1; i <= n; ++i) {
        const FindItemRecord &item = doc.pCItem[i];
        if (item.kind == u"text" && gFindWordAt(item.text, words.first(), 0) > 0)
            candidates.append(i);
    }
    for (qsizetype w = 1; w < words.size() && !candidates.isEmpty(); ++w)
        candidates.removeIf([&](qint64 i) { return gFindWordAt(doc.pCItem[i].text, words[w], 0) == 0; });
    return candidates;
}

FindSummary runFindSearch(const FindRequest &request, const std::atomic<bool> &cancel, const FindSink &sink)
{
    if (request.words.isEmpty())
        return {};
    if (request.mode == FindScopeOpen)
        return searchOpenDocuments(request, cancel, sink);
    return FolderSearch(request, cancel, sink).run();
}

FindSearchJob::FindSearchJob(QObject *parent) : QObject(parent) {}

FindSearchJob::~FindSearchJob()
{
    cancel();
}

bool FindSearchJob::start(FindRequest request)
{
    if (m_running)
        return false;
    m_running = true;
    if (m_reports)
        m_reports->disconnect(this);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_reports = std::make_shared<FindReports>();
    connect(m_reports.get(), &FindReports::hitsFound, this, &FindSearchJob::hitsFound, Qt::QueuedConnection);
    connect(m_reports.get(), &FindReports::progress, this, &FindSearchJob::progress, Qt::QueuedConnection);
    m_search = Task<FindSummary>::start(
        [request = std::move(request), cancel = m_cancel, reports = m_reports] {
            FindSink sink;
            sink.hits = [&reports](const QList<FindHit> &hits) { Q_EMIT reports->hitsFound(hits); };
            sink.progress = [&reports](qint64 done, qint64 total) { Q_EMIT reports->progress(done, total); };
            return runFindSearch(request, *cancel, sink);
        },
        TaskPriority::Normal, longTaskPool());
    // Queued after the last report, which the search sent before it returned.
    m_search.whenDone(this, [this] {
        m_running = false;
        const FindSummary summary = m_search.take();
        Q_EMIT finished(summary);
    });
    return true;
}

void FindSearchJob::cancel()
{
    if (m_cancel)
        m_cancel->store(true);
}

} // namespace pinloft
