/*
 * Opens documents in the main window by four routes and checks that each one classifies the file
 * exactly once, adds one tab and shows the right path. The count comes from trace messages, caught
 * by a message handler that replaces Qt's for the whole process while the counter lives. The
 * fixture resets and wires the program state before the window appears, and every route is
 * measured by clearing the count, opening and reading it again.
 */
#include "../../binder/binderfixture.h"
#include "../docopen_fixtures.h"
#include "app/opendocqueue.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/widgets/boardtab.h"
#include "app/widgets/window1.h"
#include "binder/widgets/bindercanvas.h"
#include "binder/widgets/containerbinder.h"
#include "common/trace.h"
#include "openwindowfixture.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTest>

#include <functional>
#include <utility>

using namespace pinloft;

namespace {

// How many times a path was classified while it lives, as the trace reports it.
class ClassificationCount
{
public:
    ClassificationCount()
    {
        s_count = 0;
        QLoggingCategory::setFilterRules(QStringLiteral("pinloft.trace.debug=true"));
        // The handler is a plain function pointer with no room for an object, so the count and the
        // previous handler are static and one counter may live at a time.
        s_previous = qInstallMessageHandler(&ClassificationCount::handle);
    }
    ~ClassificationCount()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Returns the count and sets it back to zero, so two calls in a row after three
    // classifications give 3 and then 0.
    qint64 take() { return std::exchange(s_count, 0); }

private:
    // Counted trace lines are swallowed; other messages go on to the previous handler and stay
    // visible.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("classified ")))
            ++s_count;
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline qint64 s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

struct OpenRoad : test::OpenWindowTest {
    void SetUp() override
    {
        // Must come first, because the base resets the settings and the recent list, which would
        // wipe out the opener and preferences set below.
        OpenWindowTest::SetUp();
        gRecentList().opener = [](const QString &kind, const DocumentFile &file) { DocOpen2(kind, file); };
        gAppSettings().gPrefS[prefS::BinderHidePrefix] = "_";
        QDir().mkpath(gPrefFolderPath());
        InitUndoFolder();
        showWindow();
        // Nothing opens at the start, and the queue opens at once from then on.
        gAppSettings().gPref[pref::StartupAction] = 0;
        window->InitApp();
    }
    QString document(const QString &name)
    {
        EXPECT_TRUE(test::makeDocument(dir.filePath(name), 1));
        return dir.filePath(name);
    }

    QTemporaryDir dir;
};

// Every road into a document looks at its file once, the load included: a road that
// classifies again reads the Finder info and the bundle folder again for nothing.
TEST_F(OpenRoad, EachRoadClassifiesTheFileOnce)
{
    ASSERT_TRUE(test::makeBinderFolder(dir.filePath("Binder"), 1));
    const QString binderDocument = dir.filePath("Binder/書類01.pnlds");
    gShellHooks().DocOpen2("bind", DocumentFile::of(dir.filePath("Binder")));
    // Tabs are numbered from 1, so the count just after opening is also the number of the binder's
    // tab.
    const qint64 binderTab = window->book().tabCount();
    auto *binder = dynamic_cast<ContainerBinder *>(window->book().paneAt(binderTab));
    ASSERT_NE(binder, nullptr);

    struct Road {
        const char *name;
        QString path;
        std::function<void(const QString &path)> open;
    };
    const Road roads[] = {
        {"File > Open", document("Chosen.pnlds"),
         [this](const QString &path) {
             scripted->fileAnswers = {path};
             gShellHooks().DocOpen();
         }},
        {"handed over", document("Handed.pnlds"), [](const QString &path) { gOpenDocQueue().openDocument(path); }},
        {"recent item", document("Recent.pnlds"),
         [](const QString &path) {
             // Adding the path puts it at the top of the recent list, where item 0 then opens it.
             gRecentList().MenuAddRecent(path, QFileInfo(path).fileName());
             gShellHooks().FileRecentItem(0);
         }},
        {"binder", binderDocument,
         [this, binder, binderTab](const QString &) {
             // The earlier roads left their own tabs in front, so the binder has to be shown again
             // before its canvas can take the double click.
             window->showTab(binderTab);
             const BinderEntry &entry = binder->view().model().at(1);
             QTest::mouseDClick(binder->CanvasBack(), Qt::LeftButton, {},
                                QPoint(int(entry.x + 10), int(entry.y + 10)));
         }},
    };
    // Starts after the binder is open and the documents are made, so that work is not counted.
    ClassificationCount count;
    for (const Road &road : roads) {
        const qint64 tabs = window->book().tabCount();
        // Discards whatever was counted since the last reading, so the next one covers this road
        // alone.
        count.take();
        road.open(road.path);
        EXPECT_EQ(count.take(), 1) << road.name;
        ASSERT_EQ(window->book().tabCount(), tabs + 1) << road.name;
        EXPECT_EQ(window->currentPane()->panePath(), road.path) << road.name;
    }
    EXPECT_TRUE(scripted->cautions.isEmpty());
}

} // namespace
