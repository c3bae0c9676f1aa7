// The long-text loader of the in-place editor: only the load in place calls its ready, once.
#include "board/editor/editorload.h"

#include "document/archive/attributedarchive.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <thread>

namespace pinloft {
namespace {

// Every load on the pool has ended, and what it posted to this thread has been delivered.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

TEST(EditorTextLoad, AReplacedLoadNeverCallsItsReadyNorATakenOne)
{
    ItemRecord card;
    card.item = QString(40000, u'長');
    ASSERT_TRUE(EditorTextLoad::isLong(card));
    EditorTextLoad load;
    int replaced = 0, current = 0, takenEarly = 0;
    load.start(card, {}, true, [&] { ++replaced; });
    load.start(card, {}, true, [&] { ++current; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return current > 0; }, 60000));
    settle();
    EXPECT_EQ(replaced, 0);
    std::optional<OpenedEditorText> made = load.take();
    ASSERT_TRUE(made && made->editor && made->recorded);
    EXPECT_EQ(made->editor->toPlainText(), *card.item);
    EXPECT_FALSE(load.take());

    // Taken before it is made: the texts come at once, and its ready never.
    load.start(card, {}, true, [&] { ++takenEarly; });
    EXPECT_TRUE(load.take());
    settle();
    EXPECT_EQ(takenEarly, 0);
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(load.take());
}

// An undo step's text: a long one is made on the pool, a short one when taken; either way
// both documents hold it, and what the card was read as is not made.
TEST(EditorTextLoad, AnUndoStepsTextFillsBothDocuments)
{
    for (const qsizetype length : {10, 40000}) {
        SCOPED_TRACE(length);
        const AttributedString text(QString(length, u'長'));
        EditorTextLoad load;
        int ready = 0;
        EXPECT_EQ(load.startSet(EncodeNSData(text, 0), {}, [&] { ++ready; }), length > 10);
        if (length > 10)
            ASSERT_TRUE(QTest::qWaitFor([&] { return ready > 0; }, 60000));
        std::optional<OpenedEditorText> made = load.take();
        ASSERT_TRUE(made && made->editor && made->recorded);
        EXPECT_FALSE(made->opening);
        EXPECT_EQ(made->editor->toPlainText(), text.string());
        EXPECT_EQ(made->recorded->toPlainText(), text.string());
        EXPECT_EQ(made->editor->thread(), QThread::currentThread());
        EXPECT_FALSE(load.take());
    }
}

// Texts made on a worker belong to no thread until taken: the thread that takes them owns
// them, and one it did not take may go on any thread.
TEST(EditorTextLoad, TheTextsMadeOnAWorkerBelongToTheThreadThatTakesThem)
{
    ItemRecord card;
    card.item = QString(40000, u'長');
    EditorTextLoad load;
    int ready = 0;
    load.start(card, {}, true, [&] { ++ready; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready > 0; }, 60000));
    std::thread taker([&] {
        std::optional<OpenedEditorText> made = load.take();
        ASSERT_TRUE(made && made->editor && made->recorded);
        EXPECT_EQ(made->editor->thread(), QThread::currentThread());
        EXPECT_EQ(made->recorded->thread(), QThread::currentThread());
    });
    taker.join();
}

} // namespace
} // namespace pinloft
