// A document whose file name is not UTF-8 (copied from an old disk, unpacked from an archive
// made elsewhere): the binder lists it under its decoded name and says so, reads its preview,
// refuses to open it in a board (which could not save it back), and its saves rename the real
// file by its bytes, also when a save is cut short or the decoded name is too long for a file.
#include "binderfixture.h"

#include "binder/bindersavejournal.h"
#include "binder/binderscan.h"
#include "platform/filetree.h"
#include "platform/nativename.h"
#include "support/testutil.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
        makeRawDocument(kRawName, 2);
        dataFork = readRaw(nativename::join(dir.path(), kRawName) + "/DataFork");
        ASSERT_FALSE(dataFork.isEmpty());
    }

    // Document index in the folder under the name's bytes.
    void makeRawDocument(const QByteArray &name, qint64 index)
    {
        QTemporaryDir elsewhere;
        const QString made = QDir(elsewhere.path()).filePath("b.pnlds");
        ASSERT_TRUE(test::makeBinderDocument(made, index));
        const QByteArray raw = nativename::join(dir.path(), name);
        ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
        copyTree(QFile::encodeName(made), raw);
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
        for (qint64 p = 1; p <= b.model.pCIcnt; ++p)
            out.append(readRaw(b.model.at(p).nativePath() + "/DataFork"));
        return out;
    }

    QByteArray dataFork; // the raw-named document's
};

TEST_F(BinderRawName, ListedSaidReadAndKeptByAPlainSave)
{
    makeFolder();
    binder.Load();
    const QString shown = QFile::decodeName(kRawName);
    ASSERT_EQ(names(), (QStringList{"a.pnlds", shown, "c.pnlds"}));
    const BinderEntry &e = binder.model.pCItem[2];
    EXPECT_EQ(e.native, nativename::join(dir.path(), kRawName));
    EXPECT_TRUE(e.path.isEmpty()); // no text path leads to it
    EXPECT_TRUE(e.pict); // its preview was read
    EXPECT_EQ(QSize(int(e.w), int(e.h)), QSize(119, 168));
    EXPECT_FALSE(gBinderPreview(e).isNull());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("ファイル名をこのシステムの文字で表せない書類が1個あります。"));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(shown));
    EXPECT_EQ(gBinderQuotedName(QString(90, QChar(0xFFFD)) + ".pnlds").size(), 37);
    binder.Load(); // said once
    EXPECT_EQ(ui->cautions.size(), 1);

    // A save that renames nothing leaves the name's bytes as they were.
    binder.SaveBinder(false, false);
    EXPECT_TRUE(binder.lastSaveReport.ok()) << binder.lastSaveReport.failures.join('\n').toStdString();
    EXPECT_TRUE(nativename::list(dir.path()).contains(kRawName));
    EXPECT_EQ(names(), (QStringList{"a.pnlds", shown, "c.pnlds"}));
    EXPECT_EQ(readRaw(nativename::join(dir.path(), kRawName) + "/DataFork"), dataFork);
}

// A name of 90 bytes 0xFF decodes to 270 bytes, more than a file name may hold: the document
// is listed all the same, and so is every document after it, in this binder and the next.
TEST_F(BinderRawName, ANameTooLongOnceDecodedHidesNothing)
{
    const QByteArray longName = QByteArray(90, '\xff') + ".pnlds";
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        freshFolder(k);
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(test::makeBinderDocument(dir.filePath(QStringLiteral("%1.pnlds").arg(i, 2, 10, QLatin1Char('0'))), i));
        makeRawDocument(longName, 13);
        const QByteArray data = readRaw(nativename::join(dir.path(), longName) + "/DataFork");
        BinderContents b;
        b.pIdxPath = dir.path();
        b.Load();
        ASSERT_EQ(b.model.pCIcnt, 13);
        const QString shown = QFile::decodeName(longName);
        EXPECT_TRUE(names(b).contains(shown));
        for (qint64 p = 1; p <= 13; ++p)
            EXPECT_TRUE(b.model.at(p).pict) << p;

        // Renamed and saved, it gets the new name; its data are the same.
        const qint64 n = names(b).indexOf(shown) + 1;
        b.model.pCItem[n].name = QStringLiteral("読める名前.pnlds");
        b.SaveBinder(false, false);
        EXPECT_TRUE(b.lastSaveReport.ok()) << b.lastSaveReport.failures.join('\n').toStdString();
        EXPECT_EQ(readRaw(QFile::encodeName(dir.filePath("読める名前.pnlds/DataFork"))), data);
        EXPECT_FALSE(nativename::list(dir.path()).contains(longName));
    }
}

// Deleted, it goes to the trash under a name that says it; a message about it quotes the
// document, never a path of the program's own.
TEST_F(BinderRawName, ALongNameIsDeletedAndQuotedAsTheDocument)
{
    const QByteArray longName = QByteArray(90, '\xff') + ".pnlds";
    const QByteArray raw = nativename::join(dir.path(), longName);
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    binder.Load();
    ASSERT_EQ(binder.model.pCIcnt, 1);
    select(1);
    binder.ItemDelete();
    binder.SaveBinder(false, false);
    EXPECT_TRUE(binder.lastSaveReport.ok()) << binder.lastSaveReport.failures.join('\n').toStdString();
    EXPECT_TRUE(nativename::list(dir.path()).isEmpty());

    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    binder.Load();
    select(1);
    ui->cautions.clear();
    BinderEntry &e = binder.model.pCItem[1];
    e.name = QString(300, QChar(u'長')) + QStringLiteral(".pnlds"); // no file may have it
    binder.SaveBinder(false, false);
    ASSERT_FALSE(binder.lastSaveReport.ok());
    EXPECT_FALSE(binder.lastSaveReport.failures.join('\n').contains(QStringLiteral("/proc/")));
    EXPECT_TRUE(nativename::list(dir.path()).contains(longName)); // back under its own name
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


// A board's save of such a document cut short between its two renames (a file system without
// an exchanging rename) leaves it at no name, where no listing would find it: opening the
// binder puts the newest complete contents back at the name's bytes and says so once.
TEST_F(BinderRawName, AnInterruptedSaveOfTheDocumentIsPutBackWhenTheBinderOpens)
{
    makeFolder();
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const QByteArray raw = nativename::join(dir.path(), kRawName);
    const QByteArray scratch = nativename::join(dir.path(), '.' + kRawName + ".saving-" + QByteArray::number(ended) + "-2");
    // The old contents stepped aside, the new ones (another document's data) complete beside them.
    ASSERT_EQ(::rename(raw.constData(), QByteArray(scratch + ".old").constData()), 0);
    makeRawDocument(kRawName, 4);
    const QByteArray fresh = readRaw(raw + "/DataFork");
    ASSERT_NE(fresh, dataFork);
    ASSERT_EQ(::rename(raw.constData(), scratch.constData()), 0);

    binder.Load();
    const QString shown = QFile::decodeName(kRawName);
    EXPECT_EQ(names(), (QStringList{"a.pnlds", shown, "c.pnlds"}));
    EXPECT_EQ(readRaw(raw + "/DataFork"), fresh);
    ASSERT_FALSE(ui->cautions.isEmpty());
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("前回の保存が途中で止まっていた書類を、元の場所に戻しました。"));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(shown));
    // Once the restored copy is in place its older copy goes: nothing can be put back twice.
    EXPECT_NE(::access(QByteArray(scratch + ".old").constData(), F_OK), 0);
    const qsizetype told = ui->cautions.size();
    binder.Load();
    EXPECT_EQ(ui->cautions.size(), told);
}
