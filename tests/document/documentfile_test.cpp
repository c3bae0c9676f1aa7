#include "common/filekinds.h"
#include "document/page/documentfile.h"
#include "document/archive/enigma.h"
#include "platform/binarystream.h"
#include "platform/forkbuilder.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace pinloft;
using Kind = DocumentFile::Kind;

namespace {

// The start of an oldest-format file: its scrambled header and an empty list.
QByteArray oldestStart()
{
    QByteArray bytes;
    BinaryWriter out(&bytes);
    out.writePString(Enigma::Encode("panel:a:b:c:3", Enigma::kStringKey).value_or(QByteArray()));
    out.writeInt32(0);
    return bytes;
}

// Finder info as a Mac copy's "._" header file keeps it: type, creator, then the flags, whose
// low byte holds the hidden-extension bit.
QByteArray finderInfo(const QByteArray &codes, bool hiddenExtension = false)
{
    QByteArray info = codes.leftJustified(8, '\0', true);
    info.append('\0');
    info.append(hiddenExtension ? '\x10' : '\0');
    return info;
}

class DocumentFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    void file(const QString &name, const QByteArray &bytes = "x") { ASSERT_TRUE(test::writeFile(path(name), bytes)); }
    void folder(const QString &name) { ASSERT_TRUE(QDir().mkpath(path(name))); }
    // The codes (and flags) of a file copied from a Mac, in its "._" header file.
    void sidecar(const QString &name, const QByteArray &info)
    {
        const QString at = QFileInfo(path(name)).dir().filePath("._" + QFileInfo(name).fileName());
        ASSERT_TRUE(test::writeFile(at, test::buildAppleDouble({}, info)));
    }
    QTemporaryDir dir;
};

TEST_F(DocumentFileTest, KindCodeAndDataFileOfEachForm)
{
    folder("Plan.pnlds");
    file("Plan.pnlds/DataFork");
    folder("Older.pnld");
    file("Older.pnld/Older"); // the data file named like its package, as older copies have it
    folder("Mac.PNLDS");
    file("Plain.pnlds", "a plain file under a bundle's name");
    file("Old.pnl", "container bytes");
    file("lost", oldestStart());
    file("codeless.pnl", oldestStart());
    file("coded", "container bytes");
    sidecar("coded", finderInfo("Pnl2qWv4"));
    file("typed.pnl", oldestStart());
    sidecar("typed.pnl", finderInfo("PanlqWv4"));
    file("Foreign", "x");
    sidecar("Foreign", finderInfo("Panlttxt"));
    const QByteArray containerStart = QByteArray("PnlfVol1") + QByteArray(4, '\0');
    file("marked", containerStart);
    file("marked.txt", containerStart);
    file("markedTyped", containerStart);
    sidecar("markedTyped", finderInfo("TEXTttxt"));
    file("Draft.2");
    file("notes.txt", "hello");
    file("Sheet.tbu");
    file("Clips.fnk");
    folder("Binder");
    file("Binder/Plan.pnl");

    struct Case {
        const char *name;
        Kind kind;
        qint64 code;
        const char *data; // relative to the folder; "" for none
    };
    const Case cases[] = {
        {"Plan.pnlds", Kind::CurrentBundle, kCurrentPackage, "Plan.pnlds/DataFork"},
        {"Older.pnld", Kind::OlderBundle, kOlderPackage, "Older.pnld/Older"},
        {"Mac.PNLDS", Kind::CurrentBundle, kCurrentPackage, ""},
        {"Plain.pnlds", Kind::CurrentBundle, kCurrentPackage, "Plain.pnlds"},
        // A ".pnl" name without codes: the opener's container check, though no list counts it.
        {"Old.pnl", Kind::ContainerFile, kNotDocument, "Old.pnl"},
        // Codes lost on the way: the header tells, and a ".pnl" name does not hide it.
        {"lost", Kind::OldestFile, kOldestSingleFile, "lost"},
        {"codeless.pnl", Kind::OldestFile, kOldestSingleFile, "codeless.pnl"},
        {"coded", Kind::ContainerFile, kOlderSingleFile, "coded"},
        {"typed.pnl", Kind::OldestFile, kOldestSingleFile, "typed.pnl"},
        // Name and codes lost, the container's mark tells, as the desktop's file-type rule
        // does; a name or codes that say something else have the last word.
        {"marked", Kind::ContainerFile, kNotDocument, "marked"},
        {"marked.txt", Kind::Text, kNotDocument, "marked.txt"},
        {"markedTyped", Kind::Text, kNotDocument, "markedTyped"},
        // The oldest type from another program: lists take it by its type, the opener does not.
        {"Foreign", Kind::Unknown, kOldestSingleFile, "Foreign"},
        {"Draft.2", Kind::Unknown, kNotDocument, "Draft.2"},
        {"notes.txt", Kind::Text, kNotDocument, "notes.txt"},
        {"Sheet.tbu", Kind::Table, kNotDocument, "Sheet.tbu"},
        {"Clips.fnk", Kind::ClipSet, kNotDocument, "Clips.fnk"},
        {"Binder", Kind::BinderFolder, kNotDocument, "Binder/Plan.pnl"},
    };
    for (const Case &c : cases) {
        const DocumentFile f = DocumentFile::of(path(c.name));
        EXPECT_EQ(f.kind, c.kind) << c.name;
        EXPECT_EQ(f.documentCode, c.code) << c.name;
        if (*c.data)
            EXPECT_EQ(f.dataFile.value_or("none"), path(c.data)) << c.name;
        else
            EXPECT_FALSE(f.dataFile) << c.name;
    }
}

