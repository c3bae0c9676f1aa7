/*
 * Exercises the undo journal through its public calls: UndoPut and UndoPutOrRefuse record a step,
 * EditUndo and EditRedo replay one. A step is a list of records kept in a numbered file, and
 * pUndoPos and pUndoMax say which numbers can be reached. The tests change the document first and
 * record the change afterwards, as moveStep does. They then compare the document, the position and
 * the host's failure lists, also when a file is damaged, cannot be written or names objects the
 * document lacks.
 */
#include "document/undo/undojournal.h"

#include "document/page/pageundoid.h"
#include "document/undofixture.h"
#include "platform/disklog.h"
#include "support/testutil.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

namespace pinloft {
namespace {

using test::rec;
using test::s;

class UndoJournalTest : public test::UndoTest
{
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        // Becomes item 1, the one moveStep moves.
        addTextCard();
    }
    // pos counts the steps now in effect and max is the highest one redo can reach. The two flags
    // must follow from them: at 1 of 2 both undo and redo are possible, at 0 of 2 only redo.
    void expectPosition(qint64 pos, qint64 max)
    {
        EXPECT_EQ(page.pUndoPos, pos);
        EXPECT_EQ(page.pUndoMax, max);
        EXPECT_EQ(page.pUndo, pos > 0);
        EXPECT_EQ(page.pRedo, pos < max);
    }
};

TEST_F(UndoJournalTest, PositionFollowsRecordUndoAndRedo)
{
    ASSERT_TRUE(UndoPut(page, moveStep(0, 10)));
    expectPosition(1, 1);
    EXPECT_TRUE(QFileInfo::exists(undoStepFile(page, 1)));
    ASSERT_TRUE(UndoPut(page, moveStep(10, 20)));
    expectPosition(2, 2);

    // Down to the start and past it, then up to the end and past it: past either end nothing changes.
    const struct {
        const char *what;
        UndoStatus (*step)(Page &);
        qint64 pos;
        qint64 x;
    } walk[] = {
        {"undo the second move", EditUndo, 1, 10}, {"undo the first move", EditUndo, 0, 0},
        {"undo with nothing left", EditUndo, 0, 0}, {"redo the first move", EditRedo, 1, 10},
        {"redo the second move", EditRedo, 2, 20},  {"redo with nothing left", EditRedo, 2, 20},
    };
    for (const auto &w : walk) {
        SCOPED_TRACE(w.what);
        // Running past an end must return success as well: having nothing to replay is not a
        // failure, and the empty failure list below confirms it.
        ASSERT_TRUE(w.step(page));
        expectPosition(w.pos, 2);
        EXPECT_EQ(page.pCItem[1].x, w.x);
    }
    EXPECT_TRUE(host.failures.isEmpty());
}

// A crashed program's steps are thrown away at the next start, so a key typed must not wait
// for the disk; the step still takes its name whole, by rename.
TEST_F(UndoJournalTest, AStepIsPutInPlaceWholeWithoutWaitingForTheDisk)
{
    // Set up before the step is recorded, so that its counts cover the writing of the file.
    durable::DiskLog log;
    ASSERT_TRUE(UndoPut(page, moveStep(0, 10)));
    EXPECT_EQ(log.count(durable::DiskStep::FileFlush), 0);
    EXPECT_EQ(log.count(durable::DiskStep::FolderFlush), 0);
    EXPECT_EQ(log.count(durable::DiskStep::Rename), 1);
    // The step can be read back within the same run although nothing was flushed.
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].x, 0);
}

TEST_F(UndoJournalTest, EmptyStepRecordsNothingAndMakesNoFolder)
{
    // An empty step counts as success, so a caller need not check whether anything changed.
    ASSERT_TRUE(UndoPut(page, {}));
    expectPosition(0, 0);
    EXPECT_FALSE(QFileInfo::exists(undoDocumentFolder(page)));
}

TEST_F(UndoJournalTest, NewStepAfterUndoDropsTheRedoStepsAndReusesTheNumber)
{
    // x runs from 0 to 50 in five steps. Two undos then leave it at 30 with position 3 of 5, which
    // makes 4 the next number to be written.
    for (int k = 1; k <= 5; ++k)
        ASSERT_TRUE(UndoPut(page, moveStep(10 * (k - 1), 10 * k)));
    ASSERT_TRUE(EditUndo(page));
    ASSERT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].x, 30);

    ASSERT_TRUE(UndoPut(page, moveStep(30, 99)));
    expectPosition(4, 4);
    EXPECT_TRUE(QFileInfo::exists(undoStepFile(page, 5))); // left, but out of reach
    // Step file 5 still holds the move from 40 to 50. Redo must go by pUndoMax and not by the
    // files present, or x would become 50 here.
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pCItem[1].x, 99);

    ASSERT_TRUE(EditUndo(page)); // the new step 4, not the dropped one
    EXPECT_EQ(page.pCItem[1].x, 30);
    // The dropped step 4 also started at 30, so the undo alone cannot tell the two apart. Redo
    // can: the old step would give 40.
    ASSERT_TRUE(EditRedo(page));
    EXPECT_EQ(page.pCItem[1].x, 99);
}

