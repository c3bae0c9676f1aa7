#pragma once
// Helpers shared by the record readers and writers of the serialiser.
#include "document/archive/cocoaserialize.h"
#include "platform/keyedarchive.h"
#include "platform/largepages.h"
#include "platform/parallel.h"
#include "platform/textarena.h"

#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pinloft::serialize {

// Tells which entry of a key table an archived key is, remembering the answer by archive
// reference so that each key object is compared once per load.
class KeyMatcher
{
public:
    KeyMatcher(std::span<const QLatin1StringView> keys, quint32 objectCount);
    // The key's index in the table, or -1.
    int match(const ArchivedObject &key)
    {
        const qint8 known = key.isValid() ? m_known[key.uid()] : 1;
        return known ? known - 2 : compare(key);
    }

private:
    int compare(const ArchivedObject &key);

    std::span<const QLatin1StringView> m_keys;
    std::vector<qint8> m_known; // index + 2; 0 for not yet compared, 1 for no match
};

// The texts of archived objects, made once for each object that recent records share (kinds,
// encodings) so that those records share one string instead of allocating their own. The
// others (each card's heading) are made in blocks of many (platform/textarena.h).
class TextCache
{
public:
    QString text(const ArchivedObject &value)
    {
        Slot &slot = m_slots[value.uid() % kSlots];
        if (!slot.filled || slot.uid != value.uid())
            slot = {value.uid(), true, value.toText(m_arena)};
        return slot.text;
    }

private:
    TextArena m_arena;
    static constexpr quint32 kSlots = 64;
    struct Slot {
        quint32 uid = 0;
        bool filled = false;
        QString text;
    };
    std::array<Slot, kSlots> m_slots;
};

// The archived array of records 1 to the last of the given array.
KeyedArchiver::Uid archiveRecords(KeyedArchiver &archiver, const ItemRecords &items);
KeyedArchiver::Uid archiveRecords(KeyedArchiver &archiver, const FigureRecords &figures);
KeyedArchiver::Uid archiveRecords(KeyedArchiver &archiver, const GroupRecords &groups);

// The numeric value of an archived text, as the program's readers take it: the longest
// leading decimal number, 0 when there is none. Numbers are taken as they are.
double numberOf(const ArchivedObject &value);
// A numeric value made a 64-bit integer: truncated toward zero, clamped to the range.
qint64 toInt64(double value);
// The numeric value of an archived text truncated to an integer: toInt64(numberOf(value)).
qint64 integerOfNumber(const ArchivedObject &value);
// The same, with the texts that writers store (an optional minus and up to 18 digits) read
// inline: the record readers call it for nearly every value.
[[gnu::always_inline]] inline qint64 integerOf(const ArchivedObject &value)
{
    qint64 decimal = 0;
    if (value.decimal(decimal))
        return decimal;
    const QByteArrayView ascii = value.asciiView();
    const qsizetype n = ascii.size();
    const bool negative = n > 0 && ascii[0] == '-';
    if (n > qsizetype(negative) && n <= 18) {
        qint64 v = 0;
        qsizetype i = negative ? 1 : 0;
        for (; i < n && ascii[i] >= '0' && ascii[i] <= '9'; ++i)
            v = v * 10 + (ascii[i] - '0');
        if (i == n)
            return negative ? -v : v;
    }
    return integerOfNumber(value);
}

// Large arrays are filled in stretches of at least kRecordsPerThread, by at most four threads:
// a share takes about a millisecond, many times a thread's start, and the 10,000 figures of a
// large document filled on one thread held up its load by 2 ms. Each thread holds the open end
// of its own heap's pages; the file's bytes are gone by then, so a large document's peak stays
// below twice its file.
constexpr qsizetype kRecordsPerThread = 4096;
constexpr unsigned kMaxRestoreThreads = 4;
constexpr unsigned kStretchesPerThread = 4;

