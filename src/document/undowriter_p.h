#pragma once
// The writer of long undo steps. A step of megabytes (a long card's texts) is written on a
// thread of its own while the window goes on; the step is checked, numbered and its file made
// and sized before, so that what can fail at once fails at once. A document has at most one
// step in writing: the next step waits for it, so the files follow the journal's order. A step
// file takes its name only once whole (durable::Writer), so a step cut short is never read.
#include "document/undostream_p.h"
#include "document/undowriterslot.h"
#include "platform/durablefile.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace pinloft {

class Page;

struct UndoWrite {
    qint64 number = 0;
    QString path;                          // the step file
    std::unique_ptr<UndoFieldWriter> out; // its long values shared with where they came from
    std::unique_ptr<durable::Writer> file; // open, its room set aside

    // Set on the writer thread before done.
    QString problem;
    bool done = false;
    std::mutex lock;
    std::condition_variable finished;
};

class UndoWrites : public std::enable_shared_from_this<UndoWrites>
{
public:
    explicit UndoWrites(Page &page) : m_page(page) {}

    // Hands the step to the writer thread. Once it is written, settle(page) runs on this
    // thread from its event loop, unless finish() came first.
    void start(std::shared_ptr<UndoWrite> write, void (*settle)(Page &));
    // The step in writing; null when none.
    const std::shared_ptr<UndoWrite> &writing() const { return m_writing; }
    // Waits until the step in writing is written and answers it, no longer in writing; null
    // when none.
    std::shared_ptr<UndoWrite> finish();
    // The same without waiting: null while it is still being written.
    std::shared_ptr<UndoWrite> finishIfDone();

    // The newest long step, kept for its replay while in reach.
    std::shared_ptr<const UndoWrite> kept;

private:
    Page &m_page;
    std::shared_ptr<UndoWrite> m_writing;
};

// Keeps the writer thread busy while it lives, so that a test sees a step in writing.
class UndoWriterHold
{
public:
    UndoWriterHold();
    ~UndoWriterHold();
    UndoWriterHold(const UndoWriterHold &) = delete;
    UndoWriterHold &operator=(const UndoWriterHold &) = delete;

private:
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

// Why a step file could not be written, for the trace.
QString undoStepWriteProblem(qint64 number, const durable::Writer &file);

} // namespace pinloft
