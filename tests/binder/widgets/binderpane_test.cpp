/*
 * Tests the binder pane with real widgets: mouse and wheel events go to the canvas, buttons and
 * menu commands go through ContainerBinder, and the results are read from the view's model, the
 * disk or FakeWindow. open() makes the documents, shows the pane and loads it, so a test that uses
 * the pane calls it before anything else. Sheets are modal and block the command that opens them,
 * so their script is registered with whenSheetOpens first and runs inside the sheet's own event
 * loop.
 */
#include "../binderfixture.h"
#include "../../document/exportfixture.h"

#include "common/appsettings.h"
#include "binder/widgets/bindercanvas.h"
#include "binder/widgets/bindwinpref.h"
#include "binder/widgets/containerbinder.h"
#include "binder/widgets/filenamedlg.h"
#include "binder/widgets/filenewdlg.h"
#include "document/page/pagechooser.h"
#include "support/scripteduserinteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pinloft;

namespace {

class FakeWindow : public BinderWindow
{
public:
    QStringList opened;
    QList<bool> statuses;
    int keysTaken = 0;
    void openDocument(const DocumentFile &file) override { opened.append(file.path); }
    void StatusSaveSet(bool changed) override { statuses.append(changed); }
    void takeKeys() override { ++keysTaken; }
    Page *openDocumentPage(const QString &) override { return nullptr; }
};

// Runs, once the sheet that is about to open is up, what a user does in it.
template <typename Sheet>
void whenSheetOpens(std::function<void(Sheet &)> act)
{
    // The zero timer cannot fire until an event loop runs, which here is the one of the modal
    // sheet. act is copied into the lambda because whenSheetOpens has returned by then.
    QTimer::singleShot(0, [act] {
        auto *sheet = dynamic_cast<Sheet *>(QApplication::activeModalWidget());
        // Null means either no modal widget or one of another type; the assertion leaves just this
        // lambda.
        ASSERT_NE(sheet, nullptr);
        act(*sheet);
    });
}

class BinderPane : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    FakeWindow window;
    // Declared after window and tmp so that the pane is destroyed before the window it was given.
    std::unique_ptr<ContainerBinder> pane;
    ScriptedUserInteraction *ui = nullptr;

    void SetUp() override
    {
        ui = test::installScriptedUi();
        QDir().mkpath(gPrefFolderPath());
        InitUndoFolder();
        gAppSettings().gPrefS[prefS::BinderHidePrefix] = "_";
        gAppSettings().gPref[pref::BinderFontSize] = 12;
        gAppSettings().gPref[pref::BinderBackground] = 0xFFFFC0;
    }
    void open(qint64 count)
    {
        ASSERT_TRUE(test::makeBinderFolder(tmp.path(), count));
        pane = std::make_unique<ContainerBinder>(tmp.path(), "B", window);
        pane->resize(800, 600);
        pane->show();
        // The pane has its size and is exposed before InitApp, so loading works with the real
        // canvas.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->InitApp();
    }
    QPoint centre(qint64 position)
    {
        const BinderEntry &e = pane->view().model().at(position);
        // Only the vertical scroll is taken off: a box at y 200, 100 high, with pScrY 18 has its
        // centre at 232.
        return QPoint(int(e.x + e.w / 2), int(e.y + e.h / 2 - pane->view().pScrY));
    }
    QStringList order()
    {
        QStringList names;
        for (qint64 p = 1; p <= pane->view().model().pCIcnt; ++p)
            names.append(pane->view().model().at(p).name);
        return names;
    }
};

TEST_F(BinderPane, FormFollowsTheWidthAndTheCanvasFillsTheRest)
{
    open(2);
    // The canvas starts at (2, 22) and leaves 222 of the width and 38 of the height free, so 800 x
    // 600 gives 578 x 562.
    EXPECT_EQ(pane->CanvasBack()->geometry(), QRect(2, 22, 800 - 222, 600 - 38));
    EXPECT_EQ(pane->ScrollBarV()->x(), 800 - 221);
    // 585 + 115 = 700, so the 50 wide button ends at 750, 50 pixels short of the pane's right
    // edge.
    EXPECT_EQ(pane->SegmentedControl4()->geometry(), QRect(585 + 115, 82, 50, 24));
    EXPECT_EQ(pane->PopupMenu1()->itemText(1), "コメント欄");
    // Two documents fit into the 562 pixels of canvas height, so there is nothing to scroll.
    EXPECT_FALSE(pane->ScrollBarV()->isEnabled());
}

