#include "common/widgets/widgetuserinteraction.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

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
    // button stops the work.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        if (QProgressDialog *p = shownProgress()) {
            sawProgress = p->labelText() == request.message;
            if (QPushButton *cancel = p->findChild<QPushButton *>())
                cancel->click();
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

} // namespace
} // namespace pinloft
