// Binder folders made to hurt: FIFOs and device links where the scan reads files, and a
// settings file whose prefix would name a file outside the folder. The scan must come back
// (ctest's time limit catches a hang) and nothing may be written outside the binder.
#include "binderfixture.h"

#include "binder/binderprefform.h"
#include "common/appsettings.h"
#include "binder/binderscan.h"
#include "platform/container.h"
#include "support/testutil.h"

#include <QFile>

using namespace pinloft;
using pinloft::test::BinderFixture;

namespace {

class BinderHostile : public BinderFixture
{
protected:
    void SetUp() override
    {
        BinderFixture::SetUp();
        gAppSettings().gPrefS[prefS::BinderHidePrefix] = "_"; // the default prefix
    }

    // Puts a FIFO, or a link to /dev/zero, at the path.
    static void plant(const QString &path, bool fifo)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(fifo ? test::makeFifo(path) : QFile::link("/dev/zero", path)) << path.toStdString();
    }
};

TEST_F(BinderHostile, FifoOrDeviceWhereFilesAreReadNeverHolds)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "/dev/zero");
        QTemporaryDir folder;
        const QDir d(folder.path());
        plant(d.filePath("a.pnlds/PICT/1127.png"), fifo); // preview
        plant(d.filePath("b.pnld/DataFork"), fifo);       // data file of a container document
        plant(d.filePath("._c.pnl"), fifo);                // sidecar with the resource fork
        ASSERT_TRUE(test::writeFile(d.filePath("c.pnl"), "x"));
        plant(d.filePath("_pref"), fifo);                  // binder settings
        plant(d.filePath("d"), fifo);                      // a file of unknown kind

        BinderContents b;
        b.pIdxPath = folder.path();
        b.Load();
        QStringList listed;
        for (qint64 p = 1; p <= b.model.pCIcnt; ++p)
            listed.append(b.model.at(p).name);
        EXPECT_EQ(listed, (QStringList{"a.pnlds", "b.pnld"}));
        EXPECT_FALSE(b.model.pCItem[1].pict);
        EXPECT_TRUE(gBinderPreview(d.filePath("a.pnlds")).isNull());

        container::OpenStatus status = container::OpenStatus::Ok;
        EXPECT_FALSE(container::Volume::open(d.filePath("b.pnld/DataFork"), &status));
        EXPECT_EQ(status, container::OpenStatus::Missing);
    }
}

TEST_F(BinderHostile, ContainerEntryPastTheFileEndIsRefused)
{
    const QString path = dir.filePath("v");
    ASSERT_TRUE(container::write(path, {{"pref", QByteArray(100, 'p')}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 1)); // the last byte of the entry is gone
    file.close();
    container::OpenStatus status = container::OpenStatus::Ok;
    EXPECT_FALSE(container::Volume::open(path, &status));
    EXPECT_EQ(status, container::OpenStatus::Damaged);

    ASSERT_TRUE(container::write(path, {{"pref", QByteArray(100, 'p')}}));
    const std::optional<container::Volume> volume = container::Volume::open(path);
    ASSERT_TRUE(volume);
    ASSERT_TRUE(QFile::resize(path, 50)); // shortened after the index was read
    EXPECT_FALSE(volume->child("pref"));
}

// Line 2 of the settings file names the settings file itself; a prefix that is no plain name
// is replaced by the default, the user is told once, and the next save stays in the folder.
TEST_F(BinderHostile, PrefixThatLeadsOutOfTheFolderIsReplaced)
{
    const QTemporaryDir outside;
    for (const QString &bad : {QString(outside.path() + "/"), QString("../"), QString(".."), QString("a/b")}) {
        SCOPED_TRACE(bad.toStdString());
        ASSERT_TRUE(test::writeFile(dir.filePath("_pref"), ("0\t0\t0\t0\n" + bad + "\nFont\n12\n255\n").toUtf8()));
        const qsizetype told = ui->cautions.size();
        binder.Load();
        binder.Load(); // a reload says nothing more
        EXPECT_EQ(binder.settings.pPrefix, "_");
        ASSERT_EQ(ui->cautions.size(), told + 1);
        EXPECT_EQ(ui->cautions.last().message, "非表示とする書類の先頭文字「" + bad + "」は使えません。");
        binder.pChanged3 = true;
        EXPECT_TRUE(binder.SavePref({}));
        EXPECT_TRUE(QDir(outside.path()).isEmpty());
        EXPECT_EQ(onDisk(), QStringList{"_pref"});
    }
    for (const QString &good : {QString("#"), QString(""), QString("._")})
        EXPECT_TRUE(gBinderPrefixUsable(good));

    // The settings dialog takes one character: "/" is refused there too.
    BinderPrefForm form = FillPrefForm(binder.settings);
    form.prefix = "/";
    binder.ApplyPrefForm(form);
    EXPECT_EQ(binder.settings.pPrefix, "_");
    EXPECT_EQ(ui->cautions.last().message, "非表示とする書類の先頭文字「/」は使えません。");
}

} // namespace
