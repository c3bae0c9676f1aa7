#pragma once
// The tables in which the archive writer finds a text or number it has stored before. Each is
// one flat array of slots probed in a row, sized up front and doubled when half full: a look-up
// of a new value costs one cache miss, where QHash's spans cost two or three (its bucket, then
// the node, then the key's text), which made large documents save slower per record than small
// ones.
#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pinloft {

namespace uniquetable {

// Slots for count entries at most half full: a power of two, at least 64.
inline size_t slotsFor(size_t count)
{
    return std::bit_ceil(std::max<size_t>(64, 2 * count));
}

} // namespace uniquetable

// Integers to the non-zero number stored with them.
class IntegerTable
{
public:
    // Makes room for count more entries without growing.
    void reserve(size_t count)
    {
        if (2 * (m_count + count) > m_slots.size())
            rehash(uniquetable::slotsFor(m_count + count));
    }

    // Forgets every entry, keeping the room for as many.
    void clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_count = 0;
    }

    // Starts fetching the slot where key would be found, for a look-up a little later. Always
    // inlined, or GCC, which takes a prefetch for no effect, would drop the call.
    Q_ALWAYS_INLINE void prefetch(qint64 key) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[slotOf(key)]);
    }

    // The number stored with key, 0 when there is none.
    quint32 find(qint64 key) const
    {
        if (m_slots.empty())
            return 0;
        for (size_t i = slotOf(key);; i = (i + 1) & m_mask) {
            const Slot &s = m_slots[i];
            if (s.value == 0 || s.key == key)
                return s.value;
        }
    }

    // Stores value (non-zero) with key, which the table does not hold yet.
    void insert(qint64 key, quint32 value)
    {
        reserve(1);
        place(key, value);
        ++m_count;
    }

private:
    struct Slot {
        qint64 key = 0;
        quint32 value = 0; // 0: free
    };
    static constexpr quint64 kRun = 16;

    size_t slotOf(qint64 key) const
    {
        // Runs of kRun neighbouring numbers share a neighbourhood of slots (a run of new
        // numbers, such as colours or positions counted up, then costs one cache miss, not
        // one per number); Fibonacci hashing spreads the runs far apart.
        const quint64 run = quint64(key) / kRun;
        return size_t(((run * 0x9E3779B97F4A7C15ull) >> m_shift) + quint64(key) % kRun) & m_mask;
    }
    void place(qint64 key, quint32 value)
    {
        size_t i = slotOf(key);
        while (m_slots[i].value != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = {key, value};
    }
    void rehash(size_t slots)
    {
        std::vector<Slot> old(slots);
        old.swap(m_slots);
        m_mask = slots - 1;
        m_shift = 64 - std::countr_zero(slots);
        for (const Slot &s : old) {
            if (s.value != 0)
                place(s.key, s.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    size_t m_mask = 0;
    int m_shift = 64;
};

// Texts to the non-zero number stored with them. The table keeps only each text's hash and
// number; the caller, which has the texts stored already (the archive writer has them in its
// output), tells whether a number's text is the one looked for. Holding no copies of the texts
// spares a reference count to raise and lower again in every distinct text of a document.
class TextTable
{
public:
    // Eight bytes of the text at a time, mixed at the end so that the low bits the table
    // uses depend on all of them. Qt's qHash took a tenth of a large archive's writing: it
    // takes a few bytes a step.
    static size_t hashOf(QStringView text)
    {
        constexpr quint64 kMix = 0xff51afd7ed558ccdull;
        const char *p = reinterpret_cast<const char *>(text.utf16());
        size_t n = size_t(text.size()) * sizeof(char16_t);
        quint64 h = 0x9e3779b97f4a7c15ull ^ n;
        for (; n >= 8; n -= 8, p += 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * kMix;
            h ^= h >> 32;
        }
        if (n) {
            quint64 word = 0;
            std::memcpy(&word, p, n);
            h = (h ^ word) * kMix;
        }
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return size_t(h);
    }

    void reserve(size_t count)
    {
        if (2 * (m_count + count) > m_slots.size())
            rehash(uniquetable::slotsFor(m_count + count));
    }

    // Forgets every entry, keeping the room for as many.
    void clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_count = 0;
    }

    // Starts fetching the slot where a text of this hash would be found (always inlined, as
    // IntegerTable::prefetch).
    Q_ALWAYS_INLINE void prefetch(size_t hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[quint32(hash) & m_mask]);
    }

    // The number stored with a text of this hash for which isText(number) holds, 0 when there
    // is none.
    template<class IsText>
    quint32 find(size_t hash, IsText isText) const
    {
        if (m_slots.empty())
            return 0;
        for (size_t i = quint32(hash) & m_mask;; i = (i + 1) & m_mask) {
            const Slot &s = m_slots[i];
            if (s.value == 0)
                return 0;
            if (s.hash == quint32(hash) && isText(s.value))
                return s.value;
        }
    }

    // Stores value (non-zero) for a text of this hash that the table does not hold yet.
    void insert(size_t hash, quint32 value)
    {
        reserve(1);
        place(quint32(hash), value);
        ++m_count;
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 value = 0; // 0: free
    };

    void place(quint32 hash, quint32 value)
    {
        size_t i = hash & m_mask;
        while (m_slots[i].value != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = {hash, value};
    }
    void rehash(size_t slots)
    {
        std::vector<Slot> old(slots);
        old.swap(m_slots);
        m_mask = slots - 1;
        for (const Slot &s : old) {
            if (s.value != 0)
                place(s.hash, s.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    size_t m_mask = 0;
};

} // namespace pinloft
