// The preferences window as the user meets it: opened on stored settings, edited, reset,
// saved or cancelled, and what reaches the settings and the preference file.
#include "app/prefdialogtransfer.h"
#include "app/preffile.h"
#include "app/prefstestutil.h"
#include "common/widgets/clrcanvas.h"
#include "common/widgets/popupcolorchip.h"
#include "common/widgets/toolbarprefdlg.h"
#include "document/page/page.h"
#include "prefs/prefpages.h"
#include "prefs/widgets/prefdlg.h"
#include "support/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>

using namespace pinloft;
using test::PrefsFixture;

namespace {

// Runs the preferences window with real clicks, keys and scripted chooser answers, and follows
// each value on its way. Settings go from gAppSettings through FillPrefDialog into the window's
// fields; Save_Action checks and accepts them, ReadBackPrefDialog brings them back, and
// SavePrefContent and LoadPref carry them to the file and back. The settings are global and are
// read when the window is opened, so a test changes them before open(). Controls are found by
// object name, and layout must be settled before a click can land.
ColourAnswer picked(int r, int g, int b)
{
    ColourAnswer answer;
    answer.confirmed = true;
    answer.colour = QColor(r, g, b);
    return answer;
}

// Where a click lands on a button: the mark of a check box or radio button (its row may be
// wider than its caption), the middle of a push button.
QPoint clickPoint(QAbstractButton *button)
{
    return button->isCheckable() ? QPoint(8, button->height() / 2) : button->rect().center();
}

struct PrefWindow : PrefsFixture {
    // Stands for the user's document folder; the directory is deleted with the fixture.
    QTemporaryDir documents;

