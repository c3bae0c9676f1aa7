// The Preferences command of the main window: the preferences window opens modal, and what
// it saves shows at once.
#include "app/prefstestutil.h"
#include "app/widgets/app.h"
#include "app/widgets/window1.h"
#include "app/widgets/partspaletteslot.h"
#include "prefs/widgets/prefdlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pinloft;
using test::PrefsFixture;

namespace {

// A click on the mark of a radio button of the window.
void clickRadio(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace

TEST_F(PrefsFixture, PreferencesCommandOpensTheWindowAndShowsTheOwnerAtOnce)
{
    AppSettings &s = gAppSettings();
    s.gPrefS[2] = QStringLiteral("山田");
    s.gPref[87] = 2;
    Window1 window;
    App app(window);
    window.SetOwnerName();
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("所有者：山田")));

    // The window opens on the page shown last; the user turns the owner's name off.
    s.gPref2[7] = 5;
    bool modal = false;
    QString title;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PrefDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        modal = gAppMenuDsbl();
        title = dialog->windowTitle();
        clickRadio(dialog->PagePanel1(), "RadioButton21");
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("Save")), Qt::LeftButton);
    });
    EXPECT_TRUE(window.runCommand(QStringLiteral("EditPref")));
    EXPECT_TRUE(modal);
    EXPECT_FALSE(gAppMenuDsbl());
    EXPECT_EQ(title, QStringLiteral("環境設定所有者名"));
    EXPECT_EQ(s.gPref[87], 0);
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("山田")));

    // Shown under the parts palette instead, in its colour; Cancel changes nothing.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PrefDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        clickRadio(dialog->PagePanel1(), "RadioButton22");
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("Save")), Qt::LeftButton);
    });
    window.runCommand(QStringLiteral("EditPref"));
    EXPECT_EQ(s.gPref[87], 1);
    EXPECT_EQ(window.ContainerParts1()->Label3()->text(), QStringLiteral("山田"));
    EXPECT_FALSE(window.ContainerParts1()->Label3()->isHidden());

    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PrefDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->PagePanel1()->findChild<QLineEdit *>(QStringLiteral("EditField1"))->setText(QStringLiteral("別人"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    window.runCommand(QStringLiteral("EditPref"));
    EXPECT_EQ(s.gPrefS[2], QStringLiteral("山田"));
    window.setQuitting(true);
}
