/*
 * Checks undo and redo in the binder, from the bytes of a single step to whole edits replayed
 * through the container file. An edit records its before and after values as a step, and the model
 * changes only once the journal has stored that step under its number. Undo and redo read the step
 * back, apply one of its two sides and move the position pUndoPosNew. Cases share the fixture's
 * binder and its ui, where answers are queued in advance and messages are collected.
 */
#include "binderfixture.h"

#include "binder/bindersave.h"
#include "common/findercomments.h"
#include "platform/container.h"
#include "support/flushspy.h"
#include "support/testutil.h"
#include "../common/xattrprobe.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

using namespace pinloft;
using pinloft::test::BinderFixture;
using pinloft::test::DiskCall;
using pinloft::test::FlushSpy;

namespace {

class BinderUndo : public BinderFixture {};

// Builds one step out of four records, so that the encoder meets short text, text with line
// breaks, lists of names, lists of numbers and flags.
BinderUndoStep everyKind()
{
    BinderUndoRecord del{.kind = "page", .no = 2, .key = "del", .before = "doc", .after = "del"};
    BinderUndoRecord name{.kind = "page", .no = 1, .key = "cngname"};
    name.before1 = "a.pnlds";
    name.before2 = QString(300, QChar(0x3042)); // longer than a length byte can count
    name.after1 = "新しい名前.pnlds";
    name.after2 = "一行目\n二行目";
    BinderUndoRecord renum{.kind = "page", .key = "renum", .flgB = true,
                           .nameB = {"a", "b"}, .nameA = {"0001", "0002"}};
    BinderUndoRecord order{.kind = "idx", .key = "done", .flgA = true,
                           .noB = {0, 1, 2}, .noA = {0, 2, 1}};
    return {del, name, renum, order};
}

TEST_F(BinderUndo, StepsRoundTripAndDamageIsRefused)
{
    const BinderUndoStep step = everyKind();
    const QByteArray bytes = encodeBinderStep(step);
    const auto back = decodeBinderStep(bytes);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 4);
    EXPECT_EQ((*back)[1].before2, step[1].before2);
    EXPECT_EQ((*back)[1].after2, step[1].after2);
    EXPECT_EQ((*back)[2].nameA, step[2].nameA);
    EXPECT_TRUE((*back)[2].flgB);
    EXPECT_EQ((*back)[3].noA, step[3].noA);

    // Cutting to nothing, to three bytes, to half and to all but the last byte must each be
    // refused: a partly written step may never decode as a shorter valid one.
    for (qsizetype cut : {qsizetype(0), qsizetype(3), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(decodeBinderStep(bytes.left(cut)).has_value()) << cut;
    QByteArray huge = bytes;
    huge[0] = char(0x7f); // a record count far beyond any step
    EXPECT_FALSE(decodeBinderStep(huge).has_value());
}

TEST_F(BinderUndo, StepsThatDoNotFitTheBinderChangeNothing)
{
    make({"a.pnlds", "b.pnlds"});
    BinderUndoRecord outside{.kind = "page", .no = 9, .key = "del", .before = "doc", .after = "del"};
    // The order before lists entry 1 twice and leaves out entry 2; taking it over would lose a
    // document from the grid.
    BinderUndoRecord lossy{.kind = "idx", .key = "done", .noB = {0, 1, 1}, .noA = {0, 1, 2}};
    BinderUndoRecord fine{.kind = "page", .no = 1, .key = "del", .before = "doc", .after = "del"};
    // The valid record stands ahead of the bad one, so the step has to be checked as a whole
    // before its first record is applied.
    EXPECT_FALSE(applyBinderStep(binder.model, {fine, outside}, false));
    EXPECT_FALSE(applyBinderStep(binder.model, {lossy}, true));
    BinderUndoRecord strangeKind = fine;
    strangeKind.before = "folder";
    EXPECT_FALSE(applyBinderStep(binder.model, {strangeKind}, true));
    EXPECT_EQ(binder.model.pCItem[1].kind, "doc");
    EXPECT_EQ(binder.model.pCId, (QList<qint64>{0, 1, 2}));
}

TEST_F(BinderUndo, DeleteAndRenameUndoAndRedoThroughTheContainer)
{
    make({"a.pnlds", "b.pnlds"});
    // The deletion becomes step 1 and the rename step 2, which are the names undo1 and undo2 found
    // in the container below.
    select(2);
    binder.ItemDelete();
    select(1);
    binder.ChangeName("名前.pnlds", "コメント");
    EXPECT_EQ(binder.journal.pUndoPosNew, 2);
    const QString path = binder.journal.containerPath();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).fileName(), binder.journal.pUndoFile);
    EXPECT_EQ(container::Volume::open(path)->names(), (QStringList{"undo1", "undo2"}));

    binder.EditUndo();
    EXPECT_EQ(binder.model.pCItem[1].name, "a.pnlds");
    EXPECT_EQ(binder.model.pCItem[1].item, "");
    binder.EditUndo();
    EXPECT_EQ(binder.model.pCItem[2].kind, "doc");
    EXPECT_FALSE(binder.journal.pUndo);
    EXPECT_TRUE(binder.journal.pRedo);
    binder.EditRedo();
    binder.EditRedo();
    EXPECT_EQ(binder.model.pCItem[2].kind, "del");
    EXPECT_EQ(binder.model.pCItem[1].item, "コメント");
    EXPECT_FALSE(binder.journal.pRedo);

