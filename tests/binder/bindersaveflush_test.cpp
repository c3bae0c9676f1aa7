// The order in which a binder save asks the disk for its steps, seen through the system
// calls themselves: the plan that can undo the renames is on the disk, its name flushed in
// the binder folder, before the first document leaves its name.
#include "binderfixture.h"

#include "binder/bindersavejournal.h"
#include "support/flushspy.h"
#include "support/testutil.h"

#include <QFileInfo>

using namespace pinloft;
using pinloft::test::BinderFixture;
using pinloft::test::DiskCall;
using pinloft::test::FlushSpy;

namespace {

using BinderSaveFlush = BinderFixture;

TEST_F(BinderSaveFlush, ThePlansNameIsFlushedBeforeTheFirstDocumentIsRenamed)
{
    make({"a.pnlds", "b.pnlds"});
    ASSERT_TRUE(test::writeFile(dir.filePath("a.pnlds/DataFork"), "A"));
    binder.model.pCItem[1].name = "b.pnlds";
    binder.model.pCItem[2].name = "a.pnlds";
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString plan = folder + u'/' + QLatin1String(kBinderSaveJournalName);

    FlushSpy spy;
    binder.SaveBinder(false, false);
    ASSERT_TRUE(binder.lastSaveReport.ok());
    const std::vector<DiskCall> calls = spy.calls();

    int planWritten = -1;
    for (int i = 0; i < int(calls.size()) && planWritten < 0; ++i) {
        if (calls[size_t(i)].kind == DiskCall::DataFlush && calls[size_t(i)].path.contains(QLatin1String(kBinderSaveJournalName) + u'.'))
            planWritten = i;
    }
    const int planPlaced = FlushSpy::first(calls, DiskCall::Rename, plan);
    ASSERT_GE(planWritten, 0);
    ASSERT_GT(planPlaced, planWritten) << "the plan's data is flushed before it takes its name";
    int firstDocument = -1;
    for (int i = 0; i < int(calls.size()) && firstDocument < 0; ++i) {
        if (calls[size_t(i)].kind == DiskCall::Rename && calls[size_t(i)].path.endsWith(".pnlds"))
            firstDocument = i;
    }
    ASSERT_GT(firstDocument, planPlaced);
    int folderFlushed = -1;
    for (int i = planPlaced + 1; i < firstDocument && folderFlushed < 0; ++i) {
        if (calls[size_t(i)].kind == DiskCall::Flush && calls[size_t(i)].path == folder)
            folderFlushed = i;
    }
    EXPECT_GE(folderFlushed, 0) << "the binder folder is flushed between the plan's rename and the first document's";
    EXPECT_EQ(test::readFile(dir.filePath("b.pnlds/DataFork")), "A");
}

} // namespace
