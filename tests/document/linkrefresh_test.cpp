/*
 * Checks Page::LinkItemGet, which walks a page's cards and renews the copy that each link card
 * keeps of its target. Tests append cards with add(), script the answers to questions and to the
 * file chooser, run the refresh once, then look at the cards, the questions asked and
 * host.changed. Answers have to be queued before the call, because the questions come up during
 * it. A target that reads is taken over silently; a missing one is asked about and can be located,
 * left for later or deleted.
 */
#include "document/page/page.h"

#include "common/findercomments.h"
#include "common/userinteraction.h"
#include "document/page/pagechooser.h"
#include "document/pagetesthost.h"
#include "support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pinloft {
namespace {

// The text "old copy" is a marker: finding it after a refresh shows that the card's copy was not
// replaced.
ItemRecord linkItem(const QString &kind, const QString &path)
{
    ItemRecord item;
    item.kind = kind;
    item.path = path;
    item.item = QStringLiteral("old copy");
    item.enco = QStringLiteral("UTF-8");
    return item;
}

class LinkRefreshTest : public test::ScriptedPageTest
{
protected:
    void SetUp() override
    {
        ScriptedPageTest::SetUp();
        page.pBrd = &host;
        page.InitApp();
    }

    // Entry 0 of pCItem is no card and is there before the first add, so the first card lands at
    // index 1 and pCIcnt is the size less one.
    void add(const ItemRecord &item)
    {
        page.pCItem.append(item);
        page.pCIcnt = page.pCItem.size() - 1;
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    Page page;
};

TEST_F(LinkRefreshTest, ExistingTargetsRefreshWithoutAsking)
{
    ASSERT_TRUE(test::writeFile(path("note.txt"), "line1\r\nline2"));
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path("red.png")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Binder"));
    // Comments may not be supported where the temporary folder lies. The result is kept so that
    // only the binder's check depends on it.
    const bool comments = gSetComment(path("Binder"), QStringLiteral("綴りのメモ")) == 0;
    ASSERT_TRUE(test::writeFile(path("Site.webloc"),
                                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>URL</key>"
                                "<string>https://example.com/</string></dict></plist>"));
    // These two cards have no target. They stand between the link cards and are compared whole
    // afterwards, so a refresh that touched them or shifted the indexes would show.
    ItemRecord text;
    text.kind = QStringLiteral("text");
    text.item = QStringLiteral("kept");
    ItemRecord deleted = text;
    deleted.kind = QStringLiteral("del");

    add(linkItem("textFile", path("note.txt")));
    add(linkItem("pictFile", path("red.png")));
    add(text);
    add(linkItem("binder", path("Binder")));
    add(linkItem("webFile", path("Site.webloc")));
    add(deleted);
    const ItemRecords before = page.pCItem;
    page.LinkItemGet();

    EXPECT_TRUE(ui->cautions.isEmpty());
    // Renewing copies from targets that were found does not count as a change to the document.
    EXPECT_FALSE(host.changed);
    EXPECT_EQ(page.pCItem[1].item, QStringLiteral("line1\nline2"));
    EXPECT_EQ(page.pCItem[1].enco, QStringLiteral("UTF-8"));
    ASSERT_TRUE(page.pCItem[2].pict());
    EXPECT_EQ(page.pCItem[2].pict()->size(), QSize(4, 3));
    EXPECT_EQ(page.pCItem[3], before[3]);
    EXPECT_EQ(page.pCItem[5].item, QStringLiteral("https://example.com/"));
    EXPECT_EQ(page.pCItem[6], before[6]);
    // GTEST_SKIP leaves the test at once, so this stands after the checks that hold on any file
    // system.
    if (!comments)
        GTEST_SKIP() << "no user extended attributes on this file system: the binder's comment was not checked";
    EXPECT_EQ(page.pCItem[4].item, QStringLiteral("綴りのメモ"));
}

TEST_F(LinkRefreshTest, EachAnswerToTheMissingTargetQuestion)
{
    ASSERT_TRUE(test::writeFile(path("found.txt"), "new text"));
    // Here chosen is what the file chooser returns, with nullopt for a cancelled choice; the
    // fields after it are what the card should hold afterwards.
    struct Case {
        const char *name;
        CautionAnswer answer;
        std::optional<QString> chosen;
        QString kind, path, item;
        bool changed;
    };
    const QString missing = path("gone.txt");
    const Case cases[] = {
        {"locate", CautionAction, path("found.txt"), "textFile", path("found.txt"), "new text", true},
        {"locate, cancelled", CautionAction, std::nullopt, "textFile", missing, "old copy", false},
        {"later", CautionCancel, std::nullopt, "textFile", missing, "old copy", false},
        {"delete", CautionAlternate, std::nullopt, "del", missing, "", true},
    };
    for (const Case &c : cases) {
        // Keeps entry 0 and drops the card of the case before, so the new card is at index 1
        // again.
        page.pCItem.resize(1);
        add(linkItem("textFile", missing));
        host.changed = false;
        ui->cautions.clear();
        ui->cautionAnswers = {c.answer};
        chooserAnswer = c.chosen;
        page.LinkItemGet();

        ASSERT_EQ(ui->cautions.size(), 1) << c.name;
        EXPECT_EQ(ui->cautions[0].message, QStringLiteral("リンク先のファイルが見つかりません。"));
        EXPECT_EQ(ui->cautions[0].explanation, missing);
        EXPECT_EQ(ui->cautions[0].actionCaption, QStringLiteral("探す"));
        EXPECT_EQ(ui->cautions[0].cancelCaption, QStringLiteral("後で"));
        EXPECT_EQ(ui->cautions[0].alternateCaption, QStringLiteral("削除"));
        EXPECT_EQ(page.pCItem[1].kind, c.kind) << c.name;
        EXPECT_EQ(page.pCItem[1].path, c.path) << c.name;
        EXPECT_EQ(page.pCItem[1].item, c.item) << c.name;
        EXPECT_EQ(host.changed, c.changed) << c.name;
        // A deleted card keeps its place and is still counted; only its kind becomes "del" and its
        // text is emptied.
        EXPECT_EQ(page.pCIcnt, 1);
    }
}

// The copy a card keeps may be all that is left of its target (a web card's address): a
// target that is missing or gives nothing to show leaves it as it was.
TEST_F(LinkRefreshTest, CardKeepsItsCopyUntilTheTargetReads)
{
    // This target and the broken picture exist but yield nothing to show, unlike the missing ones
    // below.
    ASSERT_TRUE(test::writeFile(path("NoAddress.webloc"), "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"));
    ASSERT_TRUE(test::writeFile(path("broken.png"), "not a picture"));
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const char *const missingKinds[] = {"textFile", "webFile", "mailFile", "child", "binder"};
    for (const char *kind : missingKinds)
        add(linkItem(kind, path(QStringLiteral("gone-%1").arg(kind))));
    // A link card with no path at all is tried as well.
    add(linkItem("webFile", QString()));
    add(linkItem("mailFile", path("NoAddress.webloc")));
    for (const char *kind : {"pictFile", "tbloFile"}) {
        ItemRecord picture = linkItem(kind, path(QStringLiteral("gone-%1").arg(kind)));
        picture.setPict(blue);
        add(picture);
    }
    ItemRecord unreadable = linkItem("pictFile", path("broken.png"));
    unreadable.setPict(blue);
    add(unreadable);
    const ItemRecords before = page.pCItem;
    // Ten cards give eight questions: five missing kinds, the empty path and two missing pictures.
    // The two files that exist but cannot be used raise none.
    ui->cautionAnswers = std::deque<CautionAnswer>(8, CautionCancel);
    page.LinkItemGet();

    EXPECT_EQ(ui->cautions.size(), 8);
    EXPECT_EQ(page.pCItem, before);
    EXPECT_FALSE(host.changed);
}

TEST_F(LinkRefreshTest, ChooserFitsTheKind)
{
    add(linkItem("binder", path("noBinder")));
    add(linkItem("child", path("noChild.pnlds")));
    add(linkItem("pictFile", path("noPicture.png")));
    // Each card is answered with "locate", so each one opens the chooser and leaves a request to
    // inspect, in card order.
    ui->cautionAnswers = {CautionAction, CautionAction, CautionAction};
    page.LinkItemGet();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].mode, FileChooserRequest::Mode::OpenFolder);
    EXPECT_EQ(requests[0].filter, QStringLiteral("special/folder"));
    // A child document is picked as a file, whereas a binder is picked as a folder.
    EXPECT_EQ(requests[1].mode, FileChooserRequest::Mode::OpenFile);
    EXPECT_EQ(requests[1].filter, QStringLiteral("PanelOld;PanelOldNoExt;Panel;PanelNoExt;PanelD;PanelDs"));
    EXPECT_EQ(requests[2].filter, QStringLiteral("AnyFile"));
    EXPECT_FALSE(page.pCItem[3].pict());
}

TEST_F(LinkRefreshTest, DocumentWithoutItemsAsksNothing)
{
    // Entry 0 is there even now and must not be taken for a card with a missing target.
    page.LinkItemGet();
    EXPECT_TRUE(ui->cautions.isEmpty());
}

} // namespace
} // namespace pinloft
