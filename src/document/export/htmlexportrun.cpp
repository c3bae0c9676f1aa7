/*
 * Starts page exports as background tasks and brings their results back to the interface thread. A
 * list holds each running export with its stop flag, and the end handler takes the result, removes
 * the entry, shows the cautions and then calls the caller back. Quitting sets the flags and waits
 * on the same entries, so the list is to be touched from the interface thread only.
 */
#include "document/export/htmlexportrun.h"

#include "common/cautiondlg.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QPointer>

#include <list>
#include <memory>

namespace pinloft {

namespace {

// An export under way, with the flag it stops on.
struct Running {
    // Shared with the worker's closure, so the flag outlives whichever of the two is dropped
    // first.
    std::shared_ptr<std::atomic<bool>> cancel;
    Task<HtmlExportResult> task;
};

// The exports under way, on the interface thread.
std::list<Running> &running()
{
    static std::list<Running> exports;
    return exports;
}

} // namespace

void showHtmlCautions(QObject *parent, const std::vector<HtmlCaution> &cautions)
{
    std::vector<HtmlCaution> shown;
    for (const HtmlCaution &caution : cautions) {
        // Message and explanation both count: the same message about two different files is shown
        // twice.
        if (std::find(shown.begin(), shown.end(), caution) != shown.end())
            continue;
        shown.push_back(caution);
        gCautionDlg1(parent, caution.message, caution.explanation);
    }
}

void startHtmlExport(HtmlExportJob job, QObject *parent, std::function<void(const HtmlExportResult &)> finished)
{
    QCoreApplication *app = QCoreApplication::instance();
    static bool stopAtQuit = false;
    if (!stopAtQuit) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &stopHtmlExports);
        stopAtQuit = true;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // A list keeps iterators to the other entries valid when one is erased, which the end handler
    // relies on.
    Running &export_ = running().emplace_back(Running{
        cancel, Task<HtmlExportResult>::start(
                    [job = std::move(job), cancel] { return HTMLexport(job, cancel.get()).Export(); },
                    TaskPriority::Normal, longTaskPool())});
    const auto at = std::prev(running().end());
    // The end is delivered to the interface thread, where the cautions are shown.
    export_.task.whenDone(app, [at, owner = QPointer<QObject>(parent), finished = std::move(finished)] {
        // Taken before the erase, which destroys the task that holds it.
        const HtmlExportResult result = at->task.take();
        running().erase(at);
        if (!result.cancelled)
            showHtmlCautions(owner.data(), result.cautions);
        if (finished)
            finished(result);
    });
}

void stopHtmlExports()
{
    // All flags are set before the first wait, so the exports wind down side by side.
    for (Running &r : running())
        r.cancel->store(true);
    for (Running &r : running()) {
        try {
            r.task.wait();
        } catch (...) {
            // Its end is told as it comes.
        }
    }
}

} // namespace pinloft
