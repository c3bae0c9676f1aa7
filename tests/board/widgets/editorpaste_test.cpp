// A long paste into the in-place editor, and the undo steps of long changes, are made away from
// the interface thread; the editor, its undo steps, the card and what screen readers hear end
// as when the editor makes them itself.
#include "panefixture.h"

#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"
#include "document/undo/undojournal.h"
#include "support/heardevents.h"

#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>

using namespace pinloft;
using namespace pinloft::test;

namespace {

// Lines of about 40,000 characters, each ended by end.
QString pastedLines(const QString &end)
{
    QString text;
    for (int i = 0; text.size() < 40000; ++i)
        text += QStringLiteral("貼り付けた行 %1 text").arg(i) + end;
    return text;
}

AttributedString twoSizes()
{
    QTextCharFormat small, large;
    setCharFontSize(small, 12);
    setCharFontSize(large, 20);
    large.setFontWeight(QFont::Bold);
    AttributedString text;
    text.append(QStringLiteral("小さい字"), small);
    text.append(QStringLiteral("大きな太字"), large);
    return text;
}

struct PasteCase {
    const char *name;
    AttributedString card;
    qint64 uflg;
    int anchor, position; // the selection pasted over; -1 for the caret at the end
    QString pasted;
};

// What the editor held after one step, and what screen readers heard of it from each object
// (an undo made apart repaints the board before the editor's text is back).
struct Step {
    AttributedString text;
    int anchor = 0, position = 0;
    std::map<std::string, std::vector<Heard>> heard;
};

// What one paste left, step by step: the paste, its undo and redo, and the commit.
struct Outcome {
    Step pasted, undone, redone;
    qint64 steps = 0;
    std::optional<QByteArray> committed;
};

class EditorPasteTest : public BoardPaneTest
{
protected:
    qint64 card(const PasteCase &c, qint64 y)
    {
        const qint64 n = styledCard(c.card, y);
        item(n).uflg = c.uflg;
        return n;
    }

    // Opens the editor on card n with the caret as the case says; unless apart, the paste and
    // the undo steps are made on the interface thread, as short ones are.
    void open(qint64 n, const PasteCase &c, bool apart)
    {
        Board &b = pane.board();
        VerticalTextArea &editor = *pane.EditField1();
        EditorState &ed = b.editor().state();
        ed.pasteApartFrom = apart ? EditorState().pasteApartFrom : std::numeric_limits<qsizetype>::max();
        ed.replaceApartFrom = apart ? EditorState().replaceApartFrom : std::numeric_limits<qsizetype>::max();
        b.editor().openEditorOnItem(n, true);
        b.editor().finishEditorText();
        editor.setFocus();
        QTextCursor at(&pane.editorDocument());
        const int end = pane.editorDocument().characterCount() - 1;
        at.setPosition(c.anchor < 0 ? end : c.anchor);
        at.setPosition(c.position < 0 ? end : c.position, QTextCursor::KeepAnchor);
        editor.setTextCursor(at);
        // Both roads start from the same events handled, the focus among them.
        QApplication::processEvents();
        EXPECT_TRUE(editor.hasFocus());
    }

    // Runs step, which leaves the editor waiting for its text when apart, until the editor
    // has it.
    Step stepped(bool apart, const std::function<void()> &step)
    {
        VerticalTextArea &editor = *pane.EditField1();
        const size_t told = heard.all.size();
        step();
        EXPECT_EQ(editor.holdingInput(), apart);
        while (editor.holdingInput())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Step out;
        out.text = gAttrStringGetPtr(pane.editorDocument());
        out.anchor = editor.textCursor().anchor();
        out.position = editor.textCursor().position();
        for (auto h = heard.all.begin() + qsizetype(told); h != heard.all.end(); ++h)
            out.heard[h->name.toStdString()].push_back(*h);
        return out;
    }

    // Pastes the case's text.
    Step paste(const PasteCase &c, bool apart)
    {
        VerticalTextArea &editor = *pane.EditField1();
        QGuiApplication::clipboard()->setText(c.pasted);
        return stepped(apart, [&] { editor.paste(); });
    }

