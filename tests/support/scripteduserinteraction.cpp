/*
 * Answers the program's questions without showing a dialog. A question takes the next entry from
 * the queue for its kind, and the request lists and counters keep what a test wants to check
 * afterwards. An empty queue gives the cancelled result. The dialogs with fields are played by
 * queued functions that change the fields in place. Long work runs on a real second thread, while
 * stepped work is only told whether to go on.
 */
#include "support/scripteduserinteraction.h"

#include "common/dialogfields/boardwinpreffields.h"
#include "common/dialogfields/figureprefdlgfields.h"
#include "common/dialogfields/itemprefdlgfields.h"
#include "common/dialogfields/seldeldlgfields.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <thread>

namespace pinloft {

// caution() and runLongTask() report here. The application object must exist, as its thread is the
// one compared against.
void ScriptedUserInteraction::noteThread()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        ++askedOffTheInterfaceThread;
}

CautionAnswer ScriptedUserInteraction::caution(const CautionBox &box)
{
    noteThread();
    cautions.append(box);
    // Sampled before the answer is chosen, so entry i belongs to cautions[i] even when the box is
    // cancelled.
    menuDisabledDuringCaution.append(gAppMenuDsbl());
    if (cautionAnswers.empty())
        return CautionCancel;
    const CautionAnswer a = cautionAnswers.front();
    cautionAnswers.pop_front();
    return a;
}

ColourAnswer ScriptedUserInteraction::chooseColour(const ColourRequest &request)
{
    colourRequests.append(request);
    if (colourAnswers.empty())
        return {};
    const ColourAnswer a = colourAnswers.front();
    colourAnswers.pop_front();
    return a;
}

namespace {
// For the optional answers used here Answer{} is nullopt, so a queued nullopt reads like an empty
// queue: push one to cancel a single question and still answer the next.
template <typename Answer>
Answer nextAnswer(std::deque<Answer> &queue)
{
    if (queue.empty())
        return Answer{};
    Answer a = queue.front();
    queue.pop_front();
    return a;
}
} // namespace

std::optional<QString> ScriptedUserInteraction::chooseFile(const FileRequest &request)
{
    fileRequests.append(request);
    return nextAnswer(fileAnswers);
}

std::optional<QString> ScriptedUserInteraction::chooseRow(const ChoiceRequest &request)
{
    rowRequests.append(request);
    return nextAnswer(rowAnswers);
}

std::optional<qint64> ScriptedUserInteraction::chooseRowIndex(const ChoiceRequest &request)
{
    // Shares rowRequests with chooseRow() but draws from its own queue, so requests of both kinds
    // stand there in the order asked.
    rowRequests.append(request);
    return nextAnswer(rowIndexAnswers);
}

namespace {
bool answerPrinter(std::deque<ScriptedUserInteraction::PrinterAnswer> &queue, QPrinter &printer)
{
    if (queue.empty())
        return false;
    const ScriptedUserInteraction::PrinterAnswer answer = queue.front();
    queue.pop_front();
    // An empty function in the queue counts as cancelled instead of throwing when called.
    return answer && answer(printer);
}
} // namespace

bool ScriptedUserInteraction::runPrintDialog(QPrinter &printer, QObject *)
{
    ++printDialogs;
    return answerPrinter(printAnswers, printer);
}

bool ScriptedUserInteraction::runPageSetup(QPrinter &printer, QObject *)
{
    ++pageSetups;
    return answerPrinter(pageSetupAnswers, printer);
}

std::optional<QString> ScriptedUserInteraction::askText(const TextRequest &request)
{
    textRequests.append(request);
    return nextAnswer(textAnswers);
}

bool ScriptedUserInteraction::runLongTask(const ProgressRequest &request, const LongTask &work)
{
    noteThread();
    progressRequests.append(request);
    // Copied once: changing stopLongTasks during the run does not reach the task, though the
    // return value reads it afresh. The work is started even when stop is already set.
    std::atomic<bool> stop{stopLongTasks};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work(stop);
        done = true;
    });
    // Without whileLongTask the calling thread handles no events and just blocks in join().
    while (whileLongTask && !done) {
        whileLongTask();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The worker refers to stop and done, so it must end before they go out of scope.
    worker.join();
    return !stopLongTasks;
}

bool ScriptedUserInteraction::stepProgress(const ProgressRequest &request, qint64 done, qint64 total)
{
    Q_UNUSED(total);
    if (done == 0)
        progressRequests.append(request);
    stepsSeen.append(done);
    // With stopStepsAt 3, steps 0, 1 and 2 go on and 3 stops.
    return !stopStepsAt || done < *stopStepsAt;
}

namespace test {

ScriptedUserInteraction *installScriptedUi()
{
    auto service = std::make_unique<ScriptedUserInteraction>();
    ScriptedUserInteraction *ui = service.get();
    setUserInteraction(std::move(service));
    return ui;
}

} // namespace test

namespace {

template <typename Fields>
void answerDialog(std::deque<std::function<void(Fields &)>> &answers, Fields &fields, int &shown)
{
    ++shown;
    // Cleared first, so a value left from before cannot pass for an accepted dialog; the queued
    // answer has to set it.
    fields.pReturn = false;
    if (answers.empty())
        return;
    // Taken off the queue before it runs, so an answer that opens the same dialog again gets the
    // next one.
    const auto answer = std::move(answers.front());
    answers.pop_front();
    answer(fields);
}

} // namespace

void ScriptedUserInteraction::runItemPref(ItemPrefDlgFields &fields, QObject *)
{
    answerDialog(itemPrefAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runFigurePref(FigurePrefDlgFields &fields, QObject *)
{
    answerDialog(figurePrefAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runSelDel(SelDelDlgFields &fields, QObject *)
{
    answerDialog(selDelAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runBoardWinPref(BoardWinPrefFields &fields, QObject *)
{
    answerDialog(boardWinPrefAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runPictureExport(const QImage &picture, QObject *)
{
    ++dialogsShown;
    pictureExports.append(picture);
}

std::optional<QString> ScriptedUserInteraction::chooseFont(const QString &, QObject *)
{
    // Neither recorded nor counted in dialogsShown.
    return nextAnswer(fontAnswers);
}

} // namespace pinloft
