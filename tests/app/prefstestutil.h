#pragma once
// Shared set-up of the preference tests: built-in defaults filled as at start-up, a scripted
// user-interaction service, and the preference folder of this test process.
#include "common/appsettings.h"
#include "common/printdialog.h"
#include "app/preffile.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "support/settingsutil.h"

#include <QDir>
#include <gtest/gtest.h>

namespace pinloft::test {

struct PrefsFixture : ::testing::Test {
    ScriptedUserInteraction *ui = nullptr;
    QString folder;

    void SetUp() override
    {
        ui = test::installScriptedUi();
        // Fresh settings: values an earlier test of the same run kept (chip colours) are gone.
        gAppSettings() = AppSettings{};
        fillDefaults();
        // Nor has the page setup been confirmed in this run yet.
        gPrintDialog() = PrintDialogState{defaultPageLayout(), false};
        folder = gPrefFolderPath();
        // Every test starts without a preference folder, also when the suite runs in one process.
        QDir(folder).removeRecursively();
    }
    void makeFolder() const { QDir().mkpath(folder); }
    QString file(const QString &name) const { return folder + QLatin1Char('/') + name; }
};

} // namespace pinloft::test
