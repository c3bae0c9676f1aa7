// A long paste into the in-place editor is made away from the interface thread; the editor,
// its undo steps, the card and what screen readers hear end as when the editor inserts the
// text itself.
#include "panefixture.h"

#include "common/docprefs.h"
#include "common/widgets/verticaltextarea.h"
#include "support/heardevents.h"

#include <QClipboard>
#include <QTest>
#include <QTextCursor>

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

// What one paste left, step by step.
struct Outcome {
    AttributedString pasted;
    int anchor = 0, position = 0;
    qint64 steps = 0;
    std::vector<Heard> heard;
    AttributedString undone, redone;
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

    // Pastes into card n as the case says, the editor inserting the text itself unless
    // apart, then undoes, redoes and commits the paste.
    Outcome pasteInto(qint64 n, const PasteCase &c, bool apart)
    {
        Board &b = pane.board();
        VerticalTextArea &editor = *pane.EditField1();
        editor.setPasteTaker(apart ? VerticalTextArea::PasteTaker([&b](const QString &text, const QTextCursor &at) {
            return b.editor().takePaste(text, at);
        })
                                   : VerticalTextArea::PasteTaker());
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
        QGuiApplication::clipboard()->setText(c.pasted);
        Outcome out;
        const qint64 steps = b.page.pUndoPos;
        const size_t told = heard.all.size();
        editor.paste();
        EXPECT_EQ(editor.holdingInput(), apart);
        while (editor.holdingInput())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        out.heard.assign(heard.all.begin() + told, heard.all.end());
        out.pasted = gAttrStringGetPtr(pane.editorDocument());
        out.anchor = editor.textCursor().anchor();
        out.position = editor.textCursor().position();
        out.steps = b.page.pUndoPos - steps;
        b.run(QStringLiteral("EditUndo"));
        out.undone = gAttrStringGetPtr(pane.editorDocument());
        b.run(QStringLiteral("EditRedo"));
        out.redone = gAttrStringGetPtr(pane.editorDocument());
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
    b.page.pPref[docpref::Styled] = 1;
    b.editor().InitEditField1(true);
    showPane();
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 direct = card(c, 20);
        const qint64 apart = card(c, 260);
        const Outcome want = pasteInto(direct, c, false);
        const Outcome got = pasteInto(apart, c, true);
        EXPECT_EQ(got.pasted.string(), want.pasted.string());
        EXPECT_TRUE(got.pasted == want.pasted);
        EXPECT_EQ(got.anchor, want.anchor);
        EXPECT_EQ(got.position, want.position);
        EXPECT_EQ(got.steps, 1);
        EXPECT_EQ(got.steps, want.steps);
        EXPECT_EQ(got.heard, want.heard);
        EXPECT_TRUE(got.undone == want.undone);
        EXPECT_EQ(got.undone.string(), c.card.string());
        EXPECT_TRUE(got.redone == want.pasted);
        EXPECT_EQ(got.committed, want.committed);
    }
}
