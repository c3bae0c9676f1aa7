#include "common/widgets/verticaltextarea.h"

#include "support/scripteduserinteraction.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextDocument>
#include <QImage>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pinloft;

namespace {

struct VerticalTextAreaTest : ::testing::Test {
    VerticalTextArea area;
    void SetUp() override
    {
        QFont f(QStringLiteral("Noto Sans CJK JP"));
        f.setPixelSize(16);
        area.setFont(f);
        area.resize(260, 120);
        area.ToggleVtext(1);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.activateWindow();
        area.setFocus();
    }
    void compose(const QString &preedit, const QString &commit = {})
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QCoreApplication::sendEvent(&area, &event);
    }
    QImage picture() { return area.grab().toImage(); }
};

void savePicture(const QImage &image, const QString &name)
{
    if (const QByteArray dir = qgetenv("PINLOFT_PICTURE_DIR"); !dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

QRect inkRect(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

} // namespace

TEST_F(VerticalTextAreaTest, TypedTextArrivesInOrder)
{
    QSignalSpy changed(&area, &VerticalTextArea::textChanged);
    QTest::keyClicks(&area, QStringLiteral("Hello, world 42"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("Hello, world 42"));
    EXPECT_EQ(changed.count(), 15);

    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, QStringLiteral("ab"));
    QTest::keyClick(&area, Qt::Key_Backspace);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("Hello, world 42\na"));

    // Undo takes back the last edit only.
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(area.toPlainText(), QStringLiteral("Hello, world 42\na"));
    EXPECT_TRUE(area.toPlainText().startsWith(QStringLiteral("Hello, world 42\n")));
}

TEST_F(VerticalTextAreaTest, InputMethodComposesThenCommits)
{
    QTest::keyClicks(&area, QStringLiteral("ab"));
    QTest::keyClick(&area, Qt::Key_Up); // between a and b
    QSignalSpy changed(&area, &VerticalTextArea::textChanged);
    compose(QStringLiteral("にほん"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(area.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    const QRect caretWhileComposing = area.cursorRect();
    EXPECT_GT(caretWhileComposing.top(), 40); // after three composed ideographs in the column

    compose(QString(), QStringLiteral("日本"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("a日本b"));
    EXPECT_EQ(area.textCursor().position(), 3);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(area.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
}

TEST_F(VerticalTextAreaTest, ArrowsFollowTheWritingDirection)
{
    area.setPlainText(QStringLiteral("あいうえおかきくけこさしすせそたちつてと"));
    // Column of 112 pixels: seven ideographs a column.
    QTest::keyClick(&area, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&area, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("あい"));

    QTest::keyClick(&area, Qt::Key_Left); // next column, same height
    EXPECT_EQ(area.textCursor().position(), 9);
    EXPECT_FALSE(area.textCursor().hasSelection());
    QTest::keyClick(&area, Qt::Key_Right, Qt::ShiftModifier); // back to the first column
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("うえおかきくけ"));

    area.ToggleVtext(0);
    QTest::keyClick(&area, Qt::Key_Home);
    QTest::keyClick(&area, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("あ"));
}

// Page Down and Page Up move the caret on and back through the text by the lines the view
// shows, across rows or across columns, and keep it in sight.
TEST_F(VerticalTextAreaTest, PageKeysMoveTheCaretAPageOfLines)
{
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs << QStringLiteral("段落%1").arg(i);
    for (const qint64 orientation : {0, 1}) {
        SCOPED_TRACE(orientation ? "columns" : "rows");
        area.ToggleVtext(orientation);
        area.setPlainText(paragraphs.join(u'\n'));
        QTest::keyClick(&area, Qt::Key_Home, Qt::ControlModifier);
        ASSERT_EQ(area.textCursor().blockNumber(), 0);

        QTest::keyClick(&area, Qt::Key_PageDown);
        const int page = area.textCursor().blockNumber();
        EXPECT_GT(page, 2);
        EXPECT_LT(page, 20);
        QTest::keyClick(&area, Qt::Key_PageDown);
        EXPECT_EQ(area.textCursor().blockNumber(), 2 * page);
        EXPECT_TRUE(area.rect().contains(area.cursorRect())) << "the caret is out of sight";

        QTest::keyClick(&area, Qt::Key_PageUp, Qt::ShiftModifier);
        EXPECT_EQ(area.textCursor().blockNumber(), page);
        EXPECT_EQ(area.textCursor().selectedText().count(QChar::ParagraphSeparator), page);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&area, Qt::Key_PageUp);
        EXPECT_EQ(area.textCursor().position(), 0);
        EXPECT_TRUE(area.rect().contains(area.cursorRect())) << "the caret is out of sight";
    }
}

TEST_F(VerticalTextAreaTest, MousePlacesAndDragsTheCaret)
{
    area.setPlainText(QStringLiteral("あいうえおかきくけこさしすせそ"));
    const QRect first = area.cursorRect();
    EXPECT_GT(first.left(), 200); // the first column is on the right
    QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(first.center().x(), first.top() + 40));
    EXPECT_EQ(area.textCursor().position(), 2);

    // Press on the second column's top, drag to the first column's top.
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(first.center().x() - 24, first.top() + 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(first.center().x(), first.top() + 2),
                     area.mapToGlobal(QPointF(first.center().x(), first.top() + 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &move);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(first.center().x(), first.top() + 2));
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("あいうえおかき"));
}

TEST_F(VerticalTextAreaTest, EditorsKeepTheirOwnState)
{
    VerticalTextArea other;
    QSignalSpy otherChanged(&other, &VerticalTextArea::textChanged);
    other.ToggleVtext(0);
    area.setPlainText(QStringLiteral("縦"));
    EXPECT_EQ(area.orientation(), 1);
    EXPECT_EQ(other.orientation(), 0);
    EXPECT_EQ(otherChanged.count(), 0);
    EXPECT_TRUE(other.toPlainText().isEmpty());
}

TEST_F(VerticalTextAreaTest, PictureOfMixedText)
{
    area.setPlainText(QStringLiteral("縦書きの文章、「Qt 6」で描く。\nLatin text 2024年ー"));
    area.clearFocus();
    const QImage image = picture();
    savePicture(image, QStringLiteral("verticaltextarea.png"));
    const QRect ink = inkRect(image);
    ASSERT_FALSE(ink.isNull());
    // Pixel probe: the rightmost column has ink at its top; two columns are used.
    EXPECT_GT(ink.right(), image.width() - 30);
    const QImage firstColumn = image.copy(image.width() - 30, 0, 30, 30);
    EXPECT_FALSE(inkRect(firstColumn).isNull());
    EXPECT_GT(ink.left(), image.width() - 120);

    area.ToggleVtext(0);
    const QImage flatImage = picture();
    savePicture(flatImage, QStringLiteral("horizontaltextarea.png"));
    const QRect flat = inkRect(flatImage);
    EXPECT_LT(flat.left(), 10);
}

TEST_F(VerticalTextAreaTest, SelectionIsPaintedAlongTheColumn)
{
    area.setPlainText(QStringLiteral("縦書きのtext"));
    QTest::keyClick(&area, Qt::Key_Down);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&area, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("書きのte"));
    QTest::keyClick(&area, Qt::Key_End);
    compose(QStringLiteral("にゅうりょく"));
    const QImage image = picture();
    savePicture(image, QStringLiteral("verticaltextarea-editing.png"));
    // No highlight remains once the caret moved; the composed text is drawn below the rest.
    const QColor highlight = area.palette().color(QPalette::Highlight);
    bool highlighted = false;
    for (int y = 0; y < image.height(); ++y)
        highlighted = highlighted || image.pixelColor(image.width() - 15, y) == highlight;
    EXPECT_FALSE(highlighted);
    EXPECT_GT(inkRect(image).height(), 100);

    compose(QString(), QString());
    QTest::keyClick(&area, Qt::Key_Home);
    QTest::keyClick(&area, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&area, Qt::Key_Down, Qt::ShiftModifier);
    const QImage selected = picture();
    savePicture(selected, QStringLiteral("verticaltextarea-selection.png"));
    int rows = 0;
    for (int y = 0; y < selected.height(); ++y)
        rows += selected.pixelColor(selected.width() - 8, y) == highlight ? 1 : 0;
    EXPECT_GT(rows, 20); // two cells of 16 pixels, less the glyphs' own ink
    EXPECT_LT(rows, 40);
}

TEST_F(VerticalTextAreaTest, CaretStaysInViewAsTextGrows)
{
    // Far more columns than the area is wide: the text moves right to keep the caret in view.
    QTest::keyClicks(&area, QString(400, u'a'));
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(&area, Qt::Key_Return);
    EXPECT_TRUE(area.rect().contains(area.cursorRect()));
    QTest::keyClick(&area, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(area.textCursor().position(), 0);
    EXPECT_TRUE(area.rect().contains(area.cursorRect()));
    EXPECT_GT(area.cursorRect().left(), 200);

    area.ToggleVtext(0);
    QTest::keyClick(&area, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(area.rect().contains(area.cursorRect()));
}

// A paragraph far longer than the area is laid out only around the caret; the arrows still
// walk it one line at a time past the part laid out, in both writing directions.
TEST_F(VerticalTextAreaTest, ArrowsWalkAVeryLongParagraphLineByLine)
{
    QString text;
    while (text.size() < 200000)
        text += QStringLiteral("word 語 ");
    area.setPlainText(text);
    for (const qint64 orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        area.ToggleVtext(orientation);
        const Qt::Key back = orientation ? Qt::Key_Right : Qt::Key_Up;
        const Qt::Key on = orientation ? Qt::Key_Left : Qt::Key_Down;
        QTest::keyClick(&area, Qt::Key_End, Qt::ControlModifier);
        int previous = area.textCursor().position();
        ASSERT_EQ(previous, text.size());
        for (int i = 0; i < 300; ++i) {
            QTest::keyClick(&area, back);
            const int now = area.textCursor().position();
            ASSERT_LT(now, previous) << i;
            ASSERT_GT(now, previous - 60) << i;
            previous = now;
        }
        EXPECT_TRUE(area.rect().contains(area.cursorRect().center()));
        for (int i = 0; i < 300; ++i)
            QTest::keyClick(&area, on);
        EXPECT_GT(area.textCursor().position(), text.size() - 60);
        QTest::keyClick(&area, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(area.textCursor().position(), 0);
        EXPECT_TRUE(area.rect().contains(area.cursorRect().center()));
    }
}

// Deep in a long paragraph the arrows step over a surrogate pair and a letter with its
// combining mark whole, in both writing directions; Delete takes a whole cluster, Backspace
// one character; moving tells of no change.
TEST_F(VerticalTextAreaTest, ArrowsStepOverWholeClustersInALongParagraph)
{
    const int at = 100000;
    const QString clusters = QString::fromUtf8("a\U0001F600e\u0301b");
    area.setPlainText(QString(at, u'x') + clusters + QString(at, u'y'));
    QSignalSpy changed(&area, &VerticalTextArea::textChanged);
    const auto caretAt = [&](int position) {
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(position);
        area.setTextCursor(cursor);
    };
    for (const qint64 orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        area.ToggleVtext(orientation);
        const Qt::Key back = orientation ? Qt::Key_Up : Qt::Key_Left;
        const Qt::Key on = orientation ? Qt::Key_Down : Qt::Key_Right;
        caretAt(at + 1); // after the a
        QTest::keyClick(&area, on);
        EXPECT_EQ(area.textCursor().position(), at + 3);
        QTest::keyClick(&area, on);
        EXPECT_EQ(area.textCursor().position(), at + 5);
        QTest::keyClick(&area, back);
        QTest::keyClick(&area, back);
        EXPECT_EQ(area.textCursor().position(), at + 1);
        QTest::keyClick(&area, on, Qt::ShiftModifier);
        QTest::keyClick(&area, on, Qt::ShiftModifier);
        EXPECT_EQ(area.textCursor().selectedText(), clusters.mid(1, 4));
        EXPECT_TRUE(area.rect().contains(area.cursorRect().center()));
    }
    EXPECT_EQ(changed.count(), 0);

    caretAt(at + 3);
    QTest::keyClick(&area, Qt::Key_Delete);
    EXPECT_EQ(area.toPlainText().mid(at, 4), QString::fromUtf8("a\U0001F600b"));
    QTest::keyClick(&area, Qt::Key_Backspace);
    EXPECT_EQ(area.toPlainText().mid(at, 3), QStringLiteral("aby"));
    EXPECT_EQ(area.textCursor().position(), at + 1);
    EXPECT_EQ(changed.count(), 2);
}

// A double click selects the word under the pointer, found around it in a long paragraph.
TEST_F(VerticalTextAreaTest, DoubleClickSelectsTheWord)
{
    QString text;
    while (text.size() < 100000)
        text += QStringLiteral("alpha beta ");
    area.ToggleVtext(0);
    area.setPlainText(text + QStringLiteral("hello world again"));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(int(text.size()) + 8); // inside "world"
    area.setTextCursor(cursor);
    const QPoint inWorld = area.cursorRect().center();
    QTest::mouseDClick(&area, Qt::LeftButton, {}, inWorld);
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("world"));
}

// From a long paragraph the input method reads a window around the caret, with the caret's
// place in it; from a short one the whole paragraph (InputMethodComposesThenCommits).
TEST_F(VerticalTextAreaTest, TheInputMethodReadsAWindowOfALongParagraph)
{
    const int at = 50000;
    area.setPlainText(QString(at, u'x') + QString::fromUtf8("ab\U0001F600cd") + QString(at, u'y'));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(at + 2);
    cursor.setPosition(at + 4, QTextCursor::KeepAnchor); // the pair selected, the caret after it
    area.setTextCursor(cursor);
    const QString around = area.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int caret = area.inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int anchor = area.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    EXPECT_LE(around.size(), 4096);
    EXPECT_EQ(around.mid(caret - 4, 6), QString::fromUtf8("ab\U0001F600cd"));
    EXPECT_EQ(caret - anchor, 2);
    EXPECT_EQ(area.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), at + 4);
}

// While its text is still being made the area keeps what it is given: keys, composed text
// and the Edit menu's paste are typed into the text that comes, in order and at its caret;
// a click changes nothing. An owner that closes the area on a key first puts the text in
// place, and what was kept is typed before the area closes.
TEST_F(VerticalTextAreaTest, InputTakenWhileTheTextIsComingIsTypedIntoIt)
{
    const auto coming = [] {
        auto document = std::make_unique<QTextDocument>();
        document->setPlainText(QStringLiteral("XYZ"));
        return document;
    };
    struct CloseOnEscape : QObject {
        std::function<void()> close;
        bool eventFilter(QObject *, QEvent *event) override
        {
            const bool escape = event->type() == QEvent::KeyPress
                && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
            if (escape)
                close();
            return escape;
        }
    } owner;
    owner.close = [&] {
        area.setDocument(coming());
        area.releaseInput();
        area.hide();
    };
    area.installEventFilter(&owner);
    QGuiApplication::clipboard()->setText(QStringLiteral("P"));

    area.holdInput();
    QTest::keyClicks(&area, QStringLiteral("ab"));
    QTest::keyClick(&area, Qt::Key_Backspace);
    compose(QString(), QStringLiteral("日"));
    area.paste();
    QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(area.toPlainText(), QString());
    area.setDocument(coming());
    QTextCursor caret = area.textCursor();
    caret.setPosition(1);
    area.setTextCursor(caret);
    QSignalSpy changed(&area, &VerticalTextArea::textChanged);
    area.releaseInput();
    EXPECT_EQ(area.toPlainText(), QStringLiteral("Xa日PYZ"));
    EXPECT_EQ(area.textCursor().position(), 4);
    EXPECT_EQ(changed.count(), 5);
    // Taken as usual from then on.
    QTest::keyClick(&area, Qt::Key_Q);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("Xa日PqYZ"));

    area.holdInput();
    QTest::keyClicks(&area, QStringLiteral("c"));
    QTest::keyClick(&area, Qt::Key_Escape);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("cXYZ"));
    EXPECT_FALSE(area.isVisible());
}

// A paste that would leave more characters than the text may hold is refused with a word and
// changes nothing; the selection it would replace counts as gone.
TEST_F(VerticalTextAreaTest, APastePastTheLimitIsRefusedWithAWord)
{
    ScriptedUserInteraction *ui = test::installScriptedUi();
    struct Case {
        const char *name;
        int selectFrom, selectTo;
        QString pasted;
        QString after; // empty: refused
    };
    const QList<Case> cases{
        {"fills the limit", 6, 6, QStringLiteral("1234"), QStringLiteral("abcdef1234")},
        {"one past it", 6, 6, QStringLiteral("12345"), QString()},
        {"over a selection it replaces", 1, 4, QStringLiteral("1234567"), QStringLiteral("a1234567ef")},
        {"past it over a selection", 1, 4, QStringLiteral("12345678"), QString()},
    };
    area.setMaxCharacters(10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        area.setPlainText(QStringLiteral("abcdef"));
        QTextCursor caret = area.textCursor();
        caret.setPosition(c.selectFrom);
        caret.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        area.setTextCursor(caret);
        QGuiApplication::clipboard()->setText(c.pasted);
        ui->cautions.clear();
        QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
        if (c.after.isEmpty()) {
            EXPECT_EQ(area.toPlainText(), QStringLiteral("abcdef"));
            ASSERT_EQ(ui->cautions.size(), 1);
            EXPECT_EQ(ui->cautions[0].message, QStringLiteral("テキストが大きすぎるため、貼り付けできません。"));
        } else {
            EXPECT_EQ(area.toPlainText(), c.after);
            EXPECT_TRUE(ui->cautions.isEmpty());
        }
    }
}

// X11 and Wayland: the middle button pastes the primary selection where it is clicked, and
// text selected with the mouse becomes the primary selection. A platform without one (the
// offscreen tests) pastes nothing, not the clipboard.
TEST_F(VerticalTextAreaTest, TheMiddleButtonPastesThePrimarySelectionWhereClicked)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("clip"));
    area.setPlainText(QStringLiteral("abcdef"));
    QTextCursor caret = area.textCursor();
    caret.setPosition(3);
    area.setTextCursor(caret);
    const QPoint atThree = area.cursorRect().center();
    caret.setPosition(0);
    area.setTextCursor(caret);
    if (clipboard->supportsSelection())
        clipboard->setText(QStringLiteral("XY"), QClipboard::Selection);
    QTest::mouseClick(&area, Qt::MiddleButton, {}, atThree);
    if (!clipboard->supportsSelection()) {
        EXPECT_EQ(area.toPlainText(), QStringLiteral("abcdef"));
        return;
    }
    EXPECT_EQ(area.toPlainText(), QStringLiteral("abcXYdef"));
    EXPECT_EQ(area.textCursor().position(), 5);

    // A word chosen with a double click is offered as the primary selection.
    area.setPlainText(QStringLiteral("one two"));
    caret = area.textCursor();
    caret.setPosition(5);
    area.setTextCursor(caret);
    QTest::mouseDClick(&area, Qt::LeftButton, {}, area.cursorRect().center());
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("two"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("clip"));
}
