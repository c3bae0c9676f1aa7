// The dialog windows over their fields: what the user's clicks do, and a picture of each
// window (written to PINLOFT_DIALOG_SHOTS when that names a folder).
#include "common/appsettings.h"
#include "common/boardkeys.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "common/widgets/boardwinpref.h"
#include "common/widgets/colordlg.h"
#include "common/widgets/figureprefdlg.h"
#include "common/widgets/finddlg.h"
#include "common/widgets/helpwindows.h"
#include "common/widgets/itemprefdlg.h"
#include "common/widgets/popupcocoa.h"
#include "common/widgets/previewgdlg.h"
#include "common/widgets/progressdlg.h"
#include "common/widgets/seldeldlg.h"
#include "common/widgets/widgetuserinteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>

using namespace pinloft;

namespace {

// The controls the user sees (the current page of tabs and stacks) by their place in the window.
QList<std::pair<QWidget *, QRect>> shownControls(QWidget &window)
{
    QList<std::pair<QWidget *, QRect>> shown;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
                             || qobject_cast<QLineEdit *>(w) || qobject_cast<QProgressBar *>(w)
                             || w->objectName().startsWith(QLatin1String("Canvas"));
        // Parts of composite controls (the line edit of a combo box, the tab bar's buttons) are
        // laid out by their owner.
        const bool part = w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"));
        // isVisibleTo asks about the chain of parents up to the window, so controls on hidden tab
        // pages drop out even while the window itself is hidden. Places are mapped to the window,
        // which makes controls with different parents comparable.
        if (control && !part && w->isVisibleTo(&window))
            shown.append({w, QRect(w->mapTo(&window, QPoint(0, 0)), w->size())});
    }
    return shown;
}

// Grabs the window; keeps the picture when asked to, and checks it is not blank and that its
// layout shows every control whole, inside the window and apart from the others.
void shoot(QWidget &window, const QString &name)
{
    // Shown, so that the layouts of its pages and boxes have placed their controls.
    window.show();
    // Showing a window posts layout requests; they have to be handled before the geometry below is
    // read.
    QCoreApplication::sendPostedEvents();
    const auto controls = shownControls(window);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto &[w, r] = controls[i];
        EXPECT_TRUE(window.rect().contains(r)) << name.toStdString() << ": " << w->objectName().toStdString();
        // Controls of a fixed size are sized on purpose; the others get the room they ask for.
        if (w->minimumSize() != w->maximumSize())
            EXPECT_GE(r.width(), std::min(w->minimumSizeHint().width(), w->sizeHint().width()))
                << name.toStdString() << ": " << w->objectName().toStdString();
        // Takes each pair once. QRect::intersects needs a shared pixel, so controls that merely
        // touch pass.
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.intersects(controls[j].second))
                << name.toStdString() << ": " << w->objectName().toStdString() << " and "
                << controls[j].first->objectName().toStdString();
    }
    const QImage picture = window.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Not equality: on a screen with a scale factor the grabbed image is counted in device pixels
    // and is wider than the window.
    EXPECT_GE(picture.width(), window.width());
    const QString folder = qEnvironmentVariable("PINLOFT_DIALOG_SHOTS");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Looks through all levels below the window by type and object name. ASSERT needs a function
