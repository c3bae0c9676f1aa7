/*
 * Checks what a binder save does to the folder on disk, to the entries in memory and to the
 * questions put to the user. A typical test builds documents with make, edits the model's names,
 * order or flags, calls SaveBinder or CloseWin, then compares the directory listing, file contents
 * and recorded cautions. Entries in pCItem and places in pCId count from 1, while the list from
 * names() counts from 0. Answers are queued in cautionAnswers before the call that asks for them.
 */
#include "binderfixture.h"

#include "support/testutil.h"

using namespace pinloft;
using pinloft::test::BinderFixture;

namespace {

class BinderSave : public BinderFixture {};

TEST_F(BinderSave, UnchangedSaveKeepsEveryNameAndReloads)
{
    make({"a.pnlds", "b.pnlds"});
    // The first argument asks whether to save and the second reloads the binder afterwards; false
    // comes back because nobody cancelled.
    EXPECT_FALSE(binder.SaveBinder(false, true));
    EXPECT_EQ(onDisk(), (QStringList{"a.pnlds", "b.pnlds"}));
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(binder.pChanged);
    EXPECT_TRUE(ui->cautions.isEmpty());
}

TEST_F(BinderSave, SwappedNamesAreExchangedWithoutLoss)
{
    make({"a.pnlds", "b.pnlds"});
    ASSERT_TRUE(test::writeFile(dir.filePath("a.pnlds/DataFork"), "A"));
    ASSERT_TRUE(test::writeFile(dir.filePath("b.pnlds/DataFork"), "B"));
    binder.model.pCItem[1].name = "b.pnlds";
    binder.model.pCItem[2].name = "a.pnlds";
    // Neither document can take its final name while the other still holds it, so the exchange has
    // to pass through temporary names.
    binder.SaveBinder(false, false);
    EXPECT_TRUE(binder.lastSaveReport.ok());
    EXPECT_EQ(test::readFile(dir.filePath("a.pnlds/DataFork")), "B");
    EXPECT_EQ(test::readFile(dir.filePath("b.pnlds/DataFork")), "A");
    EXPECT_EQ(binder.model.pCItem[1].path, dir.filePath("b.pnlds"));
}

TEST_F(BinderSave, CollidingOrUnusableNamesNeverOverwriteAndAreReported)
{
    make({"a.pnlds", "b.pnlds", "c.pnlds"});
    ASSERT_TRUE(test::writeFile(dir.filePath("x.pnlds#"), "foreign temp"));
    ASSERT_TRUE(test::writeFile(dir.filePath("_kept"), "hidden file"));
    binder.model.pCItem[1].name = "x.pnlds";  // its usual temporary name is taken
    binder.model.pCItem[2].name = "x.pnlds";  // the same final name as entry 1
    binder.model.pCItem[3].name = "_kept";    // an existing file outside the binder
    binder.SaveBinder(false, false);
    // Entry 1 gets x.pnlds in spite of the taken temporary name; entries 2 and 3 fail and keep
    // b.pnlds and c.pnlds, and one caution covers both.
    EXPECT_EQ(binder.lastSaveReport.failures.size(), 2);
    EXPECT_EQ(onDisk(), (QStringList{"_kept", "b.pnlds", "c.pnlds", "x.pnlds", "x.pnlds#"}));
    EXPECT_EQ(test::readFile(dir.filePath("_kept")), "hidden file");
    EXPECT_EQ(test::readFile(dir.filePath("x.pnlds#")), "foreign temp");
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, "保存できなかった書類があります。");

    for (const QString &bad : {QString(), QString("../out"), QString(".")})
        EXPECT_FALSE(gBinderNameUsable(bad));
}

TEST_F(BinderSave, DeletedDocumentGoesBeforeLiveOneTakesItsName)
{
    make({"a.pnlds", "b.pnlds"});
    ASSERT_TRUE(test::writeFile(dir.filePath("a.pnlds/DataFork"), "A"));
    binder.model.pCItem[1].name = "b.pnlds";
    select(2);
    // ItemDelete marks the entry; the document itself is removed by the save, and that has to come
    // before entry 1 takes the name b.pnlds.
    binder.ItemDelete();
    EXPECT_EQ(binder.model.pCItem[2].kind, "del");
    EXPECT_TRUE(binder.pChanged);
    binder.SaveBinder(false, false);
    EXPECT_TRUE(binder.lastSaveReport.ok()) << binder.lastSaveReport.failures.join("\n").toStdString();
    EXPECT_EQ(onDisk(), QStringList{"b.pnlds"});
    EXPECT_EQ(test::readFile(dir.filePath("b.pnlds/DataFork")), "A");
}

