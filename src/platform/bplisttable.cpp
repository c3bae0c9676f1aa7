#include "platform/bplisttable.h"

#include "platform/largepages.h"
#include "platform/parallel.h"
#include "platform/regularfile.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace pinloft {

bool BplistBytes::read(qint64 at, char *to, qsizetype n)
{
    if (at < 0 || n < 0 || at > m_bytes.size() || n > m_bytes.size() - at)
        return false;
    std::memcpy(to, m_bytes.data() + at, size_t(n));
    return true;
}

qint64 BplistFile::size() const
{
    return m_file.size();
}

bool BplistFile::read(qint64 at, char *to, qsizetype n)
{
    return m_file.readAt(at, to, n);
}

bool BplistFile::unchanged() const
{
    return m_file.unchanged();
}

namespace {

// Objects a thread takes at least, and threads at most: the rule of the archive's decoders.
// The threads take the parts in turn, a few parts each.
constexpr quint64 kObjectsPerPart = 65536;
constexpr unsigned kMaxParts = 4;
constexpr unsigned kPartsPerThread = 4;
constexpr quint32 kStopCheck = 0xFFFF;
// The bytes of a store that a part takes at once.
constexpr quint64 kStoreBlock = quint64(256) << 10;
// The offsets a part reads from the list at once when it makes no table of them.
constexpr size_t kOffsetRun = 2048;

// What a run of numbers held: its least and largest, and whether each is no less than the one
// before.
struct NumberRun {
    quint64 least = std::numeric_limits<quint64>::max();
    quint64 largest = 0;
    quint64 last = 0;
    bool ascending = true;
};

// The n numbers at p, width bytes each, into to (cut to 32 bits: run tells whether any is
// larger; with Ordered, also the least and whether each is no less than the one before). One
// loop for each usual width, so that reading a number is a plain load.
template<int Width, bool Ordered>
void numbersOf(const uchar *p, size_t n, int width, quint32 *to, NumberRun &run)
{
    for (size_t i = 0; i < n; ++i) {
        const quint64 v = Width == 4   ? qFromBigEndian<quint32>(p + 4 * i)
                          : Width == 2 ? qFromBigEndian<quint16>(p + 2 * i)
                          : Width == 1 ? p[i]
                                       : BplistReader::readBigEndian(p + i * size_t(width), width);
        run.largest = std::max(run.largest, v);
        if constexpr (Ordered) {
            run.least = std::min(run.least, v);
            run.ascending = run.ascending && v >= run.last;
            run.last = v;
        }
        to[i] = quint32(v);
    }
}

template<bool Ordered>
void numbers(const uchar *p, size_t n, int width, quint32 *to, NumberRun &run)
{
    switch (width) {
    case 1:
        return numbersOf<1, Ordered>(p, n, width, to, run);
    case 2:
        return numbersOf<2, Ordered>(p, n, width, to, run);
    case 4:
        return numbersOf<4, Ordered>(p, n, width, to, run);
    default:
        return numbersOf<0, Ordered>(p, n, width, to, run);
    }
}

} // namespace

// The bytes of the source a stretch at a time: a request that runs past the stretch held reads
// the next one from where the request starts. Bytes in memory are used where they lie.
class BplistTable::Window
{
public:
    Window(BplistSource &source, qsizetype size)
        : m_source(source), m_inPlace(reinterpret_cast<const uchar *>(source.inPlace())), m_total(source.size())
    {
        if (!m_inPlace)
            m_buffer.reset(new uchar[size_t(size)]);
        m_size = size;
    }
    qsizetype size() const { return m_inPlace ? std::numeric_limits<qsizetype>::max() : m_size; }

