// A styled text of many characters, every character a run of its own: the board draws the
// card as it draws a short card holding only what the box shows, and the card takes typing.
#include "panefixture.h"

#include "board/commands/boardmenu.h"
#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"
#include "document/page/pagehost.h"
#include "document/pagetesthost.h"
#include "document/undo/undojournal.h"
#include "support/scripteduserinteraction.h"

#include <QDir>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <utility>
#include <vector>

using namespace pinloft;
using namespace pinloft::test;

namespace {

AttributedString runPerCharacter(qsizetype length)
{
    const QString words = QStringLiteral("長い文章の一部 and some latin words, ");
    QTextCharFormat a, b;
    setCharFontSize(a, 12);
    setCharFontSize(b, 13);
    AttributedString text;
    for (qsizetype i = 0; i < length; ++i)
        text.append(words.mid(i % words.size(), 1), i % 2 ? b : a);
    return text;
}

class LongTextTest : public BoardPaneTest
{
protected:
    // The pane shown with one card of the text; its number.
    qint64 shownCard(const AttributedString &text)
    {
        const qint64 n = styledCard(text, 20);
        showPane();
        return n;
    }
    // The board's document saved by save into a new folder, and read back into read.
    void savedAndRead(const std::function<void()> &save, FakePageHost &host, Page &read)
    {
        Board &b = pane.board();
        QTemporaryDir dir;
        b.page().pDoc = dir.filePath(QStringLiteral("Long.pnlds"));
        b.page().pIdxPath = b.page().pDoc;
        ui->cautionAnswers = {CautionCancel, CautionCancel};
        save();
        read.pBrd = &host;
        read.InitApp();
        read.pIdxPath = b.page().pDoc;
        ASSERT_TRUE(read.LoadFile());
    }
    // The same, in a styled document, with the editor just opened on the card and in focus.
    qint64 editedCard(const AttributedString &text)
    {
        const qint64 n = shownCard(text);
        Board &b = pane.board();
        b.page().pPref[docpref::Styled] = 1;
        b.editor().InitEditField1(true);
        b.editor().openEditorOnItem(n, true);
        pane.EditField1()->setFocus();
        return n;
    }
};

} // namespace

TEST_F(LongTextTest, AStyledCardOfTwoMillionRunsIsDrawnAsItsHead)
{
    // The short card holds more than its box can show, in any font.
    const qint64 whole = styledCard(runPerCharacter(2000000), 20);
    const qint64 head = styledCard(runPerCharacter(200000), 240);
    showPane();
    ASSERT_EQ(item(whole).kind, QStringLiteral("text"));
    const QImage shown = canvas()->grab().toImage();
    const QPoint origin = -pane.scrollPosition();
    const QRect a(origin + QPoint(40, 20), QSize(300, 200));
    ASSERT_TRUE(shown.rect().contains(a.translated(0, 220)));
    EXPECT_EQ(shown.copy(a), shown.copy(a.translated(0, 220)));
    // Something of the text is drawn: the card is not blank.
    const QImage card = shown.copy(a.adjusted(4, 4, -4, -4));
    bool inked = false;
    for (int y = 0; y < card.height() && !inked; ++y)
        for (int x = 0; x < card.width() && !inked; ++x)
            inked = qGray(card.pixel(x, y)) < 240;
    EXPECT_TRUE(inked);
    EXPECT_EQ(item(head).w, 300);
}