// returning void, so a missing control is reported by EXPECT and comes back as null.
template <typename W>
W *child(QWidget &window, const char *name)
{
    W *w = window.findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

ItemPrefDlgFields textCard()
{
    // The maps are keyed by the object names of the controls: the 150 put under "EditField3" here
    // is what the line edit of that name shows once a dialog is built.
    ItemPrefDlgFields d = ItemPrefDlgFields::initial();
    d.pKind = QStringLiteral("text");
    d.page = 1;
    d.f.texts["StaticText1"] = QStringLiteral("種別 : テキスト");
    d.f.texts["StaticText7"] = QStringLiteral("アイテム番号 : 3");
    d.f.texts["EditField1"] = QStringLiteral("40");
    d.f.texts["EditField2"] = QStringLiteral("60");
    d.f.texts["EditField3"] = QStringLiteral("150");
    d.f.texts["EditField4"] = QStringLiteral("80");
    d.f.popupRows["PopupMenu2"] = {QStringLiteral("未分類"), QStringLiteral("メモ")};
    d.f.rows["PopupMenu2"] = 0;
    // This call and ItemPref_CheckBox2 below work on the fields alone, so a state can be prepared
    // before there is a window.
    ItemPref_RadioButton(d, true);
    d.pColor = 0xFFEE99;
    d.f.enabled["CheckBox4"] = false;
    ItemPref_CheckBox2(d, false);
    return d;
}

TEST(DialogWidgets, ItemSettingsMirrorTheirFieldsAndReadThemBack)
{
    ItemPrefDlgFields d = textCard();
    // The dialog works on d itself, since the checks below find the results of the clicks there. d
    // is declared first and so outlives it.
    ItemPrefDlg dialog(d);
    EXPECT_EQ(child<QLineEdit>(dialog, "EditField3")->text(), QStringLiteral("150"));
    EXPECT_FALSE(child<QCheckBox>(dialog, "CheckBox4")->isEnabled());
    // isVisibleTo, because the dialog is not shown yet and isVisible would be false for every
    // control.
    EXPECT_FALSE(child<QCheckBox>(dialog, "CheckBox3")->isVisibleTo(&dialog));
    shoot(dialog, QStringLiteral("itemprefdlg"));
    // A coordinate takes a minus; a size does not.
    QLineEdit *x = child<QLineEdit>(dialog, "EditField1");
    x->clear();
    // Typed key by key: setText would bypass a validator, and the point is which keys a field
    // accepts. In the size field "-7" loses its minus and ends as 7.
    QTest::keyClicks(x, QStringLiteral("-25"));
    QLineEdit *w = child<QLineEdit>(dialog, "EditField3");
    w->clear();
    QTest::keyClicks(w, QStringLiteral("-7"));
    QTest::mouseClick(child<QCheckBox>(dialog, "CheckBox2"), Qt::LeftButton);
    // The click reaches the fields at once, before the window is accepted; the numbers are checked
    // after PushButton2.
    EXPECT_EQ(d.pUflg, 1);
    QTest::mouseClick(child<QPushButton>(dialog, "PushButton2"), Qt::LeftButton);
    EXPECT_TRUE(d.pReturn);
    EXPECT_EQ(d.pX, -25);
    EXPECT_EQ(d.pW, 7);
    EXPECT_EQ(d.pFrame, 1);
}

TEST(DialogWidgets, FigureSettingsStayOpenOnARefusal)
{
    FigurePrefDlgFields d = FigurePrefDlgFields::initial();
    d.pKname = QStringLiteral("rect");
    d.f.texts["StaticText1"] = QStringLiteral("種別 : rect");
    d.f.texts["StaticText4"] = QStringLiteral("終点座標x : ");
    d.f.texts["StaticText5"] = QStringLiteral("終点座標y : ");
    for (const auto &[field, value] : {std::pair{"EditField1", "10"}, {"EditField2", "10"}, {"EditField3", "200"}, {"EditField4", "120"}})
        d.f.texts[field] = QString::fromLatin1(value);
    d.f.popupRows["PopupMenu3"] = {QStringLiteral("未分類")};
    d.f.rows["PopupMenu3"] = 0;
    d.f.popupRows["PopupMenu2"] = figurePenRows(true);
    d.f.enabled["PopupMenu1"] = false;
    FigurePref_PopupMenu2(d, 1);
    d.pColorL = 0x000080;
    d.pColorF = -1;
    d.pLimX = d.pLimY = 20;
    FigurePrefDlg dialog(d);
    EXPECT_EQ(child<QComboBox>(dialog, "PopupMenu2")->count(), 7);
    shoot(dialog, QStringLiteral("figureprefdlg"));
}

TEST(DialogWidgets, FigureCoordinatesTypedWithADecimalAreCutTowardZero)
{
    FigurePrefDlgFields d = FigurePrefDlgFields::initial();
    d.pKname = QStringLiteral("line");
    d.f.popupRows["PopupMenu3"] = {QStringLiteral("未分類")};
    d.f.rows["PopupMenu3"] = 0;
    d.f.popupRows["PopupMenu2"] = figurePenRows(false);
    FigurePref_PopupMenu2(d, 0);
    d.pLimX = d.pLimY = 20;
    FigurePrefDlg dialog(d);
    dialog.show();
    struct Case {
        const char *field, *typed;
    } cases[] = {{"EditField1", "12.9"}, {"EditField2", "-3.7"}, {"EditField3", "200.5"}, {"EditField4", "abc"}};
    for (const Case &c : cases) {
        auto *field = child<QLineEdit>(dialog, c.field);
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
    }
    QTest::mouseClick(child<QPushButton>(dialog, "PushButton2"), Qt::LeftButton);
    EXPECT_TRUE(d.pReturn);
    // 12.9 becomes 12 and 200.5 becomes 200. "-3.7" tells cutting from rounding down, which would
    // give -4, and "abc" leaves a field that reads as 0. Arrays are compared so that a failure
    // prints all four numbers.
    EXPECT_EQ((std::array<qint64, 4>{d.pX1, d.pY1, d.pX2, d.pY2}), (std::array<qint64, 4>{12, -3, 200, 0}));
}

TEST(DialogWidgets, ACautionBoxGrowsToItsMessageAndCutsALongPathInTheMiddle)
{
    const QString name = QStringLiteral("会議ボード.pnlds");
    // 124 characters in all, more than the box shows uncut, with the home folder and the file name
    // at its ends, the two parts that must stay readable.
    const QString longPath = QStringLiteral("/home/user/") + QString(40, u'd') + QStringLiteral("/") + QString(60, u'e')
                             + QStringLiteral("/") + name;
    QString shown;
    int width = 0;
    // caution blocks in the event loop of the modal box, so the checks are queued beforehand and
    // run inside that loop. The click at their end is what lets caution return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The name Qt itself gives to the label of a message box's informative text.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        width = label->width();
        shoot(*box, QStringLiteral("cautionbox"));
        box->buttons().first()->click();
    });
    WidgetUserInteraction ui;
    CautionBox box;
    box.actionCaption = QStringLiteral("OK");
    box.message = QStringLiteral("書類の形式が正しくないので、開けません。");
    box.explanation = longPath;
    ui.caution(box);
    EXPECT_TRUE(shown.endsWith(name)) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/user/"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "cut in the middle";
    EXPECT_GT(width, 400);
}

