// Link cards: made from files, opened, reloaded and expanded.
#include "objectsfixture.h"

#include <functional>

#include "common/filetypes.h"
#include "document/page/linkresolve.h"

#include <QDir>

using namespace pinloft;
using namespace pinloft::test;

namespace {

class ObjectsLinks : public ObjectsTest
{
protected:
    qint64 linkTo(const QString &kind, const QString &path)
    {
        const qint64 n = addCard(AttributedString(QStringLiteral("old")), 10, 10, 100, 50, 0, kind);
        board.page().pCItem[n].path = linkStoredPath(path);
        board.page().pCItem[n].itemA.reset();
        current(n);
        return n;
    }
    QString webloc(const QString &name, const QString &url)
    {
        return file(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                         "<dict><key>URL</key><string>%1</string></dict></plist>\n")
                              .arg(url)
                              .toUtf8());
    }
};

TEST_F(ObjectsLinks, EveryLinkKindIsMadeFromItsFile)
{
    QDir(dir.path()).mkdir("binder");
    const QString folder = dir.filePath("binder");
    QDir(dir.path()).mkdir("child.pnlds");
    struct Case {
        QString path;
        const char *kind;
        QString text;
        qint64 background;
    } cases[] = {
        {file("a.txt", "\xEF\xBB\xBFline1\r\nline2"), "textFile", "line1\nline2", 0xDDEEFF},
        {file("s.txt", "\x82\xA0\x82\xA2\r"), "textFile", "あい\n", 0xDDEEFF}, // Shift-JIS, CR line end
        {picture("p.png", 5, 5), "pictFile", "", 0xDDEEFF},
        {webloc("w.webloc", "https://example.org/"), "webFile", "https://example.org/", 0xDDEEFF},
        {folder, "binder", "", 0xBBBBBB},
        {dir.filePath("child.pnlds"), "child", "", 0xCCCCCC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const qint64 before = board.page().pCIcnt;
        board.objects().MakeItemLink(c.path, 5, 5);
        ASSERT_EQ(board.page().pCIcnt, before + 1);
        const ItemRecord &r = board.page().pCItem[board.page().pCIcnt];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.path, linkStoredPath(c.path));
        EXPECT_EQ(r.item.value_or(QString()), c.text);
        EXPECT_EQ(r.bkclr, c.background);
    }
    // A linked picture smaller than the minimum makes a card of the minimum size.
    EXPECT_EQ(board.page().pCItem[3].w, 20);
    EXPECT_EQ(board.page().pCItem[3].scale, 100);
    EXPECT_TRUE(ui->cautions.isEmpty());

    ui->cautions.clear();
    board.objects().MakeItemLink(file("x.unknownkind", "?"), 0, 0);
    board.objects().MakeItemPictF(file("broken.png", "no picture"), 0, 0);
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[0].message, "未対応のファイルタイプです。");
    EXPECT_EQ(ui->cautions[1].message, "画像データが読めません。");
    EXPECT_EQ(board.page().pCIcnt, 6);
}

TEST_F(ObjectsLinks, TheNewChildCardRefusesTheBoardsOwnDocument)
{
    BoardOpening self = board.opening();
    self.path = dir.filePath("self.pnlds");
    board.setOpening(self);
    QDir(dir.path()).mkdir("self.pnlds");
    // The same document reached through a linked folder is refused as well.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("linked")));
    for (const QString &chosen : {board.opening().path, dir.filePath("linked/self.pnlds")}) {
        chooserAnswers.push_back(chosen);
        ui->cautions.clear();
        board.objects().MakeItemOpen(2, 50, 40);
        EXPECT_EQ(board.page().pCIcnt, 0) << chosen.toStdString();
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, "自分自身はリンクできません。");
    }
    // A cancelled chooser makes nothing and says nothing; types outside 0..3 do nothing.
    board.objects().MakeItemOpen(1, 0, 0);
    board.objects().MakeItemOpen(4, 0, 0);
    board.objects().MakeItemOpen(-1, 0, 0);
    EXPECT_EQ(board.page().pCIcnt, 0);
    EXPECT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(chooserRequests.size(), 3);
    EXPECT_EQ(chooserRequests[2].filter.left(9), "text/any;");
}