    // At least n bytes at at (n no more than size()), valid until the next call; null when
    // the source has fewer.
    const uchar *need(qint64 at, qint64 n)
    {
        if (at < 0 || n < 0 || at > m_total || n > m_total - at)
            return nullptr;
        if (m_inPlace)
            return m_inPlace + at;
        if (at >= m_start && at + n <= m_end)
            return m_buffer.get() + (at - m_start);
        const qint64 length = std::min<qint64>(m_size, m_total - at);
        if (length < n || !m_source.read(at, reinterpret_cast<char *>(m_buffer.get()), qsizetype(length))) {
            m_start = m_end = 0;
            return nullptr;
        }
        m_start = at;
        m_end = at + length;
        return m_buffer.get();
    }

    // units of granule bytes each at at, in pieces no larger than the window, each given to
    // take(pointer, units). What fits in the window, as nearly every object does, comes in one.
    template<class Take>
    bool pieces(qint64 at, qint64 units, qint64 granule, Take take)
    {
        if (units <= 0)
            return true;
        const qint64 n = units * granule;
        if (n <= size()) {
            const uchar *p = need(at, n);
            if (!p)
                return false;
            take(p, units);
            return true;
        }
        const qint64 most = std::max<qint64>(1, size() / granule);
        while (units > 0) {
            const qint64 piece = std::min(units, most);
            const uchar *p = need(at, piece * granule);
            if (!p)
                return false;
            take(p, piece);
            at += piece * granule;
            units -= piece;
        }
        return true;
    }

private:
    BplistSource &m_source;
    const uchar *m_inPlace;
    std::unique_ptr<uchar[]> m_buffer;
    qint64 m_total;
    qsizetype m_size = 0;
    qint64 m_start = 0;
    qint64 m_end = 0;
};

// One of the stores, which the parts fill a block at a time: each part writes its own block,
// and the blocks follow each other, so the store is filled from its start without gaps
// between the parts (but for the ends of blocks where the next payload did not fit).
struct BplistTable::Room {
    quint64 size = 0;  // what the store holds, in bytes or references
    quint64 block = 0; // what a part takes at once
    std::atomic<quint64> taken{0};
};

// Where a part writes in a store: the rest of its block.
struct BplistTable::Cursor {
    quint64 at = 0;
    quint64 end = 0;
};

// The objects of one stretch of the bytes, in the order of their offsets, and where in the
// stores their payloads go.
struct BplistTable::Part {
    size_t first = 0;
    size_t end = 0;
    Room *rooms = nullptr; // data, texts, references
    Cursor cursors[3];
    bool overflow = false;  // the stores had no more room
    bool unordered = false; // an object lies before the one numbered before it
    // Reference arrays that records of one kind repeat (the names of their keys), of which
    // one copy serves them all: those taken last, replaced in turn, and those found repeated,
    // kept apart so that the arrays met only once (each record's values) do not push them out.
    static constexpr size_t kRecent = 4;
    using Refs = std::pair<quint32, quint32>; // where and how many
    std::array<Refs, kRecent> recent{};
    size_t recentTaken = 0;
    std::array<Refs, kRecent> repeated{};
    size_t repeatedTaken = 0;
};

bool BplistTable::readOffsets(BplistSource &source, Window &head, qsizetype window, qint64 table, quint32 *offsets,
                              bool &ascending) const
{
    // A large table is read in parts on their own threads, as the objects are next.
    struct Slice {
        quint64 first = 0;
        quint64 end = 0;
        NumberRun run;
    };
    const unsigned n = threadsFor(m_objectCount, kObjectsPerPart, kMaxParts);
    std::vector<Slice> slices(n);
    for (unsigned p = 0; p < n; ++p)
        slices[p] = {m_objectCount * p / n, m_objectCount * (p + 1) / n, {}};
    const int width = m_offsetSize;
    const auto readSlice = [&](Window &bytes, Slice &slice) {
        quint32 *to = offsets + slice.first;
        return bytes.pieces(table + qint64(slice.first) * width, qint64(slice.end - slice.first), width,
                            [&](const uchar *p, qint64 n) {
            numbers<true>(p, size_t(n), width, to, slice.run);
            to += n;
        });
    };
    const bool read = n == 1 ? readSlice(head, slices[0]) : inParallel(slices, [&](Slice &slice) {
        Window bytes(source, window);
        return readSlice(bytes, slice);
    });
    if (!read)
        return false;
    for (const Slice &slice : slices) {
        if (slice.end > slice.first && (slice.run.least < 8 || slice.run.largest >= quint64(m_objectsEnd)))
            return false;
    }
    // Every offset is below the objects' end, so the table holds them whole.
    ascending = true;
    for (size_t p = 0; p < slices.size(); ++p) {
        ascending = ascending && slices[p].run.ascending
                    && (p == 0 || slices[p].first == 0 || offsets[slices[p].first] >= offsets[slices[p].first - 1]);
    }
    return true;
}

