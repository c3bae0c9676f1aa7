/*
 * Checks the commands the App object answers itself, which are the About box, the help documents
 * and the home page, and the keys that close the help window. Commands are passed to handle by
 * name; its result tells whether the App took the command. The About box is modal and is read from
 * a timer that fires inside its loop, while the question about the home page goes to the scripted
 * user interaction.
 */
#include "app/widgets/app.h"
#include "app/widgets/helpbrowser.h"
#include "app/widgets/window1.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "mainwindow_fakes.h"

#include "common/preffolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace pinloft;

TEST(MainWindowAppCommands, AboutHelpAndHomePage)
{
    ScriptedUserInteraction *scripted = test::installScriptedUi();
    Window1 window;
    App app(window);

    // The About box: read its texts while it is up, then click it away.
    QStringList seen;
    for (int round = 0; round < 2; ++round) {
        // The timer is set before the command because handle does not return while the box is up.
        // The call runs inside the box's own event loop, and accept lets handle return.
        QTimer::singleShot(0, [&] {
            auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(about, nullptr);
            for (QLabel *l : about->findChildren<QLabel *>())
                seen << l->text();
            about->accept();
        });
        EXPECT_TRUE(app.handle(QStringLiteral("AppleAbout")));
    }
    // Two rounds with one label each make 2. A smaller count means a text was missing on one
    // showing, a larger one that it appeared twice.
    EXPECT_EQ(seen.count(QStringLiteral("Ver. 1.3.4")), 2);
    EXPECT_EQ(seen.count(QStringLiteral("Universal Application")), 2);
    const QString credits = App::creditLines().join(QStringLiteral("\n\n")) + QLatin1Char('\n');
    EXPECT_EQ(seen.count(credits), 2);

    EXPECT_TRUE(app.handle(QStringLiteral("HelpHelpbook")));
    auto *browser = qobject_cast<QTextBrowser *>(helpWindow());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Pinloft II ヘルプ")));
    EXPECT_TRUE(app.handle(QStringLiteral("HelpReadme")));
    // The browser fetched for the help book is read again: the second document replaces the text
    // in the same window.
    const QString readme = browser->toPlainText();
    EXPECT_TRUE(readme.contains(QStringLiteral("お読み下さい")));
    // It speaks of the keys of a PC keyboard and says where the settings live.
    EXPECT_TRUE(readme.contains(QStringLiteral("~/.config/") + QString::fromUtf8(kPrefFolderName)));
    EXPECT_TRUE(readme.contains(QStringLiteral("Ctrl")));
    for (const char *macKey : {"Command", "Option", "cmd"})
        EXPECT_FALSE(readme.contains(QLatin1String(macKey), Qt::CaseInsensitive)) << macKey;
    // The help documents ask nothing, which also makes the single caution below the home page's
    // own.
    EXPECT_TRUE(scripted->cautions.isEmpty());

    // The home page is asked for first; Cancel opens nothing.
    EXPECT_TRUE(app.handle(QStringLiteral("HelpHome")));
    ASSERT_EQ(scripted->cautions.size(), 1);
    EXPECT_EQ(scripted->cautions[0].message, QStringLiteral("Pinloftのホームページに接続しますか？"));
    EXPECT_EQ(scripted->cautions[0].actionCaption, QStringLiteral("接続する"));
    EXPECT_TRUE(scripted->cautions[0].explanation.startsWith(QStringLiteral("ブラウザを起動して、")));
    EXPECT_TRUE(scripted->menuDisabledDuringCaution[0]);
    // Saving belongs to the panes, so the App declines the command.
    EXPECT_FALSE(app.handle(QStringLiteral("FileSave")));
    window.setQuitting(true);
}

TEST(MainWindowAppCommands, EscapeAndCtrlWCloseTheHelp)
{
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL, Qt::Key_W)}) {
        ASSERT_TRUE(showHelpDocument(kHelpPage, QStringLiteral("Pinloft II ヘルプ")));
        // The guarded pointer turns null if the window is deleted, where a plain one would dangle.
        QPointer<QWidget> help = helpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(help->isVisible()) << QKeySequence(keys).toString().toStdString();
        // Deletion by deleteLater waits for an event loop, and the test runs none here, so the
        // pending deletions are carried out by hand. After that helpWindow must report null, and
        // the next round builds a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(helpWindow(), nullptr);
    }
}
