// Putting an export's scratch folder in place: the new files arrive whole, whatever else the
// user keeps in the target's folders stays, a link in the way is refused and never followed.
#include "document/export/exportplace.h"

#include "platform/disklog.h"
#include "support/steporder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace pinloft;

namespace {

// Creates missing parent folders and replaces old content. It returns void because ASSERT_TRUE
// needs that, and a failure leaves only this helper, not the calling test. The file closes on
// return, so the bytes can be read back at once.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A scratch folder beside the target holding a page, its pictures and a binder-like document
// folder with pictures of its own.
struct Site {
    // Declared first because scratch and target are built from its path; it removes the whole tree
    // when the Site goes.
    QTemporaryDir dir;
    QDir scratch{dir.filePath(".page.html.export-test")};
    QDir target{dir.filePath("site")};

    // Paths relative to either folder: the constructor fills scratch from them and expectNewFiles
    // looks for them in target. A test also uses the list to tell replaced files from kept ones.
    static inline const QStringList kWritten{"page.html", "image/bg0001.jpg", "image/bg0002.jpg", "0001/p0001.html",
                                             "0001/image/p0001.jpg"};

    // Each file contains its own name, such as "new image/bg0001.jpg", so two files put in each
    // other's place would be noticed.
    Site()
    {
        QDir().mkpath(target.path());
        for (const QString &name : kWritten)
            put(scratch.filePath(name), "new " + name.toUtf8());
    }

    // Runs prepare and then commit, with nothing in between. No value means the files are in
    // place; a caution means the placement was refused.
    std::optional<HtmlCaution> place()
    {
        ExportPlacement placement(scratch, target, "page.html");
        placement.prepare();
        return placement.commit();
    }

    void expectNewFiles() const
    {
        for (const QString &name : kWritten)
            EXPECT_EQ(read(target.filePath(name)), "new " + name.toUtf8()) << name.toStdString();
    }
};

// One starting state of the target. The name becomes the suffix of the test name, so it must be
// unique and made of letters, digits or underscores, as GoogleTest requires.
struct OldSite {
    const char *name;
    std::vector<std::pair<const char *, const char *>> files; // what the target holds before
    std::vector<const char *> folders;                         // empty folders it holds before
};

// Has no set-up of its own; it ties the OldSite parameter to the test below.
class ExportPlacementOver : public testing::TestWithParam<OldSite>
{
};

TEST_P(ExportPlacementOver, PutsTheNewFilesAndKeepsEverythingElse)
{
    Site site;
    for (const auto &[path, bytes] : GetParam().files)
        put(site.target.filePath(path), bytes);
    for (const char *folder : GetParam().folders)
        QDir().mkpath(site.target.filePath(folder));
    // The old files must be there before this call, as the placement has to deal with them.
    ASSERT_FALSE(site.place());
    site.expectNewFiles();
    for (const auto &[path, bytes] : GetParam().files) {
        // Old files that share a name with a new one are skipped, since expectNewFiles has already
        // checked them. In the larger export, image/bg0001.jpg is replaced while image/bg0099.jpg
        // must still read "old 99".
        if (!Site::kWritten.contains(QString::fromUtf8(path)))
            EXPECT_EQ(read(site.target.filePath(path)), bytes) << path;
    }
    for (const char *folder : GetParam().folders)
        EXPECT_TRUE(QFileInfo(site.target.filePath(folder)).isDir()) << folder;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportPlacementOver,
    testing::Values(
        OldSite{"Nothing", {}, {}},
        OldSite{"TheSameNames", {{"page.html", "old"}, {"image/bg0001.jpg", "old"}, {"0001/image/p0001.jpg", "old"}}, {}},
        OldSite{"PicturesOfALargerExport", {{"image/bg0001.jpg", "old"}, {"image/bg0099.jpg", "old 99"},
                                            {"0001/image/p0002.jpg", "old p2"}, {"0001/t0001.html", "old text"}}, {}},
        OldSite{"FilesOfTheUser", {{"notes.txt", "mine"}, {"image/logo.png", "mine too"}}, {}},
        // Folders the export does not make: the new files go in one by one beside them.
        OldSite{"FoldersOfTheUser", {{"image/mine/keep.txt", "kept"}, {"0001/drafts/a.txt", "draft"}},
                {"image/empty"}}),
    [](const testing::TestParamInfo<OldSite> &info) { return std::string(info.param.name); });

// One link in the way stops the whole placement: page.html does not lie under the linked folder,
// yet it must keep its old text too.
TEST(ExportPlacement, RefusesALinkInPlaceOfAFolderAndMovesNothing)
{
    Site site;
    // Starts empty, so a single entry in it afterwards proves that something was written through
    // the link.
    QTemporaryDir elsewhere;
    put(site.target.filePath("page.html"), "old page");
    ASSERT_TRUE(QFile::link(elsewhere.path(), site.target.filePath("image")));
    const std::optional<HtmlCaution> refused = site.place();
    ASSERT_TRUE(refused);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "wrote through the link";
    EXPECT_EQ(read(site.target.filePath("page.html")), "old page");
    EXPECT_TRUE(QFileInfo(site.target.filePath("image")).isSymLink());
}

// The steps are called one by one here, because place() leaves no gap between them. The late file
// arrives after prepare, so commit cannot rely on what the folder held at that time.
TEST(ExportPlacement, KeepsAFileThatAppearedInTheOldFolderMeanwhile)
{
    Site site;
    put(site.target.filePath("image/bg0001.jpg"), "old");
    ExportPlacement placement(site.scratch, site.target, "page.html");
    placement.prepare();
    put(site.target.filePath("image/late.txt"), "saved meanwhile");
    ASSERT_FALSE(placement.commit());
    site.expectNewFiles();
    EXPECT_EQ(read(site.target.filePath("image/late.txt")), "saved meanwhile");
}

TEST(ExportPlacement, AFolderKeepsThePermissionsTheUserGaveIt)
{
    Site site;
    put(site.target.filePath("image/bg0001.jpg"), "old");
    // These flags add up to 0750. A folder newly made under the common umask 022 would have 0755,
    // so a replacement that lost the user's setting would show.
    ASSERT_TRUE(QFile::setPermissions(site.target.filePath("image"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup));
    ASSERT_FALSE(site.place());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(site.target.filePath("image")).constData(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permission bits, with set-id
    // and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

// The page is moved after its pictures, and the folders' entries reach the disk after the last
// move.
TEST(ExportPlacement, MovesThePageLastAndFlushesTheFoldersAfterIt)
{
    Site site;
    put(site.target.filePath("image/bg0001.jpg"), "old");
    // Must exist before place() runs, so that it records the steps of the placement.
    durable::DiskLog log;
    ASSERT_FALSE(site.place());
    const test::StepOrder order{log.events()};
    const QString top = QDir::cleanPath(site.target.path());
    const int page = order.last(durable::DiskStep::Rename, top + "/page.html");
    ASSERT_GE(page, 0);
    // The last rename of any path is the page's own, so nothing moves after it. A page that is
    // visible under its name therefore has its pictures beside it.
    EXPECT_EQ(order.last(durable::DiskStep::Rename), page);
    // Comparing the first flush of a folder with the page's move puts the later flushes after it
    // as well. A rename is lasting only once the folder's entries are flushed.
    EXPECT_GT(order.first(durable::DiskStep::FolderFlush, top), page);
    EXPECT_GT(order.first(durable::DiskStep::FolderFlush, top + "/image"), page);
}

} // namespace
