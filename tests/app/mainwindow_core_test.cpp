/*
 * Exercises the main window's helpers without building the window: owner name and title, saved
 * geometry, a caution box requested from a worker thread, the queue of documents to open, and the
 * hand-over to a running instance. The title and geometry cases fill their own AppSettings, so
 * they do not depend on the global preferences. The caution and queue tests read the boxes back
 * from a scripted user interaction. Where a request crosses threads, events must be processed on
 * this thread before its result can be checked.
 */
#include "common/appsettings.h"
#include "app/opendocqueue.h"
#include "app/ownername.h"
#include "app/shellhooks.h"
#include "app/singleinstance.h"
#include "app/timerdlg.h"
#include "app/wingeometry.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <thread>

using namespace pinloft;

TEST(MainWindowOwnerName, ModesAndTitle)
{
    // Mode 1 shows the labels, but only when there is a name. Mode 2 puts the name into the title
    // and keeps the prefix even for an empty name. Mode 0 does neither.
    struct Case {
        qint64 mode;
        const char *name;
        bool labels;
        QString title;
    };
    const QString prefix = QStringLiteral("Pinloft II\u3000所有者：");
    for (const Case &c : {Case{1, "山田", true, QStringLiteral("Pinloft II")},
                          Case{1, "", false, QStringLiteral("Pinloft II")},
                          Case{2, "山田", false, prefix + QStringLiteral("山田")},
                          Case{2, "", false, prefix},
                          Case{0, "山田", false, QStringLiteral("Pinloft II")}}) {
        AppSettings s;
        s.gPref[87] = c.mode;
        s.gPref[88] = 0xFF0000;
        s.gPrefS[2] = QString::fromUtf8(c.name);
        const OwnerNameDisplay d = ownerNameDisplay(s);
        EXPECT_EQ(d.labelsVisible, c.labels) << c.mode << c.name;
        EXPECT_EQ(d.title, c.title) << c.mode << c.name;
        // Name and colour count only while the labels are visible, so they are not compared
        // otherwise.
        if (c.labels) {
            EXPECT_EQ(d.name, QString::fromUtf8(c.name));
            EXPECT_EQ(d.colour, 0xFF0000);
        }
    }
}

TEST(MainWindowGeometry, SavedValuesAndMinimum)
{
    const QRect designed(50, 60, 800, 590);
    const QSize minimum(800, 590);
    struct Case {
        qint64 l, t, w, h;
        QRect expected;
    };
    // Each value is judged on its own: a left or top that is not positive falls back to the
    // designed one, and a size below the minimum is raised to it. So 0, 300, 700, 0 becomes left
    // 50, top 300, 800 x 590.
    for (const Case &c : {Case{0, 0, 0, 0, QRect(50, 60, 800, 590)}, Case{100, 200, 1000, 700, QRect(100, 200, 1000, 700)},
                          Case{0, 300, 700, 0, QRect(50, 300, 800, 590)}, Case{-5, -5, 900, 500, QRect(50, 60, 900, 590)}}) {
        AppSettings s;
        s.gPref2[1] = c.l;
        s.gPref2[2] = c.t;
        s.gPref2[3] = c.w;
        s.gPref2[4] = c.h;
        EXPECT_EQ(InitWinPos(designed, minimum, s), c.expected) << c.l << " " << c.t << " " << c.w << " " << c.h;
    }
    AppSettings s;
    // What storeWindowGeometry writes must be what InitWinPos reads; these values are positive and
    // above the minimum, so they come back unchanged.
    storeWindowGeometry(QRect(10, 20, 1200, 800), s);
    EXPECT_EQ(InitWinPos(designed, minimum, s), QRect(10, 20, 1200, 800));
}