    // A new step after undo takes number 1 again and drops redo.
    binder.EditUndo();
    binder.EditUndo();
    select(1);
    binder.ChangeName("c.pnlds", "");
    EXPECT_EQ(binder.journal.pUndoPosNew, 1);
    EXPECT_FALSE(binder.journal.pRedo);
}

TEST_F(BinderUndo, ReorderingUndoRestoresOrderAndFlag)
{
    make({"a.pnlds", "b.pnlds", "c.pnlds"});
    // flgB and flgA hold the value of pChanged2 before and after the move, so undo can put the
    // flag back along with the order.
    BinderUndoRecord r{.kind = "idx", .key = "done", .flgB = false, .flgA = true,
                       .noB = binder.model.pCId, .noA = {0, 3, 1, 2}};
    // The test makes the change in the model itself and then hands the journal the finished
    // record. Place 0 of the order stays 0; the entries fill the places from 1 on.
    binder.model.pCId = r.noA;
    binder.model.pChanged2 = true;
    binder.journal.UndoPut({r});
    binder.EditUndo();
    EXPECT_EQ(binder.model.pCId, (QList<qint64>{0, 1, 2, 3}));
    EXPECT_FALSE(binder.model.pChanged2);
    binder.EditRedo();
    EXPECT_EQ(binder.model.pCId, (QList<qint64>{0, 3, 1, 2}));
    EXPECT_TRUE(binder.model.pChanged2);
}

// A save reloads the binder from its folder: the steps before name entries that are gone, so
// Undo is no longer offered, and a step of the new set-up is undone from the new journal.
TEST_F(BinderUndo, AfterAReloadTheStepsBeforeAreNotOffered)
{
    make({"a.pnlds", "b.pnlds"});
    const QString first = binder.journal.pUndoFile;
    select(2);
    binder.ItemDelete();
    ASSERT_TRUE(binder.journal.pUndo);
    binder.SaveBinder(false, true);
    ASSERT_EQ(onDisk(), QStringList{"a.pnlds"});
    EXPECT_NE(binder.journal.pUndoFile, first);
    EXPECT_FALSE(binder.journal.pUndo);
    EXPECT_FALSE(binder.journal.pRedo);
    // With nothing on offer this must be silent: no message, no move of the position and no redo.
    binder.EditUndo();
    EXPECT_EQ(binder.journal.pUndoPosNew, 0);
    EXPECT_FALSE(binder.journal.pRedo);
    EXPECT_TRUE(ui->cautions.isEmpty());

    select(1);
    binder.ChangeName("c.pnlds", "");
    EXPECT_EQ(binder.journal.pUndoPosNew, 1);
    binder.EditUndo();
    EXPECT_EQ(binder.model.pCItem[1].name, "a.pnlds");
}

// The four changes that record a step are made only once it is written: with the journal's
// place taken (as by a full disk) each is refused, says so once, and changes nothing.
TEST_F(BinderUndo, AChangeWhoseStepCannotBeWrittenIsRefusedAndSaysSo)
{
    make({"a.pnlds", "b.pnlds", "c.pnlds"});
    ASSERT_TRUE(QDir().mkpath(binder.journal.containerPath())); // a folder where the file goes
    // Puts names, kinds, comments, order and both change flags into one list, so that a single
    // comparison catches a change made halfway.
    const auto state = [&] {
        QStringList s = names();
        for (qint64 i = 1; i <= binder.model.pCIcnt; ++i)
            s << binder.model.pCItem[i].kind << binder.model.pCItem[i].item;
        for (qint64 n : binder.model.pCId)
            s << QString::number(n);
        return s << QString::number(binder.model.pChanged2) << QString::number(binder.pChanged);
    };
    const QStringList before = state();
    // Renumbering asks before it acts, so its agreement is queued here.
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"delete", [&] { select(2), binder.ItemDelete(); }},
        {"rename", [&] { select(1), binder.ChangeName("x.pnlds", "comment"); }},
        {"renumber", [&] { ui->cautionAnswers = {CautionAction}, binder.ItemRenum(); }},
        {"move", [&] { EXPECT_FALSE(binder.ItemMoveTo(3, 1)); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        ui->cautions.clear();
        change();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(binder.journal.pUndoPosNew, 0);
        EXPECT_FALSE(binder.journal.pUndo);
        // Stops when the list is empty, because last() needs at least one element. Only the last
        // message is compared, since renumbering puts its question in front of the refusal.
        ASSERT_FALSE(ui->cautions.isEmpty());
        EXPECT_EQ(ui->cautions.last().message, QStringLiteral("変更できませんでした。"));
    }

    // The renumbering a save offers is refused the same way, and then nothing is saved.
    binder.model.pChanged2 = true;
    // The new name is set in the model alone, so a save that went ahead would show as z.pnlds on
    // the disk.
    binder.model.pCItem[1].name = "z.pnlds";
    ui->cautions.clear();
    ui->cautionAnswers = {CautionAction};
    // The save answers true when it did not go through, as the untouched folder below confirms.
    EXPECT_TRUE(binder.SaveBinder(false, false));
    EXPECT_EQ(onDisk(), (QStringList{"a.pnlds", "b.pnlds", "c.pnlds"}));
    ASSERT_EQ(ui->cautions.size(), 2); // the renumbering question, then the refusal
    EXPECT_EQ(ui->cautions.last().message, QStringLiteral("変更できませんでした。"));
}