    PrefDlgContext context() const
    {
        PrefDlgContext c;
        c.firstStart = FirstStartPrefDialog();
        c.documentFilters = {QStringLiteral("書類 (*.pnlds)")};
        c.documentBundleExtensions = {QStringLiteral("pnlds")};
        return c;
    }
    static PrefDialogFields filled()
    {
        // FillPrefDialog works on top of the initial fields and takes the settings as they are at
        // this moment.
        PrefDialogFields f = PrefDialogFields::initial();
        FillPrefDialog(f);
        return f;
    }
    // A window as the Preferences command shows it, up on the screen.
    std::unique_ptr<PrefDlg> open(qint64 page)
    {
        // The fields are loaded before a page is chosen and the window shown. Nothing here runs a
        // modal loop, so the test keeps control, but it must also call ReadBackPrefDialog itself
        // after saving.
        auto dialog = std::make_unique<PrefDlg>(context());
        dialog->load(filled());
        dialog->InitApp(page, false);
        dialog->show();
        settle();
        return dialog;
    }
    // The settings of a user who has used the program a while.
    void storedSettings()
    {
        AppSettings &s = gAppSettings();
        // Each pair is an index into gPref and the value to put there: {24, 700} sets gPref[24] to
        // 700.
        const std::pair<int, qint64> values[] = {
            {1, 1},   {3, 1},   {6, 15},  {10, 14}, {12, 2},  {13, 1},  {14, 1},  {24, 700}, {30, 3},   {31, 1},
            {37, 120}, {41, 0xC0C0C0}, {44, 0xAADDFF}, {45, 1}, {54, 0xEEEEEE}, {55, 18}, {56, 21}, {57, 2},
            {58, 1},  {61, 1},  {62, 16}, {63, 24}, {64, 5},  {66, 110}, {70, 1},  {72, 1},  {73, 101010},
            {77, 1},  {78, 1},  {80, 3},  {82, 5},  {83, 2},  {87, 1},  {88, 0x800000}};
        for (const auto &[index, value] : values)
            s.gPref[size_t(index)] = value;
        s.gPref2[9] = 2;
        s.gPref2[11] = 8;
        // Chip 1 is found at gClrChip[11] afterwards, where the round trip through the file looks
        // for it.
        KeepChipColour(s, 1, 0x336699);
        s.gPref2[15] = 1;
        s.gPrefS[2] = QStringLiteral("山田");
        s.gPrefS[4] = QStringLiteral(".");
        s.gPrefS[6] = QStringLiteral("社外秘");
        s.gPrefS[7] = QStringLiteral("- $3 -");
        s.gPrefS[14] = QStringLiteral("sub/start.pnlds");
        s.gPrefS[19] = documents.path();
    }
    // Searches below PagePanel1, hidden pages and tabs included; Save and Cancel are looked up on
    // the window itself. A missing control is recorded as a failure but the test goes on with
    // null, which is why the helpers below test the pointer.
    template <typename Control>
    static Control *find(PrefDlg &dialog, const char *name)
    {
        auto *control = dialog.PagePanel1()->findChild<Control *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void click(PrefDlg &dialog, const char *name)
    {
        // clickPoint() uses the button's size, which is right only after pending layout has been
        // done.
        settle();
        if (auto *button = find<QAbstractButton>(dialog, name))
            QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
    }
    static void choose(PrefDlg &dialog, const char *name, int row)
    {
        if (auto *popup = find<QComboBox>(dialog, name)) {
            popup->setCurrentIndex(row);
            // Qt emits activated for a choice by the user, not for setCurrentIndex, so the signal
            // is sent by hand to reach the handlers bound to it.
            Q_EMIT popup->activated(row);
        }
    }
    static void type(PrefDlg &dialog, const char *name, const QString &text)
    {
        if (auto *field = find<QLineEdit>(dialog, name)) {
            // The old text is selected and deleted first, so the new text replaces it and is not
            // added to it.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            // Typing reaches only ASCII; other text comes as an input method would give it.
            if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }))
                QTest::keyClicks(field, text);
            else
                field->insert(text);
        }
    }
    // Goes to a page and, when tabPanel is given, to one of its tabs, counted from 0. Layout is
    // settled at the end, so a click or typing may follow at once.
    static void onTab(PrefDlg &dialog, qint64 page, const char *tabPanel = nullptr, int tab = 0)
    {
        dialog.PushButtonItem(page);
        dialog.MovePage(page, false);
        if (tabPanel)
            find<QTabWidget>(dialog, tabPanel)->setCurrentIndex(tab);
        settle();
    }
    // Lays out what was just shown, as the event loop would before the user's next click.
    static void settle()
    {
        // This delivers posted events such as layout requests, but does not fetch new input from
        // the window system.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }
    // Runs the Preferences command; the user presses the named button.
    void command(const char *button)
    {
        PrefDialogHost host;
        // GenPrefDlg does the filling and reading back around this call, so unlike open() this
        // covers the whole command.
        host.run = [](PrefDialogFields &f, const PrefDlgContext &c, qint64 page) { PrefDlg::run(f, c, page, nullptr); };
        // Must be queued before GenPrefDlg, which does not return while the modal window is up.
        // The timer fires inside that window's own event loop and presses the button; without it
        // the test would wait forever.
        QTimer::singleShot(0, [button] {
            auto *dialog = qobject_cast<PrefDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QLatin1String(button)), Qt::LeftButton);
        });
        GenPrefDlg(host);
    }
};

} // namespace

// Values pass from file to settings, to controls and back to the file, so a control that rounds,
// drops or reformats a value shows as a changed byte.
TEST_F(PrefWindow, OpenedAndClosedUnchangedTheFileStaysByteForByte)
{
    makeFolder();
    storedSettings();
    ASSERT_TRUE(SavePrefContent());
    const QByteArray stored = test::readFile(file(QStringLiteral("pref3")));
    // Memory is refilled before loading, so the two asserts below see what came out of the file
    // and not what storedSettings() left behind.
    test::fillDefaults();
    LoadPref();
    ASSERT_EQ(gAppSettings().gPrefS[19], documents.path());
    ASSERT_EQ(gAppSettings().gClrChip[11], 0x336699);

    // Save sends every field back through the settings, Cancel must leave them alone; both have to
    // end in the same bytes.
    for (const char *button : {"Save", "Cancel"}) {
        command(button);
        EXPECT_TRUE(ui->cautions.isEmpty()) << button;
        ASSERT_TRUE(SavePrefContent());
        EXPECT_EQ(test::readFile(file(QStringLiteral("pref3"))), stored) << button;
    }
    EXPECT_FALSE(gAppMenuDsbl());
}

