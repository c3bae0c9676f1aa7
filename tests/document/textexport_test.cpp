/*
 * Checks the export of text cards to a plain text file in two layers. The first tests hand a
 * page's slots and slot count to buildTextExport and compare the bytes and the list of lost
 * characters it returns. The command tests run SaveExportTxt on a whole page, with chooserAnswer
 * and the answer queues on ui standing for what the user picks. What the command asked piles up in
 * requests, ui->rowRequests and ui->cautions, so a count later in a test includes the earlier
 * steps unless the test clears the list.
 */
#include "document/export/textexport.h"

#include "common/appsettings.h"
#include "document/page/exportfile.h"

#include "exportfixture.h"
#include "pagetesthost.h"
#include "support/testutil.h"
#include "support/treesnapshot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Puts the high byte of each UTF-16 unit first and adds no byte order mark, so cases that expect
// the mark prepend FE FF themselves. "A" gives 00 41 and "あ" (U+3042) gives 30 42.
QByteArray utf16(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// Two text cards, "A" and "あ", then a picture card in the last slot.
ExportDoc twoCards()
{
    ExportDoc d;
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("A"));
    d.card(QStringLiteral("text"), 60, 0, 50, 50, QStringLiteral("あ"));
    d.card(QStringLiteral("pict"), 0, 60, 50, 50);
    return d;
}

} // namespace

// Encodings x extras x line ends give exact bytes. The picture card in the last slot leaves the
// second card followed by an empty line.
TEST(TextExportTest, EncodingsExtrasAndLineEndsGiveExactBytes)
{
    const ExportDoc d = twoCards();
    struct Case {
        qint64 index, extras;
        QString lineEnd;
        QByteArray bytes;
    };
    // A text is closed by one line end, and a second one follows when another slot comes after it.
    // The bytes 82 A0 are あ in Shift-JIS.
    const QByteArray sjisA = "A\n\n\x82\xA0\n\n";
    // Extras act as two bits: 1 puts the byte order mark in front, 2 the XML declaration, 3 both
    // with the mark first. Shift-JIS, JIS and EUC ignore them. One literal is split after the mark
    // because a hex escape takes in all hex digits that follow, so \xBFA would be read as a single
    // value. JIS needs an escape into the two-byte set before あ and one back to ASCII before the
    // line ends.
    const QList<Case> cases{
        {TextExportDefault, 0, QStringLiteral("\n"), sjisA},
        {TextExportShiftJis, 3, QStringLiteral("\n"), sjisA}, // no marks outside UTF-8 and UTF-16
        {TextExportShiftJis, 0, QStringLiteral("\r\n"), "A\r\n\r\n\x82\xA0\r\n\r\n"},
        {TextExportUtf8, 0, QStringLiteral("\n"), "A\n\n\xE3\x81\x82\n\n"},
        {TextExportUtf8, 1, QStringLiteral("\r"), "\xEF\xBB\xBF" "A\r\r\xE3\x81\x82\r\r"},
        {TextExportUtf8, 2, QStringLiteral("\n"), "<?xml encoding=\"UTF-8\"?>\nA\n\n\xE3\x81\x82\n\n"},
        {TextExportUtf8, 3, QStringLiteral("\n"), "\xEF\xBB\xBF<?xml encoding=\"UTF-8\"?>\nA\n\n\xE3\x81\x82\n\n"},
        {TextExportUtf16, 0, QStringLiteral("\n"), utf16(QStringLiteral("A\n\nあ\n\n"))},
        {TextExportUtf16, 1, QStringLiteral("\r\n"), "\xFE\xFF" + utf16(QStringLiteral("A\r\n\r\nあ\r\n\r\n"))},
        {TextExportUtf16, 2, QStringLiteral("\n"),
         utf16(QStringLiteral("<?xml encoding=\"UTF-16\"?>\nA\n\nあ\n\n"))},
        {TextExportUtf16, 3, QStringLiteral("\n"),
         "\xFE\xFF" + utf16(QStringLiteral("<?xml encoding=\"UTF-16\"?>\nA\n\nあ\n\n"))},
        {TextExportJis, 2, QStringLiteral("\n"), "A\n\n\x1B$B$\"\x1B(B\n\n"},
        {TextExportEuc, 1, QStringLiteral("\n"), "A\n\n\xA4\xA2\n\n"},
        {99, 0, QStringLiteral("\n"), sjisA}, // unknown indices write Shift-JIS
    };
    for (const Case &c : cases) {
        const TextExportFile file = buildTextExport(d.page.pCItem, d.page.pCIcnt, c.index, c.extras, c.lineEnd);
        EXPECT_EQ(file.bytes, c.bytes) << "index " << c.index << " extras " << c.extras;
        // A and あ exist in all the encodings of the table, so a loss reported here would be a
        // false one.
        EXPECT_TRUE(file.losses.isEmpty());
    }
}

