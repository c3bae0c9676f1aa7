#pragma once
// Which records of a list changed, for readers that keep something derived from them (the
// drawing index, the board's selection summary) and want to look again only at what changed.
//
// The list notes the number of each record handed out for writing, and starts a new era when
// it is changed as a whole (assigned, resized, reordered). A reader keeps a Mark; the changes
// after it are the numbers noted since, or "everything" when the era has changed in between.
// The notes are bounded: past a limit the list starts a new era instead of growing them.
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace pinloft {

class RecordChanges
{
public:
    struct Mark {
        quint64 era = 0; // 0: never read
        size_t noted = 0;
    };

    RecordChanges();
    // A copy is a list of its own: its readers start afresh.
    RecordChanges(const RecordChanges &);
    RecordChanges &operator=(const RecordChanges &);

    // Record n of a list of size records may be changed by whoever holds it now.
    void note(qint64 n, qint64 size)
    {
        if (!m_numbers.empty() && m_numbers.back() == n && m_numbers.size() > m_read)
            return; // already noted, and no reader has passed the note yet
        // Past a quarter of the list, reading everything again costs about as much.
        if (m_numbers.size() >= std::max<size_t>(4096, size_t(std::max<qint64>(size, 0)) / 4)) {
            changedAll();
            return;
        }
        m_numbers.push_back(n);
        ++m_generation;
    }
    // Any record may have changed, records came or went.
    void changedAll();

    // Grows with every change noted; equal generations mean nothing was handed out for writing.
    quint64 generation() const
    {
        m_read = m_numbers.size();
        return m_generation;
    }
    Mark mark() const
    {
        m_read = m_numbers.size();
        return Mark{m_era, m_numbers.size()};
    }
    // The numbers noted since mark, in the order noted (repeats possible), into out; false when
    // that cannot be told (another era, a list read for the first time): everything may differ.
    bool changedSince(const Mark &since, std::vector<qint64> &out) const;

private:
    quint64 m_era;
    quint64 m_generation = 0;
    std::vector<qint64> m_numbers;
    // The notes some reader has passed in this era: a number noted last is noted again once
    // a reader may have looked at its record.
    mutable size_t m_read = 0;
};

} // namespace pinloft