TEST_F(ObjectsLinks, TheNewLinkChooserTakesADocumentBundleAsOneFileForAChildCard)
{
    for (const char *name : {"child.pnlds", "older.pnld"}) {
        SCOPED_TRACE(name);
        QDir(dir.path()).mkpath(QString::fromLatin1(name) + QStringLiteral("/PICT"));
        chooserAnswers.push_back(dir.filePath(QString::fromLatin1(name)));
        const qint64 before = board.page().pCIcnt;
        board.objects().MakeItemOpen(1, 50, 40);
        // The chooser picks the bundle instead of entering it, and still offers every file.
        const FileTypes::DialogFilter offered = FileTypes::dialogFilter(chooserRequests.last().filter);
        EXPECT_FALSE(offered.folders);
        EXPECT_TRUE(offered.bundleExtensions.contains(QStringLiteral("pnlds")));
        EXPECT_TRUE(offered.bundleExtensions.contains(QStringLiteral("pnld")));
        EXPECT_TRUE(offered.nameFilters.contains(QStringLiteral("すべてのファイル (*)")));
        ASSERT_EQ(board.page().pCIcnt, before + 1);
        const ItemRecord &r = board.page().pCItem[board.page().pCIcnt];
        EXPECT_EQ(r.kind, QStringLiteral("child"));
        EXPECT_EQ(r.path, linkStoredPath(dir.filePath(QString::fromLatin1(name))));
    }
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(ObjectsLinks, OpeningNeverRunsAProgram)
{
    QDir(dir.path()).mkdir("folder");
    QDir(dir.path()).mkdir("doc.pnlds");
    const QString exe = file("tool", QByteArray("\x7F" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    struct Case {
        const char *kind;
        QString path;
        QString opened; // a URL the desktop got, a tab opened, or empty: refused
    } cases[] = {
        {"child", dir.filePath("doc.pnlds"), "doc " + dir.filePath("doc.pnlds")},
        {"textFile", file("note.txt", "hello"), QUrl::fromLocalFile(dir.filePath("note.txt")).toString()},
        {"textFile", exe, ""},
        {"textFile", file("run.sh", "#!/bin/sh\necho hi\n"), ""},
        {"textFile", file("script.txt", "#!/bin/sh\necho hi\n"), ""},
        {"pictFile", file("app.desktop", "[Desktop Entry]\nExec=xterm\n"), ""},
        {"webFile", webloc("good.webloc", "https://example.org/a"), "https://example.org/a"},
        {"mailFile", webloc("m.mailloc", "mailto:someone@example.org"), "mailto:someone@example.org"},
        {"webFile", webloc("js.webloc", "javascript:alert(1)"), ""},
        {"webFile", webloc("file.webloc", "file:///bin/sh"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        opened.clear();
        view.opened.clear();
        ui->cautions.clear();
        linkTo(c.kind, c.path);
        board.objects().LinkLaunch();
        QStringList got = view.opened;
        for (const QUrl &u : opened)
            got.append(u.toString());
        EXPECT_EQ(got, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        EXPECT_EQ(ui->cautions.size(), c.opened.isEmpty() ? 1 : 0);
    }
    // A binder opens in a tab; a missing one says so.
    linkTo("binder", dir.filePath("folder"));
    view.opened.clear();
    board.objects().LinkLaunchBind();
    EXPECT_EQ(view.opened, QStringList{"bind " + dir.filePath("folder")});
    ui->cautions.clear();
    linkTo("binder", dir.filePath("gone"));
    board.objects().LinkLaunchBind();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "リンク先が見つかりません。");
    // With two cards selected nothing happens.
    linkTo("textFile", dir.filePath("note.txt"));
    board.state().pCmode = 2;
    opened.clear();
    board.objects().LinkLaunch();
    EXPECT_TRUE(opened.isEmpty());
}

// A web address with a user name or password opens only once the user agreed, having been
// told the site it really goes to.
TEST_F(ObjectsLinks, AnAddressCarryingAPasswordOpensOnlyWhenTheUserAgrees)
{
    const QString address = QStringLiteral("http://user:pw@example.org/a");
    linkTo("webFile", webloc("pw.webloc", address));
    for (const CautionAnswer answer : {CautionCancel, CautionAction}) {
        SCOPED_TRACE(answer);
        opened.clear();
        ui->cautions.clear();
        ui->cautionAnswers = {answer};
        board.objects().LinkLaunch();
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("このアドレスにはユーザ名かパスワードが含まれています。開きますか？"));
        EXPECT_TRUE(ui->cautions[0].explanation.contains(u"「example.org」"));
        EXPECT_EQ(opened, answer == CautionAction ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    }
}

TEST_F(ObjectsLinks, AFailedReadKeepsTheOldTextAndTellsTheUser)
{
    const QString txt = file("t.txt", "first");
    const qint64 n = linkTo("textFile", txt);
    board.page().pCItem[n].enco = "auto";
    board.objects().LinkReload(false);
    EXPECT_EQ(board.page().pCItem[n].item, "first");

    // A folder under the file's name cannot be read as text.
    QFile::remove(txt);
    QDir(dir.path()).mkdir("t.txt");
    board.objects().LinkReload(false);
    EXPECT_EQ(board.page().pCItem[n].item, "first");
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "テキストデータが読めません。");
    EXPECT_EQ(steps(), 0);
}

TEST_F(ObjectsLinks, UndoingANewTargetReloadsTheCardTheRecordNames)
{
    const QString a = file("a.txt", "from a");
    const QString b = file("b.txt", "from b");
    const qint64 n = linkTo("textFile", dir.filePath("missing.txt"));
    const qint64 other = linkTo("textFile", a);
    board.page().pCItem[other].item = "other";
    current(n);
    chooserAnswers.push_back(b);
    board.objects().LinkReload(false);
    EXPECT_EQ(board.page().pCItem[n].path, linkStoredPath(b));
    EXPECT_EQ(board.page().pCItem[n].item, "from b");
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(chooserRequests.last().filter, "text/any;text/any/x");

    // Another card is current when the step is undone and redone.
    QFile::copy(a, dir.filePath("missing.txt"));
    current(other);
    board.undoRedo(true);
    EXPECT_EQ(board.page().pCItem[n].path, linkStoredPath(dir.filePath("missing.txt")));
    EXPECT_EQ(board.page().pCItem[n].item, "from a");
    EXPECT_EQ(board.page().pCItem[other].item, "other");
    board.undoRedo(false);
    EXPECT_EQ(board.page().pCItem[n].item, "from b");
    EXPECT_EQ(chooserRequests.size(), 1); // no chooser while a step is replayed
}

TEST_F(ObjectsLinks, ExpandingATextLinkMakesAStyledTextCard)
{
    const qint64 n = linkTo("textFile", file("e.txt", "展開"));
    board.page().pCItem[n].item = "展開";
    ui->cautionAnswers.push_back(CautionCancel);
    board.objects().LinkExpand();
    EXPECT_EQ(board.page().pCItem[n].kind, "textFile");
    ui->cautionAnswers.push_back(CautionAction);
    board.objects().LinkExpand();
    const ItemRecord &r = board.page().pCItem[n];
    EXPECT_EQ(r.kind, "text");
    EXPECT_FALSE(r.path.has_value());
    EXPECT_EQ(r.bkclr, 0xFFFFEE);
    EXPECT_EQ(cardText(n).string(), "展開");
    EXPECT_EQ(ui->cautions.size(), 2); // asked once per expansion
    EXPECT_EQ(steps(), 0);
}

TEST_F(ObjectsLinks, ExpandingAPictureLinkKeepsItsPicture)
{
    const qint64 n = linkTo("tbloFile", dir.filePath("t.tbu"));
    board.page().pCItem[n].setPict(QImage(8, 8, QImage::Format_RGB32));
    board.page().pCItem[n].scale = 50;
    ui->cautionAnswers.push_back(CautionAction);
    board.run("DocLinkExpand");
    EXPECT_EQ(board.page().pCItem[n].kind, "pict");
    EXPECT_EQ(board.page().pCItem[n].scale, 50);
    EXPECT_EQ(board.page().pCItem[n].bkclr, 0xEEEEEE);
    EXPECT_FALSE(board.page().pCItem[n].path.has_value());
}

TEST_F(ObjectsLinks, TheLinkMenuItemsFollowTheSelectedCard)
{
    const qint64 t = linkTo("tbloFile", dir.filePath("t.tbu"));
    RecordingMenu menu;
    board.EnableMenuItemsBoard(menu);
    EXPECT_TRUE(menu.enabled.contains("DocLinkReload"));
    EXPECT_EQ(menu.captions.value("DocLinkExpand"), "画像として展開...");
    board.page().pCItem[t].kind = "webFile";
    RecordingMenu web;
    board.EnableMenuItemsBoard(web);
    EXPECT_FALSE(web.enabled.contains("DocLinkOpen"));
    EXPECT_TRUE(web.enabled.contains("DocItemDel"));
}

// The link items follow the first selected card through clicks, deletion, undo, select-all
// and a change of kind: after each step the menu says what a walk over the cards finds.
TEST_F(ObjectsLinks, TheLinkMenuItemsFollowEveryChangeOfTheSelection)
{
    const auto card = [&](const char *kind, qint64 x) {
        const qint64 n = addCard(AttributedString(QStringLiteral("old")), x, 40, 100, 50, 0, QString::fromLatin1(kind));
        board.page().pCItem[n].path = linkStoredPath(dir.filePath(QStringLiteral("t%1").arg(n)));
        return n;
    };
    const qint64 plain = card("text", 20);
    const qint64 picture = card("tbloFile", 160);
    const qint64 text = card("textFile", 300);
    const auto click = [&](qint64 n) {
        const qint64 x = board.page().pCItem[n].x.value_or(0) + 30, y = 60;
        board.gestures().Event_MouseMove(x, y);
        board.gestures().Event_MouseDown(x, y, {});
        board.gestures().Event_MouseUp(x, y, {});
    };
    // What the menu shows, worked out afresh from the records.
    const auto expected = [&]() -> std::optional<QString> {
        if (board.state().pCmode != 1)
            return std::nullopt;
        for (qint64 n = 1; n <= board.page().pCIcnt; ++n) {
            const ItemRecord &r = std::as_const(board.page().pCItem)[n];
            if (r.kind == "del" || !r.selected.value_or(false))
                continue;
            if (r.kind == "tbloFile")
                return QStringLiteral("画像として展開...");
            if (r.kind == "textFile" || r.kind == "pictFile")
                return QStringLiteral("リンクを展開...");
            return std::nullopt;
        }
        return std::nullopt;
    };
    // want: the caption the step must lead to ("" none), where the step alone decides it.
    const struct {
        const char *step;
        std::function<void()> act;
        const char *want = nullptr;
    } steps[] = {
        {"picture link clicked", [&] { click(picture); }, "画像として展開..."},
        {"text link clicked", [&] { click(text); }, "リンクを展開..."},
        {"plain card clicked", [&] { click(plain); }, ""},
        {"text link clicked again", [&] { click(text); }, "リンクを展開..."},
        {"deleted", [&] { board.gestures().ActionKeyDownBoard(QStringLiteral("\x08"), {}); }},
        {"deletion undone", [&] { board.run(QStringLiteral("EditUndo")); }},
        {"all selected", [&] { board.run(QStringLiteral("DocSelectItem")); }},
        {"first card turned into a picture link", [&] { board.page().pCItem[plain].kind = QStringLiteral("tbloFile"); }},
        {"records replaced", [&] {
             ItemRecords loaded = board.page().pCItem;
             loaded[plain].selected = false;
             board.page().pCItem = loaded;
         }},
    };
    for (const auto &s : steps) {
        s.act();
        RecordingMenu menu;
        board.EnableMenuItemsBoard(menu);
        const std::optional<QString> caption = expected();
        if (s.want)
            EXPECT_EQ(caption.value_or(QString()), QString::fromUtf8(s.want)) << s.step;
        EXPECT_EQ(menu.enabled.contains("DocLinkOpen"), caption.has_value()) << s.step;
        EXPECT_EQ(menu.enabled.contains("DocLinkExpand"), caption.has_value()) << s.step;
        if (caption)
            EXPECT_EQ(menu.captions.value("DocLinkExpand"), *caption) << s.step;
    }
}

} // namespace

namespace {

// A web card whose location file is gone keeps its address through an open answered with
// "後で", a deletion and its undo, and a save.
TEST_F(ObjectsLinks, AnAddressOutlivesItsLocationFile)
{
    const qint64 n = linkTo("webFile", dir.filePath("Gone.webloc"));
    board.page().pCItem[n].item = QStringLiteral("https://example.com/kept");
    const QString bundle = dir.filePath("Links.pnlds");
    chooserAnswers.push_back(bundle);
    board.FileSave(false);
    ASSERT_TRUE(QFileInfo::exists(bundle));

    FakeBoardView otherView;
    Board other{otherView};
    other.setOpening({.path = bundle, .title = QStringLiteral("Links")});
    ui->cautionAnswers = {CautionCancel};
    ASSERT_TRUE(other.InitApp());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(other.page().pCItem[n].item, QStringLiteral("https://example.com/kept"));
    other.page().pCItem[n].selected = true;
    other.state().pCmode = 1;
    other.selection().ObjectDeleteSelect();
    ASSERT_EQ(other.page().pCItem[n].kind, QStringLiteral("del"));
    other.undoRedo(true);
    ASSERT_EQ(other.page().pCItem[n].kind, QStringLiteral("webFile"));
    other.FileSave(false);

    Page reread;
    reread.InitApp();
    reread.pIdxPath = bundle;
    ui->cautionAnswers = {CautionCancel};
    ASSERT_TRUE(reread.LoadFile());
    EXPECT_EQ(reread.pCItem[n].item, QStringLiteral("https://example.com/kept"));
}

} // namespace