bool BplistTable::read(BplistSource &source, qsizetype window, const std::function<bool(quint64)> &charge)
{
    release();
    if (take(source, window, charge))
        return true;
    release();
    return false;
}

bool BplistTable::take(BplistSource &source, qsizetype window, const std::function<bool(quint64)> &charge)
{
    const qint64 size = source.size();
    // Positions are kept in 32 bits.
    if (size < 8 + 1 + 1 + BplistReader::kTrailerSize || size > std::numeric_limits<quint32>::max()
        || window < BplistReader::kLongestHeader)
        return false;
    Window head(source, std::max<qsizetype>(window, BplistReader::kTrailerSize));
    const uchar *magic = head.need(0, 8);
    if (!magic || std::memcmp(magic, "bplist00", 8) != 0)
        return false;
    const qint64 t = size - BplistReader::kTrailerSize;
    const uchar *trailer = head.need(t, BplistReader::kTrailerSize);
    if (!trailer)
        return false;
    BplistReader::Trailer sound;
    if (!BplistReader::trailer(trailer, size, sound))
        return false;
    m_offsetSize = sound.offsetSize;
    m_refSize = sound.refSize;
    const quint64 count = sound.objectCount;
    m_top = sound.top;
    const quint64 table = sound.offsetTable;
    m_objectsEnd = qint64(table);

    if (!charge(count * (sizeof(Packed) + sizeof(quint32))))
        return false;
    // The tables are left unset until filled; the parts fill the object table on their threads.
    m_objectCount = count;
    m_offsetTable = qint64(table);

    // The payloads of objects that do not overlap take no more than the bytes of the objects;
    // the ends of blocks take a little more. The room is only address space until written.
    // Small pages for the tables and stores, the first memory a load takes: large ones made a
    // load after a pause about 1.4 times as long (platform/largepages.h).
    const quint64 area = quint64(m_objectsEnd - 8);
    // Parts a few times as many as threads, which take them in turn.
    const unsigned threads = threadsFor(count, kObjectsPerPart, kMaxParts);
    const unsigned partCount = threads > 1 ? threads * kPartsPerThread : 1;
    Room rooms[3];
    const quint64 refArea = area / quint64(m_refSize) + 1;
    const auto withBlockEnds = [&](quint64 room, quint64 block) {
        return partCount > 1 ? room + room / 4 + partCount * block : room;
    };
    rooms[0].size = rooms[1].size = withBlockEnds(area, kStoreBlock);
    rooms[2].size = withBlockEnds(refArea, kStoreBlock / sizeof(quint32));
    m_data = QByteArray(qsizetype(rooms[0].size), Qt::Uninitialized);
    m_texts = QByteArray(qsizetype(rooms[1].size), Qt::Uninitialized);
    // The references after the objects, in one block: what the block's next user takes
    // first is what the objects wrote whole.
    const size_t refsAt = (size_t(count) * sizeof(Packed) + 63) & ~size_t(63);
    m_tables = WarmBlock(refsAt + size_t(rooms[2].size) * sizeof(quint32));
    m_objects = reinterpret_cast<Packed *>(m_tables.data());
    m_refs = reinterpret_cast<quint32 *>(m_tables.data() + refsAt);

    // Objects are taken in the order they lie in. Files written here keep it already: each part
    // then reads the offsets of its own objects as it goes, and no table of them all is made.
    // Only when a part meets an offset below the one before are all offsets read into a table
    // and the objects taken in its sorted order.
    std::unique_ptr<quint32[]> offsetTable;
    std::vector<quint32> order;
    const auto offsetAt = [&](size_t k) { return offsetTable[order.empty() ? k : order[k]]; };
    const auto readTable = [&] {
        offsetTable.reset(new quint32[size_t(count)]);
        bool ascending = false;
        if (!readOffsets(source, head, window, qint64(table), offsetTable.get(), ascending))
            return false;
        if (ascending)
            return true;
        if (!charge(count * sizeof(quint32)))
            return false;
        order.resize(size_t(count));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = quint32(i);
        const quint32 *offsets = offsetTable.get();
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return offsets[a] < offsets[b]; });
        return true;
    };

    const auto partsOf = [&](unsigned n) {
        // One part takes all the room at once: it then needs no more than the objects' bytes.
        for (Room &room : rooms) {
            room.taken = 0;
            room.block = n > 1 ? (&room == &rooms[2] ? kStoreBlock / sizeof(quint32) : kStoreBlock) : room.size;
        }
        std::vector<Part> parts(n);
        for (unsigned p = 0; p < n; ++p) {
            // Parts that read their own offsets take equal shares of the objects. With a table,
            // they begin where the bytes are split evenly, at an object that does not share the
            // offset of the one before.
            size_t first = size_t(count * p / n);
            if (p > 0 && offsetTable) {
                const quint64 from = 8 + area * p / n;
                size_t lo = 0, hi = size_t(count);
                while (lo < hi) {
                    const size_t mid = lo + (hi - lo) / 2;
                    if (offsetAt(mid) < from)
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                first = std::max(lo, parts[p - 1].first);
                while (first > 0 && first < count && offsetAt(first) == offsetAt(first - 1))
                    ++first;
            }
            parts[p].first = first;
            parts[p].rooms = rooms;
        }
        for (unsigned p = 0; p < n; ++p)
            parts[p].end = p + 1 == n ? size_t(count) : parts[p + 1].first;
        return parts;
    };
    std::vector<Part> parts;
    const auto takeParts = [&](unsigned n) {
        parts = partsOf(n);
        return inParallelTaken(parts, threads, [&](Part &part) {
            return takeApart(source, window, part, offsetTable.get(), order, charge);
        });
    };
    const auto unordered = [&] { return std::any_of(parts.begin(), parts.end(), [](const Part &p) { return p.unordered; }); };
    const auto takeAll = [&](unsigned n) {
        if (takeParts(n))
            return true;
        return !offsetTable && unordered() && readTable() && takeParts(n);
    };
    bool taken = takeAll(partCount);
    // Ends of blocks, or objects that overlap, may need more room than the stores have: one
    // part, which takes all the room at once, fits any objects that do not overlap.
    if (!taken && parts.size() > 1
        && std::any_of(parts.begin(), parts.end(), [](const Part &p) { return p.overflow; })) {
        taken = takeAll(1);
    }
    if (!taken || !source.unchanged())
        return false;
    // What the parts left of their last blocks, and the room no part took.
    char *const stores[3] = {m_data.data(), m_texts.data(), reinterpret_cast<char *>(m_refs)};
    const size_t unit[3] = {1, 1, sizeof(quint32)};
    for (int r = 0; r < 3; ++r) {
        for (const Part &part : parts) {
            const Cursor &c = part.cursors[r];
            releasePages(stores[r] + c.at * unit[r], size_t(c.end - c.at) * unit[r]);
        }
        const quint64 taken = std::min(rooms[r].taken.load(), rooms[r].size);
        releasePages(stores[r] + taken * unit[r], size_t(rooms[r].size - taken) * unit[r]);
    }
    return true;
}

