// Files a user's folder holds are read only when they are plain files: a FIFO (which blocks
// whoever opens it) or a link to a device (which gives bytes without end) in the place of a
// text, a font list or a board of the oldest format comes back at once as a failure.
#include "common/legacystyle.h"
#include "common/textfile.h"
#include "document/page/page.h"
#include "support/scripteduserinteraction.h"
#include "support/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace std::chrono_literals;

namespace {

struct Reader {
    const char *what;
    // Reads the file at the path; true when the read failed as it should.
    std::function<bool(const QString &)> failsOn;
};

TEST(HostileRead, FifoOrDeviceLinkFailsAtOnceWhereverItIsRead)
{
    const QList<Reader> readers{
        {"byte-order mark of a text", [](const QString &path) { return gFileReadAllBOM(path).isEmpty(); }},
        {"font list",
         [](const QString &path) {
             TextAreaLegacyStyle style;
             style.LoadList(path);
             return style.fontID.isEmpty();
         }},
        {"board of the oldest format",
         [](const QString &path) {
             Page page;
             page.InitApp();
             page.pDoc = path;
             return !page.LoadOldBoard().ok();
         }},
        {"text import",
         [](const QString &path) {
             Page page;
             page.InitApp();
             page.pIdxPath = path;
             page.pInEnc = QStringLiteral("UTF-8");
             return !page.LoadFileText() && page.pCIcnt == 0;
         }},
    };
    test::installScriptedUi();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    ASSERT_TRUE(test::makeFifo(dir.filePath("fifo")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero")));
    for (const Reader &reader : readers) {
        for (const char *name : {"fifo", "zero"}) {
            SCOPED_TRACE(std::string(reader.what) + " from " + name);
            bool failed = false;
            ASSERT_TRUE(test::endsWithin(10s, [&] { failed = reader.failsOn(dir.filePath(name)); }));
            EXPECT_TRUE(failed);
        }
    }
}

} // namespace