TEST_F(BinderSave, QuestionsDecideWhatIsWritten)
{
    make({"a.pnlds"});
    binder.model.pCItem[1].name = "z.pnlds";
    binder.wChanged(true);
    binder.model.pChanged2 = true;

    ui->cautionAnswers = {CautionCancel};
    EXPECT_TRUE(binder.SaveBinder(true, false));
    ui->cautionAnswers = {CautionAction, CautionCancel};
    EXPECT_TRUE(binder.SaveBinder(true, false));
    ui->cautionAnswers = {CautionAlternate};
    EXPECT_FALSE(binder.SaveBinder(true, false));
    EXPECT_EQ(onDisk(), QStringList{"a.pnlds"});

    ui->cautionAnswers = {CautionAction, CautionAlternate};
    EXPECT_FALSE(binder.SaveBinder(true, false));
    EXPECT_EQ(onDisk(), QStringList{"z.pnlds"});
    EXPECT_TRUE(binder.model.pChanged2);
    EXPECT_EQ(ui->cautions[0].message, "「B」フォルダは編集されています。保存しますか？");
    // The four saves ask 1, 2, 1 and 2 questions, so index 2 is the numbering question of the
    // second save.
    EXPECT_EQ(ui->cautions[2].message,
              "「B」フォルダはファイルの順番が変更されています。保存時に連番化しますか？");

    binder.wChanged(false);
    const qsizetype asked = ui->cautions.size();
    // With no unsaved change nothing is asked, even though pChanged2 is still set from the
    // declined numbering.
    EXPECT_FALSE(binder.SaveBinder(true, false));
    EXPECT_EQ(ui->cautions.size(), asked);
}

TEST_F(BinderSave, ClosingWritesSettingsOnlyWhenChangedAndNotCancelled)
{
    make({"a.pnlds"});
    EXPECT_FALSE(binder.CloseWin({}));
    EXPECT_EQ(onDisk(), QStringList{"a.pnlds"});

    binder.pChanged3 = true;
    binder.wChanged(true);
    ui->cautionAnswers = {CautionCancel};
    EXPECT_TRUE(binder.CloseWin({}));
    EXPECT_EQ(onDisk(), QStringList{"a.pnlds"});
    // Declining to save the documents still lets the window close, and the changed settings are
    // written to _pref all the same.
    ui->cautionAnswers = {CautionAlternate};
    EXPECT_FALSE(binder.CloseWin({}));
    EXPECT_EQ(onDisk(), (QStringList{"_pref", "a.pnlds"}));
}

TEST_F(BinderSave, RenumberFollowsDisplayOrderSkippingDeletedAndHidden)
{
    make({"a.pnlds", "b.pnlds", "c.pnlds", "d.pnlds", "e.txt.pnld"});
    // The shown order is entries 2, 1, 5, 3, 4. Entry 2 becomes 0001, entry 1 0002 and entry 5
    // 0003, while the hidden entry 3 and the deleted entry 4 use up no number.
    binder.model.pCId = {0, 2, 1, 5, 3, 4};
    binder.model.pCItem[3].name = "_hide";
    select(5); // entry 4
    binder.ItemDelete();
    binder.model.pChanged2 = true;
    ui->cautionAnswers = {CautionAction};
    binder.ItemRenum();
    EXPECT_EQ(names(), (QStringList{"0002.pnlds", "0001.pnlds", "_hide", "d.pnlds", "0003.pnld"}));
    EXPECT_FALSE(binder.model.pChanged2);
    EXPECT_EQ(ui->cautions.last().message, "本当に連番化しますか？");

    binder.EditUndo();
    EXPECT_EQ(names(), (QStringList{"a.pnlds", "b.pnlds", "_hide", "d.pnlds", "e.txt.pnld"}));
    EXPECT_TRUE(binder.model.pChanged2);
    binder.EditRedo();
    EXPECT_EQ(names()[0], "0002.pnlds");
    EXPECT_FALSE(binder.model.pChanged2);
}

TEST_F(BinderSave, RenumberNamesAndCancel)
{
    EXPECT_EQ(gBinderNumberName(1, "x"), "0001");
    EXPECT_EQ(gBinderNumberName(12, "Plan.PNLDS"), "0012.PNLDS");
    // Four digits is a minimum width, so 10000 keeps all five; a suffix such as .txt, unlike the
    // document ones, is dropped.
    EXPECT_EQ(gBinderNumberName(10000, "old.pnl"), "10000.pnl");
    EXPECT_EQ(gBinderNumberName(3, "note.txt"), "0003");

    make({"a.pnlds"});
    ui->cautionAnswers = {CautionCancel};
    binder.ItemRenum();
    EXPECT_EQ(names(), QStringList{"a.pnlds"});
    EXPECT_EQ(binder.journal.pUndoPosNew, 0);
}

TEST_F(BinderSave, RenumberChosenAtSaveWritesNumbers)
{
    make({"b.pnlds", "a.pnlds"});
    binder.model.pCId = {0, 2, 1};
    binder.model.pChanged2 = true;
    ui->cautionAnswers = {CautionAction};
    binder.SaveBinder(false, true);
    EXPECT_EQ(onDisk(), (QStringList{"0001.pnlds", "0002.pnlds"}));
    // Entry 2 was shown first and got 0001; finding that path at entry 1 shows that the reload
    // rebuilt the list in name order.
    EXPECT_EQ(binder.model.pCItem[1].path, dir.filePath("0001.pnlds"));
    EXPECT_EQ(reloads, 1);
}

TEST_F(BinderSave, ReloadKeepsTheOrderQuestion)
{
    make({"a.pnlds", "b.pnlds"});
    binder.model.pChanged2 = true;
    ui->cautionAnswers = {CautionAlternate};
    binder.SaveBinder(false, true);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(names(), (QStringList{"a.pnlds", "b.pnlds"}));
    // The reload doesn't clear the flag, so a declined numbering can be offered again at a later
    // save.
    EXPECT_TRUE(binder.model.pChanged2);
}

} // namespace