// Typing into a long styled card: the characters typed land where the caret stood with the
// format of the character before them, every other character keeps its own, and the saved
// document gives the same archive back.
TEST_F(LongTextTest, ALongStyledCardTakesTypingAndSavesWhatWasTyped)
{
    constexpr qsizetype kLength = 60000;
    const AttributedString original = runPerCharacter(kLength);
    const qint64 n = shownCard(original);
    Board &b = pane.board();
    // A document that edits styled text.
    b.page().pPref[docpref::Styled] = 1;
    b.editor().InitEditField1(true);
    b.editor().openEditorOnItem(n, true);
    const qint64 stepsBefore = b.page().pUndoPos;
    QTextCursor cursor(&pane.editorDocument());
    cursor.setPosition(1001);
    cursor.insertText(QStringLiteral("x"));
    cursor.insertText(QStringLiteral("y"));
    cursor.setPosition(int(kLength) + 2);
    cursor.insertText(QStringLiteral("z"));
    cursor.setPosition(5);
    cursor.deletePreviousChar();
    QApplication::processEvents();
    EXPECT_EQ(b.page().pUndoPos, stepsBefore + 4);

    // Undoing the deletion gives the character back in the editor.
    ASSERT_TRUE(EditUndo(b.page()));
    EXPECT_EQ(pane.editorDocument().characterCount() - 1, kLength + 3);
    EXPECT_EQ(pane.editorDocument().characterAt(4), original.string().at(4));
    ASSERT_TRUE(EditRedo(b.page()));
    b.editor().EditFieldDone();

    QString expected = original.string();
    expected.insert(1001, QStringLiteral("xy"));
    expected.append(u'z');
    expected.remove(4, 1);
    const std::optional<AttributedString> stored = attributedFromArchive(*item(n).itemA);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->string(), expected);
    EXPECT_EQ(item(n).item, expected);
    const QFont font = pane.editorDocument().defaultFont();
    // Size 12 at even positions of the original text, 13 at odd ones; typed characters take
    // the size before them. The fifth character is gone, "xy" stands at 1000.
    const auto sizeAt = [&](qsizetype i) { return charFontSize(stored->formatAt(i), font); };
    for (const auto &[at, size] : std::vector<std::pair<qsizetype, double>>{
             {0, 12}, {3, 13}, {4, 13}, {5, 12}, {999, 12}, {1000, 12}, {1001, 12}, {1002, 13},
             {kLength, 13}, {kLength + 1, 13}})
        EXPECT_EQ(sizeAt(at), size) << at;

    // Saved and read back as it stands.
    FakePageHost host;
    Page read;
    savedAndRead([&] { ASSERT_TRUE(b.page().SaveBDB(QString(), false)); }, host, read);
    ASSERT_GT(read.pCItem.size(), n);
    EXPECT_EQ(read.pCItem[n].itemA, item(n).itemA);
}

// A long card's commit whose step cannot be written (a full disk): what was typed stays in the
// card, the user is told once, at the commit, and Undo then says why it cannot go back rather
// than taking back a step from before the commit.
TEST_F(LongTextTest, WhenALongCommitsStepCannotBeWrittenTheTextStaysAndUndoSaysWhy)
{
    AttributedString text;
    text.append(QString(400000, u'長'), QTextCharFormat());
    const qint64 n = editedCard(text);
    Board &b = pane.board();
    b.editor().finishEditorText();
    QTest::keyClicks(pane.EditField1(), QStringLiteral("x"));
    const qint64 next = b.page().pUndoPos + 1;
    ASSERT_TRUE(QDir().mkpath(undoStepFile(b.page(), next) + u"/blocker"));
    b.editor().EditFieldDone();
    b.editor().EditFieldDisable();
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("この変更は取り消せません。"));
    EXPECT_EQ(b.page().pUndoPos, 0);
    EXPECT_FALSE(b.page().pRedo);
    EXPECT_EQ(item(n).item->size(), text.length() + 1);
    EXPECT_TRUE(item(n).item->endsWith(u'x'));

    // Told once: the next command says nothing more of it.
    b.run(QStringLiteral("EditSelectAll"));
    EXPECT_EQ(ui->cautions.size(), 1);
    struct : BoardMenu {
        QStringList enabled;
        void enable(const QString &name) override { enabled << name; }
        void setCaption(const QString &, const QString &) override {}
    } menu;
    b.EnableMenuItemsBoard(menu);
    EXPECT_TRUE(menu.enabled.contains(QStringLiteral("EditUndo")));
    b.run(QStringLiteral("EditUndo"));
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].message, QStringLiteral("取り消せません。"));
    EXPECT_EQ(item(n).item->size(), text.length() + 1);
    EXPECT_TRUE(item(n).item->endsWith(u'x'));
}