TEST_F(BinderPane, ThumbnailDraggedWithTheMouseTakesTheFirstPlace)
{
    open(12);
    QWidget *canvas = pane->CanvasBack();
    const QPoint from = centre(3);
    const QPoint to = centre(1);
    // The first click selects the document; the open hand then shows over it, and the second press
    // takes hold of it for the drag.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from);
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        const QPoint p = from + (to - from) * step / 10;
        // A move during a drag names no button as its cause but lists the left one as held;
        // without that it would be plain hovering.
        QMouseEvent move(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    // Document 3 goes in front of document 1, and documents 1 and 2 each move back one place.
    EXPECT_EQ(order().mid(0, 3), (QStringList{"書類03.pnlds", "書類01.pnlds", "書類02.pnlds"}));
    EXPECT_TRUE(pane->pChanged());
    EXPECT_EQ(window.statuses.last(), true);
}

TEST_F(BinderPane, DoubleClickOpensTheDocumentThroughTheWindow)
{
    open(3);
    QTest::mouseDClick(pane->CanvasBack(), Qt::LeftButton, {}, centre(2));
    // Comparing the whole list also proves that the document is opened once, although a double
    // click holds more than one press.
    EXPECT_EQ(window.opened, QStringList{tmp.filePath("書類02.pnlds")});
}

TEST_F(BinderPane, EitherDeleteKeyDeletesTheChosenDocumentAsOneStep)
{
    open(3);
    // Nothing chosen: the keys do nothing.
    pane->actionKeyDown(QStringLiteral("\x7f"));
    EXPECT_FALSE(pane->pChanged());
    const struct {
        const char *key;
        // Position 2 goes first, so position 1 still means the same document in the second case.
        qint64 position;
    } cases[] = {{"\x7f", 2}, {"\x08", 1}};
    qint64 steps = 0;
    for (const auto &c : cases) {
        // The click gives the binder the keys, wherever they went before.
        const int taken = window.keysTaken;
        QTest::mouseClick(pane->CanvasBack(), Qt::LeftButton, {}, centre(c.position));
        EXPECT_EQ(window.keysTaken, taken + 1) << c.key;
        // pCId turns a display position into the item's number. It is read before the key is sent,
        // because the record is looked up by number afterwards and stays there with kind del.
        const qint64 number = pane->view().model().pCId[c.position];
        pane->actionKeyDown(QString::fromLatin1(c.key));
        EXPECT_EQ(pane->view().model().pCItem[number].kind, QStringLiteral("del")) << c.key;
        // One deletion is one undo step, so the journal's position is 1 after the first case and 2
        // after the second.
        EXPECT_EQ(pane->view().contents.journal.pUndoPosNew, ++steps) << c.key;
    }
    // Other keys leave the documents alone.
    QTest::mouseClick(pane->CanvasBack(), Qt::LeftButton, {}, centre(3));
    pane->actionKeyDown(QStringLiteral("a"));
    pane->actionKeyDown(QStringLiteral("\t"));
    EXPECT_EQ(pane->view().model().at(3).kind, QStringLiteral("doc"));
}

TEST_F(BinderPane, TheCaptionChooserRepaintsWithoutMarkingAnythingChanged)
{
    open(1);
    pane->PopupMenu1()->setCurrentIndex(1);
    EXPECT_EQ(pane->view().captionRow(), 1);
    // The settings sheet raises this same flag when its values are stored; choosing a caption row
    // must leave it alone.
    EXPECT_FALSE(pane->view().contents.pChanged3);
}

TEST_F(BinderPane, RenameSheetShowsTheEntryAndChangesIt)
{
    open(2);
    QTest::mouseClick(pane->CanvasBack(), Qt::LeftButton, {}, centre(2));
    // Registered before actionMenu, which does not return until the script has closed the sheet
    // with its click.
    whenSheetOpens<FileNameDlg>([](FileNameDlg &sheet) {
        EXPECT_EQ(sheet.windowTitle(), "変更");
        EXPECT_EQ(sheet.EditField1()->text(), "書類02.pnlds");
        EXPECT_FALSE(sheet.PushButton2()->isDefault());
        sheet.EditField1()->setText("表紙.pnlds");
        sheet.EditField2()->setPlainText("まえがき");
        sheet.PushButton2()->click();
    });
    pane->actionMenu("BindRen");
    EXPECT_EQ(pane->view().model().at(2).name, "表紙.pnlds");
    EXPECT_EQ(pane->view().model().at(2).item, "まえがき");

    // This pass leaves through PushButton1: the typed name must be dropped and the one from the
    // first pass kept.
    whenSheetOpens<FileNameDlg>([](FileNameDlg &sheet) {
        sheet.EditField1()->setText("ignored");
        sheet.PushButton1()->click();
    });
    pane->actionMenu("BindRen");
    EXPECT_EQ(pane->view().model().at(2).name, "表紙.pnlds");
}

TEST_F(BinderPane, NewDocumentSheetListsTheDocumentsAndMakesOne)
{
    open(3);
    QTest::mouseClick(pane->CanvasBack(), Qt::LeftButton, {}, centre(2));
    whenSheetOpens<FileNewDlg>([](FileNewDlg &sheet) {
        EXPECT_EQ(sheet.windowTitle(), "新規ファイル作成");
        EXPECT_TRUE(sheet.EditField1()->text().isEmpty());
        EXPECT_TRUE(sheet.RadioButton2()->isChecked());
        EXPECT_EQ(sheet.PopupMenu1()->count(), 3);
        // The chosen document is preselected among the three, and the new one is placed right
        // behind it, third of four.
        EXPECT_EQ(sheet.PopupMenu1()->currentText(), "書類02.pnlds");
        EXPECT_TRUE(sheet.PushButton2()->isDefault());
        sheet.EditField1()->setText("書類02a.pnlds");
        sheet.PushButton2()->click();
    });
    pane->SegmentedControl1()->click();
    EXPECT_EQ(order(), (QStringList{"書類01.pnlds", "書類02.pnlds", "書類02a.pnlds", "書類03.pnlds"}));
    EXPECT_TRUE(QFileInfo(tmp.filePath("書類02a.pnlds/DataFork")).isFile());
}

TEST_F(BinderPane, SettingsSheetShowsAndStoresTheBindersSettings)
{
    open(1);
    // pHead packs several choosers into decimal digits. With 21 the hundreds digit is 0 and
    // PopupMenu8 shows its "none" row; choosing its row 1 below adds 100 and leaves the other
    // digits alone, which gives 121.
    pane->view().contents.settings.pHead = 21;
    // A stored 5 is shown as RadioButton1, while choosing RadioButton3 stores 2.
    pane->view().contents.settings.pHTMmode = 5;
    whenSheetOpens<BindWinPref>([](BindWinPref &sheet) {
        EXPECT_EQ(sheet.windowTitle(), "バインダの設定");
        EXPECT_EQ(sheet.TabPanel1()->currentIndex(), 0);
        // The prefix, size and colour expected here are the values SetUp put into the application
        // settings.
        EXPECT_EQ(sheet.EditField1()->text(), "_");
        EXPECT_EQ(sheet.PopupMenu4()->currentText(), "12");
        EXPECT_EQ(sheet.Canvas1()->Clr, 0xFFFFC0);
        EXPECT_EQ(sheet.PopupMenu6()->currentText(), "ファイル名");
        EXPECT_EQ(sheet.PopupMenu7()->currentText(), "日付＋時刻");
        EXPECT_EQ(sheet.PopupMenu8()->currentText(), "なし");
        EXPECT_TRUE(sheet.RadioButton1()->isChecked());
        sheet.PopupMenu4()->setCurrentIndex(5); // 24
        sheet.PopupMenu8()->setCurrentIndex(1);
        sheet.RadioButton3()->setChecked(true);
        sheet.CheckBox2()->setChecked(false);
        sheet.PushButton2()->click();
    });
    pane->SegmentedControl4()->click();
    const BinderSettings &s = pane->view().contents.settings;
    EXPECT_EQ(s.pFsize, 24);
    EXPECT_EQ(s.pHead, 121);
    EXPECT_EQ(s.pHTMmode, 2);
    EXPECT_FALSE(s.pHTMttl);
    EXPECT_TRUE(pane->view().contents.pChanged3);
}

TEST_F(BinderPane, SettingsDefaultsButtonFillsOnlyTheShowAndHtmlTabs)
{
    gAppSettings().gPrefS[prefS::BinderFont] = "Noto Sans";
    gAppSettings().gPref[pref::BinderOutput] = 1;
    // The sheet is never opened here: fill, click and read work on the hidden widget, so no script
    // is needed.
    BindWinPref sheet;
    BinderPrefForm form;
    form.prefix = "#";
    form.fontName = "Other";
    form.headName = 1;
    form.footer = "$5";
    form.mode = 2;
    sheet.fill(form);
    sheet.PushButton3()->click();
    const BinderPrefForm after = sheet.read();
    EXPECT_EQ(after.prefix, "_");
    EXPECT_EQ(after.fontName, "Noto Sans");
    // Row 2 stands for the 12 points set in SetUp, as row 5 stood for 24 in the test before.
    EXPECT_EQ(after.fontSizeRow, 2);
    EXPECT_EQ(after.colour, 0xFFFFC0);
    EXPECT_EQ(after.mode, 1);
    EXPECT_TRUE(after.title);
    // The heading row and the footer keep what fill() put in, although the same click replaced the
    // prefix, font, colour and mode.
    EXPECT_EQ(after.headName, 1);
    EXPECT_EQ(after.footer, "$5");
    EXPECT_EQ(sheet.EditField1()->maxLength(), 1);
    EXPECT_TRUE(sheet.TextField1()->isReadOnly());
}

TEST_F(BinderPane, ReloadButtonAsksBeforeDroppingADrag)
{
    open(3);
    // The move is made on the contents directly, without the mouse; it is enough to count as an
    // edit, so the reload has to ask, and cancelling keeps document 3 in front.
    pane->view().contents.ItemMoveTo(3, 1);
    ui->cautionAnswers = {CautionCancel};
    pane->SegmentedControl3()->click();
    EXPECT_EQ(order().first(), "書類03.pnlds");
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "「B」フォルダは編集されています。保存しますか？");
}