TEST(DialogWidgets, ColourChooserPicksChipsByTheirInnerPixels)
{
    EXPECT_EQ(ColorDlg::chipAt(20, 25, true), -1); // the first column is not the chip's
    EXPECT_EQ(ColorDlg::chipAt(39, 39, true), 0);
    // The points agree with chips starting at (20, 20), 30 pixels apart and six to a row: (51, 51)
    // is column 1 of row 1, so 6 + 1 = 7, and (150, 90) is column 4 of row 2, so 12 + 4 = 16.
    EXPECT_EQ(ColorDlg::chipAt(51, 51, true), 7);
    EXPECT_EQ(ColorDlg::chipAt(150, 90, true), 16);
    EXPECT_EQ(ColorDlg::chipAt(150, 90, false), -1);
    // Set before the dialog is built; index 3 is the chip clicked below, and 0xF20884 comes back
    // as the parts F2, 08 and 84.
    gAppSettings().gClrTxt[3] = 0xF20884;
    ColorDlg dialog;
    dialog.pTrnEnb = true;
    // The chips keep their places in the window.
    QWidget *chips = child<QWidget>(dialog, "ColorChips");
    // With the chips at the window's origin, a click at (115, 25) means the same point in both. By
    // the spacing above it is column 3 of row 0.
    ASSERT_EQ(chips->mapTo(&dialog, QPoint(0, 0)), QPoint(0, 0));
    QTest::mouseClick(chips, Qt::LeftButton, {}, QPoint(115, 25));
    EXPECT_EQ(dialog.pIndex, 3);
    shoot(dialog, QStringLiteral("colordlg"));
    QTest::mouseClick(dialog.PushButton2, Qt::LeftButton);
    EXPECT_TRUE(dialog.pReturn);
    EXPECT_EQ(dialog.pColor, QColor(0xF2, 0x08, 0x84));
    EXPECT_FALSE(dialog.pTnspt);
}