TEST_F(UndoJournalTest, StepFolderIsNamedTwiceByTheIdentifier)
{
    ASSERT_TRUE(UndoPut(page, moveStep(0, 1)));
    const QString expected = gUndoProcessFolder() + u'/' + page.pUndoFile + u'/' + page.pUndoFile + u"/undo1";
    EXPECT_EQ(undoStepFile(page, 1), expected);
    EXPECT_TRUE(QFileInfo::exists(expected));
}

TEST_F(UndoJournalTest, DocumentsMadeInTheSameSecondKeepTheirStepsApart)
{
    const QTime now(10, 20, 30);
    Page other;
    other.InitApp();
    // Both identifiers come from the same time of day, so something other than the time has to
    // keep them apart.
    page.pUndoFile = gUndoIdentifier(now);
    other.pUndoFile = gUndoIdentifier(now);
    ASSERT_NE(undoDocumentFolder(page), undoDocumentFolder(other));

    ItemRecord item;
    item.x = 0;
    other.pCItem.append(item);
    other.pCIcnt = 1;
    ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
    other.pCItem[1].x = 7;
    ASSERT_TRUE(UndoPut(other, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("move")}, {"beforeX", 3},
                                     {"beforeY", 0}, {"afterX", 7}, {"afterY", 0}})}));

    // Both documents have recorded a step 1. In a shared folder the second would have overwritten
    // the first, and this undo would put x at 3 instead of 0.
    ASSERT_TRUE(EditUndo(page));
    ASSERT_TRUE(EditUndo(other));
    EXPECT_EQ(page.pCItem[1].x, 0);
    EXPECT_EQ(other.pCItem[1].x, 3);
}

// Each case damages the step file of step 1 after it was written; undo must then leave the
// document and the position as they were.
struct DamageCase {
    const char *name;
    std::function<QByteArray(const QByteArray &)> damage; // a null result removes the file
};

TEST_F(UndoJournalTest, DamagedStepFileFailsTheUndoCleanly)
{
    // The functions that replace bytes take their argument by value, so they alter a copy and the
    // good bytes stay intact for the next case.
    const QList<DamageCase> cases = {
        {"missing", [](const QByteArray &) { return QByteArray(); }},
        {"empty", [](const QByteArray &) { return QByteArray(""); }},
        {"count only", [](const QByteArray &b) { return b.left(4); }},
        {"cut in the header", [](const QByteArray &b) { return b.left(8); }},
        {"cut in the last field", [](const QByteArray &b) { return b.chopped(2); }},
        {"negative count", [](QByteArray b) { return b.replace(0, 4, QByteArray::fromHex("ffffff00")); }},
        {"one record more than written", [](QByteArray b) { return b.replace(0, 4, QByteArray::fromHex("00000002")); }},
        {"huge count", [](QByteArray b) { return b.replace(0, 4, QByteArray::fromHex("7fffffff")); }},
        {"unknown kind", [](QByteArray b) { return b.replace(5, 4, "itex"); }},
        {"number that is no number", [](QByteArray b) { return b.replace(10, 1, "x"); }},
    };
    ItemRecord second;
    second.x = 0;
    addItem(second);
    page.pCItem[2].x = 8;
    // Two records in one step: a file cut in its last field still has a readable first record,
    // which must not be replayed on its own.
    UndoStep step = moveStep(0, 10);
    step.append(rec({{"kind", s("item")}, {"no", 2}, {"key", s("move")}, {"beforeX", 4}, {"beforeY", 0},
                     {"afterX", 8}, {"afterY", 0}}));
    ASSERT_TRUE(UndoPut(page, step));
    const QString file = undoStepFile(page, 1);
    const QByteArray good = test::readFile(file);
    // These two checks pin the offsets the table edits: the kind at bytes 5 to 8, then a length
    // byte of 1 at 9 and the item number as the digit "1" at 10. If the layout moves, the test
    // stops here instead of damaging other bytes.
    ASSERT_EQ(good.mid(5, 4), "item");
    ASSERT_EQ(good.mid(9, 2), QByteArray("\x01" "1"));

    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = c.damage(good);
        QFile::remove(file);
        // A null QByteArray stands for a missing file, while QByteArray("") is empty but not null
        // and is written as a file of zero bytes.
        if (!damaged.isNull()) {
            ASSERT_TRUE(test::writeFile(file, damaged));
        }
        host.failures.clear();
        const ItemRecords before = page.pCItem;

        EXPECT_FALSE(EditUndo(page));
        expectPosition(1, 1);
        EXPECT_EQ(page.pCItem, before);
        EXPECT_EQ(host.failures.size(), 1);
    }
    // With the good bytes back the same undo works, so the failed attempts left nothing behind
    // that blocks the journal.
    ASSERT_TRUE(test::writeFile(file, good));
    EXPECT_TRUE(EditUndo(page));
    EXPECT_EQ(page.pCItem[1].x, 0);
    EXPECT_EQ(page.pCItem[2].x, 4);
}