TEST_F(DocumentFileTest, PathNameCodesAndDisplayNameAreTakenOnce)
{
    folder("Sub");
    file("Sub/Plan.pnl", "x");
    sidecar("Sub/Plan.pnl", finderInfo("Pnl2qWv4", true));
    const DocumentFile f = DocumentFile::of(dir.path() + "/Sub/./../Sub/Plan.pnl");
    EXPECT_EQ(f.path, path("Sub/Plan.pnl"));
    EXPECT_EQ(f.name, "Plan.pnl");
    EXPECT_EQ(f.body, "Plan");
    EXPECT_EQ(f.extension, "pnl");
    EXPECT_EQ(f.macType, "Pnl2");
    EXPECT_EQ(f.macCreator, "qWv4");
    EXPECT_TRUE(f.extensionHidden);
    EXPECT_EQ(f.displayName, "Plan");
    EXPECT_TRUE(f.isFile && f.exists && !f.isDir);

    // Digits are no extension, so nothing is hidden from such a name.
    file("Draft.2");
    sidecar("Draft.2", finderInfo("", true));
    EXPECT_EQ(DocumentFile::of(path("Draft.2")).displayName, "Draft.2");

    // A folder keeps no codes in its Finder info, only flags.
    folder("Shown.pnlds");
    sidecar("Shown.pnlds", finderInfo("Pnl2qWv4", true));
    const DocumentFile bundle = DocumentFile::of(path("Shown.pnlds"));
    EXPECT_TRUE(bundle.macType.isEmpty());
    EXPECT_EQ(bundle.kind, Kind::CurrentBundle);
    EXPECT_EQ(bundle.displayName, "Shown");
}

TEST_F(DocumentFileTest, EmptyAndMissingPaths)
{
    const DocumentFile none = DocumentFile::of(QString());
    EXPECT_TRUE(none.path.isEmpty());
    EXPECT_EQ(none.kind, Kind::Unknown);
    EXPECT_FALSE(none.isDocument());

    const DocumentFile gone = DocumentFile::of(path("gone.pnlds"));
    EXPECT_FALSE(gone.exists);
    EXPECT_TRUE(gone.canonical.isEmpty());
    EXPECT_EQ(gone.displayName, "gone.pnlds");
    EXPECT_TRUE(gone.bundleName());
}

} // namespace
