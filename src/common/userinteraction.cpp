#include "common/userinteraction.h"

#include "common/boardwinpreffields.h"
#include "common/figureprefdlgfields.h"
#include "common/itemprefdlgfields.h"
#include "common/seldeldlgfields.h"

#include <QImage>

#include <thread>

namespace pinloft {

namespace {
std::unique_ptr<UserInteraction> &service()
{
    static std::unique_ptr<UserInteraction> s = std::make_unique<ScriptedUserInteraction>();
    return s;
}
int menuDisableDepth = 0;
} // namespace

UserInteraction &gUi()
{
    return *service();
}

void setUserInteraction(std::unique_ptr<UserInteraction> s)
{
    if (s)
        service() = std::move(s);
}

CautionAnswer ScriptedUserInteraction::caution(const CautionBox &box)
{
    cautions.append(box);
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

namespace {
bool answerPrinter(std::deque<ScriptedUserInteraction::PrinterAnswer> &queue, QPrinter &printer)
{
    if (queue.empty())
        return false;
    const ScriptedUserInteraction::PrinterAnswer answer = queue.front();
    queue.pop_front();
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

void UserInteraction::runItemPref(ItemPrefDlgFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    fields.pReturn = false;
}

void UserInteraction::runFigurePref(FigurePrefDlgFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    fields.pReturn = false;
}

void UserInteraction::runSelDel(SelDelDlgFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    fields.pReturn = false;
}

void UserInteraction::runBoardWinPref(BoardWinPrefFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    fields.pReturn = false;
}

namespace {

template <typename Fields>
void answerDialog(std::deque<std::function<void(Fields &)>> &answers, Fields &fields, int &shown)
{
    ++shown;
    fields.pReturn = false;
    if (answers.empty())
        return;
    const auto answer = std::move(answers.front());
    answers.pop_front();
    answer(fields);
}

} // namespace

void ScriptedUserInteraction::runItemPref(ItemPrefDlgFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    answerDialog(itemPrefAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runFigurePref(FigurePrefDlgFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    answerDialog(figurePrefAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runSelDel(SelDelDlgFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    answerDialog(selDelAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runBoardWinPref(BoardWinPrefFields &fields, QObject *parent)
{
    Q_UNUSED(parent);
    answerDialog(boardWinPrefAnswers, fields, dialogsShown);
}

void ScriptedUserInteraction::runPictureExport(const QImage &picture, QObject *parent)
{
    Q_UNUSED(parent);
    ++dialogsShown;
    pictureExports.append(picture.size());
}

std::optional<QString> ScriptedUserInteraction::chooseFont(const QString &displayName, QObject *parent)
{
    Q_UNUSED(displayName);
    Q_UNUSED(parent);
    return nextAnswer(fontAnswers);
}

bool UserInteraction::runLongTask(const ProgressRequest &request, const LongTask &work)
{
    Q_UNUSED(request);
    std::atomic<bool> stop{false};
    // On a thread of its own all the same, as the work will run in the program.
    std::thread worker([&] { work(stop); });
    worker.join();
    return true;
}

bool ScriptedUserInteraction::runLongTask(const ProgressRequest &request, const LongTask &work)
{
    progressRequests.append(request);
    std::atomic<bool> stop{stopLongTasks};
    std::thread worker([&] { work(stop); });
    worker.join();
    return !stopLongTasks;
}

bool gAppMenuDsbl()
{
    return menuDisableDepth > 0;
}

AppMenuDisabler::AppMenuDisabler()
{
    ++menuDisableDepth;
}

AppMenuDisabler::~AppMenuDisabler()
{
    --menuDisableDepth;
}

} // namespace pinloft
