#include "platform/bplisttable.h"
#include "platform/keyedarchive.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <utime.h>

using namespace pinloft;

namespace {

// Bytes read a piece at a time as from a file, never where they lie. From the read numbered
// faultAt on, the source gives fewer bytes than asked (a file shortened while it is read) or
// the bytes of later (a file written over while it is read).
class Pieces final : public BplistSource
{
public:
    explicit Pieces(QByteArray bytes, int faultAt = -1, QByteArray later = {})
        : m_bytes(std::move(bytes)), m_later(std::move(later)), m_faultAt(faultAt)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    bool read(qint64 at, char *to, qsizetype n) override
    {
        const QByteArray *bytes = &m_bytes;
        if (m_faultAt >= 0 && ++m_reads >= m_faultAt) {
            if (m_later.isEmpty())
                return false;
            bytes = &m_later;
            m_changed = true;
        }
        if (at < 0 || n > bytes->size() - at)
            return false;
        std::copy_n(bytes->constData() + at, n, to);
        m_bytesRead += n;
        return true;
    }
    bool unchanged() const override { return !m_changed; }
    qint64 bytesRead() const { return m_bytesRead; }

private:
    QByteArray m_bytes;
    QByteArray m_later;
    int m_faultAt;
    // The parts of a large list read at once, on threads of their own.
    std::atomic<int> m_reads = 0;
    std::atomic<bool> m_changed = false;
    std::atomic<qint64> m_bytesRead = 0;
};

// The list with one card's heading written over in place by another of the same length: as
// sound as the list itself.
QByteArray retitled(const QByteArray &list)
{
    auto utf16 = [](const QString &s) {
        QByteArray b(2 * s.size(), Qt::Uninitialized);
        qToBigEndian<char16_t>(s.utf16(), s.size(), b.data());
        return b;
    };
    QByteArray later = list;
    const QByteArray was = utf16(QStringLiteral("カード 150 の見出し"));
    const qsizetype at = later.indexOf(was);
    Q_ASSERT(at > 0);
    later.replace(at, was.size(), utf16(QStringLiteral("ノート 150 の見出し")));
    return later;
}

struct Layout {
    int offsetSize = 0;
    quint64 count = 0;
    quint64 table = 0;
    std::vector<quint64> offsets;
};

Layout layoutOf(const QByteArray &list)
{
    Layout l;
    const auto *t = reinterpret_cast<const uchar *>(list.constData()) + list.size() - 32;
    l.offsetSize = t[6];
    l.count = qFromBigEndian<quint64>(t + 8);
    l.table = qFromBigEndian<quint64>(t + 24);
    for (quint64 i = 0; i < l.count; ++i) {
        quint64 v = 0;
        for (int b = 0; b < l.offsetSize; ++b)
            v = v << 8 | uchar(list[qsizetype(l.table + i * l.offsetSize + b)]);
        l.offsets.push_back(v);
    }
    return l;
}

// The same list with its objects' bytes laid out in the given order of their numbers, and
// with the offsets of the pairs in shared pointing both at the bytes of the pair's second.
QByteArray relaid(const QByteArray &list, const std::vector<quint64> &order,
                  const std::vector<std::pair<quint64, quint64>> &shared = {})
{
    const Layout l = layoutOf(list);
    std::vector<quint64> sorted = l.offsets;
    std::sort(sorted.begin(), sorted.end());
    auto extent = [&](quint64 i) {
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), l.offsets[i]);
        return (next == sorted.end() ? l.table : *next) - l.offsets[i];
    };
    QByteArray out = list.left(8);
    std::vector<quint64> offsets(l.count);
    for (const quint64 i : order) {
        offsets[i] = quint64(out.size());
        out += list.mid(qsizetype(l.offsets[i]), qsizetype(extent(i)));
    }
    for (const auto &[from, to] : shared)
        offsets[from] = offsets[to];
    QByteArray trailer = list.right(32);
    qToBigEndian<quint64>(quint64(out.size()), trailer.data() + 24);
    for (const quint64 o : offsets) {
        for (int b = l.offsetSize - 1; b >= 0; --b)
            out += char(o >> (8 * b));
    }
    return out + trailer;
}