TEST_F(BinderPane, TallBinderScrollsWithTheWheel)
{
    open(12);
    pane->resize(685, 400);
    ASSERT_TRUE(pane->ScrollBarV()->isEnabled());
    // Qt counts 120 units to a wheel notch, so -240 is two notches down, which together scroll by
    // 18.
    QWheelEvent wheel(QPointF(100, 100), pane->CanvasBack()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->CanvasBack(), &wheel);
    EXPECT_EQ(pane->view().pScrY, 18);
    EXPECT_EQ(pane->ScrollBarV()->value(), 18);
    // The other direction: moving the bar must move the view, just as the wheel moved the bar.
    pane->ScrollBarV()->setValue(40);
    EXPECT_EQ(pane->view().pScrY, 40);
}

} // namespace

TEST_F(BinderPane, FileMenuExportsTheBinderAsASiteAndAsOnePdf)
{
    open(3);
    QTemporaryDir out;
    // One answer for each command, in the order they run. The second has no extension, and the
    // export is expected to write all.pdf.
    QStringList chosen{out.filePath("site.html"), out.filePath("all")};
    QList<FileChooserRequest> requests;
    setFileChooser([&](const FileChooserRequest &request) -> std::optional<QString> {
        requests.append(request);
        return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen.takeFirst());
    });
    pane->actionMenu("FileExportHTML");
    pane->actionMenu("FileExportPDF");
    // The chooser captures locals of this test by reference, so it has to be removed before they
    // go out of scope.
    setFileChooser({});
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].suggestedName, "B");
    for (const char *file : {"site.html", "image/tn0001.jpg", "0001/p0001.html", "0003/image/p0003.jpg", "all.pdf"})
        EXPECT_TRUE(QFileInfo::exists(out.filePath(file))) << file;
    EXPECT_TRUE(ui->cautions.isEmpty());
    // Three documents give three pages; if pdfInfo returns nothing, the count is not compared.
    if (const std::optional<test::PdfInfo> info = test::pdfInfo(out.filePath("all.pdf")))
        EXPECT_EQ(info->pages, 3);
}
