/*
 * Makes small files and folders on disk and checks what the program takes them for: a current or
 * older document package, an older single-file document, text, a picture or none of these. The
 * fixture's helpers create each entry, add a type or creator code where the test gives one, and
 * hand back its path for the function under test. Each test has its own temporary folder, so names
 * can repeat between tests.
 */
#include "common/filekinds.h"
#include "common/typecodes.h"
#include "xattrprobe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::FolderItemEx;

class FileKinds : public ::testing::Test {
protected:
    // The content is the same single byte for each file, so only the name and the codes can make a
    // difference. A code left empty is not written at all.
    QString file(const QString &name, const QString &type = {}, const QString &creator = {})
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeFile(path, "x"));
        if (!type.isEmpty())
            gSetType(path, type);
        if (!creator.isEmpty())
            gSetCreator(path, creator);
        return path;
    }
    QString folder(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    void needCodes()
    {
        if (!test::hasUserXattrs(QDir(dir.path())))
            GTEST_SKIP() << "no user extended attributes on this file system";
    }
    QTemporaryDir dir{QDir::homePath() + "/kindsXXXXXX"};
};

TEST_F(FileKinds, PackagesByExtension)
{
    EXPECT_EQ(gGetFileType(folder("Board.pnlds")), kCurrentPackage);
    EXPECT_EQ(gGetFileType(folder("Board.pnld")), kOlderPackage);
    EXPECT_EQ(gGetFileType(folder("Mac.PNLDS")), kCurrentPackage);
    // The extension decides here: a plain file named like a package gets the package kind too.
    EXPECT_EQ(gGetFileType(file("Plain.pnlds")), kCurrentPackage);
    EXPECT_EQ(gGetFileType(file("Board.pnl")), kNotDocument);
    EXPECT_EQ(gGetFileType(folder("Board.pnlds.3")), kNotDocument);
    EXPECT_EQ(gGetFileType(dir.filePath("missing")), kNotDocument);

    EXPECT_TRUE(gEvaluateBundle(folder("Memo.pnlds")));
    EXPECT_TRUE(gEvaluateBundle(folder("Memo.pnld")));
    // A path ending in a slash names the folder made two checks earlier and gives the same answer.
    EXPECT_TRUE(gEvaluateBundle(dir.filePath("Memo.pnlds/")));
    EXPECT_FALSE(gEvaluateBundle(folder("Memo.2")));
    EXPECT_FALSE(gEvaluateBundle(folder("Memo")));
    EXPECT_FALSE(gEvaluateBundle(folder("Memo.pnl")));
}

TEST_F(FileKinds, SingleFileDocumentsByMacType)
{
    needCodes();
    EXPECT_EQ(gGetFileType(file("Board", "Pnl2")), kOlderSingleFile);
    EXPECT_EQ(gGetFileType(file("Board.pnl", "Panl")), kOldestSingleFile);
    // The same name without a code is kNotDocument in the test above; the type code outranks it.
    EXPECT_EQ(gGetFileType(file("Board.pnlds.3", "Pnl2")), kOlderSingleFile);
    EXPECT_EQ(gGetFileType(file("Other", "TEXT")), kNotDocument);
}

TEST_F(FileKinds, MatchByCodesOrOlderExtension)
{
    // This file has no codes, so its extension pnl speaks for it, and it stands for the type Pnl2
    // but not for Panl.
    const QString old = file("Old.pnl");
    EXPECT_TRUE(gFileMatch(old, "qWv4", "Pnl2"));
    EXPECT_FALSE(gFileMatch(old, "qWv4", "Panl"));
    EXPECT_FALSE(gFileMatch(file("Old"), "qWv4", "Pnl2"));
    EXPECT_FALSE(gFileMatch(file("Old.2"), "qWv4", "Pnl2"));

    needCodes();
    EXPECT_TRUE(gFileMatch(file("Coded", "Panl", "qWv4"), "qWv4", "Panl"));
    // Type and creator must both agree: a wrong or absent creator fails even when the type fits.
    EXPECT_FALSE(gFileMatch(file("WrongCreator", "Panl", "ttxt"), "qWv4", "Panl"));
    EXPECT_FALSE(gFileMatch(file("TypeOnly", "Panl"), "qWv4", "Panl"));
    // A Mac type says what the file is, whatever its name.
    const QString oldest = file("Oldest.pnl", "Panl", "qWv4");
    EXPECT_FALSE(gFileMatch(oldest, "qWv4", "Pnl2"));
    EXPECT_TRUE(gFileMatch(oldest, "qWv4", "Panl"));
}

TEST_F(FileKinds, TextAndPictureFiles)
{
    struct Case {
        const char *name;
        bool text, picture;
    };
    const Case byName[] = {
        {"a.txt", true, false},   {"a.TXT", true, false},   {"a.html", true, false},
        {"a.rtf", true, false},   {"a.xml", true, false},   {"a.png", false, true},
        {"a.jpeg", false, true},  {"a.gif", false, true},   {"a.tiff", false, true},
        {"a.pct", false, true},   {"a.pnl", false, false},  {"a", false, false},
        {"a.txt.2", false, false}, {"txt", false, false},
    };
    // Both functions see each file, so a text name is also shown to be no picture, and the other
    // way round.
    for (const Case &c : byName) {
        const QString path = file(c.name);
        EXPECT_EQ(gEvaluateTextFile(path), c.text) << c.name;
        EXPECT_EQ(gEvaluatePictFile(path), c.picture) << c.name;
    }

    needCodes();
    EXPECT_TRUE(gEvaluateTextFile(file("Readme", "TEXT")));
    EXPECT_TRUE(gEvaluatePictFile(file("Scan", "8BPS")));
    EXPECT_TRUE(gEvaluatePictFile(file("Old picture", "PICT")));
    EXPECT_FALSE(gEvaluatePictFile(file("Readme2", "TEXT")));
}