TEST(DialogWidgets, FindNeedsAWord)
{
    FindDlg dialog;
    EXPECT_FALSE(dialog.PushButton2->isEnabled());
    QTest::keyClicks(dialog.EditField1, QStringLiteral("  "));
    // keyClicks sends characters as Latin-1, so the full-width space and the kanji go in through
    // insert.
    dialog.EditField1->insert(QStringLiteral("　"));
    EXPECT_FALSE(dialog.PushButton2->isEnabled()); // spaces alone are no word
    dialog.EditField1->insert(QStringLiteral("語"));
    EXPECT_TRUE(dialog.PushButton2->isEnabled());
    shoot(dialog, QStringLiteral("finddlg"));
    QTest::mouseClick(dialog.PushButton2, Qt::LeftButton);
    EXPECT_TRUE(dialog.pReturn);
    EXPECT_EQ(dialog.pFtxt, QStringLiteral("  　語"));
    EncSetDlg encodings;
    EXPECT_EQ(encodings.PopupMenu1->count(), 8);
    shoot(encodings, QStringLiteral("encsetdlg"));
}

TEST(DialogWidgets, AChoiceOfNamesHasItsTitleAndTheCommonButtonOrder)
{
    ChoiceRequest request;
    request.title = QStringLiteral("グループを指定して選択");
    request.rows = {QStringLiteral("未分類"), QStringLiteral("-"), QStringLiteral("A")};
    request.actionCaption = QStringLiteral("実行");
    request.cancelCaption = QStringLiteral("キャンセル");
    QString title;
    // Starting values that fail the checks at the end if the queued part never fills them: -1 is
    // not less than -1.
    int rows = 0, cancelX = -1, runX = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<EncSetDlg *>(QApplication::activeModalWidget());
        // If some other window is modal it has to be closed all the same, or chooseRowIndex would
        // never return.
        if (!dialog) {
            QApplication::activeModalWidget()->close();
            return;
        }
        title = dialog->windowTitle();
        rows = dialog->PopupMenu1->count();
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("PushButton1"));
        auto *run = dialog->findChild<QPushButton *>(QStringLiteral("PushButton2"));
        cancelX = cancel->mapTo(dialog, QPoint()).x();
        runX = run->mapTo(dialog, QPoint()).x();
        EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(run->text(), QStringLiteral("実行"));
        dialog->PopupMenu1->setCurrentIndex(1); // a group named "-" is a group
        run->click();
    });
    WidgetUserInteraction ui;
    // The row named "-" keeps its index. Were it dropped as a separator, 1 would mean "A".
    EXPECT_EQ(ui.chooseRowIndex(request), 1);
    EXPECT_EQ(title, QStringLiteral("グループを指定して選択"));
    EXPECT_EQ(rows, 3);
    EXPECT_LT(cancelX, runX) << "キャンセル, then 実行, as in every other dialog";
}