// The in-place editor opened on a card of two million characters, plain or a run per
// character: it shows the whole text with its formats and the caret in view, a key typed
// lands at the caret as one step, and undoing that step gives the text back as it opened.
TEST_F(LongTextTest, TheEditorOpensOnTwoMillionCharactersAndUndoesWhatIsTyped)
{
    constexpr qsizetype kLength = 2000000;
    const AttributedString styled = runPerCharacter(kLength);
    const qint64 n = shownCard(styled);
    Board &b = pane.board();
    VerticalTextArea &editor = *pane.EditField1();
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich);
        b.page().pPref[docpref::Styled] = rich ? 1 : 0;
        b.page().pPref[docpref::FontSize] = 14;
        b.editor().InitEditField1(rich);
        b.editor().openEditorOnItem(n, true);
        QApplication::processEvents();
        // The text of the editor, once made.
        QTextDocument &document = pane.editorDocument();
        // The size the character before position has.
        const auto sizeBefore = [&](int position) {
            QTextCursor at(&document);
            at.setPosition(position);
            return charFontSize(at.charFormat(), document.defaultFont());
        };
        const QString opened = document.toPlainText();
        ASSERT_EQ(opened, styled.string());
        // Styled text keeps each character's size; plain text shows all in the document's.
        EXPECT_EQ(sizeBefore(1), rich ? 12 : 14);
        EXPECT_EQ(sizeBefore(2), rich ? 13 : 14);
        EXPECT_EQ(sizeBefore(int(kLength) - 1), rich ? 12 : 14);
        EXPECT_EQ(sizeBefore(int(kLength)), rich ? 13 : 14);
        // Plain text opens with the caret at the start, styled text at the end; either shows.
        const int caret = rich ? int(kLength) : 0;
        EXPECT_EQ(editor.textCursor().position(), caret);
        EXPECT_TRUE(editor.rect().contains(editor.cursorRect().center()));

        const qint64 steps = b.page().pUndoPos;
        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_X);
        QApplication::processEvents();
        EXPECT_EQ(b.page().pUndoPos, steps + 1);
        EXPECT_EQ(document.characterCount() - 1, kLength + 1);
        EXPECT_EQ(document.characterAt(caret), u'x');
        EXPECT_TRUE(editor.rect().contains(editor.cursorRect().center()));

        ASSERT_TRUE(EditUndo(b.page()));
        EXPECT_EQ(document.toPlainText(), opened);
        EXPECT_EQ(sizeBefore(int(kLength)), rich ? 13 : 14);
        EXPECT_EQ(sizeBefore(1), rich ? 12 : 14);
        b.editor().EditFieldDone();
        b.editor().EditFieldDisable();
        EXPECT_EQ(item(n).item, styled.string());
    }
}

// A long card's text is made away from the interface thread: the editor opens at once and
// keeps the keys typed into it meanwhile, which land at the caret once the text is in place,
// each one undo step; undone, they leave the text the card had.
TEST_F(LongTextTest, KeysTypedWhileALongCardOpensLandAtTheCaret)
{
    const AttributedString styled = runPerCharacter(200000);
    const qint64 n = editedCard(styled);
    Board &b = pane.board();
    VerticalTextArea &editor = *pane.EditField1();
    // No event has been handled since: the text cannot be in place yet.
    EXPECT_TRUE(editor.holdingInput());
    const qint64 steps = b.page().pUndoPos;
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClicks(&editor, QStringLiteral("c"));
    while (editor.holdingInput())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QTextDocument &document = pane.editorDocument();
    EXPECT_EQ(document.toPlainText(), styled.string() + u"ac");
    EXPECT_EQ(editor.textCursor().position(), styled.length() + 2);
    EXPECT_EQ(b.page().pUndoPos, steps + 4);
    ASSERT_TRUE(EditUndo(b.page()));
    EXPECT_EQ(pane.editorDocument().toPlainText(), styled.string() + u"a");
    ASSERT_TRUE(EditUndo(b.page()));
    EXPECT_EQ(pane.editorDocument().toPlainText(), styled.string() + u"ab");
    b.editor().EditFieldDone();
    b.editor().EditFieldDisable();
    EXPECT_EQ(item(n).item, styled.string() + u"ab");
}

// What reaches the board while a long card's text is still being made finds the editor as
// the user left it: a command undoes the last key typed, a commit takes what was typed, and
// a pane closed meanwhile goes without waiting on anything it no longer has.
TEST_F(LongTextTest, TheBoardActsOnAnEditorWhoseTextIsStillComing)
{
    const AttributedString styled = runPerCharacter(200000);
    const qint64 n = editedCard(styled);
    Board &b = pane.board();
    VerticalTextArea &editor = *pane.EditField1();
    QTest::keyClicks(&editor, QStringLiteral("xy"));
    ASSERT_TRUE(editor.holdingInput());
    b.run(QStringLiteral("EditUndo"));
    EXPECT_EQ(pane.editorDocument().toPlainText(), styled.string() + u"x");
    QTest::keyClicks(&editor, QStringLiteral("z"));
    b.editor().EditFieldDone();
    b.editor().EditFieldDisable();
    EXPECT_EQ(item(n).item, styled.string() + u"xz");

    b.editor().openEditorOnItem(n, true);
    ASSERT_TRUE(editor.holdingInput());
    FakeShell otherShell;
    {
        ContainerBoard other(otherShell);
        other.resize(900, 640);
        Board &o = other.board();
        o.setOpening({.title = QStringLiteral("名称未設定")});
        ASSERT_TRUE(o.InitApp());
        o.page().pCItem.append(item(n));
        o.page().pCIcnt = o.page().pCItem.size() - 1;
        o.editor().openEditorOnItem(o.page().pCIcnt, true);
        EXPECT_TRUE(other.EditField1()->holdingInput());
    }
    // The other pane's text, had it come, would have gone to a pane that is gone.
    QApplication::processEvents();
    EXPECT_EQ(pane.editorDocument().toPlainText(), styled.string() + u"xz");
}

