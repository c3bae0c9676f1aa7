#pragma once
// The data file written while its archive is made, each stretch set on its way to the disk at
// once: a save that replaces the data file alone then waits for little more than the last
// stretch to reach the disk. The stretches are written on a pool thread, one at a time and in
// order, from the archive's own buffer; the archive never waits for them: what it tells while
// a write is on its way, or before the file is open, joins the next write. Only when the
// archive moves its buffer does it wait for the write on its way, and what is still to be
// written is copied.
#include "platform/bplistwriter.h"
#include "platform/durablefile.h"
#include "platform/task.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace pinloft {

class DataFileAhead final : public BplistSink
{
public:
    static constexpr qsizetype kStretch = 256 * 1024;

    explicit DataFileAhead(const QString &path);
    DataFileAhead(const DataFileAhead &) = delete;
    DataFileAhead &operator=(const DataFileAhead &) = delete;

    // Makes the fresh file, on the pool thread that then sweeps the bundle for what cut saves
    // left: the sweep must come after it, or it could take a fresh file not yet held open for
    // litter and remove it. Creating a file waits for the file system's journal, at times for
    // a millisecond, which the archive does not wait for here.
    void open();
    bool written(qsizetype offset, QByteArrayView bytes) override;
    void moving() override;
    const QString &path() const { return m_path; }
    // The writer, once every stretch told is written (a failed one leaves it failed). Called
    // once open has returned.
    durable::Writer &writer();

private:
    // What is told from offset on takes the place of what was kept from there: a widened
    // archive is told again from its start.
    void keep(qsizetype offset, QByteArrayView bytes);
    void waitForWrite();
    bool settle();

    QString m_path;
    durable::Writer m_writer;
    std::atomic<bool> m_opened = false;
    // Told, not yet on its way, from m_pendingAt on: in the archive's buffer, or copied once
    // the archive moved it.
    QByteArrayView m_told;
    QByteArray m_pending;
    qsizetype m_pendingAt = 0;
    QByteArray m_writingBytes;
    bool m_ok = true;
    Task<> m_writing; // last, so that it is waited for before the rest goes
};

} // namespace pinloft