// A disk that takes the journal's first write but refuses to flush it: the step is not on the
// disk, so the deletion is refused as well.
TEST_F(BinderUndo, AStepWhoseFlushTheDiskRefusesIsRefused)
{
    make({"a.pnlds", "b.pnlds", "c.pnlds"});
    // The container must not exist yet, so that the flush failing below belongs to the journal's
    // first write.
    ASSERT_FALSE(QFileInfo::exists(binder.journal.containerPath()));
    FlushSpy spy;
    // The pattern aims at a file named after the container, with a dot in front and .new- behind;
    // one data flush there is made to fail.
    spy.failOnce("/." + binder.journal.pUndoFile + ".new-", DiskCall::DataFlush);
    select(2);
    binder.ItemDelete();
    const std::vector<DiskCall> calls = spy.calls();
    // Makes sure that the planned failure took place; otherwise the refusal could have another
    // cause.
    ASSERT_TRUE(std::any_of(calls.begin(), calls.end(), [](const DiskCall &c) { return c.failed; }))
        << "the journal's write was never flushed";
    EXPECT_EQ(binder.model.pCItem[2].kind, "doc");
    EXPECT_EQ(binder.journal.pUndoPosNew, 0);
    EXPECT_FALSE(binder.journal.pUndo);
    EXPECT_FALSE(binder.pChanged);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("変更できませんでした。"));
}

// Undo and redo of a step that can no longer be read change nothing, keep the position and
// say so.
TEST_F(BinderUndo, AStepThatCannotBeReadIsNotReplayedAndSaysSo)
{
    make({"a.pnlds", "b.pnlds"});
    select(1);
    binder.ChangeName("x.pnlds", "");
    binder.ChangeName("y.pnlds", "");
    // Two steps with one undone leave the position between them, at 1, so both directions are on
    // offer for the loop below.
    binder.EditUndo();
    ASSERT_EQ(binder.journal.pUndoPosNew, 1);
    // The names undo1 and undo2 stay in place, but their contents no longer decode as steps.
    ASSERT_TRUE(container::write(binder.journal.containerPath(), {{"undo1", "x"}, {"undo2", "x"}}));
    for (const auto &[undo, message] : {std::pair{true, "取り消しできませんでした。"}, std::pair{false, "やり直しできませんでした。"}}) {
        SCOPED_TRACE(message);
        ui->cautions.clear();
        undo ? binder.EditUndo() : binder.EditRedo();
        EXPECT_EQ(binder.model.pCItem[1].name, "x.pnlds");
        EXPECT_EQ(binder.journal.pUndoPosNew, 1);
        EXPECT_TRUE(binder.journal.pUndo);
        EXPECT_TRUE(binder.journal.pRedo);
        ASSERT_EQ(ui->cautions.size(), 1);
        EXPECT_EQ(ui->cautions[0].message, QString::fromUtf8(message));
    }
}

TEST_F(BinderUndo, NothingSelectedChangesNothing)
{
    make({"a.pnlds"});
    // The current entry is worked out from the selected flags: 0 when none is set, 1 once entry 1
    // is marked. With 0, deletion and rename leave without recording a step.
    binder.ResetIdxItem();
    EXPECT_EQ(binder.model.pCidx, 0);
    binder.ItemDelete();
    binder.ChangeName("x", "y");
    EXPECT_EQ(binder.journal.pUndoPosNew, 0);
    EXPECT_FALSE(binder.pChanged);
    binder.model.pCItem[1].selected = true;
    binder.ResetIdxItem();
    EXPECT_EQ(binder.model.pCidx, 1);
}

TEST_F(BinderUndo, CommentsAreWrittenAtSave)
{
    if (!test::hasUserXattrs(dir))
        GTEST_SKIP() << "no user extended attributes here";
    make({"a.pnlds"});
    ASSERT_EQ(gSetComment(dir.filePath("a.pnlds"), "old"), 0);
    binder.Load();
    EXPECT_EQ(binder.model.pCItem[1].item, "old");
    select(1);
    // Of the 150 characters 66 reach the disk, which is 198 bytes in UTF-8 at three bytes each.
    // The comment is looked up under the new name, so it has to follow the rename.
    binder.ChangeName("b.pnlds", QString(150, QChar(0x3042)));
    binder.SaveBinder(false, false);
    EXPECT_TRUE(binder.lastSaveReport.ok());
    EXPECT_EQ(gGetComment(dir.filePath("b.pnlds")), QString(66, QChar(0x3042)));
}

} // namespace
