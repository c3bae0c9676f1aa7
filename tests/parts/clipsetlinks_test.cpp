// Link parts read from their targets, and targets that have moved.
#include "clipsetfixture.h"

#include "common/userinteraction.h"
#include "parts/partentry.h"
#include "support/testutil.h"

#include <QTemporaryDir>

namespace pinloft::test {
namespace {

// Checks how LinkItemGet resolves link parts, whose entries carry a path while their content lives
// in the target it names. addLink appends such an entry as it stands after loading, and
// LinkItemGet then either reads the target or asks through the chooser, with a delete question
// following when no path comes back. Answers have to be queued before that call, because the
// fixture's chooser treats an empty queue as a cancelled dialog. The recorded requests, the
// cautions and pChanged show afterwards which way each link went.
struct ClipSetLinks : ClipSetFixture {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }

    // Entries count from 1, so after addPart pCIcnt is the index of the new entry. pChanged is
    // cleared last, so that a true value seen later comes from the call under test and not from
    // this setup.
    void addLink(const QString &kind, const QString &path)
    {
        addPart(kind, {}, path);
        PartEntry &e = palette.pCItem[palette.pCIcnt];
        // As read from a clip set: no content.
        e.item = PlistValue();
        e.pict.reset();
        palette.pChanged = false;
    }
};

TEST_F(ClipSetLinks, ExistingTargetsFillTheContentOfTheirKind)
{
    // Both CRLF and a lone CR have to come out as a single LF, which gives three lines.
    writeFile(file(QStringLiteral("a.txt")), "one\r\ntwo\rthree");
    QImage picture = solid(3, 2, 0xFF336699);
    picture.save(file(QStringLiteral("b.png")));
    // This target exists but does not decode. Its entry must stay without a picture, and no
    // chooser may open for it, since the file is not missing.
    writeFile(file(QStringLiteral("c.png")), "not a picture");
    addPart(QStringLiteral("text"), QStringLiteral("own"));
    addLink(QStringLiteral("textFile"), file(QStringLiteral("a.txt")));
    addLink(QStringLiteral("pictFile"), file(QStringLiteral("b.png")));
    addLink(QStringLiteral("pictFile"), file(QStringLiteral("c.png")));

    palette.LinkItemGet();

    EXPECT_EQ(partText(palette.pCItem[1].item), u"own");
    EXPECT_EQ(partText(palette.pCItem[2].item), u"one\ntwo\nthree");
    ASSERT_TRUE(palette.pCItem[3].pict);
    EXPECT_EQ(palette.pCItem[3].pict->size(), QSize(3, 2));
    EXPECT_FALSE(palette.pCItem[4].pict);
    EXPECT_TRUE(chooserRequests.isEmpty());
    EXPECT_FALSE(palette.pChanged);
}

TEST_F(ClipSetLinks, AMovedTargetIsChosenAgainAndReadAtOnce)
{
    writeFile(file(QStringLiteral("moved.txt")), "here");
    addLink(QStringLiteral("textFile"), file(QStringLiteral("gone.txt")));
    chooserAnswers.push_back(file(QStringLiteral("moved.txt")));

    palette.LinkItemGet();

    ASSERT_EQ(chooserRequests.size(), 1);
    EXPECT_EQ(chooserRequests[0].mode, PartsChooserRequest::Mode::OpenFile);
    EXPECT_EQ(chooserRequests[0].prompt,
              QStringLiteral("ファイルの所在が不明なので再選択して下さい。\n") + file(QStringLiteral("gone.txt")));
    // The same LinkItemGet call stores the chosen path and reads the file behind it, so no second
    // call is needed to fill the item.
    EXPECT_EQ(partText(palette.pCItem[1].path), file(QStringLiteral("moved.txt")));
    EXPECT_EQ(partText(palette.pCItem[1].item), u"here");
    EXPECT_TRUE(palette.pChanged) << "the new place is to be saved";
}

TEST_F(ClipSetLinks, TheQuestionNamesThePartAndTheMissingFileInsideTheDialog)
{
    addPart(QStringLiteral("text"), QStringLiteral("own"));
    addLink(QStringLiteral("pictFile"), file(QStringLiteral("gone.png")));
    addLink(QStringLiteral("textFile"), file(QStringLiteral("gone.txt")));
    // The text link is shown first; the questions still come in entry order.
    std::swap(palette.pCId[1], palette.pCId[3]);
    // No chooser answer is queued, so both choosers count as cancelled and each leads to one
    // caution.
    ui->cautionAnswers = {CautionCancel, CautionCancel};

    palette.LinkItemGet();

    ASSERT_EQ(chooserRequests.size(), 2);
    // After the swap pCId is {0, 3, 2, 1}: entry 2 stays at position 2 and entry 3 moves to
    // position 1. Entry order puts gone.png first, while the number in each text is the display
    // position, so 2 is named before 1.
    const struct {
        const char16_t *part;
        QString path;
    } expected[] = {{u"拡張クリップボードの2番目のアイテム（リンク（画像））", file(QStringLiteral("gone.png"))},
                    {u"拡張クリップボードの1番目のアイテム（リンク（テキスト））", file(QStringLiteral("gone.txt"))}};
    for (int i = 0; i < 2; ++i) {
        const QString subject = QString::fromUtf16(expected[i].part) + u'\n' + expected[i].path;
        EXPECT_EQ(chooserRequests[i].message, QStringLiteral("ファイルの所在が不明なので再選択して下さい。\n") + subject);
        EXPECT_EQ(ui->cautions[i].explanation, subject) << "the question after giving up";
    }
}

TEST_F(ClipSetLinks, AChosenPlaceIsKeptForTheNextStart)
{
    writeFile(file(QStringLiteral("moved.txt")), "here");
    addLink(QStringLiteral("textFile"), file(QStringLiteral("gone.txt")));
    palette.pDoc = file(QStringLiteral("Clips.fnkds"));
    // The package on disk names gone.txt at this point, so the reload below finds moved.txt only
    // if the new choice was written by the time CloseWin returns.
    ASSERT_TRUE(palette.SaveContent());
    chooserAnswers.push_back(file(QStringLiteral("moved.txt")));
    palette.LinkItemGet();
    palette.CloseWin();

    ClipSet next;
    // The copied chooser still captures this fixture, so a question from next would land in the
    // same chooserRequests. The one request expected below is the one palette made.
    next.chooser = palette.chooser;
    ASSERT_EQ(next.LoadContent(file(QStringLiteral("Clips.fnkds")), kCurrentPackageForm), ClipSetLoad::Loaded);
    next.LinkItemGet();
    EXPECT_EQ(chooserRequests.size(), 1) << "not asked again";
    EXPECT_EQ(partText(next.pCItem[1].item), u"here");
}

TEST_F(ClipSetLinks, GivingUpAsksWhetherToDeleteInEntryOrder)
{
    addLink(QStringLiteral("binder"), file(QStringLiteral("gone-folder")));
    addLink(QStringLiteral("pictFile"), file(QStringLiteral("gone.png")));
    ui->cautionAnswers = {CautionAction, CautionCancel};

    palette.LinkItemGet();

    ASSERT_EQ(chooserRequests.size(), 2);
    EXPECT_EQ(chooserRequests[0].mode, PartsChooserRequest::Mode::OpenFolder);
    EXPECT_EQ(chooserRequests[0].filter, u"special/folder");
    EXPECT_TRUE(chooserRequests[0].prompt.startsWith(u"フォルダーの所在が不明なので再選択して下さい。\n"));
    EXPECT_EQ(chooserRequests[1].mode, PartsChooserRequest::Mode::OpenFile);
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[0].message, u"アイテムを削除しますか？");
    EXPECT_EQ(ui->cautions[0].actionCaption, u"削除");
    EXPECT_EQ(ui->cautions[0].cancelCaption, u"今はしない");

    // Deletion changes the kind and leaves the entry in its slot, so the second link is still
    // entry 2.
    EXPECT_EQ(partKind(palette.pCItem[1]), u"del");
    EXPECT_EQ(partKind(palette.pCItem[2]), u"pictFile");
    EXPECT_EQ(partText(palette.pCItem[2].path), file(QStringLiteral("gone.png")));
    EXPECT_FALSE(palette.pCItem[2].pict);
    EXPECT_TRUE(palette.pChanged);
}

TEST_F(ClipSetLinks, TheChooserKeepsTheApplicationFromQuitting)
{
    addLink(QStringLiteral("textFile"), file(QStringLiteral("gone.txt")));
    bool disabled = false;
    palette.chooser = [&](const PartsChooserRequest &) -> std::optional<QString> {
        // The flag is sampled while the chooser is open, as it must be set only for that time and
        // be clear again once LinkItemGet returns.
        disabled = gAppMenuDsbl();
        return std::nullopt;
    };
    palette.LinkItemGet();
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(gAppMenuDsbl());
}

} // namespace
} // namespace pinloft::test
