// The small controls of the settings windows: colour swatch, numeric field, colour-chip
// popup, preferences toolbar and the animated resize.
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/numtextfield.h"
#include "common/widgets/popupcolorchip.h"
#include "common/widgets/toolbarprefdlg.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// The returned object takes queued answers in colourAnswers and logs what was asked in
// colourRequests, so no real colour chooser has to be driven.
ScriptedUserInteraction *scripted()
{
    return test::installScriptedUi();
}

// A default ColourAnswer stands for a cancel, so confirmed has to be set along with the colour.
ColourAnswer picked(const QColor &colour)
{
    ColourAnswer answer;
    answer.confirmed = true;
    answer.colour = colour;
    return answer;
}

} // namespace

TEST(ClrCanvas, PaintsAFramedColourAndTakesThePickedOne)
{
    ScriptedUserInteraction *ui = scripted();
    ClrCanvas swatch;
    EXPECT_EQ(swatch.Caption, QStringLiteral("色を指定して下さい。"));
    EXPECT_EQ(swatch.size(), QSize(25, 18));
    swatch.setClr(0xFFFFFF);
    QImage shown = swatch.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(24, 17), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(12, 9), QColor(Qt::white));
    // At 2 by 2 every pixel belongs to the one-pixel frame, so (1, 1), white at the full size, is
    // now black.
    swatch.setFixedSize(2, 2);
    shown = swatch.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::black));
    swatch.setFixedSize(25, 18);

    // A click asks with the swatch's prompt from its colour; a cancel keeps the colour.
    swatch.Caption = QStringLiteral("書類の背景色を指定して下さい。");
    // The spy starts after setClr, so it counts the signals of the two clicks alone. It ends at 2
    // although the second click was cancelled and changed no colour.
    QSignalSpy changes(&swatch, &ClrCanvas::Change);
    // Answers are used in order: the first click gets 0x123456, the second a cancel. The second
    // request must therefore open at 0x123456, not at the white of the first.
    ui->colourAnswers = {picked(QColor(0x12, 0x34, 0x56)), ColourAnswer{}};
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.Clr(), 0x123456);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.Clr(), 0x123456);
    ASSERT_EQ(ui->colourRequests.size(), 2);
    EXPECT_EQ(ui->colourRequests[0].prompt, QStringLiteral("書類の背景色を指定して下さい。"));
    EXPECT_EQ(ui->colourRequests[0].initial, QColor(Qt::white));
    EXPECT_EQ(ui->colourRequests[1].initial, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(changes.count(), 2);

    // 0x102030 has three different bytes and 0xFF0001 unequal ends, so red and blue swapped in
    // just one direction would show.
    for (const qint64 n : {0LL, 0xFFFFFFLL, 0x102030LL, 0xFF0001LL})
        EXPECT_EQ(ClrCanvas::ClrCtoI(ClrCanvas::ClrItoC(n)), n);
}