TEST(TextExportTest, BodyFollowsTheSlotsNotTheCards)
{
    ExportDoc d;
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("A"));
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("B"));
    // Captures the document by reference, so a call exports whatever cards have been added up to
    // that point.
    const auto body = [&d] {
        return buildTextExport(d.page.pCItem, d.page.pCIcnt, TextExportUtf8, 0, QStringLiteral("\n")).bytes;
    };
    EXPECT_EQ(body(), "A\n\nB\n");
    // The "del" slot adds no text of its own, but B is no longer in the last slot and so gains its
    // empty line.
    d.card(QStringLiteral("del"), 0, 0, 50, 50, QStringLiteral("gone"));
    EXPECT_EQ(body(), "A\n\nB\n\n");
    // Empty, locked and hidden cards all take part; other kinds do not.
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QString());
    d.card(QStringLiteral("textFile"), 0, 0, 50, 50, QStringLiteral("linked"));
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("L")).locked = true;
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("H")).gno = 7;
    // Traced by slot after B: the empty text gives its line end and the empty line, textFile gives
    // nothing, L gives "L\n\n", and H, being last, gives "H\n" alone.
    EXPECT_EQ(body(), "A\n\nB\n\n\n\nL\n\nH\n");
    // The styled text wins over the plain text; without it the plain text is taken.
    d.styledCard(0, 0, 50, 50, QStringLiteral("styled")).item = QStringLiteral("plain");
    // H was last before and had one line end; the new card after it is what adds the second.
    EXPECT_TRUE(body().endsWith("H\n\nstyled\n"));
    EXPECT_FALSE(SaveExportTxtExist(ExportDoc().page));
    EXPECT_TRUE(SaveExportTxtExist(d.page));
}

TEST(TextExportTest, CharactersTheEncodingCannotHoldAreCountedPerCard)
{
    ExportDoc d;
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("漢字"));
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("한국 😀?"));
    for (const qint64 index : {TextExportShiftJis, TextExportJis, TextExportEuc}) {
        const TextExportFile file = buildTextExport(d.page.pCItem, d.page.pCIcnt, index, 0, QStringLiteral("\n"));
        ASSERT_EQ(file.losses.size(), 1) << index;
        // Items are numbered from 1, so this is the second card; the first is wholly representable
        // and gets no entry.
        EXPECT_EQ(file.losses[0].item, 2);
        // 한, 국 and 😀 make three: the emoji takes two UTF-16 units in the QString but counts as one
        // character.
        EXPECT_EQ(file.losses[0].characters, 3) << index; // the typed "?" is no loss
    }
    EXPECT_TRUE(buildTextExport(d.page.pCItem, d.page.pCIcnt, TextExportUtf16, 0, QStringLiteral("\n")).losses.isEmpty());
}

class TextExportCommandTest : public ScriptedPageTest
{
protected:
    // Google Test builds a new fixture for each test, so a file written by one test cannot be
    // found by the next.
    QTemporaryDir dir;
    QString target() const { return dir.filePath(QStringLiteral("out.txt")); }
};

TEST_F(TextExportCommandTest, DialogsAndMessagesOfTheCommand)
{
    // No slots: nothing is asked.
    ExportDoc empty;
    SaveExportTxt(empty.page, QStringLiteral("空.pnlds"), nullptr);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(ui->cautions.isEmpty());

    // No text card: the caution, no dialog.
    ExportDoc pictures;
    pictures.card(QStringLiteral("pict"), 0, 0, 10, 10);
    SaveExportTxt(pictures.page, QStringLiteral("絵.pnlds"), nullptr);
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("テキストアイテムが含まれていないので、書き出しできません。"));
    EXPECT_TRUE(requests.isEmpty());

    // The save dialog suggests the title without its extension; cancel writes nothing.
    ExportDoc d = twoCards();
    SaveExportTxt(d.page, QStringLiteral("plan.final.pnlds"), nullptr);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].suggestedName, QStringLiteral("plan.final"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("text/plain"));
    // chooserAnswer has not been set at this point, which the scripted chooser takes as a cancel.
    EXPECT_FALSE(QFile::exists(target()));

    // Asked each time: cancelling the encoding dialog leaves an existing file untouched.
    ASSERT_TRUE(writeFile(target(), "old"));
    d.page.pPref[62] = TextExportAsk;
    chooserAnswer = target();
    SaveExportTxt(d.page, QStringLiteral("plan.pnlds"), nullptr);
    // No row answer is queued, so the encoding dialog counts as cancelled although the file
    // chooser has an answer.
    ASSERT_EQ(ui->rowRequests.size(), 1);
    EXPECT_EQ(ui->rowRequests[0].title, QStringLiteral("エンコーディングを指定"));
    EXPECT_EQ(readFile(target()), "old");

    // Accepting the dialog as it opens ("デフォルト") writes Shift-JIS.
    ui->rowAnswers.push_back(QStringLiteral("デフォルト"));
    SaveExportTxt(d.page, QStringLiteral("plan.pnlds"), nullptr);
    EXPECT_EQ(readFile(target()), QByteArray("A\n\n\x82\xA0\n\n"));

    // A name without extension gets ".txt".
    d.page.pPref[62] = TextExportUtf8;
    chooserAnswer = dir.filePath(QStringLiteral("bare"));
    SaveExportTxt(d.page, QStringLiteral("plan.pnlds"), nullptr);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("bare.txt"))), QByteArray("A\n\n\xE3\x81\x82\n\n"));
}