std::vector<quint64> inOrder(quint64 count)
{
    std::vector<quint64> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The numbers of the two data objects of the list whose bytes are payload.
std::pair<quint64, quint64> twoDataObjects(const QByteArray &list, const QByteArray &payload)
{
    const Layout l = layoutOf(list);
    // A data object's marker, then its length as a two-byte integer (256 to 65535 bytes).
    const QByteArray object = QByteArray("\x4f\x11") + char(payload.size() >> 8) + char(payload.size()) + payload;
    std::vector<quint64> found;
    for (quint64 i = 0; i < l.count; ++i) {
        if (list.mid(qsizetype(l.offsets[i]), object.size()) == object)
            found.push_back(i);
    }
    return found.size() == 2 ? std::pair(found[0], found[1]) : std::pair(quint64(0), quint64(0));
}

PlistValue sampleTree(int cards)
{
    PlistArray records;
    const QByteArray styled = QByteArray("styled text ").repeated(30); // longer than small windows
    for (int i = 0; i < cards; ++i) {
        PlistDictionary r;
        r.append(QStringLiteral("kind"), QStringLiteral("text"));
        r.append(QStringLiteral("item"), QStringLiteral("カード %1 の見出し").arg(i));
        r.append(QStringLiteral("x"), QString::number(i * 37));
        r.append(QStringLiteral("itemA"), i < 2 ? styled : styled + QByteArray::number(i));
        records.push_back(PlistValue(std::move(r)));
    }
    PlistArray numbers{PlistValue(qint64(4294967296)), PlistValue(-7), PlistValue(0.5), PlistValue(true),
                       PlistValue(PlistDate{321234567.0}), PlistValue(QString(3000, u'長'))};
    return PlistValue(PlistArray{PlistValue(PlistArray{PlistValue(QStringLiteral("ver2"))}),
                                 PlistValue(std::move(numbers)), PlistValue(std::move(records))});
}

} // namespace

// Whatever order a writer laid its objects out in, wherever a window of the reading ends, and
// whether two objects share their bytes, the archive reads as the tree that was written.
TEST(BplistTable, ObjectsReadTheSameInAnyOrderAndAcrossWindows)
{
    const struct {
        const char *name;
        int cards;
        std::vector<qsizetype> windows;
        bool inMemory;
    } trees[] = {{"small", 40, {10, 64, 4096, BplistTable::kWindow}, true},
                 {"shared out among threads", 24000, {4096}, false}};
    for (const auto &tree : trees) {
        const PlistValue written = sampleTree(tree.cards);
        const QByteArray list = *keyedarchive::write(written);
        const quint64 count = layoutOf(list).count;
        ASSERT_GT(count, quint64(tree.cards) * 5) << tree.name;
        std::vector<quint64> reversed = inOrder(count);
        std::reverse(reversed.begin(), reversed.end());
        // In order but for the last two: only the last of the objects shows the order broken.
        std::vector<quint64> lastTwoSwapped = inOrder(count);
        std::swap(lastTwoSwapped[count - 1], lastTwoSwapped[count - 2]);
        std::vector<quint64> shuffled = inOrder(count);
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        const auto [first, second] = twoDataObjects(list, QByteArray("styled text ").repeated(30));
        ASSERT_NE(first, second) << tree.name;
        // How often the bytes are read at most: an order found broken only at the end of the
        // objects has them read once more, by a table of every offset.
        const struct {
            const char *name;
            QByteArray bytes;
            int reads = 2;
        } layouts[] = {
            {"as written", list},
            {"last object first", relaid(list, reversed)},
            {"the last two objects swapped", relaid(list, lastTwoSwapped), 3},
            {"shuffled", relaid(list, shuffled)},
            {"two objects of the same bytes", relaid(list, reversed, {{first, second}})},
        };
        for (const auto &layout : layouts) {
            for (const qsizetype window : tree.windows) {
                Pieces source(layout.bytes);
                const auto archive = KeyedUnarchiver::read(source, nullptr, window);
                ASSERT_TRUE(archive) << tree.name << ", " << layout.name << ", window " << window;
                EXPECT_EQ(archive->root().toValue(), written) << tree.name << ", " << layout.name << ", window "
                                                              << window;
                // The objects are taken in the order they lie in: each window is read about once.
                EXPECT_LT(source.bytesRead(), layout.reads * layout.bytes.size() + 16 * window)
                    << tree.name << ", " << layout.name << ", window " << window;
            }
            if (!tree.inMemory)
                continue;
            // Where the bytes lie in memory.
            const auto archive = KeyedUnarchiver::read(layout.bytes);
            ASSERT_TRUE(archive) << tree.name << ", " << layout.name;
            EXPECT_EQ(archive->root().toValue(), written) << tree.name << ", " << layout.name;
        }
    }
}