// Each case types raw keys and compares what the field kept. Letters are dropped, as is a second
// point: 12.9.1 becomes 12.91. A minus stays only at the front and only after allowSign, so 1-2
// gives 12 even in a signed field. The six-digit cut shows on the whole number 1234567, while
// 123.4567 keeps seven digits around its point.
TEST(NumTextField, TakesSixDigitsAndATypedDecimal)
{
    struct Case {
        const char *typed, *shown;
        bool signedNumber;
    } cases[] = {
        {"12a-3.4567", "123.4567", false}, {"1234567", "123456", false}, {"0042", "0042", false},
        {"12.9.1", "12.91", false},        {"-3.7", "3.7", false},       {"-3.7", "-3.7", true},
        {"1-2", "12", true},
    };
    for (const Case &c : cases) {
        // A new field for each case, as typed text and allowSign would carry over to the next.
        NumTextField field;
        if (c.signedNumber)
            field.allowSign();
        field.show();
        QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(PopupColorChip, CustomRowPicksAColourOnlyWhenEffective)
{
    ScriptedUserInteraction *ui = scripted();
    QWidget window;
    PopupColorChip popup(&window);
    // Set before InitPopup on purpose: the seven colours given there fill slots 0 to 6, and the
    // custom colour in slot 7 must survive the call.
    popup.clrArray[7] = 0x808080;
    popup.InitPopup(&window, {0xFC4D4D, 0xFD9B2E, 0xFECF2E, 0x76DF52, 0x43AFF7, 0xCA78E1, 0x949497});
    ASSERT_EQ(popup.count(), 8);
    EXPECT_EQ(popup.itemText(0), QStringLiteral("レッド"));
    EXPECT_EQ(popup.itemText(7), QStringLiteral("その他..."));
    EXPECT_EQ(popup.currentIndex(), 0);
    EXPECT_EQ(popup.clrArray[0], 0xFC4D4D);
    EXPECT_EQ(popup.clrArray[7], 0x808080);
    // The chip: the colour at 60 % opacity inside a grey outline.
    const QImage chip = popup.itemIcon(0).pixmap(24, 17).toImage();
    // 60 % of 255 is 153.
    EXPECT_EQ(chip.pixelColor(12, 8).alpha(), 153);
    // The tolerance allows for rounding when a translucent colour is stored in eight bits a
    // channel.
    EXPECT_NEAR(chip.pixelColor(12, 8).red(), 0xFC, 2);
    // The top row stays fully transparent, so the outline does not reach the icon's edge.
    EXPECT_EQ(chip.pixelColor(12, 0).alpha(), 0);

    QSignalSpy changes(&popup, &PopupColorChip::Change);
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the test emits it by hand.
    popup.setCurrentIndex(7);
    Q_EMIT popup.activated(7); // not yet effective: no colour chooser
    EXPECT_TRUE(ui->colourRequests.isEmpty());
    popup.effective = true;
    // First a cancel, which leaves slot 7 at 0x808080 and the custom row selected, then a pick
    // that replaces the slot.
    ui->colourAnswers = {ColourAnswer{}, picked(QColor(0x10, 0x20, 0x30))};
    Q_EMIT popup.activated(7);
    EXPECT_EQ(popup.clrArray[7], 0x808080);
    EXPECT_EQ(popup.currentIndex(), 7);
    Q_EMIT popup.activated(7);
    EXPECT_EQ(popup.clrArray[7], 0x102030);
    ASSERT_EQ(ui->colourRequests.size(), 2);
    // The chooser opens at black even though slot 7 holds grey at that moment.
    EXPECT_EQ(ui->colourRequests[0].initial, QColor(Qt::black));
    EXPECT_TRUE(ui->colourRequests[0].prompt.isEmpty());
    // Three activations give three signals, counting the one before effective was set and the
    // cancelled one.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(popup.clrArray[0], 0xFC4D4D); // the other rows keep theirs
}

TEST(ToolbarPrefDlg, FiveButtonsBetweenSpacesOnePressed)
{
    ToolbarPrefDlg toolbar;
    QStringList names;
    for (QAction *item : toolbar.actions())
        names << item->objectName();
    EXPECT_EQ(names, (QStringList{"ToolItem21", "ToolItem1", "ToolItem2", "ToolItem3", "ToolItem4", "ToolItem5",
                                  "ToolItem22"}));
    EXPECT_EQ(toolbar.ToolItem3->text(), QStringLiteral("書類"));
    EXPECT_EQ(toolbar.ToolItem21->text(), QStringLiteral("名称未設定"));

    auto *sixth = new QAction(QStringLiteral("所有者名"), &toolbar);
    sixth->setObjectName(QStringLiteral("ToolItem6"));
    sixth->setCheckable(true);
    // Seven items sit at 0 to 6, so inserting at 6 puts the new one before the closing ToolItem22,
    // which moves to 7.
    toolbar.insertItem(6, sixth);
    EXPECT_EQ(toolbar.actions().at(6), sixth);
    EXPECT_EQ(toolbar.actions().last(), toolbar.ToolItem22);

    QSignalSpy clicks(&toolbar, &ToolbarPrefDlg::Action);
    toolbar.ToolItem2->trigger();
    sixth->trigger();
    // A button inserted later joins the same exclusive choice: pressing it releases ToolItem2.
    // Both presses are still reported, each with its own action.
    EXPECT_FALSE(toolbar.ToolItem2->isChecked());
    EXPECT_TRUE(sixth->isChecked());
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(0).value<QAction *>(), sixth);
}

TEST(DoAnime, ResizesOverTimeAndKeepsTheTopLeft)
{
    QWidget window;
    // The fixed size must not stop the animation, which has to get the height from 390 to 240
    // regardless.
    window.setFixedSize(610, 390);
    window.move(100, 80);
    window.show();
    const QPoint topLeft = window.pos();
    DoAnime(&window, 610, 240);
    EXPECT_EQ(window.height(), 390); // it goes on after the call returns
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() == 240; }, 2000));
    EXPECT_EQ(window.width(), 610);
    EXPECT_EQ(window.pos(), topLeft);
    // A second resize while one runs takes over from where it is.
    DoAnime(&window, 610, 390);
    // Called before the event loop runs again, so the resize towards 390 is still under way. On
    // its way up from 240 that one would also pass 300, so reaching 300 alone does not prove it
    // was stopped; the last height check, made once no animation is left, does.
    DoAnime(&window, 610, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() == 300; }, 2000));
    // Both animations gone, the stopped one too: nothing can resize the window any more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.findChildren<QVariantAnimation *>().isEmpty(); }, 2000));
    EXPECT_EQ(window.height(), 300);
}