// Room for n more units in the part's block of room r, taking a new block when they do not fit.
bool BplistTable::claim(Part &part, int r, quint64 n)
{
    Cursor &c = part.cursors[r];
    if (n <= c.end - c.at)
        return true;
    Room &room = part.rooms[r];
    const quint64 block = std::max(room.block, n);
    const quint64 at = room.taken.fetch_add(block, std::memory_order_relaxed);
    if (at > room.size || block > room.size - at) {
        part.overflow = true;
        return false;
    }
    c = {at, at + block};
    return true;
}

bool BplistTable::takeApart(BplistSource &source, qsizetype window, Part &part, const quint32 *offsets,
                            const std::vector<quint32> &order, const std::function<bool(quint64)> &charge)
{
    Window bytes(source, window);
    // Without a table of offsets, the part reads those of its objects a run at a time, each run
    // checked as the table's parts are, and each offset no less than the one before, the first
    // against the offset of the object before the part.
    std::optional<Window> table;
    std::array<quint32, kOffsetRun> run;
    size_t runFirst = part.first, runEnd = part.first;
    NumberRun seen;
    const int width = m_offsetSize;
    const auto readRun = [&](size_t k, size_t n) {
        quint32 *to = run.data();
        return table->pieces(m_offsetTable + qint64(k) * width, qint64(n), width, [&](const uchar *p, qint64 got) {
            numbers<true>(p, size_t(got), width, to, seen);
            to += got;
        });
    };
    if (!offsets) {
        table.emplace(source, window);
        if (part.first > 0 && !readRun(part.first - 1, 1))
            return false;
    }
    quint32 lastOffset = 0;
    size_t lastIndex = size_t(-1);
    for (size_t k = part.first; k < part.end; ++k) {
        size_t i = k;
        quint32 offset = 0;
        if (offsets) {
            i = order.empty() ? k : order[k];
            offset = offsets[i];
        } else {
            if (k == runEnd) {
                const size_t n = std::min<size_t>(kOffsetRun, part.end - k);
                if (!readRun(k, n) || seen.least < 8 || seen.largest >= quint64(m_objectsEnd))
                    return false;
                if (!seen.ascending) {
                    part.unordered = true;
                    return false;
                }
                runFirst = k;
                runEnd = k + n;
            }
            offset = run[k - runFirst];
        }
        if (lastIndex != size_t(-1) && offset == lastOffset) {
            m_objects[i] = m_objects[lastIndex]; // the same bytes: the same object
            continue;
        }
        if (!takeObject(bytes, offset, part, m_objects[i]))
            return false;
        lastOffset = offset;
        lastIndex = i;
        if ((k & kStopCheck) == kStopCheck && !charge(0))
            return false;
    }
    return true;
}