// Makes one or more edits on each page, then checks them in three places: the live settings, a
// newly made page, and the settings loaded again from the file.
TEST_F(PrefWindow, EditsReachTheSettingsAndTheFile)
{
    makeFolder();
    std::unique_ptr<PrefDlg> dialog = open(prefpage::General);
    PrefDlg &d = *dialog;

    click(d, "RadioButton5");
    onTab(d, prefpage::Window);
    // The answer has to be waiting before the row is chosen, because choosing it asks for a colour
    // straight away.
    ui->colourAnswers = {picked(0x11, 0x22, 0x33)};
    choose(d, "PopupMenu18", 7);
    click(d, "RadioButton28");
    onTab(d, prefpage::Document, "TabPanel1", 2);
    type(d, "EditField20", QStringLiteral("35"));
    choose(d, "PopupMenu7", 5);
    onTab(d, prefpage::Document, "TabPanel1", 3);
    // Assigning the list anew leaves just this answer for the canvas click below.
    ui->colourAnswers = {picked(0xFF, 0xEE, 0x00)};
    QTest::mouseClick(find<ClrCanvas>(d, "Canvas3"), Qt::LeftButton);
    onTab(d, prefpage::Document, "TabPanel1", 4);
    type(d, "EditField6", QStringLiteral("700"));
    onTab(d, prefpage::Document, "TabPanel1", 5);
    click(d, "CheckBox7");
    onTab(d, prefpage::Document, "TabPanel1", 6);
    click(d, "RadioButton11");
    click(d, "CheckBox15");
    click(d, "CheckBox18");
    onTab(d, prefpage::Document, "TabPanel1", 7);
    click(d, "RadioButton18");
    choose(d, "PopupMenu17", 6);
    onTab(d, prefpage::Binder, "TabPanel2", 0);
    type(d, "EditField22", QStringLiteral("."));
    onTab(d, prefpage::Binder, "TabPanel2", 1);
    choose(d, "PopupMenu13", 1);
    choose(d, "PopupMenu14", 2);
    choose(d, "PopupMenu15", 1);
    type(d, "EditField24", QStringLiteral("- $1 -"));
    onTab(d, prefpage::Other);
    click(d, "CheckBox35");
    onTab(d, prefpage::Owner);
    type(d, "EditField1", QStringLiteral("所有者"));
    click(d, "RadioButton23");
    // Runs the same checks as the Save button. The assert that follows stops the test if one of
    // them refused, since the fields would then not be ones to read back.
    d.Save_Action();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    // Up to here the edits live in the window's fields; this call is what changes gAppSettings.
    ReadBackPrefDialog(d.fields());

    // The flag picks gPref2 over gPref. The row {true, 20, 0x1112233} expects the picked colour
    // 0x112233 with 0x1000000 added, while gClrChip[10] below holds the bare colour.
    const struct {
        bool second;
        int index;
        qint64 value;
    } numbers[] = {{false, 12, 3},  {true, 9, 2},    {true, 10, 8},        {true, 20, 0x1112233},
                   {false, 62, 35}, {false, 65, 10}, {false, 44, 0xFFEE00}, {false, 24, 700},
                   {false, 32, 1},  {false, 70, 1},  {false, 72, 1},       {false, 73, 10000},
                   {false, 82, 5},  {false, 56, 121}, {true, 8, 1},         {false, 87, 2}};
    // Takes the settings as an argument so that the same expectations serve twice, once before the
    // file is written and once after it is read.
    const auto check = [&](const AppSettings &s, const char *where) {
        for (const auto &n : numbers)
            EXPECT_EQ((n.second ? s.gPref2 : s.gPref)[size_t(n.index)], n.value)
                << where << (n.second ? " gPref2 " : " gPref ") << n.index;
        EXPECT_EQ(s.gClrChip[10], 0x112233) << where;
        EXPECT_EQ(s.gPrefS[4], QStringLiteral(".")) << where;
        EXPECT_EQ(s.gPrefS[7], QStringLiteral("- $1 -")) << where;
        EXPECT_EQ(s.gPrefS[2], QStringLiteral("所有者")) << where;
    };
    check(gAppSettings(), "settings");
    // The window leaves the rest as it was: the grid's other pitch, the document font.
    EXPECT_EQ(gAppSettings().gPref[63], 20);
    // A document made now takes the new defaults: text card colour and grid pitch.
    Page made;
    made.InitPref();
    // A page numbers its settings differently: the colour expected in gPref[44] is looked for in
    // pPref[14], the 35 of gPref[62] in pPref[41] and the 10 of gPref[65] in pPref[44].
    EXPECT_EQ(made.pPref[14], 0xFFEE00);
    EXPECT_EQ(made.pPref[41], 35);
    EXPECT_EQ(made.pPref[44], 10);
    ASSERT_TRUE(SavePrefContent());
    test::fillDefaults();
    LoadPref();
    check(gAppSettings(), "file");
}

