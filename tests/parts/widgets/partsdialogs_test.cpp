// The palette's entry editor and settings sheet as windows: their controls show the fields,
// clicks run the handlers, and the buttons end the sheet with the answer.
#include "../clipsetfixture.h"

#include "parts/widgets/partsdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace pinloft::test {
namespace {

struct PartsDialogWindows : ClipSetFixture {
    // Finds a control by its type and object name, so a renamed control fails here with its name
    // in the message.
    template <typename W>
    static W *child(QWidget &dialog, const char *name)
    {
        W *w = dialog.findChild<W *>(QString::fromLatin1(name));
        // EXPECT is used because ASSERT cannot return from a function that has a result. A missing
        // control is thus reported, but null is still returned to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// Follows one picture entry through the whole cycle: GenItemDlgFill copies it into the fields, the
// dialog works on those fields, and GenItemDlgApply writes them back once the sheet is confirmed.
TEST_F(PartsDialogWindows, TheEntryEditorFitsTogglesAndConfirms)
{
    palette.pPref[partspref::FitMinWidth] = 20;
    palette.pPref[partspref::FitMinHeight] = 20;
    PartEntry entry;
    entry.kind = QStringLiteral("pict");
    entry.x = 5, entry.y = 6, entry.w = 10, entry.h = 10, entry.frame = 1, entry.bkclr = -1;
    entry.scale = 75, entry.locked = false, entry.selected = true;
    entry.pict = QImage(333, 101, QImage::Format_RGB32);
    ItemInfoDlgFields fields = GenItemDlgFill(palette, entry);
    ItemInfoDlg dialog(fields);
    EXPECT_EQ(child<QLabel>(dialog, "StaticText1")->text(), QStringLiteral("種別 : 画像"));
    EXPECT_EQ(child<QComboBox>(dialog, "PopupMenu1")->currentText(), QStringLiteral("75%"));
    auto *fit = child<QPushButton>(dialog, "PushButton3");
    EXPECT_EQ(fit->text(), QStringLiteral("サイズを画像に合わせる"));
    ASSERT_TRUE(fit->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "RadioButton1")->isChecked());

    // The fit scales the picture and drops the fraction: 333 at 75% is 249.75, giving 249, and 101
    // gives 75.75, so 75. Both are above the minimum of 20, so no caution appears.
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(dialog, "EditField3")->text(), QStringLiteral("249"));
    EXPECT_EQ(child<QLineEdit>(dialog, "EditField4")->text(), QStringLiteral("75"));
    EXPECT_TRUE(ui->cautions.isEmpty());
    // The fit reads the row the user chose: 10% raises both sides, said once.
    child<QComboBox>(dialog, "PopupMenu1")->setCurrentIndex(0);
    // At 10% the width is 33 and stays, while the height of 10 is lifted to the minimum of 20. The
    // caution therefore speaks of the height alone.
    QTest::mouseClick(fit, Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(dialog, "EditField3")->text(), QStringLiteral("33"));
    EXPECT_EQ(child<QLineEdit>(dialog, "EditField4")->text(), QStringLiteral("20"));
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("高さが最小値以下だったので、最小値に合わせました。"));