TEST(MainWindowGeometry, FitsTheScreensAvailableArea)
{
    const QRect screen(0, 0, 700, 450); // 1400 x 900 pixels at twice the density
    // The size is limited to the screen and the position then moved in. The third window would end
    // at 600 + 300 = 900, past 700, so its left becomes 700 - 300 = 400, and its top 450 - 200 =
    // 250.
    const struct {
        QRect window, expected;
    } cases[] = {
        {QRect(50, 40, 600, 400), QRect(50, 40, 600, 400)},   // fits: unchanged
        {QRect(50, 60, 800, 665), QRect(0, 0, 700, 450)},     // the first window, too large
        {QRect(600, 300, 300, 200), QRect(400, 250, 300, 200)}, // standing out: moved in
        {QRect(-40, -10, 300, 200), QRect(0, 0, 300, 200)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitToScreen(c.window, screen), c.expected) << c.window.x() << "," << c.window.y();
    EXPECT_EQ(fitToScreen(QRect(5, 5, 800, 600), QRect(1400, 0, 1000, 700)), QRect(1400, 5, 800, 600)); // a second screen
    // An empty screen area leaves the window as it is instead of shrinking it to nothing.
    EXPECT_EQ(fitToScreen(QRect(5, 5, 800, 600), QRect()), QRect(5, 5, 800, 600));
}

TEST(MainWindowDeferredCaution, WorkerRequestsShowOneBoxWithTheLastPair)
{
    ScriptedUserInteraction *scripted = test::installScriptedUi();
    QObject window;
    TimerDlg1().setWindow(&window);
    // Both requests are made before any event is processed here, so the second pair replaces the
    // first.
    std::thread worker([] {
        CautionDlgTimer(QStringLiteral("出力ファイルを開けませんでした。"), QStringLiteral("first"));
        CautionDlgTimer(QStringLiteral("dataフォルダにbg0000.gifがありません。"), QStringLiteral("手作業で配置して下さい。"));
    });
    // Joining first makes sure both requests are in; the number of boxes then does not depend on
    // thread timing.
    worker.join();
    EXPECT_TRUE(scripted->cautions.isEmpty());  // nothing shown on the worker's call
    QCoreApplication::processEvents();
    ASSERT_EQ(scripted->cautions.size(), 1);
    EXPECT_EQ(scripted->cautions[0].message, QStringLiteral("dataフォルダにbg0000.gifがありません。"));
    EXPECT_EQ(scripted->cautions[0].explanation, QStringLiteral("手作業で配置して下さい。"));
    EXPECT_EQ(scripted->cautions[0].actionCaption, QStringLiteral("OK"));
    EXPECT_EQ(scripted->cautions[0].parent.data(), &window);
    EXPECT_TRUE(scripted->menuDisabledDuringCaution[0]);  // a quit meanwhile is refused
    // Another round of events shows that the request was used up and the box does not come again.
    QCoreApplication::processEvents();
    EXPECT_EQ(scripted->cautions.size(), 1);
}

TEST(MainWindowOpenQueue, QueuedUntilReadyThenImmediate)
{
    QTemporaryDir dir;
    // Files that exist: a missing one is said to be missing instead of being classified.
    for (const char *name : {"folder", "a.pnlds", "late.pnld", "c.pnlds"})
        QDir(dir.path()).mkdir(QString::fromLatin1(name));
    ASSERT_TRUE(test::writeFile(dir.filePath(QStringLiteral("b.txt")), "text"));
    OpenDocQueue q;
    QStringList opened;
    // Writing down kind and name in one string checks the classification and the order of opening
    // together.
    q.opener = [&](const QString &kind, const DocumentFile &file) {
        opened << kind + u':' + file.name;
        // A file handed over while the replay runs joins the same replay.
        if (file.name == u"a.pnlds")
            q.openDocument(dir.path() + QStringLiteral("/late.pnld"));
    };
    ScriptedUserInteraction *scripted = test::installScriptedUi();

    EXPECT_FALSE(q.replay());  // nothing queued: the start-up action runs
    q.openDocument(dir.path() + QStringLiteral("/a.pnlds"));
    q.openDocument(dir.path() + QStringLiteral("/folder"));
    q.openDocument(dir.path() + QStringLiteral("/b.txt"));
    // The unregistered file is refused as soon as it is handed over, not at the replay, and never
    // reaches the opener.
    EXPECT_EQ(scripted->cautions.size(), 1);
    EXPECT_EQ(scripted->cautions[0].message, QStringLiteral("未登録のファイルタイプです。"));
    EXPECT_EQ(scripted->cautions[0].explanation, dir.path() + QStringLiteral("/b.txt")) << "the whole path";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(q.replay());
    // "late.pnld" comes last because it was added while "a.pnlds" was being opened, when "folder"
    // was already waiting.
    EXPECT_EQ(opened, (QStringList{"doc:a.pnlds", "bind:folder", "doc:late.pnld"}));
    // A finished replay leaves one entry, not zero, in each of the two lists.
    EXPECT_EQ(q.gOpnFile.size(), 1u);
    EXPECT_EQ(q.gOpnKind.size(), 1u);
    q.setReady();
    // Once ready, the opener is called from within openDocument; no replay is needed.
    q.openDocument(dir.path() + QStringLiteral("/c.pnlds"));
    EXPECT_EQ(opened.last(), QStringLiteral("doc:c.pnlds"));
}

TEST(MainWindowOpenQueue, SecondStartHandsItsFilesOver)
{
    // A fresh name for each run keeps another test run or a running program from answering.
    const QString name = QStringLiteral("pinloft-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(name);
    QStringList received;
    ASSERT_TRUE(first.listen([&](const QStringList &files) { received = files; }));

    // The second start runs on its own thread here, as it would in its own process.
    bool forwarded = false;
    std::thread second([&] {
        SingleInstance other(name);
        forwarded = other.forwardToRunning({QStringLiteral("/tmp/x.pnlds"), QStringLiteral("書類.pnlds")});
    });
    QElapsedTimer t;
    t.start();
    // The first instance receives on this thread, so events are processed before the join. The
    // limit of 5000 ms ends the loop if nothing arrives.
    while (received.isEmpty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    second.join();
    EXPECT_TRUE(forwarded);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], QStringLiteral("/tmp/x.pnlds"));
    // A relative name arrives as an absolute path, because the receiving process may have another
    // working directory.
    EXPECT_EQ(received[1], QDir::current().absoluteFilePath(QStringLiteral("書類.pnlds")));

    SingleInstance nobody(name + QStringLiteral("-none"));
    EXPECT_FALSE(nobody.forwardToRunning({QStringLiteral("/tmp/y")}, 200));
}
