// The palette's file commands keep what the user has: a cancelled Save As writes nothing,
// Open asks before unsaved parts go, and parts from an older clip set elsewhere do not replace
// the default clip set at quit without a question.
#include "clipsetfixture.h"

#include "common/userinteraction.h"
#include "document/draw/partthumb.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace pinloft::test {
namespace {

using ClipSetFaults = ClipSetFixture;

TEST_F(ClipSetFaults, CancelledSaveAsWritesNothing)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.fnkds"));
    palette.pDoc = kept;
    addPart(QStringLiteral("text"), QStringLiteral("a"));
    chooserAnswers.push_back(std::nullopt);
    palette.SaveFile(true);
    EXPECT_FALSE(QFileInfo::exists(kept));

    chooserAnswers.push_back(dir.filePath(QStringLiteral("named")));
    palette.SaveFile(true);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("named.fnkds"))).isDir());
}

TEST_F(ClipSetFaults, OpenAsksBeforeUnsavedPartsGo)
{
    QTemporaryDir dir;
    ClipSet other;
    other.MakeItem(QStringLiteral("text"), 0, 0, 10, 10, 0, 0, false, false, QStringLiteral("other"), {},
                   std::nullopt, 0, {}, std::nullopt, false, {}, 0, std::nullopt);
    other.pDoc = dir.filePath(QStringLiteral("other.fnkds"));
    ASSERT_TRUE(other.SaveContent());

    addPart(QStringLiteral("text"), QStringLiteral("mine"));
    ui->cautionAnswers.push_back(CautionCancel);
    chooserAnswers.push_back(*other.pDoc);
    palette.OpenFile();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(palette.pCIcnt, 1);
    EXPECT_TRUE(chooserRequests.isEmpty());

    ui->cautionAnswers.push_back(CautionAction);
    palette.OpenFile();
    EXPECT_EQ(partText(palette.pCItem[1].item), QStringLiteral("other"));
}

TEST_F(ClipSetFaults, OlderPartsDoNotSilentlyReplaceTheDefault)
{
    ClipSet defaults;
    defaults.MakeItem(QStringLiteral("text"), 0, 0, 10, 10, 0, 0, false, false, QStringLiteral("default"), {},
                      std::nullopt, 0, {}, std::nullopt, false, {}, 0, std::nullopt);
    ASSERT_TRUE(defaults.SaveContent());
    ASSERT_TRUE(QFileInfo::exists(ClipSet::defaultClipSetPath()));
    const QDateTime written = QFileInfo(ClipSet::defaultClipSetPath()).lastModified();

    palette.pOlderSource = QStringLiteral("/elsewhere/Old.fnkd");
    addPart(QStringLiteral("text"), QStringLiteral("older"));
    ui->cautionAnswers.push_back(CautionCancel);
    palette.CloseWin();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(QFileInfo(ClipSet::defaultClipSetPath()).lastModified(), written);
}

TEST(PartThumbnail, OneRuleForEverySize)
{
    struct Case {
        qint64 w, h;
        QRect box;
    } cases[] = {
        {120, 90, {0, 0, 40, 30}}, {100, 64, {0, 2, 40, 25}}, {400, 100, {0, 10, 40, 10}},
        {60, 180, {15, 0, 10, 30}}, {50, 200, {16, 0, 7, 30}}, {200, 100, {0, 5, 40, 20}},
        // Sizes outside 1..32767 are taken at the nearest bound, never an empty or outside box.
        {0, 0, {5, 0, 30, 30}}, {-5, 10, {18, 0, 3, 30}}, {100000, 1, {0, 14, 40, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(partThumbnailBox(c.w, c.h), c.box) << c.w << "x" << c.h;
}

} // namespace
} // namespace pinloft::test