    auto *vertical = child<QCheckBox>(dialog, "CheckBox2");
    // Three clicks switch the box on, off and on again, so uflg must end as 1; a handler that only
    // ever set it, or toggled twice per click, would show in one of the checks or in the next
    // clicks.
    QTest::mouseClick(vertical, Qt::LeftButton);
    QTest::mouseClick(vertical, Qt::LeftButton);
    QTest::mouseClick(vertical, Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(dialog, "CheckBox1"), Qt::LeftButton);
    child<QRadioButton>(dialog, "RadioButton2")->click(); // inside its box, which no layout has placed yet
    QTest::mouseClick(child<QPushButton>(dialog, "PushButton2"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog writes its answer into the caller's fields, which is why they must outlive it and
    // can be read here.
    ASSERT_TRUE(fields.pReturn);
    GenItemDlgApply(fields, entry);
    EXPECT_EQ(entry.w, PlistValue(qint64(33)));
    EXPECT_EQ(entry.h, PlistValue(qint64(20)));
    EXPECT_EQ(entry.scale, PlistValue(qint64(10)));
    EXPECT_EQ(entry.uflg, PlistValue(qint64(1)));
    EXPECT_EQ(entry.frame, PlistValue(qint64(0)));
    EXPECT_EQ(entry.locked, PlistValue(true));
    // The entry went in selected and comes out unselected, while the background colour of -1
    // passes through unchanged.
    EXPECT_EQ(entry.selected, PlistValue(false));
    EXPECT_EQ(entry.bkclr, PlistValue(qint64(-1)));
}

// The entry holds its numbers as strings, and the controls must still read them: uflg "1" checks
// the box. The frame and scale are left unset, which shows as the second radio button and 100%.
TEST_F(PartsDialogWindows, ATextEntryHasNoFitAndCancelChangesNothing)
{
    PartEntry entry;
    entry.kind = QStringLiteral("text2");
    entry.x = QStringLiteral("1"), entry.y = QStringLiteral("2"), entry.w = QStringLiteral("80");
    entry.h = QStringLiteral("40"), entry.uflg = QStringLiteral("1");
    const PartEntry original = entry;
    ItemInfoDlgFields fields = GenItemDlgFill(palette, entry);
    ItemInfoDlg dialog(fields);
    EXPECT_FALSE(child<QPushButton>(dialog, "PushButton3")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(dialog, "PopupMenu1")->isEnabled());
    EXPECT_EQ(child<QComboBox>(dialog, "PopupMenu1")->currentText(), QStringLiteral("100%"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "RadioButton2")->isChecked());
    // An edit is made first so that cancelling has something to discard.
    child<QLineEdit>(dialog, "EditField3")->setText(QStringLiteral("999"));
    QTest::mouseClick(child<QPushButton>(dialog, "PushButton1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(fields.pReturn);
    // Applying after a cancel must leave the entry equal to its copy, including the strings, which
    // must not turn into numbers.
    GenItemDlgApply(fields, entry);
    EXPECT_EQ(entry, original);
}

// Only the font and size are picked by hand, so the test also shows that a setting nobody touched,
// the background, survives the round trip.
TEST_F(PartsDialogWindows, TheSettingsSheetSavesWhatTheUserPicked)
{
    const QStringList installed{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    palette.pPrefS = {QStringLiteral("10"), QStringLiteral("Alpha")};
    palette.pPref[partspref::CaptionSize] = 10;
    palette.pPref[partspref::Background] = 0xFFFFFF;
    PartsWinPrefFields fields = GenPartsDlgFill(palette, installed, QStringLiteral("Alpha"), nullptr);
    PartsWinPref dialog(fields);
    auto *fonts = child<QComboBox>(dialog, "PopupMenu3");
    EXPECT_EQ(fonts->count(), 2);
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Alpha"));
    auto *sizes = child<QComboBox>(dialog, "PopupMenu4");
    EXPECT_EQ(sizes->currentText(), QStringLiteral("10"));
    fonts->setCurrentIndex(1);
    // The third row of the size list is 12, as the check after applying shows.
    sizes->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>(dialog, "PushButton2"), Qt::LeftButton);
    ASSERT_TRUE(fields.pReturn);
    GenPartsDlgApply(fields, palette);
    EXPECT_EQ(palette.pPrefS[partsprefS::CaptionFont], QStringLiteral("Beta"));
    EXPECT_EQ(palette.pPref[partspref::CaptionSize], 12);
    EXPECT_EQ(palette.pPref[partspref::Background], 0xFFFFFF);
    // New settings alone do not count as an unsaved change of the palette.
    EXPECT_FALSE(palette.pChanged);
}

} // namespace
} // namespace pinloft::test