TEST_F(PrefWindow, ResetsGiveTheFirstStartValues)
{
    AppSettings &s = gAppSettings();
    // A copy, taken before anything is changed, while s stays a reference to the live settings.
    const AppSettings firstStart = s;
    // Every setting of a tab with a reset button away from its first-start value.
    for (const int i : {6, 7, 8, 9, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 35, 36, 37, 38})
        s.gPref[size_t(i)] = 30 + i;
    for (const int i : {57, 58, 60, 61, 62, 63, 70, 71, 72, 74, 75, 76, 77, 78})
        s.gPref[size_t(i)] = 1;
    s.gPref[56] = s.gPref[66] = 111;
    s.gPref[73] = 110;
    s.gPref[55] = 36;
    s.gPref[64] = s.gPref[65] = 20;
    s.gPref[80] = s.gPref[82] = 4;
    s.gPref[83] = 3;
    for (const int i : {40, 41, 42, 44, 46, 48, 50, 52, 54})
        s.gPref[size_t(i)] = 0x123456;
    // These two are set in order to survive: the last loop expects them still at 1.
    s.gPref[43] = s.gPref[45] = 1;
    s.gPrefS[4] = QStringLiteral("#");
    s.gPrefS[5] = QStringLiteral("IPAGothic");
    s.gPrefS[6] = QStringLiteral("見出し");
    s.gPrefS[7] = QStringLiteral("$2");
    s.gPref[12] = 3;
    // The second copy is the measure for what the resets must leave alone.
    const AppSettings changed = s;

    std::unique_ptr<PrefDlg> dialog = open(prefpage::Document);
    for (const char *button : {"PushButton1", "PushButton2", "PushButton3", "PushButton5", "PushButton6",
                               "PushButton9", "PushButton11"}) {
        auto *reset = find<QAbstractButton>(*dialog, button);
        // The button is found even while its tab is hidden, and its parent is the tab page itself,
        // so that page can be brought forward without naming a tab number. The click needs the
        // button on show.
        find<QTabWidget>(*dialog, "TabPanel1")->setCurrentWidget(reset->parentWidget());
        click(*dialog, button);
    }
    onTab(*dialog, prefpage::Binder);
    for (const char *button : {"PushButton7", "PushButton8", "PushButton10"}) {
        auto *reset = find<QAbstractButton>(*dialog, button);
        find<QTabWidget>(*dialog, "TabPanel2")->setCurrentWidget(reset->parentWidget());
        click(*dialog, button);
    }
    dialog->Save_Action();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // Writes into the object s refers to, so the comparisons below see the result without fetching
    // the settings again.
    ReadBackPrefDialog(dialog->fields());

    for (const int i : {6, 7, 8, 9, 15, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 35, 36, 37, 38, 40, 41, 42,
                        44, 46, 48, 54, 55, 56, 57, 58, 60, 61, 62, 63, 64, 65, 66, 70, 71, 72, 73, 74, 75, 76,
                        77, 78, 80, 82, 83})
        EXPECT_EQ(s.gPref[size_t(i)], firstStart.gPref[size_t(i)]) << "gPref " << i;
    for (const int i : {4, 5, 6, 7})
        EXPECT_EQ(s.gPrefS[size_t(i)], firstStart.gPrefS[size_t(i)]) << "gPrefS " << i;
    // What no reset touches: child and binder item colours, the follow flags, the general page.
    for (const int i : {43, 45, 50, 52, 12})
        EXPECT_EQ(s.gPref[size_t(i)], changed.gPref[size_t(i)]) << "gPref " << i;
}