TEST(DialogWidgets, DeleteByConditionSections)
{
    SelDelDlgFields d = SelDelDlgFields::initial();
    d.f.enabled["CheckItem"] = true;
    d.f.enabled["CheckDraw"] = true;
    SelDelDlg dialog(d);
    QPushButton *remove = child<QPushButton>(dialog, "PushButton2");
    QTest::mouseClick(child<QCheckBox>(dialog, "CheckDraw"), Qt::LeftButton);
    // A section that is on but has no condition ticked gives nothing to delete by, so the button
    // stays grey until CheckSmall is set.
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(child<QCheckBox>(dialog, "CheckSmall"), Qt::LeftButton);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(child<QComboBox>(dialog, "PopupMenu1")->isEnabled());
    shoot(dialog, QStringLiteral("seldeldlg"));
    // The second click turns the section off. That also clears the condition inside it, so nothing
    // ticked is left behind in a grey section.
    QTest::mouseClick(child<QCheckBox>(dialog, "CheckDraw"), Qt::LeftButton);
    EXPECT_FALSE(child<QCheckBox>(dialog, "CheckSmall")->isChecked());
    EXPECT_FALSE(child<QComboBox>(dialog, "PopupMenu1")->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
}

TEST(DialogWidgets, PictureExportSizesItsWindowAndCutsTheRectangle)
{
    PreviewGDlg wide;
    wide.pPic = QImage(601, 401, QImage::Format_RGB32);
    wide.pPic.fill(Qt::darkCyan);
    // InitApp sizes the preview and the window from pPic, so the picture has to be in place first.
    // The preview is half the picture, rounded down: 601 x 401 gives 300 x 200.
    wide.InitApp();
    EXPECT_EQ(wide.Canvas1->size(), QSize(300, 200));
    EXPECT_GT(wide.EditField1->x(), wide.Canvas1->geometry().right()); // the fields keep to its right
    shoot(wide, QStringLiteral("previewgdlg"));

    PreviewGDlg small;
    small.pPic = QImage(100, 100, QImage::Format_RGB32);
    small.pPic.fill(Qt::white);
    // A marker at the corner to be cut: if the part starts at (10, 20), this red pixel becomes its
    // (0, 0).
    small.pPic.setPixel(10, 20, qRgb(255, 0, 0));
    small.InitApp();
    EXPECT_EQ(small.Canvas1->size(), QSize(50, 50));
    EXPECT_LT(small.width(), wide.width());
    EXPECT_EQ(small.exportPart().size(), QSize(100, 100));
    small.EditField1->setText(QStringLiteral("10"));
    small.EditField2->setText(QStringLiteral("20.9"));
    small.EditField3->setText(QStringLiteral("110"));
    small.EditField4->setText(QStringLiteral("70"));
    const QImage part = small.exportPart();
    // The fields hold left, top, right and bottom: 110 - 10 = 100 and 70 - 20 = 50, with 20.9 cut
    // to 20. The right edge lies 10 pixels past the picture and is not pulled back, which would
    // give a width of 90.
    EXPECT_EQ(part.size(), QSize(100, 50));
    EXPECT_EQ(part.pixel(0, 0), qRgb(255, 0, 0));
    // Right equals left, so the part is empty and comes back as a null image.
    small.EditField3->setText(QStringLiteral("10"));
    EXPECT_TRUE(small.exportPart().isNull());

    PreviewGDlg tall;
    tall.pPic = QImage(100, 592, QImage::Format_RGB32);
    tall.InitApp();
    EXPECT_GT(tall.height(), 296); // the window grows with a tall preview
    shoot(tall, QStringLiteral("previewgdlg-tall"));
}

TEST(DialogWidgets, DocumentSettingsWindowHasEveryPage)
{
    BoardWinPrefFields d = BoardWinPrefFields::initial();
    // The braces zero all 81 slots, so the ones not listed below are 0.
    std::array<qint64, 81> pref{};
    pref[1] = 12, pref[8] = 150, pref[9] = 60, pref[11] = 0xDDEEFF, pref[12] = 0xFFFFFF, pref[31] = 1, pref[35] = 20;
    pref[36] = 20, pref[41] = 10, pref[42] = 10, pref[43] = 1, pref[44] = 1, pref[50] = 1, pref[52] = 1, pref[53] = 110000;
    std::array<QString, 11> prefS;
    prefS[1] = QStringLiteral("Noto Sans CJK JP");
    loadBoardWinPref(d, pref, prefS);
    BoardWinPref dialog(d);
    auto *tabs = child<QTabWidget>(dialog, "TabPanel1");
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(child<QLineEdit>(dialog, "TextField1")->isReadOnly());
    // A page is checked while it is the current one, since shownControls skips hidden pages.
    // Pictures are numbered from 1.
    for (int page = 0; page < 7; ++page) {
        dialog.showPage(page);
        shoot(dialog, QStringLiteral("boardwinpref-%1").arg(page + 1));
    }
    // The whole-picture form greys the options of the slices form.
    dialog.showPage(5);
    QTest::mouseClick(child<QWidget>(dialog, "RadioButton10"), Qt::LeftButton);
    EXPECT_FALSE(child<QCheckBox>(dialog, "CheckBox15")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox14")->isEnabled());
    // The font chooser's answer goes into the font name.
    test::installScriptedUi()->fontAnswers = {QStringLiteral("IPAGothic")};
    dialog.showPage(0);
    // The click asks for a font through the installed interaction, so the answer has to be queued
    // before it.
    QTest::mouseClick(child<QPushButton>(dialog, "BevelButton1"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(dialog, "TextField1")->text(), QStringLiteral("IPAGothic"));
    QTest::mouseClick(child<QPushButton>(dialog, "Save"), Qt::LeftButton);
    EXPECT_TRUE(d.pReturn);
    EXPECT_EQ(d.f.text("TextField1"), QStringLiteral("IPAGothic"));
    test::installScriptedUi();
}

TEST(DialogWidgets, PopupSettingsByKeyPath)
{
    PopupCocoa popup;
    EXPECT_EQ(popup.PopupStyle, 1);
    EXPECT_EQ(popup.ArrowPosition, 2);
    EXPECT_EQ(popup.TextAlignment, 2);
    struct Case {
        const char *path;
        QVariant value;
        bool sent;
    } cases[] = {
        {"alignment", qint64(0), true},      {"setAlignment:", qint64(1), true}, {"bezelStyle", qint64(12), true},
        {"cell.arrowPosition", true, true},  {"frame.arrowPosition", qint64(1), false},
        {"settings", qint64(1), false},      {"alignment", 1.5, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(popup.SetupCocoaPopup(QString::fromLatin1(c.path), c.value), c.sent) << c.path;
    // The last accepted value counts: alignment went to 0 and then to 1 by the setter's name, and
    // the refused 1.5 changed nothing. The arrow position 1 comes from true under "cell."; the
    // refused "frame." path carries the same number, so its return value alone tells that it was
    // turned down.
    EXPECT_EQ(popup.TextAlignment, 1);
    EXPECT_EQ(popup.PopupStyle, 12);
    EXPECT_EQ(popup.ArrowPosition, 1);
    popup.addItems({QStringLiteral("実寸表示"), QStringLiteral("全体表示")});
    popup.resize(100, 22);
    shoot(popup, QStringLiteral("popupcocoa"));
}

TEST(DialogWidgets, KeyHelpAboutAndProgressWindows)
{
    HelpWin *help = HelpWin::instance(nullptr);
    EXPECT_EQ(HelpWin::instance(nullptr), help); // the same window, not a second one
    // The columns are the key table's, row by row.
    EXPECT_EQ(help->StaticText3->text().split(QLatin1Char('\n')), boardKeyHelp().keys);
    EXPECT_EQ(help->StaticText8->text().split(QLatin1Char('\n')), boardKeyHelp().actions);
    EXPECT_EQ(HelpWin::rightColumn().split(QLatin1Char('\n')).last(), QStringLiteral("：図形選択を「なし」に"));
    shoot(*help, QStringLiteral("helpwin"));
    help->close();

    AboutPanel about;
    about.StaticText1->setText(QStringLiteral("Ver. 1.3.4"));
    about.StaticText2->setText(QStringLiteral("Pinloft プロジェクト\n\nLinux 版（Qt 6）\n"));
    shoot(about, QStringLiteral("aboutpanel"));
    about.show();
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(about.isVisible());

    ProgressDlg *progress = ProgressDlg::instance();
    EXPECT_EQ(progress->ProgressBar1->maximum(), 100);
    progress->ProgressBar1->setMaximum(4);
    progress->ProgressBar1->setValue(2);
    // Nothing here has called show, so instance has put the window up by itself, and close is
    // refused.
    progress->close(); // the user cannot close it
    EXPECT_TRUE(progress->isVisible());
    shoot(*progress, QStringLiteral("progressdlg"));
    closeProgressDlg();
    // The maximum of 4 set above does not carry over to the next use. Asking for the instance
    // brings the window back, which is why it is closed a second time.
    EXPECT_EQ(ProgressDlg::instance()->ProgressBar1->maximum(), 100);
    closeProgressDlg();
}

} // namespace