// Offsets that lead outside the objects, or objects running past them, make the list unreadable.
TEST(BplistTable, OffsetsOutsideTheObjectsAreRefused)
{
    const QByteArray list = *keyedarchive::write(sampleTree(3));
    const Layout l = layoutOf(list);
    // A table long enough to be read in parts.
    const QByteArray large = *keyedarchive::write(sampleTree(24000));
    const Layout lastPart = layoutOf(large);
    auto withOffset = [](const QByteArray &bytes, const Layout &layout, quint64 object, quint64 offset) {
        QByteArray changed = bytes;
        for (int b = 0; b < layout.offsetSize; ++b) {
            changed[qsizetype(layout.table + object * layout.offsetSize + b)] =
                char(offset >> (8 * (layout.offsetSize - 1 - b)));
        }
        return changed;
    };
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"into the header", withOffset(list, l, 2, 3)},
        {"onto the offset table", withOffset(list, l, 2, l.table)},
        {"beyond the file", withOffset(list, l, 2, quint64(list.size()) + 100)},
        {"the last object's bytes cut", list.left(qsizetype(l.table) - 2) + list.mid(qsizetype(l.table))},
        {"into the header, in the last part of a long table", withOffset(large, lastPart, lastPart.count - 2, 3)},
        {"onto the offset table, in the last part of a long table",
         withOffset(large, lastPart, lastPart.count - 2, lastPart.table)},
    };
    for (const auto &c : cases) {
        for (const qsizetype window : {qsizetype(16), BplistTable::kWindow}) {
            Pieces source(c.bytes);
            EXPECT_FALSE(KeyedUnarchiver::read(source, nullptr, window)) << c.name << ", window " << window;
        }
        EXPECT_FALSE(KeyedUnarchiver::read(c.bytes)) << c.name;
    }
}

// A source that gives out or changes while it is read gives no archive: not what it held
// before, nor a mixture.
TEST(BplistTable, BytesThatGiveOutOrChangeWhileReadGiveNoArchive)
{
    const QByteArray list = *keyedarchive::write(sampleTree(200));
    const QByteArray later = retitled(list);
    ASSERT_TRUE(KeyedUnarchiver::read(later)) << "the list written over is sound";
    for (const bool changing : {false, true}) {
        for (const int faultAt : {1, 2, 5, 40}) {
            Pieces source(list, faultAt, changing ? later : QByteArray());
            EXPECT_FALSE(KeyedUnarchiver::read(source, nullptr, 256))
                << (changing ? "changed" : "shortened") << " at read " << faultAt;
        }
    }
}

// The same with a file: shortened or written over in place while its objects are read, after
// its size and times were taken at its opening.
TEST(BplistTable, AFileShortenedOrWrittenOverWhileReadGivesNoArchive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DataFork"));
    const QByteArray list = *keyedarchive::write(sampleTree(200));

    // Reads the file, doing something to it after its first read.
    class Meddled final : public BplistSource
    {
    public:
        Meddled(BplistFile &file, std::function<void()> meddle) : m_file(file), m_meddle(std::move(meddle)) {}
        qint64 size() const override { return m_file.size(); }
        bool read(qint64 at, char *to, qsizetype n) override
        {
            const bool read = m_file.read(at, to, n);
            if (m_meddle)
                std::exchange(m_meddle, nullptr)();
            return read;
        }
        bool unchanged() const override { return m_file.unchanged(); }

    private:
        BplistFile &m_file;
        std::function<void()> m_meddle;
    };

    const struct {
        const char *name;
        std::function<void()> meddle;
    } cases[] = {
        {"nothing", {}},
        {"shortened", [&] { ASSERT_TRUE(QFile::resize(path, list.size() / 2)); }},
        {"written over in place",
         [&] {
             QFile inPlace(path);
             ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
             const QByteArray later = retitled(list);
             ASSERT_EQ(inPlace.write(later), later.size());
         }},
    };
    for (const auto &c : cases) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(list), list.size());
        }
        // An old time, which a write now cannot give again within the clock's step.
        const utimbuf old{1000000000, 1000000000};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &old), 0);
        regularfile::Opened opened;
        ASSERT_EQ(opened.open(path, qint64(1) << 30), regularfile::Status::Ok);
        BplistFile file(opened);
        Meddled source(file, c.meddle);
        const auto archive = KeyedUnarchiver::read(source, nullptr, 512);
        EXPECT_EQ(bool(archive), c.meddle == nullptr) << c.name;
        EXPECT_EQ(opened.unchanged(), c.meddle == nullptr) << c.name;
    }
}

