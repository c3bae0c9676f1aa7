/*
 * Keeps the program's one question service and the count of modal boxes that are up. A reference
 * from gUi must not be held across setUserInteraction, which destroys the service it names. The
 * base class methods here answer as cancelled, except that long work is really run.
 */
#include "common/userinteraction.h"

#include "common/dialogfields/boardwinpreffields.h"
#include "common/dialogfields/figureprefdlgfields.h"
#include "common/dialogfields/itemprefdlgfields.h"
#include "common/dialogfields/seldeldlgfields.h"
#include "platform/task.h"

namespace pinloft {

namespace {
// Answers every question with Cancel, so that nothing happens before the real service is in.
class SilentUserInteraction : public UserInteraction
{
public:
    void beep() override {}
    CautionAnswer caution(const CautionBox &) override { return CautionCancel; }
    ColourAnswer chooseColour(const ColourRequest &) override { return {}; }
};

std::unique_ptr<UserInteraction> &service()
{
    // Built at the first call, so gUi has a service however early it is asked.
    static std::unique_ptr<UserInteraction> s = std::make_unique<SilentUserInteraction>();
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
    // A null pointer is ignored, as gUi dereferences the service without a check.
    if (s)
        service() = std::move(s);
}

// Only pReturn is written; the other fields keep what the driver filled in.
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

bool UserInteraction::runLongTask(const ProgressRequest &request, const LongTask &work)
{
    Q_UNUSED(request);
    // Nothing sets this flag, so the work is never asked to stop. The task holds references to it
    // and to work, hence the wait before returning.
    std::atomic<bool> stop{false};
    // On a pool thread all the same, as the work will run in the program.
    Task<>::beside([&] { work(stop); }, longTaskPool()).wait();
    return true;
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
    // Two nested boxes count 1, 2, 1, 0, so gAppMenuDsbl stays true until the outer one goes.
    --menuDisableDepth;
}

} // namespace pinloft
