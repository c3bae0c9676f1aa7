// A document whose file name is not UTF-8 (copied from an old disk, unpacked from an archive
// made elsewhere): the binder lists it under its decoded name, reads and opens it, and its
// saves rename the real file, also when a save is cut short.
#include "binderfixture.h"

#include "binder/bindersavejournal.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "support/testutil.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pinloft;
using pinloft::test::BinderFixture;

namespace {

struct Crash {};

// "b" and two bytes that are no UTF-8, then the package extension.
const QByteArray kRawName("b\xff\xfe.pnlds");

class BinderRawName : public BinderFixture
{
protected:
    void TearDown() override
    {
        gBinderSaveStepHook = {};
        filetree::removeTree(tmp.path()); // Qt's removal does not see the raw name
    }

    // Starts the next case in an empty binder folder.
    void freshFolder(int k)
    {
        dir.setPath(tmp.path() + QStringLiteral("/%1").arg(k));
        QDir().mkpath(dir.path());
        binder.pIdxPath = dir.path();
    }

    // Documents 1 and 3 as "a.pnlds" and "c.pnlds", document 2 under the raw name, whose
    // package and data file are made by the bytes of their names.
    void makeFolder()
    {
        ASSERT_TRUE(test::makeBinderDocument(dir.filePath("a.pnlds"), 1));
        ASSERT_TRUE(test::makeBinderDocument(dir.filePath("c.pnlds"), 3));
        QTemporaryDir elsewhere;
        const QString made = QDir(elsewhere.path()).filePath("b.pnlds");
        ASSERT_TRUE(test::makeBinderDocument(made, 2));
        const QByteArray raw = nativename::join(dir.path(), kRawName);
        ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
        copyTree(QFile::encodeName(made), raw);
        dataFork = readRaw(raw + "/DataFork");
        ASSERT_FALSE(dataFork.isEmpty());
    }

    // Copies the package file by file through the bytes of the target's path.
    static void copyTree(const QByteArray &from, const QByteArray &to)
    {
        const QString source = QFile::decodeName(from);
        for (const QString &name : QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            const QByteArray target = to + '/' + QFile::encodeName(name);
            const QString path = QDir(source).filePath(name);
            if (QFileInfo(path).isDir()) {
                ASSERT_EQ(::mkdir(target.constData(), 0755), 0);
                copyTree(QFile::encodeName(path), target);
                continue;
            }
            QFile in(path);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
    }

    static QByteArray readRaw(const QByteArray &path)
    {
        QByteArray bytes;
        if (FILE *f = std::fopen(path.constData(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                bytes.append(buffer, qsizetype(n));
            std::fclose(f);
        }
        return bytes;
    }

    // The data files of the listed documents, read through the paths the binder holds.
    QList<QByteArray> listedData(BinderContents &b) const
    {
        QList<QByteArray> out;
        for (qint64 p = 1; p <= b.model.pCIcnt; ++p) {
            QFile file(QDir(b.model.at(p).path).filePath("DataFork"));
            out.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return out;
    }

    QByteArray dataFork; // the raw-named document's
};

TEST_F(BinderRawName, ListedReadOpenedAndKeptByAPlainSave)
{
    makeFolder();
    binder.Load();
    const QString shown = QFile::decodeName(kRawName);
    ASSERT_EQ(names(), (QStringList{"a.pnlds", shown, "c.pnlds"}));
    const BinderEntry &e = binder.model.pCItem[2];
    EXPECT_EQ(e.native, kRawName);
    EXPECT_TRUE(e.pict); // its preview was read
    EXPECT_EQ(QSize(int(e.w), int(e.h)), QSize(119, 168));

    // What the binder hands to the document window opens the real document.
    Page page;
    page.InitApp();
    page.pIdxPath = e.path;
    ASSERT_TRUE(page.LoadContent());
    ASSERT_EQ(page.pCIcnt, 1);
    EXPECT_EQ(page.pCItem[1].item, QStringLiteral("書類 2"));
    // Saving it back is refused: the decoded name would make a second document beside it.
    page.pCItem[1].item = QStringLiteral("changed");
    EXPECT_FALSE(page.SaveContent2s(QStringLiteral("open"), e.path).ok());
    EXPECT_EQ(nativename::list(dir.path()).size(), 3);

    // A save that renames nothing leaves the name's bytes as they were.
    binder.SaveBinder(false, false);
    EXPECT_TRUE(nativename::list(dir.path()).contains(kRawName));
    EXPECT_EQ(names(), (QStringList{"a.pnlds", shown, "c.pnlds"}));
    EXPECT_EQ(readRaw(nativename::join(dir.path(), kRawName) + "/DataFork"), dataFork);
}

TEST_F(BinderRawName, RenumberingRenamingAndDeletingMoveTheRealFile)
{
    enum Change { Renumber, Rename, Delete };
    struct Case {
        const char *what;
        Change change;
        QStringList after;
    };
    const QList<Case> cases{
        {"renumbered in reverse", Renumber, {"0001.pnlds", "0002.pnlds", "0003.pnlds"}},
        {"renamed", Rename, {"a.pnlds", "c.pnlds", "名前.pnlds"}},
        {"deleted", Delete, {"a.pnlds", "c.pnlds"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder(int(&c - cases.data()));
        makeFolder();
        binder.Load();
        if (c.change == Renumber) {
            binder.model.pCId = {0, 3, 2, 1};
            binder.model.pChanged2 = true;
            ui->cautionAnswers = {CautionAction};
        } else if (c.change == Rename) {
            binder.model.pCItem[2].name = QStringLiteral("名前.pnlds");
        } else {
            select(2);
            binder.ItemDelete();
        }
        binder.SaveBinder(false, c.change == Renumber);
        EXPECT_TRUE(binder.lastSaveReport.ok()) << binder.lastSaveReport.failures.join('\n').toStdString();
        EXPECT_EQ(onDisk(), c.after);
        EXPECT_FALSE(nativename::list(dir.path()).contains(kRawName));
        binder.Load();
        EXPECT_EQ(names().size(), c.after.size());
        EXPECT_EQ(listedData(binder).contains(dataFork), c.change != Delete);
    }
}

// Three documents, the middle one raw-named, renumbered in reverse; the save stops after its
// k-th rename as if killed. The next opening lists all three, the raw one under its old bytes
// (a first pass undone) or its number (a second pass finished).
TEST_F(BinderRawName, SaveCutShortAfterAnyStepFindsTheRealFileAgain)
{
    const int steps = 3 + 3;
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE(k);
        freshFolder(k);
        makeFolder();
        binder.Load();
        binder.model.pCId = {0, 3, 2, 1};
        binder.ItemRenum2();
        int done = 0;
        gBinderSaveStepHook = [&] {
            if (++done == k)
                throw Crash{};
        };
        EXPECT_THROW(binder.SaveBinder(false, false), Crash);
        gBinderSaveStepHook = {};

        BinderContents reopened;
        reopened.pIdxPath = dir.path();
        reopened.pTitle = "B";
        reopened.Load();
        ASSERT_EQ(reopened.model.pCIcnt, 3);
        const QList<QByteArray> data = listedData(reopened);
        EXPECT_TRUE(data.contains(dataFork));
        const bool rawBack = nativename::list(dir.path()).contains(kRawName);
        EXPECT_EQ(rawBack, onDisk().contains("a.pnlds"));
        for (const QByteArray &name : nativename::list(dir.path()))
            EXPECT_FALSE(name.contains('#') || name == kBinderSaveJournalName) << name.constData();
    }
}

} // namespace

