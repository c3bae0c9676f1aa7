/*
 * Writes long undo steps one after another on a single background thread. start() queues the file
 * work of a step; when that is done, a call posted to the application's event loop runs settle. A
 * caller that cannot wait for the loop takes the step with finish(), or with finishIfDone() when
 * it must not block. The lock in a step guards its problem and done, while m_writing has no lock
 * and belongs to the application's thread.
 */
#include "document/undowriter_p.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace pinloft {

namespace {

// One thread for every document's steps: each document has one step in writing at most.
QThreadPool &writerThread()
{
    static QThreadPool *pool = [] {
        // Never deleted, so nothing waits for it at exit: a step still being written then is
        // cut short, and its file never takes its name.
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

void write(UndoWrite &step)
{
    QString problem;
    // commit() runs only after a complete writeTo(). The reason for a failure is read before the
    // file object goes, and that goes before done is set.
    if (!step.out->writeTo(*step.file) || !step.file->commit())
        problem = undoStepWriteProblem(step.number, *step.file);
    step.file.reset();
    {
        const std::lock_guard guard(step.lock);
        step.problem = problem;
        step.done = true;
    }
    step.finished.notify_all();
}

} // namespace

QString undoStepWriteProblem(qint64 number, const durable::Writer &file)
{
    const QString why = file.errorString().isEmpty() ? QStringLiteral("a text not of its recorded length")
                                                     : file.errorString();
    return QStringLiteral("cannot write step %1: %2").arg(number).arg(why);
}

UndoWriterHold::UndoWriterHold()
{
    // Blocks the one thread, so a step queued after this stays unwritten, and finish() on it
    // waits, until the hold is gone.
    writerThread().start([gate = m_gate] {
        std::unique_lock guard(gate->lock);
        gate->opened.wait(guard, [&] { return gate->open; });
    });
}

UndoWriterHold::~UndoWriterHold()
{
    {
        const std::lock_guard guard(m_gate->lock);
        m_gate->open = true;
    }
    m_gate->opened.notify_all();
}

UndoWriterSlot::UndoWriterSlot() = default;
// UndoWrites refers to its page, so neither kind of copy takes it over.
UndoWriterSlot::UndoWriterSlot(const UndoWriterSlot &) {}
UndoWriterSlot &UndoWriterSlot::operator=(const UndoWriterSlot &)
{
    return *this;
}
UndoWriterSlot::~UndoWriterSlot() = default;

UndoWrites &UndoWriterSlot::get(Page &page)
{
    if (!m_writes)
        m_writes = std::make_shared<UndoWrites>(page);
    return *m_writes;
}

void UndoWrites::start(std::shared_ptr<UndoWrite> write, void (*settle)(Page &))
{
    m_writing = write;
    // The task keeps the step alive but not the document's writes. A late call may find a newer
    // step in writing, so settle must cope with one not yet done.
    writerThread().start([write, settle, self = weak_from_this()] {
        pinloft::write(*write);
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [self, settle] {
                // Gone with its document, or settled already: nothing to do.
                if (const std::shared_ptr<UndoWrites> writes = self.lock(); writes && writes->m_writing)
                    settle(writes->m_page);
            }, Qt::QueuedConnection);
    });
}

std::shared_ptr<UndoWrite> UndoWrites::finish()
{
    if (!m_writing)
        return nullptr;
    {
        std::unique_lock guard(m_writing->lock);
        m_writing->finished.wait(guard, [&] { return m_writing->done; });
    }
    return std::exchange(m_writing, nullptr);
}

std::shared_ptr<UndoWrite> UndoWrites::finishIfDone()
{
    if (!m_writing)
        return nullptr;
    {
        const std::lock_guard guard(m_writing->lock);
        if (!m_writing->done)
            return nullptr;
    }
    return std::exchange(m_writing, nullptr);
}

} // namespace pinloft