// Follows one window through a page change and a repeated press, opens a second on a bad page
// number, then closes windows by key. The height is always that of the page bar plus that of the
// page.
TEST_F(PrefWindow, PagesTitlesHeightsAndTheToolbar)
{
    gAppSettings().gPref2[7] = 5;
    std::unique_ptr<PrefDlg> dialog = open(prefpage::Owner);
    PrefDlg &d = *dialog;
    const int toolbar = d.ToolbarPrefDlg1()->sizeHint().height();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("環境設定所有者名"));
    EXPECT_EQ(d.pageIndex(), 5);
    ASSERT_NE(d.pOwnerBtn, nullptr);
    EXPECT_TRUE(d.pOwnerBtn->isChecked());
    EXPECT_EQ(d.height(), toolbar + d.pageHeight(5));
    EXPECT_EQ(d.width(), 610);
    QStringList order;
    for (QAction *item : d.ToolbarPrefDlg1()->actions())
        order << item->objectName();
    // Positions count from 0, so ToolItem6 is the seventh entry of the bar.
    EXPECT_EQ(order.indexOf(QStringLiteral("ToolItem6")), 6);
    EXPECT_EQ(order.last(), QStringLiteral("ToolItem22"));

    // To the document page with the animated resize, the top-left corner in place.
    const QPoint topLeft = d.pos();
    d.ToolbarPrefDlg1()->ToolItem3->trigger();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("環境設定書類"));
    EXPECT_EQ(d.pageIndex(), 2);
    // The title and page number change at once, but the height moves while the event loop runs, so
    // it is waited for, two seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.height() == toolbar + d.pageHeight(2); }, 2000));
    EXPECT_EQ(d.pos(), topLeft);
    EXPECT_FALSE(d.pOwnerBtn->isChecked());
    EXPECT_GE(d.pageHeight(2), 390);
    // The pressed button again: nothing moves, it stays pressed.
    d.ToolbarPrefDlg1()->ToolItem3->trigger();
    // A lone checkable action would flip to unchecked on a second trigger; the pressed page must
    // not.
    EXPECT_TRUE(d.ToolbarPrefDlg1()->ToolItem3->isChecked());
    EXPECT_EQ(d.pageIndex(), 2);

    // A damaged page number opens the general page at the window's made size.
    std::unique_ptr<PrefDlg> damaged = open(9);
    EXPECT_EQ(damaged->windowTitle(), QStringLiteral("環境設定"));
    EXPECT_EQ(damaged->pageIndex(), 0);
    EXPECT_FALSE(damaged->ToolbarPrefDlg1()->ToolItem1->isChecked());
    EXPECT_EQ(damaged->height(), damaged->ToolbarPrefDlg1()->sizeHint().height() + 390);

    // Escape cancels, Return saves (after the checks).
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.fields().pReturn);
    // Even a cancelled window reports the page it was last on, here 2, while pReturn tells the
    // caller not to take the other fields.
    EXPECT_EQ(d.fields().PagePanel1, 2);
    std::unique_ptr<PrefDlg> again = open(prefpage::Other);
    QTest::keyClick(again.get(), Qt::Key_Return);
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_TRUE(again->fields().pReturn);
}