// Objects of millions of elements (a long pasted text's styled form, a huge array) read whole,
// wherever they lie among many small objects taken by several threads.
TEST(BplistTable, ObjectsOfMillionsOfElementsReadWhole)
{
    constexpr quint32 kMillions = (quint32(1) << 23) + 1;
    constexpr quint32 kNulls = 140000; // enough objects for several parts
    const auto number = [](QByteArray &to, quint64 v, int width) {
        for (int b = width - 1; b >= 0; --b)
            to += char(v >> (8 * b));
    };
    // An array of kMillions references to the first null, the nulls, long data, a long text.
    QByteArray list("bplist00");
    std::vector<quint64> offsets;
    offsets.push_back(quint64(list.size()));
    list += "\xAF\x12";
    number(list, kMillions, 4);
    QByteArray ref;
    number(ref, 1, 3);
    list += ref.repeated(kMillions);
    for (quint32 i = 0; i < kNulls; ++i) {
        offsets.push_back(quint64(list.size()));
        list += '\0';
    }
    QByteArray data(kMillions + 4, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 / 3);
    // The longest text whose count fits beside its kind.
    const QByteArray text = QByteArray("a long text ").repeated(kMillions / 12 + 1).left(kMillions - 2);
    offsets.push_back(quint64(list.size()));
    list += "\x4F\x12";
    number(list, quint64(data.size()), 4);
    list += data;
    offsets.push_back(quint64(list.size()));
    list += "\x5F\x12";
    number(list, quint64(text.size()), 4);
    list += text;
    const quint64 table = quint64(list.size());
    for (const quint64 o : offsets)
        number(list, o, 4);
    list += QByteArray(6, '\0') + char(4) + char(3);
    number(list, offsets.size(), 8);
    number(list, 0, 8);
    number(list, table, 8);

    const auto check = [&](BplistSource &source, const char *name) {
        BplistTable t;
        ASSERT_TRUE(t.read(source, 4096, [](quint64) { return true; })) << name;
        ASSERT_EQ(t.objectCount(), offsets.size()) << name;
        const BplistTable::Object array = t.at(0);
        EXPECT_EQ(array.kind, BplistTable::Kind::Array) << name;
        ASSERT_EQ(array.count, kMillions) << name;
        const quint32 *refs = t.refs(array);
        EXPECT_TRUE(std::all_of(refs, refs + kMillions, [](quint32 r) { return r == 1; })) << name;
        EXPECT_EQ(t.at(kNulls).kind, BplistTable::Kind::Null) << name;
        const BplistTable::Object bytes = t.at(kNulls + 1);
        EXPECT_EQ(bytes.kind, BplistTable::Kind::Data) << name;
        EXPECT_TRUE(t.view(bytes) == data) << name;
        EXPECT_TRUE(t.ascii(t.at(kNulls + 2)) == text) << name;
    };
    BplistBytes inMemory(list);
    check(inMemory, "in memory");
    Pieces read(list);
    check(read, "read in pieces");

    // The same through an archive, whose records keep such bytes and texts.
    const PlistValue written(PlistArray{PlistValue(data), PlistValue(QString::fromLatin1(text))});
    const QByteArray archived = *keyedarchive::write(written);
    Pieces source(archived);
    const auto archive = KeyedUnarchiver::read(source, nullptr, 4096);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->root().toValue(), written);
}
