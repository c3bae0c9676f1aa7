/*
 * Keeps one laid-out text per card number and calls the caller's make function only when the kept
 * key no longer matches.
 */
#include "document/drawtextcache.h"

#include <algorithm>

namespace pinloft {

const CardText &CardTextCache::text(qint64 n, CardTextKey key, const std::function<CardText()> &make)
{
    Entry &entry = m_entries[n];
    entry.pass = m_pass;
    if (!entry.made || !(entry.key == key)) {
        entry.text = make();
        entry.key = std::move(key);
        entry.made = true;
    }
    return entry.text;
}

void CardTextCache::endPass()
{
    ++m_pass;
    if (m_entries.size() <= kLimit)
        return;
    // Keep the more recently drawn half.
    std::vector<quint64> passes;
    passes.reserve(m_entries.size());
    for (const auto &[n, entry] : m_entries)
        passes.push_back(entry.pass);
    const auto middle = passes.begin() + ptrdiff_t(passes.size() / 2);
    std::nth_element(passes.begin(), middle, passes.end());
    const quint64 oldest = *middle;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Entries tied with the median stay: passes 1, 5, 5, 5 lose only the first, and entries
        // all last used in one pass lose none.
        if (it->second.pass < oldest)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

} // namespace pinloft
