// A TERM (a logout) ends the program also while a box waits for an answer: the box closes as
// its cancel would, a box the code below it opens on its way out closes the same way, and once
// that code has returned the files a quit writes are written, once.
#include "app/shellhooks.h"
#include "app/widgets/app.h"
#include "app/widgets/window1.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

struct AppSignal : ::testing::Test {
    void SetUp() override
    {
        test::installScriptedUi();
        ShellHooks &h = gShellHooks();
        const auto rec = [this](const char *what) { return [this, what] { written << QString::fromLatin1(what); }; };
        h.SavePrevious = rec("previous");
        h.SaveRecent = rec("recent");
        h.WritePref = rec("pref3");
        h.SavePinfo = rec("pinfo");
        h.SaveFontList = rec("fontList");
        h.SaveClr = rec("txtclr");
    }
    void TearDown() override { gShellHooks() = ShellHooks{}; }
    QStringList written;
};

const QStringList kFiles{"previous", "recent", "pref3", "pinfo", "fontList", "txtclr"};

TEST_F(AppSignal, ATermUnderABoxClosesItAsCancelWouldThenWritesTheFilesOnce)
{
    Window1 window;
    App app(window);
    window.show();
    QEventLoop program; // the program's own loop, which the boxes run inside
    QStringList writtenInside;
    QTimer::singleShot(0, &program, [&] {
        QDialog box(&window);
        box.setWindowModality(Qt::WindowModal);
        QTimer::singleShot(0, &box, [] { std::raise(SIGTERM); });
        EXPECT_EQ(box.exec(), QDialog::Rejected);
        // The code that asked goes on as after Cancel and asks again before it returns.
        QDialog again(&window);
        again.setWindowModality(Qt::ApplicationModal);
        EXPECT_EQ(again.exec(), QDialog::Rejected);
        writtenInside = written;
    });
    QTimer ended;
    QObject::connect(&ended, &QTimer::timeout, &program, [&] {
        if (app.isQuitting())
            program.quit();
    });
    ended.start(10);
    program.exec();
    EXPECT_TRUE(writtenInside.isEmpty()) << "written while the code under the box still ran";
    EXPECT_EQ(written, kFiles);
    EXPECT_FALSE(window.isVisible());

    // A second quit writes nothing more.
    EXPECT_FALSE(app.requestQuit());
    app.endBySignal();
    EXPECT_EQ(written, kFiles);
}

} // namespace
