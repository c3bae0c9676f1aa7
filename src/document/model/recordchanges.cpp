/*
 * Gives lists their eras and answers readers' marks from the numbers noted since.
 */
#include "document/model/recordchanges.h"

#include <algorithm>
#include <atomic>

namespace pinloft {

namespace {

quint64 newEra()
{
    // Unique across every list, so a mark taken on one list never passes for another's.
    static std::atomic<quint64> last{0};
    // The first era is 1, which leaves 0 to marks never taken.
    return ++last;
}

} // namespace

RecordChanges::RecordChanges()
    : m_era(newEra())
{
}

RecordChanges::RecordChanges(const RecordChanges &other)
    : m_era(newEra())
    , m_generation(other.m_generation + 1)
{
}

RecordChanges &RecordChanges::operator=(const RecordChanges &other)
{
    // Nothing is taken from the other list's notes; self-assignment keeps the era.
    if (this != &other) {
        changedAll();
    }
    return *this;
}

void RecordChanges::changedAll()
{
    m_era = newEra();
    m_numbers.clear();
    m_read = 0;
    ++m_generation;
}

bool RecordChanges::changedSince(const Mark &since, std::vector<qint64> &out) const
{
    out.clear();
    if (since.era != m_era || since.noted > m_numbers.size())
        return false;
    // With notes 5, 7, 9 and a mark at 1, the reader gets 7 and 9.
    out.assign(m_numbers.begin() + qsizetype(since.noted), m_numbers.end());
    m_read = std::max(m_read, m_numbers.size());
    return true;
}

} // namespace pinloft