    // The same paste, then its undo, redo and the commit.
    Outcome pasteInto(qint64 n, const PasteCase &c, bool apart)
    {
        Board &b = pane.board();
        Outcome out;
        open(n, c, apart);
        const qint64 steps = b.page().pUndoPos;
        out.pasted = paste(c, apart);
        out.steps = b.page().pUndoPos - steps;
        out.undone = stepped(apart, [&] { b.run(QStringLiteral("EditUndo")); });
        out.redone = stepped(apart, [&] { b.run(QStringLiteral("EditRedo")); });
        // A key typed after it is committed with it.
        QTest::keyClick(pane.EditField1(), Qt::Key_X);
        b.editor().EditFieldDone();
        b.editor().EditFieldDisable();
        out.committed = item(n).itemA;
        return out;
    }

    // A screen reader listens all along.
    HeardEvents heard;
};

} // namespace

TEST_F(EditorPasteTest, ALongPasteMadeApartEndsAsThePasteTheEditorMakesItself)
{
    const AttributedString plain(QStringLiteral("カード"));
    const QString lines = pastedLines(QStringLiteral("\n"));
    const std::vector<PasteCase> cases = {
        {"plain at the end", plain, 0, -1, -1, lines},
        {"into the middle of styled text", twoSizes(), 0, 6, 6, lines},
        {"over a selection", twoSizes(), 0, 2, 7, lines},
        {"over a selection made backwards", twoSizes(), 0, 7, 2, lines},
        {"CRLF line ends", twoSizes(), 0, 4, 4, pastedLines(QStringLiteral("\r\n"))},
        {"CR line ends", plain, 0, 1, 1, pastedLines(QStringLiteral("\r"))},
        {"one long paragraph", plain, 0, 1, 1, QString(40000, u'字')},
        {"vertical card", twoSizes(), 1, 3, 3, lines},
    };
    Board &b = pane.board();
    b.page().pPref[docpref::Styled] = 1;
    b.editor().InitEditField1(true);
    showPane();
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 direct = card(c, 20);
        const qint64 apart = card(c, 260);
        const Outcome want = pasteInto(direct, c, false);
        const Outcome got = pasteInto(apart, c, true);
        EXPECT_EQ(got.steps, 1);
        EXPECT_EQ(got.steps, want.steps);
        for (const auto &[name, gotStep, wantStep] : {std::tuple("paste", &got.pasted, &want.pasted),
                                                       std::tuple("undo", &got.undone, &want.undone),
                                                       std::tuple("redo", &got.redone, &want.redone)}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(gotStep->text.string(), wantStep->text.string());
            EXPECT_TRUE(gotStep->text == wantStep->text);
            EXPECT_EQ(gotStep->anchor, wantStep->anchor);
            EXPECT_EQ(gotStep->position, wantStep->position);
            EXPECT_EQ(gotStep->heard, wantStep->heard);
        }
        EXPECT_EQ(got.undone.text.string(), c.card.string());
        EXPECT_TRUE(got.redone.text == want.pasted.text);
        EXPECT_EQ(got.committed, want.committed);
    }
}

// A long paste whose step cannot be written (a full disk) stays a change still to record, as
// the editor's own paste does: the next key's step takes it in, and undoing that step gives
// back the text from before the paste.
TEST_F(EditorPasteTest, ALongPasteWhoseStepCannotBeWrittenGoesIntoTheNextStep)
{
    const PasteCase c{"", twoSizes(), 0, 4, 4, pastedLines(QStringLiteral("\n"))};
    Board &b = pane.board();
    b.page().pPref[docpref::Styled] = 1;
    b.editor().InitEditField1(true);
    showPane();
    std::optional<AttributedString> direct;
    for (const bool apart : {false, true}) {
        SCOPED_TRACE(apart);
        open(card(c, apart ? 260 : 20), c, apart);
        const qint64 steps = b.page().pUndoPos;
        const QString step = undoStepFile(b.page(), steps + 1);
        ASSERT_TRUE(QDir().mkpath(step + u"/blocker"));
        paste(c, apart);
        EXPECT_EQ(b.page().pUndoPos, steps);
        ASSERT_TRUE(QDir(step).removeRecursively());
        QTest::keyClick(pane.EditField1(), Qt::Key_X);
        EXPECT_EQ(b.page().pUndoPos, steps + 1);
        b.run(QStringLiteral("EditUndo"));
        const AttributedString undone = gAttrStringGetPtr(pane.editorDocument());
        EXPECT_EQ(undone.string(), c.card.string());
        if (direct)
            EXPECT_TRUE(undone == *direct);
        direct = undone;
        b.editor().EditFieldDone();
        b.editor().EditFieldDisable();
    }
}
