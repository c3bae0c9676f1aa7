/*
 * Exercises the opening of documents from start to end: direct opens, find hits, the queue of
 * handed-over files, a second start of the program, the dialogs and text import. A fake host
 * stands for the main window and records tabs, while a scripted user interface supplies the
 * answers and records the requests and cautions. Tests prepare files in a temporary folder, script
 * the answers, call the opener and then compare tabs, recent entries and messages. Settings,
 * recent list, host pointer, queue and shell hooks are shared by the whole process, so the fixture
 * puts them back around each test.
 */
#include "common/appsettings.h"
#include "app/docopen.h"
#include "common/menutable.h"
#include "app/opendocqueue.h"
#include "app/recent.h"
#include "app/shellhooks.h"
#include "app/singleinstance.h"
#include "common/typecodes.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "docopen_fixtures.h"
#include "support/testutil.h"
#include "../platform/forkbuilder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <thread>

using namespace pinloft;

namespace {

// Gives each test its own folder, a scripted user interface and a fake host. Answers are used up
// in the order a test lists them.
class DocOpening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = test::installScriptedUi();
        // Settings and recent entries outlive a test in the same process; without this a test that
        // sets a folder or an encoding would change the result of the next one.
        gAppSettings() = AppSettings{};
        gRecentList().pRecentDict.clear();
        setDocOpenHost(&host);
    }
    void TearDown() override
    {
        // The host dies with the fixture, and openers set by tests can refer to locals that are
        // already gone, so the process-wide state is put back before the next test.
        setDocOpenHost(nullptr);
        gOpenDocQueue().reset();
        gShellHooks().classifyOpenedPath = {};
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString document(const QString &name)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(test::makeDocument(path(name), 1));
        return path(name);
    }
    QStringList recentPaths() const
    {
        QStringList list;
        for (const RecentEntry &e : gRecentList().pRecentDict)
            list << e.path;
        return list;
    }

    QTemporaryDir dir;
    ScriptedUserInteraction *ui = nullptr;
    test::FakeOpenHost host;
};