TEST_F(UndoJournalTest, NumbersOfObjectsTheDocumentLacksStopTheWholeStep)
{
    // The document has item 1 and no figures, so these numbers lie above the range, at 0 or below
    // it. The group record carries its number in noI0, inside a list, where it has to be checked
    // as well.
    const QList<UndoRecord> strays = {
        rec({{"kind", s("item")}, {"no", 2}, {"key", s("lock")}, {"before", false}, {"after", true}}),
        rec({{"kind", s("item")}, {"no", 0}, {"key", s("bkclr")}, {"before", 1}, {"after", 2}}),
        rec({{"kind", s("item")}, {"no", -3}, {"key", s("del")}, {"before", s("text")}, {"after", s("del")}}),
        rec({{"kind", s("fig")}, {"no", 1}, {"key", s("del")}, {"before", s("rect")}, {"after", s("del")}}),
        rec({{"kind", s("fig")}, {"no", 1}, {"key", s("makeFig")}, {"figkind", s("rect")}, {"pen", 1},
             {"color", 0}, {"colorF", 0}, {"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}, {"selected", false}}),
        rec({{"kind", s("group")}, {"key", s("clear")}, {"maxItem", 0}, {"noI0", 9}, {"beforeI0", 2},
             {"afterI0", 0}, {"maxFig", -1}}),
    };
    for (const UndoRecord &stray : strays) {
        SCOPED_TRACE(QString(stray.kind() + u' ' + stray.key()).toStdString());
        // Winds the journal back by hand, so that each stray is recorded as step 1 again.
        page.pUndoPos = page.pUndoMax = 0;
        page.pUndo = page.pRedo = false;
        page.pCItem[1].x = 10;
        // The valid move comes first and recording succeeds, since the missing object matters only
        // at replay. Undo has to check all records before it applies one; otherwise x would
        // already be back at 0.
        ASSERT_TRUE(UndoPut(page, UndoStep{moveStep(0, 10).first(), stray}));
        host.failures.clear();
        EXPECT_FALSE(EditUndo(page));
        expectPosition(1, 1);
        EXPECT_EQ(page.pCItem[1].x, 10) << "the valid record before it was replayed";
        EXPECT_EQ(host.failures.size(), 1);
    }
}

// A change refused when its step cannot be written leaves the journal as it was; a change made
// anyway leaves no step that could reach back across it, until the next step is recorded.
TEST_F(UndoJournalTest, AStepThatCannotBeWrittenKeepsTheJournalOrEmptiesIt)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        page.pUndoPos = page.pUndoMax = 0;
        page.pUndo = page.pRedo = false;
        page.pCItem[1].x = 0;
        host.failures.clear();
        host.lost.clear();
        ASSERT_TRUE(UndoPut(page, moveStep(0, 1)));
        ASSERT_TRUE(UndoPut(page, moveStep(1, 2)));
        ASSERT_TRUE(EditUndo(page));
        expectPosition(1, 2);

        // A folder where step file 2 should go makes the next step unwritable.
        ASSERT_TRUE(QFile::remove(undoStepFile(page, 2)));
        // The folder gets an entry of its own because an empty folder might be replaced or
        // removed; one with contents cannot give way to the step file.
        ASSERT_TRUE(QDir().mkpath(undoStepFile(page, 2) + u"/blocker"));
        // moveStep has set x to 3 in both rounds before the call fails. UndoPutOrRefuse reports
        // through UndoFailed, UndoPut through UndoLost.
        EXPECT_FALSE(refused ? UndoPutOrRefuse(page, moveStep(1, 3)) : UndoPut(page, moveStep(1, 3)));
        EXPECT_EQ(host.failures.size(), refused ? 1 : 0);
        EXPECT_EQ(host.lost.size(), refused ? 0 : 1);
        ASSERT_TRUE(QDir(undoStepFile(page, 2)).removeRecursively());
        if (refused) {
            expectPosition(1, 2);
            EXPECT_FALSE(undoLost(page));
            // Step 1 is still in reach after the refusal and puts back its own earlier value, 0.
            ASSERT_TRUE(EditUndo(page));
            EXPECT_EQ(page.pCItem[1].x, 0);
            continue;
        }
        // Step 1 knows nothing of the unrecorded change to 3. Undoing it would set x to 0 and skip
        // over that change, so the journal gives up all its steps.
        expectPosition(0, 0);
        EXPECT_TRUE(undoLost(page));
        EXPECT_TRUE(EditUndo(page));
        EXPECT_EQ(page.pCItem[1].x, 3) << "a step below the lost one was replayed";
        // The next step starts the journal again.
        ASSERT_TRUE(UndoPut(page, moveStep(3, 4)));
        // Numbering starts at 1 again, and recording a step also clears the lost state.
        expectPosition(1, 1);
        EXPECT_FALSE(undoLost(page));
    }
}

TEST_F(UndoJournalTest, RecordsThatCannotBeWrittenAreRefused)
{
    // In order: a move without afterY, an item record without a number, a value of 2 to the power
    // of 40, text where a colour number belongs, a kind that is not known, and a text of 300
    // characters, more than a one-byte length can express.
    const QList<UndoRecord> bad = {
        rec({{"kind", s("item")}, {"no", 1}, {"key", s("move")}, {"beforeX", 0}, {"beforeY", 0}, {"afterX", 1}}),
        rec({{"kind", s("item")}, {"key", s("move")}, {"beforeX", 0}, {"beforeY", 0}, {"afterX", 1}, {"afterY", 1}}),
        rec({{"kind", s("item")}, {"no", 1}, {"key", s("bkclr")}, {"before", qint64(1) << 40}, {"after", 0}}),
        rec({{"kind", s("item")}, {"no", 1}, {"key", s("bkclr")}, {"before", s("red")}, {"after", 0}}),
        rec({{"kind", s("page")}, {"key", s("move")}}),
        rec({{"kind", s("item")}, {"no", 1}, {"key", s("del")}, {"before", QString(300, u'x')}, {"after", s("del")}}),
    };
    for (const UndoRecord &record : bad) {
        SCOPED_TRACE(QString(record.kind() + u' ' + record.key()).toStdString());
        host.failures.clear();
        EXPECT_FALSE(UndoPutOrRefuse(page, {record}));
        // No refused record moves the position, so the loop needs no reset between cases.
        expectPosition(0, 0);
        EXPECT_EQ(host.failures.size(), 1);
    }
}

TEST_F(UndoJournalTest, AStepHandedOverDuringAReplayIsNotRecorded)
{
    // The pane's link reload asks for a file and hands the choice over while the step replays:
    // the replay is the change, and the steps above it stay.
    struct ReloadingHost : test::UndoHost {
        void UndoReload(qint64 n) override
        {
            UndoHost::UndoReload(n);
            // Reports success although nothing is recorded, so the pane need not know that a
            // replay is running.
            EXPECT_TRUE(UndoPut(*page, {rec({{"kind", s("item")}, {"no", n}, {"key", s("linkCng")},
                                             {"before", s("/old")}, {"after", s("/chosen")}})}));
        }
    } reloading;
    // The override reaches the page through this pointer, so it has to be set before the first
    // replay.
    reloading.page = &page;
    page.pBrd = &reloading;
    page.pCItem[1].path = s("/new");
    ASSERT_TRUE(UndoPut(page, {rec({{"kind", s("item")}, {"no", 1}, {"key", s("linkCng")},
                                    {"before", s("/old")}, {"after", s("/new")}})}));
    ASSERT_TRUE(UndoPut(page, moveStep(0, 5)));
    ASSERT_TRUE(EditUndo(page));
    ASSERT_TRUE(EditUndo(page));
    // Had the step handed over been recorded, it would have cut off the steps above it and the
    // maximum would no longer be 2.
    expectPosition(0, 2);
    EXPECT_EQ(page.pCItem[1].path, s("/old"));
    EXPECT_TRUE(page.pRedo);
    ASSERT_TRUE(EditRedo(page));
    expectPosition(1, 2);
    EXPECT_EQ(page.pCItem[1].path, s("/new"));
    // One reload from undoing the link change and one from redoing it; the move in between asks
    // for none.
    EXPECT_EQ(reloading.reloads.size(), 2);
}

} // namespace
} // namespace pinloft