// Fills records 1 to n from the n archived dictionaries at index, giving each known key's
// value to restore(record, key index, value). Element 0 stays as it was; with no archived
// dictionary the records are left alone. False when there is no array at index or when the
// archive's budget ran out (the records are then incomplete). A large array is filled by
// several threads at once, each with a copy of restore of its own, for the caches it keeps.
template<class R, class Restore>
bool restoreDictionaries(const ArchiveRoot &root, qint64 index, QList<R> &records,
                         std::span<const QLatin1StringView> keys, Restore restore)
{
    const ArchivedObject array = archiveElement(root, index);
    if (!array.isArray())
        return false;
    const qsizetype n = array.count();
    if (n == 0)
        return true;
    // One shared dictionary may stand for every record: what is made is charged first.
    if (!root->charge(quint64(n) * sizeof(R)))
        return false;
    // Records in new memory are made by the threads that fill them, each just before it is
    // filled, in a new list that then takes the destination's place: made here first, their
    // making and the kernel's clearing of their pages took half as long as filling them on four
    // threads. The first list made from an archive takes the memory of its tables, whose pages
    // are touched already. A list with room for them all is filled where it is.
    using Records = QArrayDataPointer<R>;
    Records fresh;
    qsizetype held = n; // filled[0, held) are records already, emptied before they are filled
    if (records.capacity() < n + 1) {
        bool warm = false;
        fresh = root->newArray<R>(n + 1, warm);
        Q_CHECK_PTR(fresh.data());
        // Fresh memory on large pages, unlike the archive's tables (platform/largepages.h): made
        // once those are freed, the records filled them no slower than small pages even where
        // the host takes free memory back, and faster elsewhere.
        if (!warm)
            adviseLargePages(fresh.data(), size_t(n + 1) * sizeof(R));
        if (records.isEmpty())
            new (fresh.data()) R;
        else
            new (fresh.data()) R(records.constFirst());
        fresh.size = 1;
        held = 0;
    } else {
        records.resize(n + 1);
    }
    R *const filled = (fresh.data() ? fresh.data() : records.data()) + 1;

    // A cache line for each stretch, whose thread notes every record it makes.
    struct alignas(64) Stretch {
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype made = 0; // the records from here to the end are not made yet
    };
    // Stretches a few times as many as threads, which take them in turn, each thread with its
    // own key matcher and copy of restore.
    const unsigned threads = threadsFor(quint64(n), kRecordsPerThread, kMaxRestoreThreads);
    const unsigned count = threads > 1 ? threads * kStretchesPerThread : 1;
    std::vector<Stretch> stretches(count);
    for (unsigned t = 0; t < count; ++t) {
        Stretch &s = stretches[t];
        s.begin = n * t / count;
        s.end = n * (t + 1) / count;
        s.made = std::clamp(held, s.begin, s.end);
    }
    const auto fillStretch = [&, matcher = std::optional<KeyMatcher>(), fill = restore](Stretch &s) mutable {
        if (!matcher)
            matcher.emplace(keys, root->objectCount());
        // Records of one kind share one list of key references (the archive keeps one copy of
        // a repeated list): the keys' places in the table are found once for each list met.
        std::span<const quint32> matchedKeys;
        std::vector<int> places;
        for (qsizetype p = s.begin; p < s.end; ++p) {
            R *const record = filled + p;
            if (p < held) {
                *record = R(); // a record the list held already; new ones start empty
            } else {
                new (record) R;
                s.made = p + 1;
            }

            const ArchivedObject dict = array.at(p);
            const std::span<const quint32> keyUids = dict.keyUids();
            const std::span<const quint32> valueUids = dict.valueUids();
            if (keyUids.data() != matchedKeys.data() || keyUids.size() != matchedKeys.size()) {
                places.resize(keyUids.size());
                for (size_t k = 0; k < keyUids.size(); ++k)
                    places[k] = matcher->match(root->object(keyUids[k]));
                matchedKeys = keyUids;
            }
            for (size_t k = 0; k < keyUids.size(); ++k) {
                if (places[k] >= 0)
                    fill(*record, places[k], root->object(valueUids[k]));
            }
        }
        return true;
    };
    const bool done = inParallelTaken(stretches, threads, fillStretch);
    if (fresh.data()) {
        // After a failure, the records of the stretches no thread came to: n + 1 either way.
        for (const Stretch &s : stretches)
            std::uninitialized_default_construct(filled + s.made, filled + s.end);
        fresh.size = n + 1;
        records = QList<R>(std::move(fresh));
    }
    return done && !root->exhausted();
}

} // namespace pinloft::serialize
