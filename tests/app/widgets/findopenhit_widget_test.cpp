// Find in its own window over the open documents: a double click on a hit shows its tab and
// selects the match in the card's editor.
#include "../../find/findfixture.h"
#include "openwindowfixture.h"

#include "app/widgets/boardtab.h"
#include "common/widgets/verticaltextarea.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

using namespace pinloft;

namespace {

// Opens documents with chosen cards as tabs and drives the find window through its own controls.
// The setting that gives Find a separate window is made before the main window is shown.
struct FindOpenHit : test::OpenWindowTest {
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        gRecentList().opener = [](const QString &kind, const DocumentFile &file) { DocOpen2(kind, file); };
        gAppSettings().gPref2[pref2::FindInWindow] = 1;
        showWindow();
    }
    // Returns the pane in front, which is the document just opened. The result is null if that
    // pane is not a board.
    BoardTab *open(const QString &name, const QStringList &cards)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::makeCurrentDocument(path, cards));
        gShellHooks().DocOpen2("doc", DocumentFile::of(path));
        return dynamic_cast<BoardTab *>(window->book().paneAt(window->book().pDocIdxCurrent));
    }
    // The find window, as the user reaches it: its scope, its field, its button and its list.
    QTreeView *searchOpenDocuments(const QString &words)
    {
        // The find window is recognised by its content: a visible top-level window, other than the
        // main one, that holds a tree view. Null is returned when there is none.
        window->GenWinFindF();
        QWidget *findWindow = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window.get() && w->isVisible() && w->findChild<QTreeView *>())
                findWindow = w;
        if (!findWindow)
            return nullptr;
        auto *scope = findWindow->findChild<QComboBox *>();
        // The scope is chosen by its caption. If the caption changes, findText gives -1 and the
        // combo box is left with no choice.
        scope->setCurrentIndex(scope->findText(QStringLiteral("開いている全ての書類")));
        findWindow->findChild<QLineEdit *>()->setText(words);
        auto *list = findWindow->findChild<QTreeView *>();
        for (QPushButton *button : findWindow->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("検索"))
                QTest::mouseClick(button, Qt::LeftButton);
        // Hits arrive while the event loop runs, so the list is polled for up to 20 seconds. A
        // search without a hit therefore fails here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() > 0; }, 20000)) << "no hit listed";
        return list;
    }
    void doubleClick(QTreeView *list, int row)
    {
        // visualRect is in the coordinates of the viewport, so the click is sent there and not to
        // the tree view itself.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FindOpenHit, DoubleClickSelectsTheMatchInTheCardOfTheOtherTab)
{
    // The only match is in the third card, behind a picture card, so the result depends on the
    // picture being counted in the card numbers. Opening the second document leaves tab 2 in
    // front.
    BoardTab *first = open("First.pnlds", {"text:nothing here", "pict", "text:the quiet heron waits"});
    BoardTab *second = open("Second.pnlds", {"text:no egret"});
    ASSERT_TRUE(first && second && first != second);

    QTreeView *hits = searchOpenDocuments(QStringLiteral("heron"));
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->model()->rowCount(), 1);
    EXPECT_EQ(hits->model()->index(0, 2).data().toString(), QStringLiteral("1"));
    auto *preview = hits->window()->findChild<QTextEdit *>();
    ASSERT_NE(preview, nullptr);

    // The caret of the preview may be anywhere when the hit is opened: the user may have
    // clicked into the text after the match.
    for (const bool caretAtEnd : {false, true}) {
        SCOPED_TRACE(caretAtEnd ? "caret past the match" : "match shown");
        // Closing the editor and going back to tab 2 gives both rounds the same start; otherwise
        // the second could pass on what the first left behind.
        first->board().editor().closeEditor();
        window->showTab(2);
        if (caretAtEnd) {
            hits->setCurrentIndex(hits->model()->index(0, 0));
            preview->moveCursor(QTextCursor::End);
        }
        doubleClick(hits, 0);
        // The wait also ends on a caution, so a refused hit is reported at once with its message
        // instead of after ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->EditField1()->isVisible() || !scripted->cautions.isEmpty(); },
                                    10000));
        EXPECT_EQ(window->book().pDocIdxCurrent, 1);
        EXPECT_TRUE(scripted->cautions.isEmpty()) << scripted->cautions.value(0).message.toStdString();
        EXPECT_EQ(first->board().editor().state().pIno, 3);
        // The selection must be the match itself, wherever the caret of the preview stood.
        EXPECT_EQ(first->EditField1()->textCursor().selectedText(), QStringLiteral("heron"));
    }
}
