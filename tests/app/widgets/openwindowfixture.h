#pragma once
// The main window, shown, opening documents as the program wires it, with scripted questions
// and the recent list and open-document queue emptied of what an earlier test left.
#include "app/appwiring.h"
#include "app/opendocqueue.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/widgets/opendialogs.h"
#include "app/widgets/window1.h"
#include "mainwindow_fakes.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace pinloft::test {

class OpenWindowTest : public ::testing::Test
{
protected:
    // The settings and hooks only; a test adjusts them, then shows the window.
    void SetUp() override
    {
        gAppSettings() = AppSettings{};
        fillShellColours();
        scripted = installScriptedUi();
        installApplicationHooks();
        gRecentList() = RecentList{};
        gOpenDocQueue().reset();
    }
    void showWindow()
    {
        window = std::make_unique<Window1>();
        installDocumentOpening(*window);
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (window)
            window->setQuitting(true);
        window.reset();
        gShellHooks() = ShellHooks{};
        // Later tests in the same process start from the settings a fresh program has.
        gAppSettings() = AppSettings{};
    }

    ScriptedUserInteraction *scripted = nullptr;
    std::unique_ptr<Window1> window;
};

} // namespace pinloft::test
