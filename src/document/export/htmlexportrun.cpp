#include "document/export/htmlexportrun.h"

#include "common/cautiondlg.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <memory>

namespace pinloft {

namespace {

struct Running {
    QThread *thread;
    std::shared_ptr<std::atomic<bool>> cancel;
};

std::vector<Running> &running()
{
    static std::vector<Running> threads;
    return threads;
}

void forget(QThread *thread)
{
    auto &list = running();
    std::erase_if(list, [thread](const Running &r) { return r.thread == thread; });
}

} // namespace

void showHtmlCautions(QObject *parent, const std::vector<HtmlCaution> &cautions)
{
    std::vector<HtmlCaution> shown;
    for (const HtmlCaution &caution : cautions) {
        if (std::find(shown.begin(), shown.end(), caution) != shown.end())
            continue;
        shown.push_back(caution);
        gCautionDlg1(parent, caution.message, caution.explanation);
    }
}

void startHtmlExport(HtmlExportJob job, QObject *parent, std::function<void(const HtmlExportResult &)> finished)
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<HtmlExportResult>();
    auto shared = std::make_shared<HtmlExportJob>(std::move(job));
    QThread *thread = QThread::create([shared, cancel, result] { *result = HTMLexport(*shared, cancel.get()).Export(); });
    QCoreApplication *app = QCoreApplication::instance();
    static bool stopAtQuit = false;
    if (!stopAtQuit) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &stopHtmlExports);
        stopAtQuit = true;
    }
    running().push_back({thread, cancel});
    const QPointer<QObject> owner(parent);
    // The thread's end is delivered to the interface thread, where the cautions are shown.
    QObject::connect(thread, &QThread::finished, app, [thread, result, owner, finished = std::move(finished)] {
        forget(thread);
        thread->deleteLater();
        if (!result->cancelled)
            showHtmlCautions(owner.data(), result->cautions);
        if (finished)
            finished(*result);
    }, Qt::QueuedConnection);
    thread->start();
}

void stopHtmlExports()
{
    const std::vector<Running> list = running();
    for (const Running &r : list)
        r.cancel->store(true);
    for (const Running &r : list)
        r.thread->wait();
}

} // namespace pinloft