// The export (and save) dialogs start in the document folder of the preferences; without one
// in the document's own folder; for an untitled document the dialog picks the last one used.
TEST_F(TextExportCommandTest, TheDialogStartsInTheDocumentFolderElseTheDocumentsOwn)
{
    // A reference into the application-wide settings: assigning to it in the loop changes the
    // folder the command itself reads.
    QString &documents = gAppSettings().gPrefS[prefS::DocumentFolder];
    const QString kept = documents;
    // This folder is not created, so the second case also shows that the start folder comes from
    // the document's path alone, whether or not it exists on disk.
    const QString plans = dir.filePath(QStringLiteral("plans"));
    const struct {
        QString documents, document, expected;
    } cases[] = {
        {QString(), QString(), QString()},
        {QString(), plans + QStringLiteral("/plan.pnlds"), plans},
        {dir.path(), plans + QStringLiteral("/plan.pnlds"), dir.path()},
    };
    for (const auto &c : cases) {
        documents = c.documents;
        ExportDoc d = twoCards();
        d.page.pDoc = c.document;
        requests.clear();
        SaveExportTxt(d.page, QStringLiteral("plan.pnlds"), nullptr);
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].initialFolder, c.expected) << c.documents.toStdString() << " " << c.document.toStdString();
        // The helper must agree with the folder the command really passed to the dialog.
        EXPECT_EQ(saveStartFolder(c.document), c.expected);
    }
    documents = kept;
}

TEST_F(TextExportCommandTest, ALinkAtTheChosenNameIsReplacedNotFollowed)
{
    ExportDoc d = twoCards();
    d.page.pPref[62] = TextExportUtf8;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.filePath(QStringLiteral("victim.txt")), "victim"));
    // Taken before the export, so that the comparison at the end covers the whole folder the link
    // points into, not just the one file.
    const auto untouched = treeSnapshot(elsewhere.path());
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("victim.txt")), target()));
    chooserAnswer = target();
    SaveExportTxt(d.page, QStringLiteral("plan.pnlds"), nullptr);
    EXPECT_TRUE(ui->cautions.isEmpty());
    // The chosen name must now belong to a plain file holding the export; writing through the link
    // would have left the link in place and changed the file behind it.
    EXPECT_FALSE(QFileInfo(target()).isSymLink());
    EXPECT_EQ(readFile(target()), QByteArray("A\n\n\xE3\x81\x82\n\n"));
    EXPECT_EQ(treeSnapshot(elsewhere.path()), untouched);
}

TEST_F(TextExportCommandTest, LossesAreAskedAboutAndFailedWritesReported)
{
    ExportDoc d;
    d.card(QStringLiteral("text"), 0, 0, 50, 50, QStringLiteral("買い物リスト 한"));
    d.page.pPref[62] = TextExportShiftJis;
    chooserAnswer = target();
    SaveExportTxt(d.page, QStringLiteral("doc"), nullptr); // the question is answered Cancel
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_TRUE(ui->cautions[0].message.contains(QStringLiteral("1 文字")));
    EXPECT_TRUE(ui->cautions[0].explanation.contains(QStringLiteral("「買い物リスト 한」")));
    EXPECT_FALSE(QFile::exists(target()));

    ui->cautionAnswers.push_back(CautionAction);
    SaveExportTxt(d.page, QStringLiteral("doc"), nullptr);
    // With the question accepted, the export goes ahead and 한 is written as "?". The card is in
    // the last slot, so a single line end follows.
    EXPECT_TRUE(readFile(target()).endsWith(" ?\n"));

    chooserAnswer = dir.filePath(QStringLiteral("missing/folder/out.txt"));
    ui->cautionAnswers.push_back(CautionAction);
    SaveExportTxt(d.page, QStringLiteral("doc"), nullptr);
    // The count runs over the whole test: the cancelled question, the accepted one, the question
    // for the missing folder and then the failure, which is therefore at index 3.
    ASSERT_EQ(ui->cautions.size(), 4); // the question, then the failure
    EXPECT_EQ(ui->cautions[3].message, QStringLiteral("テキストファイルを書き出せませんでした。"));
}
