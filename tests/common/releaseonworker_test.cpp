#include "common/releaseonworker.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace pinloft;

namespace {

// Notes the thread it ends on.
struct Witness {
    std::shared_ptr<std::atomic<QThread *>> endedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    Witness() = default;
    Witness(Witness &&other) noexcept = default;
    ~Witness()
    {
        if (endedOn)
            endedOn->store(QThread::currentThread());
    }
};

TEST(ReleaseOnWorker, TheValueEndsOnAnotherThread)
{
    Witness witness;
    const auto endedOn = witness.endedOn;
    releaseOnWorker(std::move(witness));
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_NE(endedOn->load(), nullptr);
    EXPECT_NE(endedOn->load(), QThread::currentThread());
}

// A document with a layout, a text and a watcher here is freed there; the watcher hears
// nothing of it.
TEST(ReleaseOnWorker, ADocumentIsFreedThereWithoutAWordHere)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor(document.get()).insertText(QString(100000, u'あ'));
    (void)document->documentLayout();
    QObject watcher;
    bool told = false;
    QObject::connect(document.get(), &QObject::destroyed, &watcher, [&] { told = true; });
    releaseDocumentOnWorker(std::move(document));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

} // namespace
