#include "document/page/datafileahead.h"

#include <utility>

namespace pinloft {

DataFileAhead::DataFileAhead(const QString &path) : m_path(path), m_writer(path)
{
    // Room for what is copied when the archive lets go of its buffer: mostly the last stretch
    // and what joined it while the one before was on its way.
    m_pending.reserve(2 * kStretch);
}

void DataFileAhead::open()
{
    m_ok = m_writer.open();
    m_opened.store(true, std::memory_order_release);
}

bool DataFileAhead::written(qsizetype offset, QByteArrayView bytes)
{
    if (m_pending.isEmpty() && (m_told.isEmpty() || offset == m_pendingAt + m_told.size())) {
        // Right after what was told before, in the same buffer.
        if (m_told.isEmpty())
            m_pendingAt = offset;
        Q_ASSERT(m_told.isEmpty() || bytes.data() == m_told.data() + m_told.size());
        m_told = QByteArrayView(m_told.isEmpty() ? bytes.data() : m_told.data(), m_told.size() + bytes.size());
    } else {
        if (!m_told.isEmpty())
            keep(m_pendingAt, std::exchange(m_told, {}));
        keep(offset, bytes);
    }
    if (!m_opened.load(std::memory_order_acquire) || (m_writing.valid() && !m_writing.isDone()))
        return true;
    if (!settle()) {
        m_told = {};
        return false;
    }
    if (!m_pending.isEmpty()) {
        m_writingBytes.swap(m_pending);
        m_pending.resize(0); // keeps its room
        m_writing = Task<>::beside([this, at = m_pendingAt] { m_ok = m_writer.writeAhead(at, m_writingBytes); });
    } else {
        m_writing = Task<>::beside([this, at = m_pendingAt, told = std::exchange(m_told, {})] {
            m_ok = m_writer.writeAhead(at, told);
        });
    }
    return true;
}

void DataFileAhead::moving()
{
    // The write on its way reads the archive's buffer; what is not on its way yet is copied.
    // The file may not be open yet, so the write's outcome is left for later.
    waitForWrite();
    if (!m_told.isEmpty())
        keep(m_pendingAt, std::exchange(m_told, {}));
}

durable::Writer &DataFileAhead::writer()
{
    Q_ASSERT(m_opened.load(std::memory_order_acquire));
    Q_ASSERT(m_told.isEmpty()); // the archive let go of its buffer
    if (settle() && !m_pending.isEmpty())
        m_ok = m_writer.writeAhead(m_pendingAt, std::exchange(m_pending, {}));
    return m_writer;
}

void DataFileAhead::keep(qsizetype offset, QByteArrayView bytes)
{
    if (m_pending.isEmpty() || offset < m_pendingAt)
        m_pendingAt = offset;
    Q_ASSERT(offset - m_pendingAt <= m_pending.size()); // told from where it was told up to
    m_pending.resize(offset - m_pendingAt);
    m_pending.append(bytes);
}

void DataFileAhead::waitForWrite()
{
    if (m_writing.valid())
        std::exchange(m_writing, {}).wait();
}

bool DataFileAhead::settle()
{
    waitForWrite();
    return m_ok;
}

} // namespace pinloft