// Undoing and redoing the commit of a long card puts its text in the editor from a worker.
// Whatever comes meanwhile finds the text the step gave, never the one the editor held
// before: a redo right after the undo, keys typed into the editor the undo reopened, and a
// save, which commits the editor's text.
TEST_F(LongTextTest, CommandsAndKeysAfterALongCommitsUndoFindTheTextItGave)
{
    QString lines;
    for (int i = 0; lines.size() < 200000; ++i)
        lines += QStringLiteral("長い行 %1\n").arg(i);
    const qint64 n = editedCard(AttributedString(lines));
    const qint64 other = styledCard(AttributedString(QStringLiteral("短い")), 240);
    Board &b = pane.board();
    VerticalTextArea &editor = *pane.EditField1();
    b.editor().finishEditorText();
    QTest::keyClicks(&editor, QStringLiteral("x"));
    const QString typed = lines + u'x';
    // Committed, then the editor holds another card's text.
    const auto commitAndOpenTheOther = [&] {
        b.editor().EditFieldDone();
        b.editor().EditFieldDisable();
        b.editor().openEditorOnItem(other, true);
        b.editor().EditFieldDone();
        b.editor().EditFieldDisable();
        ASSERT_EQ(pane.editorDocument().toPlainText(), QStringLiteral("短い"));
        b.run(QStringLiteral("EditUndo"));
    };
    commitAndOpenTheOther();
    ASSERT_EQ(item(n).item, typed);

    // Undone, the editor is open on the card again, its text still coming; the redo waits
    // for it and closes the editor on the card as committed.
    b.run(QStringLiteral("EditUndo"));
    ASSERT_TRUE(b.editor().state().pEdit);
    EXPECT_TRUE(editor.holdingInput());
    b.run(QStringLiteral("EditRedo"));
    EXPECT_FALSE(b.editor().state().pEdit);
    EXPECT_EQ(item(n).item, typed);
    EXPECT_EQ(pane.editorDocument().toPlainText(), typed);

    // Keys typed while the undone text comes land after it, each a step of its own.
    b.run(QStringLiteral("EditUndo"));
    ASSERT_TRUE(editor.holdingInput());
    const qint64 steps = b.page().pUndoPos;
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    QTest::keyClick(&editor, Qt::Key_Backspace);
    while (editor.holdingInput())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(pane.editorDocument().toPlainText(), typed + u"a");
    EXPECT_EQ(b.page().pUndoPos, steps + 3);
    // Each step holds what it replaced.
    for (const QString &before : {QString(typed + u"ab"), QString(typed + u"a"), typed}) {
        ASSERT_TRUE(EditUndo(b.page()));
        EXPECT_EQ(pane.editorDocument().toPlainText(), before);
    }
    ASSERT_TRUE(EditRedo(b.page()));
    EXPECT_EQ(pane.editorDocument().toPlainText(), typed + u"a");

    // Undone and saved at once: the save commits the text the undo gave, and the document
    // read back holds it.
    commitAndOpenTheOther();
    ASSERT_EQ(item(n).item, typed + u"a");
    b.run(QStringLiteral("EditUndo"));
    ASSERT_TRUE(editor.holdingInput());
    FakePageHost host;
    Page read;
    savedAndRead([&] { b.FileSave(false); }, host, read);
    EXPECT_EQ(item(n).item, typed + u"a");
    EXPECT_EQ(item(other).item, QStringLiteral("短い"));
    ASSERT_GT(read.pCItem.size(), other);
    EXPECT_EQ(read.pCItem[n].itemA, item(n).itemA);
    EXPECT_EQ(read.pCItem[other].itemA, item(other).itemA);
}
