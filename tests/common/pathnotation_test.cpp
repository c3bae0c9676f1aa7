/*
 * Checks the conversion between colon paths and POSIX paths from tables of pairs, in both
 * directions. The first part of a colon path (Disk, root) is dropped on the way to POSIX, and root
 * is put there on the way back.
 */
#include "common/pathnotation.h"

#include <gtest/gtest.h>

using namespace pinloft;

TEST(PathNotation, ColonPathsToPosix)
{
    const struct {
        const char *colon;
        const char *posix;
    } cases[] = {
        {"", ""},
        {"Disk:Users:taro:memo.pnld", "/Users/taro/memo.pnld"},
        {"Disk:書類:メモ 1.txt", "/書類/メモ 1.txt"},
        {"Disk:Users:taro:Folder:", "/Users/taro/Folder"},  // a folder's trailing ":"
        {"Disk:", "/"},
        {"Disk", "/"},
        {"Disk:a/b:c", "/a:b/c"},  // "/" inside a name
        {"/home/taro/memo.pnld", "/home/taro/memo.pnld"},  // already POSIX
        {"/home/taro/../memo", "/home/memo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colon);
        EXPECT_EQ(asAbsPosix(QString::fromUtf8(c.colon)), QString::fromUtf8(c.posix));
    }
}

TEST(PathNotation, PosixToColonPathsAndBack)
{
    const struct {
        const char *posix;
        const char *colon;
    } cases[] = {
        {"/home/taro/memo.pnld", "root:home:taro:memo.pnld"},
        {"/home/taro/日本語/", "root:home:taro:日本語"},
        {"/", "root:"},
        {"/a:b/c", "root:a/b:c"},  // ":" inside a name
        {"/a/./b//c", "root:a:b:c"},
        {"relative/path", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.posix);
        const QString colon = asPosixAbs(QString::fromUtf8(c.posix));
        EXPECT_EQ(colon, QString::fromUtf8(c.colon));
        // A relative or empty path gives an empty result, so there is nothing to turn back.
        if (!colon.isEmpty()) {
            // Compared with the cleaned path, not the original text: /a/./b//c becomes root:a:b:c
            // and returns as /a/b/c.
            EXPECT_EQ(asAbsPosix(colon), asAbsPosix(QString::fromUtf8(c.posix)));
        }
    }
}