BplistTable::Packed BplistTable::packedLarge(const Object &o)
{
    const std::lock_guard lock(m_largeLock);
    m_large.push_back(o);
    return {quint32(m_large.size() - 1), kLarge};
}

bool BplistTable::takeObject(Window &window, quint32 offset, Part &part, Packed &into)
{
    // Filled here and packed once, in line in the parts' loop: the object stays in registers
    // until it is stored.
    Object out;
    const auto done = [&] {
        into = packed(out);
        return true;
    };
    const qint64 room = m_objectsEnd - offset;
    const uchar *h = window.need(offset, std::min<qint64>(BplistReader::kLongestHeader, room));
    BplistReader::Object o;
    qint64 header = 0;
    quint64 bytes = 0;
    if (!h || !BplistReader::header(h, room, m_refSize, o, header, bytes)
        || o.count > std::numeric_limits<quint32>::max())
        return false;
    out = {0, quint32(o.count), o.kind, o.width};
    const qint64 payload = offset + header;
    switch (out.kind) {
    case Kind::Null:
    case Kind::Boolean:
        return done();
    case Kind::Uid: {
        const uchar *p = window.need(payload, out.width);
        if (!p)
            return false;
        const quint64 v = BplistReader::readBigEndian(p, out.width);
        out.pos = v < kLargeUid ? quint32(v) : kLargeUid;
        return done();
    }
    case Kind::Array:
    case Kind::Dictionary: {
        const quint64 refs = out.kind == Kind::Array ? out.count : 2 * quint64(out.count);
        Cursor &at = part.cursors[2];
        if (!claim(part, 2, refs))
            return false;
        quint32 *to = m_refs + at.at;
        const int width = m_refSize;
        quint64 largest = 0;
        if (!window.pieces(payload, qint64(refs), width, [&](const uchar *p, qint64 n) {
                NumberRun run;
                numbers<false>(p, size_t(n), width, to, run);
                largest = std::max(largest, run.largest);
                to += n;
            })
            || (refs > 0 && largest >= m_objectCount))
            return false;
        out.pos = quint32(at.at);
        if (out.kind == Kind::Array && refs > 0) {
            const quint32 *taken = m_refs + at.at;
            // The first references tell most arrays apart without a call.
            const auto same = [&](const Part::Refs &r) {
                return r.second == out.count && m_refs[r.first] == taken[0]
                       && std::memcmp(m_refs + r.first, taken, refs * sizeof(quint32)) == 0;
            };
            for (size_t r = 0; r < std::min(part.repeatedTaken, Part::kRecent); ++r) {
                if (same(part.repeated[r])) {
                    out.pos = part.repeated[r].first;
                    return done();
                }
            }
            for (size_t r = 0; r < std::min(part.recentTaken, Part::kRecent); ++r) {
                if (same(part.recent[r])) {
                    out.pos = part.recent[r].first;
                    part.repeated[part.repeatedTaken++ % Part::kRecent] = part.recent[r];
                    part.recent[r] = {}; // no array has no references
                    return done();
                }
            }
            part.recent[part.recentTaken++ % Part::kRecent] = {out.pos, out.count};
        }
        at.at += refs;
        return done();
    }
    default:
        break;
    }
    // Texts, data and numbers: their payload into their store.
    const bool data = out.kind == Kind::Data;
    const int r = data ? 0 : 1;
    if (!claim(part, r, bytes))
        return false;
    quint64 &at = part.cursors[r].at;
    char *to = (data ? m_data : m_texts).data() + at;
    if (!window.pieces(payload, qint64(bytes), 1, [&](const uchar *p, qint64 n) {
            std::memcpy(to, p, size_t(n));
            to += n;
        }))
        return false;
    out.pos = quint32(at);
    at += bytes;
    return done();
}

std::optional<quint64> BplistTable::find(const Object &dictionary, QByteArrayView key) const
{
    if (dictionary.kind != Kind::Dictionary)
        return std::nullopt;
    const quint32 *refs = this->refs(dictionary);
    for (quint32 i = 0; i < dictionary.count; ++i) {
        if (ascii(at(refs[i])) == key)
            return refs[dictionary.count + i];
    }
    return std::nullopt;
}

QByteArray BplistTable::takeData()
{
    return std::exchange(m_data, QByteArray());
}

QByteArray BplistTable::takeTexts()
{
    return std::exchange(m_texts, QByteArray());
}

WarmBlock BplistTable::takeTables()
{
    m_objects = nullptr;
    m_refs = nullptr;
    m_objectCount = 0;
    m_large.clear();
    return std::move(m_tables);
}

void BplistTable::release()
{
    // A large table's pages go back on several threads before the free (platform/warmblock.h).
    takeTables();
    m_data = QByteArray();
    m_texts = QByteArray();
}

} // namespace pinloft
