#pragma once
// The tables in which the archive writer finds a text or number it has stored before. Each is
// one flat array of slots probed in a row, sized up front and doubled when half full: a look-up
// of a new value costs one cache miss, where QHash's spans cost two or three (its bucket, then
// the node, then the key's text), which made large documents save slower per record than small
// ones.
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstdint>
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

// Texts to the non-zero number stored with them. The slots hold each text's hash, so that
// only a text with the same hash is compared character by character.
class TextTable
{
public:
    void reserve(size_t count)
    {
        m_texts.reserve(m_texts.size() + count);
        if (2 * (m_texts.size() + count) > m_slots.size())
            rehash(uniquetable::slotsFor(m_texts.size() + count));
    }

    // Forgets every entry, keeping the room for as many.
    void clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_texts.clear();
    }

    // The number stored with text, 0 when there is none; hash is hashOf(text), for insert.
    quint32 find(QStringView text, size_t &hash) const
    {
        hash = hashOf(text);
        if (m_slots.empty())
            return 0;
        for (size_t i = quint32(hash) & m_mask;; i = (i + 1) & m_mask) {
            const Slot &s = m_slots[i];
            if (s.value == 0)
                return 0;
            if (s.hash == quint32(hash) && m_texts[s.text] == text)
                return s.value;
        }
    }

    // Stores value (non-zero) with text, which the table does not hold yet; hash is the one
    // that find gave.
    void insert(const QString &text, size_t hash, quint32 value)
    {
        reserve(1);
        m_texts.push_back(text);
        place(quint32(hash), quint32(m_texts.size() - 1), value);
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 text = 0;  // in m_texts
        quint32 value = 0; // 0: free
    };

    static size_t hashOf(QStringView text) { return qHash(text, 0); }
    void place(quint32 hash, quint32 text, quint32 value)
    {
        size_t i = hash & m_mask;
        while (m_slots[i].value != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = {hash, text, value};
    }
    void rehash(size_t slots)
    {
        std::vector<Slot> old(slots);
        old.swap(m_slots);
        m_mask = slots - 1;
        for (const Slot &s : old) {
            if (s.value != 0)
                place(s.hash, s.text, s.value);
        }
    }

    std::vector<Slot> m_slots;
    std::vector<QString> m_texts; // kept for comparing: a shared copy, not a deep one
    size_t m_mask = 0;
};

} // namespace pinloft