// The page bar is one stop of the Tab key, at the pressed button, whose arrows step to the
// pages beside; Ctrl+Tab and Ctrl+PageDown step on, Ctrl+Shift+Tab and Ctrl+PageUp back,
// round the ends, from wherever the focus is.
TEST_F(PrefWindow, TheKeyboardReachesThePageBarAndStepsThePages)
{
    std::unique_ptr<PrefDlg> dialog = open(prefpage::General);
    PrefDlg &d = *dialog;
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ToolbarPrefDlg *bar = d.ToolbarPrefDlg1();
    // Focus belongs to the widget the bar made for an action, not to the action, so comparisons go
    // through this.
    const auto button = [bar](QAction *item) { return bar->widgetForAction(item); };
    // Starts outside the bar, so that the bar has to be reached by Tab.
    d.control<QPushButton>(QStringLiteral("Save"))->setFocus();
    std::vector<QWidget *> barStops;
    // The fixed count ends the loop even if the bar is never reached. If Tab comes round more than
    // once each visit is recorded, and all of them must be on the same button.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (bar->isAncestorOf(QApplication::focusWidget()))
            barStops.push_back(QApplication::focusWidget());
    }
    ASSERT_FALSE(barStops.empty()) << "Tab never reached the page bar";
    for (QWidget *stop : barStops)
        EXPECT_EQ(stop, button(bar->ToolItem1));

    // From a control of the page: the page changes and its button takes the focus.
    QWidget *field = nullptr;
    // The search has no break; the test for an empty field keeps the first control that Tab could
    // reach.
    for (QWidget *f : d.PagePanel1()->currentWidget()->findChildren<QWidget *>())
        if (f->isVisibleTo(&d) && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus) && !field)
            field = f;
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // Straight from the control to the new page's button, through no other control.
    std::vector<QWidget *> focused;
    // Records each focus change the application reports. The connection has no receiver object to
    // end it, so it must be cut before the local vector goes away, and before later keys add to
    // it.
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&focused](QWidget *, QWidget *to) { focused.push_back(to); });
    QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
    QObject::disconnect(watch);
    // Exactly one entry: a passing stop on some other control would make the list longer.
    EXPECT_EQ(focused, std::vector<QWidget *>{button(bar->ToolItem2)});
    // Back to page 0, where the field found above lives, so it can take the focus again and the
    // table can start from a known page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(d.pageIndex(), 0);
    field->setFocus();
    // Each step starts where the one before ended: 0, 1, 2, 1, 0, 5, 0, 1, 0, 5. Both directions
    // thus cross the ends. Shift+Tab is written as Key_Backtab because that is how Qt reports it.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        qint64 page;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 5},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Right, Qt::NoModifier, 1},
        {Qt::Key_Left, Qt::NoModifier, 0},
        {Qt::Key_Left, Qt::NoModifier, 5},
    };
    // The order must match the page numbers, as step.page is used as the index.
    QAction *items[] = {bar->ToolItem1, bar->ToolItem2, bar->ToolItem3, bar->ToolItem4, bar->ToolItem5, d.pOwnerBtn};
    for (const auto &step : steps) {
        // The first key goes to the field; after it the focus is on the bar, which is what the
        // plain arrow keys at the end of the table need.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(step.key), step.modifiers);
        EXPECT_EQ(d.pageIndex(), step.page) << step.key;
        EXPECT_EQ(d.windowTitle(), prefPages()[size_t(step.page)].title) << step.key;
        EXPECT_TRUE(items[step.page]->isChecked()) << step.key;
        EXPECT_EQ(QApplication::focusWidget(), button(items[step.page])) << step.key;
        // Only the pressed button accepts Tab, and this is what makes the whole bar a single stop.
        for (QAction *item : items)
            EXPECT_EQ(button(item)->focusPolicy(), item == items[step.page] ? Qt::TabFocus : Qt::NoFocus);
    }
}

