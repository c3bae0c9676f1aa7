#include "common/widgets/widgetuserinteraction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

namespace pinloft {
namespace {

QProgressDialog *shownProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

TEST(LongTask, TheWindowsStayAliveAndTheProgressWindowCanStopTheWork)
{
    WidgetUserInteraction ui;
    ProgressRequest request;
    request.message = QStringLiteral("「Plan.pnlds」を読み込んでいます…");

    // A short task ends without any window.
    int ticks = 0;
    bool sawProgress = false;
    EXPECT_TRUE(ui.runLongTask(request, [](const std::atomic<bool> &) {}));

    // A long one: the event loop runs meanwhile, the progress window appears, and its cancel
    // button stops the work, pressed as a signal or clicked with the mouse, whose input
    // passes the hold on the other windows.
    const std::pair<const char *, std::function<void(QPushButton &)>> presses[] = {
        {"click()", [](QPushButton &cancel) { cancel.click(); }},
        {"mouse", [](QPushButton &cancel) { QTest::mouseClick(&cancel, Qt::LeftButton); }},
    };
    for (const auto &[how, press] : presses) {
        SCOPED_TRACE(how);
        ticks = 0;
        sawProgress = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            if (QProgressDialog *p = shownProgress()) {
                sawProgress = p->labelText() == request.message;
                if (QPushButton *cancel = p->findChild<QPushButton *>())
                    press(*cancel);
            }
        });
        tick.start(50);
        bool stopped = false;
        const bool finished = ui.runLongTask(request, [&](const std::atomic<bool> &stop) {
            for (int i = 0; i < 200 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            stopped = stop;
        });
        EXPECT_FALSE(finished);
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(sawProgress);
        EXPECT_GT(ticks, 5) << "the window was not painted while the work ran";
        EXPECT_EQ(shownProgress(), nullptr);
        EXPECT_FALSE(gAppMenuDsbl());
    }
}

// A field that counts the keys it is given.
class KeyCounter : public QLineEdit
{
public:
    QList<std::pair<QEvent::Type, int>> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys.append({event->type(), event->key()});
        QLineEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        keys.append({event->type(), event->key()});
        QLineEdit::keyReleaseEvent(event);
    }
};

// A key held down as a long task starts and let go while it runs is let go in its window too,
// so it does not stay down there; a key pressed meanwhile is still held back.
TEST(LongTask, AKeyLetGoDuringTheTaskReachesItsWindowOnce)
{
    WidgetUserInteraction ui;
    KeyCounter field;
    field.show();
    field.activateWindow();
    QTest::keyPress(&field, Qt::Key_A);
    field.keys.clear();
    ProgressRequest request;
    request.message = QStringLiteral("「Plan.pnlds」を読み込んでいます…");
    std::atomic<bool> done{false};
    QTimer::singleShot(50, [&] {
        QTest::keyPress(&field, Qt::Key_B);
        QTest::keyRelease(&field, Qt::Key_A);
        done = true;
    });
    EXPECT_TRUE(ui.runLongTask(request, [&](const std::atomic<bool> &) {
        for (int i = 0; i < 400 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }));
    ASSERT_TRUE(done);
    EXPECT_EQ(field.keys, (QList<std::pair<QEvent::Type, int>>{{QEvent::KeyRelease, Qt::Key_A}}));
}

// Ctrl+. stops work in the one progress window, whether it waits for a task or counts steps.
TEST(LongTask, ControlPeriodStopsTheWorkOfEitherKindOfProgress)
{
    WidgetUserInteraction ui;
    ProgressRequest request;
    request.message = QStringLiteral("ファイルを読み込んでいます…");
    const auto pressStop = [] {
        QProgressDialog *p = shownProgress();
        if (!p)
            return false;
        p->activateWindow();
        QTest::keyClick(p, Qt::Key_Period, Qt::ControlModifier);
        return true;
    };

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (pressStop())
            tick.stop();
    });
    tick.start(50);
    const bool finished = ui.runLongTask(request, [&](const std::atomic<bool> &stop) {
        for (int i = 0; i < 400 && !stop; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    tick.stop();
    EXPECT_FALSE(finished) << "a task";

    bool stepsGoOn = true;
    bool pressed = false;
    for (int k = 0; k < 400 && stepsGoOn; ++k) {
        stepsGoOn = ui.stepProgress(request, k, 400);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QCoreApplication::processEvents();
        pressed = pressed || pressStop();
    }
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(stepsGoOn) << "steps";
    ui.stepProgress(request, 400, 400);
    EXPECT_EQ(shownProgress(), nullptr);
}

// Until the work ends the user's keys and clicks reach no window but the progress window, also
// before it shows: the work reads what they would change. Work that must not end halfway shows
// no cancel button, and neither Escape nor closing its window stops it or takes the window away.
TEST(LongTask, InputReachesOnlyTheProgressWindowAndWorkThatCannotStopKeepsItsWindow)
{
    WidgetUserInteraction ui;
    QLineEdit field;
    field.show();
    field.activateWindow();
    ProgressRequest request;
    request.message = QStringLiteral("「Photos.pnlds」を保存しています…");
    request.stoppable = false;

    std::atomic<bool> release{false};
    QString typedMeanwhile;
    bool hadCancelButton = true;
    bool stayedAfterEscapeAndClose = false;
    QTimer::singleShot(50, [&] {
        // Before the progress window shows.
        QTest::keyClicks(&field, QStringLiteral("ab"));
        QTest::mouseDClick(&field, Qt::LeftButton);
        typedMeanwhile = field.text();
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        QProgressDialog *p = shownProgress();
        if (!p)
            return;
        tick.stop();
        hadCancelButton = p->findChild<QPushButton *>() != nullptr;
        QTest::keyClick(p, Qt::Key_Escape);
        p->close();
        stayedAfterEscapeAndClose = p->isVisible();
        release = true;
    });
    tick.start(50);
    bool stopSeen = false;
    const bool finished = ui.runLongTask(request, [&](const std::atomic<bool> &stop) {
        for (int i = 0; i < 400 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stopSeen = stop;
    });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(stopSeen);
    EXPECT_EQ(typedMeanwhile, QString());
    EXPECT_FALSE(hadCancelButton);
    EXPECT_TRUE(stayedAfterEscapeAndClose);
    EXPECT_EQ(shownProgress(), nullptr);

    // Afterwards the keys arrive again.
    QTest::keyClicks(&field, QStringLiteral("cd"));
    EXPECT_EQ(field.text(), QStringLiteral("cd"));
}

} // namespace
} // namespace pinloft
