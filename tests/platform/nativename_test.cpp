#include "platform/nativename.h"
#include "platform/filetree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pinloft {
namespace {

// A held item follows its renames within its folder, and stops naming anything once it has
// left the folder or another item took its name; its folder is the real one, whatever the
// handle's path says.
TEST(NativeNameHeld, FollowsRenamesInItsFolderAndNothingElse)
{
    QTemporaryDir dir;
    const auto raw = [&](const QByteArray &name) { return nativename::join(dir.path(), name); };
    const QByteArray first("\x8f\x91\x97\xde.pnlds"); // Shift_JIS
    const QByteArray second = QByteArray(90, '\xff') + ".pnlds";
    ASSERT_EQ(::mkdir(raw(first).constData(), 0755), 0);

    nativename::Held held(raw(first));
    ASSERT_TRUE(held.valid());
    EXPECT_TRUE(nativename::isHeldPath(held.path()));
    EXPECT_EQ(held.name(), first);
    EXPECT_EQ(nativename::folderOf(held.path()), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(nativename::folderOf(held.path() + "/DataFork"), held.path());

    ASSERT_EQ(::rename(raw(first).constData(), raw(second).constData()), 0);
    EXPECT_EQ(held.name(), second);
    EXPECT_EQ(held.readableName().toUtf8().size(), 255);

    // Moved out of the folder, another in its place, then gone: nothing, and the name it was
    // opened by.
    ASSERT_TRUE(QDir(dir.path()).mkdir("away"));
    ASSERT_EQ(::rename(raw(second).constData(), raw("away/" + second).constData()), 0);
    ASSERT_EQ(::mkdir(raw(second).constData(), 0755), 0);
    EXPECT_EQ(held.name(), std::nullopt);
    ASSERT_TRUE(filetree::removeTree(dir.filePath("away")));
    EXPECT_EQ(held.name(), std::nullopt);
    EXPECT_EQ(held.readableName(), QFile::decodeName(first));
    filetree::removeTree(dir.path()); // Qt's removal does not see the raw names
}

} // namespace
} // namespace pinloft