// Meets three refusals in a row, correcting each before the next save. The cautions add up in one
// list, so the expected count grows from 1 to 3.
TEST_F(PrefWindow, SaveRefusesWhatCannotBeStored)
{
    // Opened on a page that has none of the faulty fields, so the jump to the right page can be
    // seen.
    std::unique_ptr<PrefDlg> dialog = open(prefpage::Other);
    PrefDlg &d = *dialog;
    find<QLineEdit>(d, "EditField20")->setText(QStringLiteral("0"));
    d.Save_Action();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("「ピッチ（吸着）」には 1 以上の数を入力して下さい。"));
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.isVisible());
    // The field is shown to the user.
    EXPECT_EQ(d.pageIndex(), prefpage::Document);
    EXPECT_EQ(find<QTabWidget>(d, "TabPanel1")->currentIndex(), 2);
    // The bad text is left selected, so typing replaces it.
    EXPECT_EQ(find<QLineEdit>(d, "EditField20")->selectedText(), QStringLiteral("0"));

    find<QLineEdit>(d, "EditField20")->setText(QStringLiteral("5"));
    // The pitch is valid now, so saving gets as far as this empty field and stops there.
    find<QLineEdit>(d, "EditField22")->clear();
    d.Save_Action();
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(d.pageIndex(), prefpage::Binder);
    find<QLineEdit>(d, "EditField22")->setText(QStringLiteral("~"));

    // The start-up document chosen but not set.
    onTab(d, prefpage::General);
    click(d, "CheckFolder");
    click(d, "RadioButton4");
    EXPECT_TRUE(find<QComboBox>(d, "PopupMenu2")->isEnabled());
    d.Save_Action();
    ASSERT_EQ(ui->cautions.size(), 3);
    EXPECT_EQ(ui->cautions[2].message, QStringLiteral("ファイルが指定されていません。再設定するかチェックを外して下さい。"));
    // Choosing the other button turns the document popup off, and the missing file no longer holds
    // up the save.
    click(d, "RadioButton3");
    EXPECT_FALSE(find<QComboBox>(d, "PopupMenu2")->isEnabled());
    d.Save_Action();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(PrefWindow, GeneralPagePathsAndHtmlEnabling)
{
    const QString folder = documents.path();
    // The choosers take these in order: the folder for SetFolder, then the document for SetBoard.
    ui->fileAnswers = {folder, folder + QStringLiteral("/sub/a.pnlds")};
    std::unique_ptr<PrefDlg> dialog = open(prefpage::General);
    PrefDlg &d = *dialog;
    EXPECT_FALSE(find<QAbstractButton>(d, "SetFolder")->isEnabled());
    click(d, "CheckFolder");
    EXPECT_TRUE(find<QAbstractButton>(d, "SetFolder")->isEnabled());
    click(d, "SetFolder");
    auto *folderPopup = find<QComboBox>(d, "PopupMenu1");
    EXPECT_EQ(folderPopup->itemText(0), QDir(folder).dirName());
    EXPECT_EQ(folderPopup->currentIndex(), 0);
    choose(d, "PopupMenu1", 1);
    EXPECT_EQ(folderPopup->currentIndex(), 0); // the folder popup shows its first row
    click(d, "RadioButton4");
    click(d, "SetBoard");
    auto *documentPopup = find<QComboBox>(d, "PopupMenu2");
    // The rows run from the file outwards: a.pnlds, then the folder sub. The chosen document
    // folder itself gets no row.
    ASSERT_EQ(documentPopup->count(), 2);
    EXPECT_EQ(documentPopup->itemText(0), QStringLiteral("a.pnlds"));
    EXPECT_EQ(documentPopup->itemText(1), QStringLiteral("sub"));
    EXPECT_TRUE(gAppMenuDsbl() == false); // nothing is left marked modal by the choosers

    onTab(d, prefpage::Document, "TabPanel1", 6);
    EXPECT_TRUE(find<QAbstractButton>(d, "CheckBox14")->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>(d, "CheckBox17")->isEnabled());
    // CheckBox17 needs both this choice and CheckBox15: it stays off after this click and comes on
    // after the next one. CheckBox14 goes off with this choice.
    click(d, "RadioButton11");
    EXPECT_FALSE(find<QAbstractButton>(d, "CheckBox14")->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>(d, "CheckBox17")->isEnabled());
    click(d, "CheckBox15");
    EXPECT_TRUE(find<QAbstractButton>(d, "CheckBox17")->isEnabled());
    d.Save_Action();
    ReadBackPrefDialog(d.fields());
    EXPECT_EQ(gAppSettings().gPrefS[19], QDir::cleanPath(folder));
    // The document is kept relative to the chosen folder, so the folder's path followed by
    // /sub/a.pnlds is stored as sub/a.pnlds.
    EXPECT_EQ(gAppSettings().gPrefS[14], QStringLiteral("sub/a.pnlds"));
    EXPECT_EQ(gAppSettings().gPref[12], 2);
    EXPECT_EQ(gAppSettings().gPref[13], 1);
}