TEST_F(DocOpening, AnOpenDocumentIsBroughtForwardByItsCleanedPath)
{
    const QString a = document("A.pnlds");
    const QString b = document("B.pnlds");
    EXPECT_EQ(DocOpen2("doc", a), 1);
    EXPECT_EQ(DocOpen2("doc", b), 2);
    ASSERT_EQ(host.tabs.size(), 2u);
    // The list is newest first: B was opened after A.
    EXPECT_EQ(recentPaths(), (QStringList{b, a}));

    // The same bundle named another way, and under another kind, only comes forward.
    EXPECT_EQ(DocOpen2("bind", dir.path() + "/./sub/../A.pnlds/"), 1);
    EXPECT_EQ(DocOpen2("other", a), 1);
    EXPECT_EQ(host.current, 1);
    EXPECT_EQ(host.tabs.size(), 2u);
    // Bringing A forward did not record it again, otherwise A would now stand before B.
    EXPECT_EQ(recentPaths(), (QStringList{b, a}));
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(DocOpening, UntitledDocumentsAreNeverRecorded)
{
    EXPECT_EQ(DocOpen2("doc", ""), 1);
    // An empty path never matches an open tab in the host, so the second call makes tab 2 instead
    // of returning to tab 1.
    EXPECT_EQ(DocOpen2("doc", ""), 2);
    EXPECT_EQ(host.tabs[0].request.title, "名称未設定");
    EXPECT_EQ(host.tabs[1].request.title, "名称未設定");
    EXPECT_TRUE(gRecentList().pRecentDict.empty());
    EXPECT_EQ(host.tbEnabled, 2);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(DocOpening, LockedFileAsksFirst)
{
    const QString a = document("Locked.pnlds");
    // The lock is tested on the data file inside the bundle; the bundle folder itself stays
    // writable.
    QFile::setPermissions(a + "/DataFork", QFile::ReadOwner);
    // The first call gets the cancel and must return 0 with no trace; the second gets the action
    // and opens tab 1, marked as locked.
    ui->cautionAnswers = {CautionCancel, CautionAction};
    EXPECT_EQ(DocOpen2("doc", a), 0);
    EXPECT_TRUE(host.tabs.empty());
    EXPECT_TRUE(gRecentList().pRecentDict.empty());
    EXPECT_EQ(DocOpen2("doc", a), 1);
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[0].message, "ロックされたファイルは保存できません。それでも開きますか？");
    EXPECT_EQ(ui->cautions[0].actionCaption, "開く");
    EXPECT_TRUE(host.tabs[0].request.locked);
    QFile::setPermissions(a + "/DataFork", QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(DocOpening, RefusedOrFailedDocumentsLeaveNoTabAndNoRecentEntry)
{
    // Three different ways to end with 0 follow: a header tag that is refused, a load that fails
    // in the host, and a binder the host won't show.
    ASSERT_TRUE(test::makeTaggedBundle(path("Wrong.pnlds"), "ver7"));
    const QString broken = document("Broken.pnlds");
    host.failingPaths << broken;
    host.bindersShown = false;
    ASSERT_TRUE(QDir().mkpath(path("Binder")));

    EXPECT_EQ(DocOpen2("doc", path("Wrong.pnlds")), 0);
    EXPECT_EQ(DocOpen2("doc", broken), 0);
    EXPECT_EQ(DocOpen2("bind", path("Binder")), 0);
    EXPECT_TRUE(host.tabs.empty());
    EXPECT_TRUE(gRecentList().pRecentDict.empty());
    EXPECT_EQ(host.tbEnabled, 0);

    // The same folder now opens as tab 1, so the earlier failure came from the host alone and left
    // nothing behind that blocks another try.
    host.bindersShown = true;
    EXPECT_EQ(DocOpen2("bind", path("Binder")), 1);
    EXPECT_EQ(recentPaths(), QStringList{path("Binder")});
}

TEST_F(DocOpening, FindHitContinuesOnlyWhereTheDocumentOpened)
{
    const QString a = document("A.pnlds");
    // An untitled board takes tab 1, so A becomes tab 2 and a hit sent to the wrong pane would
    // show up in tabs[0].
    DocOpen2("doc", "");
    DocOpen2FindF("doc", a, 3, 7, "語");
    DocOpen2FindF("doc", a, 4, 0, "語"); // already open: its own tab, not the one in front
    ASSERT_TRUE(test::makeTaggedBundle(path("Wrong.pnlds"), "x"));
    // Tab 1 is put in front so that a hit which goes on after the refusal would land there and be
    // caught by the last check.
    host.showTab(1);
    DocOpen2FindF("doc", path("Wrong.pnlds"), 1, 0, "語"); // refused: the board in front is left alone
    ASSERT_EQ(host.tabs.size(), 2u);
    // Each entry is item number, position and words: item 3 at position 7 gives "3/7/語".
    EXPECT_EQ(host.tabs[1].pane->shown, (QStringList{"3/7/語", "4/0/語"}));
    EXPECT_TRUE(host.tabs[0].pane->shown.isEmpty());
}

TEST_F(DocOpening, HandedOverPathsAreClassified)
{
    ASSERT_TRUE(QDir().mkpath(path("B.xxxx")));
    ASSERT_TRUE(QDir().mkpath(path("Folder")));
    ASSERT_TRUE(QDir().mkpath(path("D.pnlds")));
    ASSERT_TRUE(test::writeFile(path("old.pnld"), "x"));
    ASSERT_TRUE(test::writeFile(path("Container.pnl"), "x"));
    // Has no extension, so only the content can identify it: a header text and a count of 0 with
    // no integers behind it.
    ASSERT_TRUE(test::writeFile(path("oldest"), test::oldestHeader("panel:a:b:c:1", 0, 0)));
    ASSERT_TRUE(test::writeFile(path("notes.txt"), "text"));
    // A container document whose name and codes were lost: its mark tells, as the desktop's
    // file-type rule that sent it here does.
    ASSERT_TRUE(test::writeFile(path("container"), QByteArray("PnlfVol1") + QByteArray(4, '\0')));
    struct Case {
        const char *name;
        qint64 kind;
    };
    // Results seen here: 1 for .pnlds and .pnld, 2 for a .xxxx folder, 3 for a .pnl name, the
    // container mark or an oldest-format header, 4 for a plain folder, and 0 for an unregistered
    // or missing file.
    const Case cases[] = {
        {"D.pnlds", 1}, {"old.pnld", 1}, {"B.xxxx", 2},    {"Container.pnl", 3}, {"container", 3},
        {"oldest", 3},  {"Folder", 4},   {"notes.txt", 0}, {"missing.doc", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classifyOpenedPath(DocumentFile::of(path(c.name))), c.kind) << c.name;

    ASSERT_TRUE(test::writeFile(path("typed"), "x"));
    FolderItemEx::gSetType(path("typed"), "Pnl2");
    // Type codes can't be stored on every file system, so the check runs only if the code just
    // written can be read back.
    if (!FolderItemEx::gGetType(path("typed")).isEmpty())
        EXPECT_EQ(classifyOpenedPath(DocumentFile::of(path("typed"))), 3);
}

TEST_F(DocOpening, QueueReplaysInOrderIncludingLateArrivals)
{
    // The fixture clears this hook after each test, so a test that uses the queue has to set it
    // first.
    gShellHooks().classifyOpenedPath = classifyOpenedPath;
    OpenDocQueue &queue = gOpenDocQueue();
    QStringList opened;
    const QString a = document("A.pnlds"), b = document("B.pnlds"), late = document("Late.pnlds");
    ASSERT_TRUE(QDir().mkpath(path("Binder")));
    queue.opener = [&](const QString &kind, const DocumentFile &file) {
        opened << kind + u':' + file.name;
        // A second start hands a file over while the first entry opens.
        if (opened.size() == 1)
            queue.openDocument(late);
    };
    // The queue has not been made ready, so these entries wait for replay. The text file is the
    // exception: it brings its caution at once, before anything is opened.
    queue.openDocument(a);
    queue.openDocument(path("notes.txt")); // unregistered: told, not queued
    queue.openDocument(path("Binder"));
    queue.openDocument(b);
    EXPECT_EQ(ui->cautions.size(), 1);
    EXPECT_TRUE(queue.replay());
    // The late file was added during the first entry, yet it comes last: a replay has to pick up
    // entries added while it runs and keep the order of arrival.
    EXPECT_EQ(opened, (QStringList{"doc:A.pnlds", "bind:Binder", "doc:B.pnlds", "doc:Late.pnlds"}));
    // One entry remains in the list after a replay, so an empty list is not the sign that it has
    // finished.
    EXPECT_EQ(queue.gOpnFile.size(), 1u);
}

TEST_F(DocOpening, MissingFilesAreSaidToBeMissingNotDamaged)
{
    gShellHooks().classifyOpenedPath = classifyOpenedPath;
    OpenDocQueue &queue = gOpenDocQueue();
    QStringList opened;
    queue.opener = [&](const QString &kind, const DocumentFile &file) { opened << kind + u':' + file.name; };
    ASSERT_TRUE(test::writeFile(path("notes.txt"), "text"));
    const QString a = document("A.pnlds");
    // Names of every kind, of which only the document is there.
    queue.openDocuments({path("no/such.pnlds"), path("gone.pnld"), a, path("Gone.xxxx"), path("notes.txt")});
    // Five paths give two cautions: the three missing ones share the first, listed in the order
    // given, and the unregistered text file gets the second. Neither keeps A from being queued.
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[0].message, "指定されたファイルが見つかりません。");
    EXPECT_EQ(ui->cautions[0].explanation,
              QStringList({path("no/such.pnlds"), path("gone.pnld"), path("Gone.xxxx")}).join(u'\n'));
    EXPECT_EQ(ui->cautions[1].message, "未登録のファイルタイプです。");
    EXPECT_EQ(ui->cautions[1].explanation, path("notes.txt"));
    EXPECT_TRUE(queue.replay());
    EXPECT_EQ(opened, QStringList{"doc:A.pnlds"});
}

TEST_F(DocOpening, SecondStartHandsTwoPathsToTheRunningProgram)
{
    gShellHooks().classifyOpenedPath = classifyOpenedPath;
    const QString a = document("A.pnlds"), b = document("B.pnlds");
    OpenDocQueue &queue = gOpenDocQueue();
    queue.opener = [](const QString &kind, const DocumentFile &file) { DocOpen2(kind, file); };
    // Once ready, the queue opens files as they arrive; this test never calls replay.
    queue.setReady();

    // A fresh name for each run keeps a running program, or another run of the tests, from
    // receiving the files.
    const QString name = QStringLiteral("pinloft-open-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance running(name);
    ASSERT_TRUE(running.listen([](const QStringList &files) {
        for (const QString &f : files)
            gOpenDocQueue().openDocument(f);
    }));
    bool forwarded = false;
    // Forwarding needs its own thread, because this one has to keep processing events for the
    // listener to receive the paths.
    std::thread second([&] { forwarded = SingleInstance(name).forwardToRunning({a, b}); });
    QElapsedTimer t;
    t.start();
    // Ends at two tabs or after 5 seconds, so a lost hand-over fails the checks below instead of
    // hanging the run.
    while (host.tabs.size() < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The join must come before the flag is read, since the other thread writes it.
    second.join();
    EXPECT_TRUE(forwarded);
    ASSERT_EQ(host.tabs.size(), 2u);
    EXPECT_EQ(host.tabs[0].path, a);
    EXPECT_EQ(host.tabs[1].path, b);
}

TEST_F(DocOpening, OpenDialogOffersDocumentsAndRefusesOtherFiles)
{
    const QString a = document("A.pnlds");
    ASSERT_TRUE(test::writeFile(path("x.pnl"), "no codes"));
    // One answer for each of the three DocOpen calls: cancel, a file that is refused, and a
    // document.
    ui->fileAnswers = {std::nullopt, path("x.pnl"), a};
    DocOpen();
    EXPECT_TRUE(host.tabs.empty());
    ASSERT_EQ(ui->fileRequests.size(), 1);
    // Used only until the next DocOpen, whose new request may move the list's storage and leave
    // this reference dangling.
    const FileRequest &asked = ui->fileRequests[0];
    EXPECT_EQ(asked.mode, FileRequest::Mode::OpenFile);
    EXPECT_TRUE(asked.initialFolder.isEmpty()); // no document folder set
    EXPECT_TRUE(asked.bundleExtensions.contains("pnlds"));
    EXPECT_TRUE(asked.bundleExtensions.contains("pnld"));
    // Checks after a cancel that the menus are not left disabled.
    EXPECT_FALSE(gAppMenuDsbl());

    DocOpen();
    ASSERT_EQ(ui->cautions.size(), 1);
    // Choosing x.pnl in the dialog is refused, although classifyOpenedPath gives 3 for
    // Container.pnl; a name that passes there need not pass here.
    EXPECT_EQ(ui->cautions[0].message, "未登録のファイルタイプです。");
    EXPECT_TRUE(host.tabs.empty());

    // This setting is the folder the dialog starts in; while it was empty, the first request had
    // no initial folder.
    gAppSettings().gPrefS[19] = dir.path();
    DocOpen();
    EXPECT_EQ(ui->fileRequests.last().initialFolder, dir.path());
    ASSERT_EQ(host.tabs.size(), 1u);
    EXPECT_EQ(host.tabs[0].path, a);
}

// The open dialog lists a file by its Mac type alone, but only our creator's codes (or a ".pnl"
// name) say which reader reads it: a document type of another program is refused as unregistered
// once chosen, before any reader is tried, and leaves no tab and no recent item.
TEST_F(DocOpening, OpenDialogRefusesOurDocumentTypeFromAnotherProgram)
{
    struct Case {
        const char *name;
        QByteArray finderInfo; // type and creator
    };
    // The first four bytes are the type and the last four the creator, so "Pnl2ttxt" is type Pnl2
    // with creator ttxt.
    const Case cases[] = {{"Container", "Pnl2ttxt"}, {"Oldest", "Panlttxt"}};
    for (const Case &c : cases) {
        // Each round expects exactly one caution, so those of the round before are dropped.
        ui->cautions.clear();
        const QString file = path(c.name);
        // A readable oldest-format header: only the codes keep it from being read.
        ASSERT_TRUE(test::writeFile(file, test::oldestHeader("panel:a:b:c:1", 0, 0)));
        // The codes travel in a "._" file beside the document, so this test doesn't depend on what
        // the file system can store.
        ASSERT_TRUE(test::writeFile(path(QStringLiteral("._") + c.name), test::buildAppleDouble({}, c.finderInfo)));
        // Confirms that the type alone passes as a document; otherwise the refusal below would say
        // nothing about the creator.
        ASSERT_TRUE(DocumentFile::of(file).isDocument()) << c.name;
        ui->fileAnswers = {file};
        DocOpen();
        ASSERT_EQ(ui->cautions.size(), 1) << c.name;
        EXPECT_EQ(ui->cautions[0].message, "未登録のファイルタイプです。") << c.name;
        EXPECT_EQ(ui->cautions[0].explanation, file) << c.name;
    }
    EXPECT_TRUE(host.tabs.empty());
    EXPECT_TRUE(gRecentList().pRecentDict.empty());
}

TEST_F(DocOpening, OpenBinderChoosesAFolder)
{
    ASSERT_TRUE(QDir().mkpath(path("Binder")));
    ui->fileAnswers = {path("Binder")};
    DocOpenBind();
    ASSERT_EQ(ui->fileRequests.size(), 1);
    EXPECT_EQ(ui->fileRequests[0].mode, FileRequest::Mode::OpenFolder);
    ASSERT_EQ(host.tabs.size(), 1u);
    EXPECT_EQ(host.tabs[0].kind, "bind");
}

TEST_F(DocOpening, TextImportSettlesTheEncoding)
{
    ASSERT_TRUE(test::writeFile(path("bom.txt"), "\xEF\xBB\xBFhello"));
    ASSERT_TRUE(test::writeFile(path("sjis.txt"), "\x82\xA0\x82\xA2"));
    ASSERT_TRUE(test::writeFile(path("utf8.txt"), "\xE3\x81\x82"));
    // The value 1 means that the user is asked; the loop at the end goes through values that
    // settle the encoding without asking.
    gAppSettings().gPref[80] = 1;
    // A byte-order mark decides without a question.
    EXPECT_EQ(DocOpenInportEnc(path("bom.txt")), "UTF-8");
    EXPECT_TRUE(ui->rowRequests.isEmpty());

    // The first answer differs from the preselected row and must win over it; the second is a
    // cancel, which comes back as the word "nil".
    ui->rowAnswers = {QStringLiteral("JIS"), std::nullopt};
    EXPECT_EQ(DocOpenInportEnc(path("sjis.txt")), "JIS");
    EXPECT_EQ(DocOpenInportEnc(path("utf8.txt")), "nil");
    ASSERT_EQ(ui->rowRequests.size(), 2);
    EXPECT_EQ(ui->rowRequests[0].title, "エンコーディングを指定");
    EXPECT_EQ(ui->rowRequests[0].rows.value(2), "Shift-JIS");
    // The preselected row follows the content of the file: 2 for the first file, 3 for the second.
    EXPECT_EQ(ui->rowRequests[0].selected, 2);
    EXPECT_EQ(ui->rowRequests[1].selected, 3);

    // A value with no encoding of its own, such as 9, falls back to the default as 0 does.
    const std::pair<qint64, const char *> fixed[] = {{0, "デフォルト"}, {2, "Shift-JIS"}, {4, "UTF-16"},
                                                     {5, "JIS"},       {6, "EUC"},       {9, "デフォルト"}};
    for (const auto &[setting, word] : fixed) {
        gAppSettings().gPref[80] = setting;
        EXPECT_EQ(DocOpenInportEnc(path("sjis.txt")), word) << setting;
    }
}

TEST_F(DocOpening, TextImportMakesAnUntitledBoardNotRecorded)
{
    ASSERT_TRUE(test::writeFile(path("notes.txt"), "one\n\ntwo\n"));
    // The first call is cancelled and must leave no tab; the other two import the same file.
    ui->fileAnswers = {std::nullopt, path("notes.txt"), path("notes.txt")};
    DocOpenInport();
    EXPECT_TRUE(host.tabs.empty());
    DocOpenInport();
    DocOpenInport(); // the same file twice makes two boards
    // An imported board has no path in the host, so the second import finds no open tab to return
    // to and makes its own.
    ASSERT_EQ(host.tabs.size(), 2u);
    EXPECT_TRUE(host.tabs[0].request.inport);
    EXPECT_EQ(host.tabs[0].request.title, "notes.txt");
    EXPECT_EQ(host.tabs[0].request.encoding, "デフォルト");
    EXPECT_TRUE(gRecentList().pRecentDict.empty());
    EXPECT_EQ(ui->fileRequests[0].nameFilters.size(), 2); // text names, and files known by codes only
}

} // namespace