// Draws each page, and each tab of the two tabbed pages, into a picture and checks that something
// was drawn and nothing is squeezed.
TEST_F(PrefWindow, EveryPageRendered)
{
    storedSettings();
    std::unique_ptr<PrefDlg> dialog = open(prefpage::General);
    // Set this variable to keep the pictures; otherwise they go to a temporary directory that
    // vanishes with the test.
    QString folder = qEnvironmentVariable("PINLOFT_SHOTS_DIR");
    QTemporaryDir scratch;
    if (folder.isEmpty())
        folder = scratch.path();
    QDir().mkpath(folder);
    const auto shoot = [&](const QString &name) {
        const QImage image = dialog->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        // The page drew its controls: text and frames in many shades.
        QSet<QRgb> shades;
        // Looking at every third pixel both ways reads about one in nine, enough to tell a drawn
        // page from a blank one.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                shades.insert(image.pixel(x, y));
        EXPECT_GT(shades.size(), 20) << name.toStdString();
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    };
    for (int page = 0; page < kPrefPageCount; ++page) {
        dialog->PushButtonItem(page);
        dialog->MovePage(page, false);
        // Null marks a page without tabs, which gets a single picture.
        const char *panel = page == prefpage::Document ? "TabPanel1" : page == prefpage::Binder ? "TabPanel2" : nullptr;
        if (!panel) {
            shoot(QStringLiteral("prefs-%1").arg(page + 1));
            continue;
        }
        auto *tabs = find<QTabWidget>(*dialog, panel);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // Names count from 1, so the first tab of the document page, page 2 here, becomes
            // prefs-3-1.
            shoot(QStringLiteral("prefs-%1-%2").arg(page + 1).arg(tab + 1));
            // Nothing of the tab lies outside the window.
            QWidget *content = tabs->currentWidget();
            // A tab lower than its minimum hint would have its controls cut off or overlapping.
            EXPECT_GE(content->height(), content->minimumSizeHint().height()) << page << " " << tab;
        }
    }
}
