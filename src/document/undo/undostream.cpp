/*
 * Turns undo records into a step's bytes and back. The writer gathers small fields in one buffer;
 * when a long value comes, it closes that buffer as a piece and keeps the value itself as the
 * next, so field pieces and long values alternate. A finished step goes to a file through writeTo,
 * or straight to a reader through pieces(). The reader accepts either form and must ask for fields
 * in the order they were written, since the bytes do not name them. After a failure it hands out
 * empty or zero values, so results count only while ok() holds.
 */
#include "document/undo/undostream_p.h"

#include "platform/durablefile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pinloft {

namespace {

// Values from this size on are written from where they are held.
constexpr qsizetype kLongValue = 64 * 1024;
// Characters a long text is encoded at a time.
constexpr qsizetype kEncodedStretch = 64 * 1024;

// The length of QString::toUtf8(): up to three bytes a character, four a surrogate pair, and
// a lone half of a pair what Qt puts in its place. Counted in plain loops the compiler runs
// many characters at a time: a long card's text is counted while the window waits.
qsizetype utf8Length(QStringView text, bool *loneHalves)
{
    // Asked of Qt once and kept, so the count agrees with what toUtf8() writes for a lone half.
    static const qsizetype loneHalf = QString(QChar(0xD800)).toUtf8().size();
    const char16_t *c = text.utf16();
    const qsizetype n = text.size();
    qsizetype bytes = 0, halves = 0, pairs = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // One byte below 0x80, two below 0x800, three from there on. Surrogate halves also count
        // as three here and are corrected at the end.
        bytes += 1 + (c[i] >= 0x80) + (c[i] >= 0x800);
        halves += (c[i] & 0xF800) == 0xD800;
    }
    // A unit cannot be both a high and a low half, so no half is counted in two pairs.
    for (qsizetype i = 0; i + 1 < n; ++i)
        pairs += (c[i] & 0xFC00) == 0xD800 && (c[i + 1] & 0xFC00) == 0xDC00;
    // Every half was counted as three bytes.
    const qsizetype lone = halves - 2 * pairs;
    *loneHalves = lone > 0;
    // Takes back three bytes per half, then adds four per pair and Qt's length per lone half. For
    // "a", a euro sign and one pair: 1 + 3 + 3 + 3 = 10, less 6, plus 4, gives 8.
    return bytes - 3 * halves + 4 * pairs + loneHalf * lone;
}

} // namespace

// m_out writes through the address of m_data, so closePiece can empty that buffer and writing goes
// on in it.
UndoFieldWriter::UndoFieldWriter() : m_out(&m_data) {}

void UndoFieldWriter::closePiece()
{
    if (!m_data.isEmpty())
        m_pieces.push_back({std::exchange(m_data, QByteArray()), {}, 0, false});
}

// Does not look at ok() itself: the callers have done so.
void UndoFieldWriter::bytes32(const QByteArray &bytes)
{
    if (bytes.size() < kLongValue) {
        m_out.writeBytes32(bytes);
        return;
    }
    if (bytes.size() > std::numeric_limits<qint32>::max()) {
        fail(QStringLiteral("a value of %1 bytes").arg(bytes.size()));
        return;
    }
    // The length must be in the field piece before that is closed: the reader recognises a long
    // value by a length that ends its field piece.
    m_out.writeInt32(qint32(bytes.size()));
    closePiece();
    m_pieces.push_back({bytes, {}, 0, false});
}

bool UndoFieldWriter::writeTo(durable::Writer &file) const
{
    if (!ok())
        return false;
    QByteArray encoded;
    const auto writeText = [&](const UndoPiece &piece) {
        const QStringView text = piece.text;
        qsizetype written = 0;
        for (qsizetype from = 0; from < text.size();) {
            qsizetype to = std::min(from + kEncodedStretch, text.size());
            // A surrogate pair stays whole within one stretch.
            if (to < text.size() && text[to - 1].isHighSurrogate() && text[to].isLowSurrogate())
                ++to;
            encoded = text.sliced(from, to - from).toUtf8();
            if (!file.write(encoded))
                return false;
            written += encoded.size();
            from = to;
        }
        // The length before the text must be the text's.
        return written == piece.utf8Length;
    };
    for (const UndoPiece &piece : m_pieces) {
        if (!(piece.isText() ? writeText(piece) : file.write(piece.bytes)))
            return false;
    }
    // The fields written since the last long value are still in the open buffer, so they go last.
    return file.write(m_data);
}

// A text counts with the UTF-8 length worked out when it was added, so nothing is encoded here.
// The journal reserves the file's room by this figure before any bytes are written.
qint64 UndoFieldWriter::size() const
{
    qint64 total = m_data.size();
    for (const UndoPiece &piece : m_pieces)
        total += piece.size();
    return total;
}

std::vector<UndoPiece> UndoFieldWriter::pieces() const
{
    std::vector<UndoPiece> all = m_pieces;
    // Always last, even when empty: the field pieces and the long values then alternate.
    all.push_back({m_data, {}, 0, false});
    return all;
}

void UndoFieldWriter::fail(const QString &detail)
{
    if (m_error.isEmpty())
        m_error = detail;
}

const PlistValue *UndoFieldWriter::require(const QString &key)
{
    // An absent key, a stored null and a missing beginRecord all count as the same failure.
    const PlistValue *value = m_record ? m_record->values.find(key) : nullptr;
    if (!value || value->isNull()) {
        fail(QStringLiteral("the record lacks \"%1\"").arg(key));
        return nullptr;
    }
    return value;
}

void UndoFieldWriter::pstring(const QString &text)
{
    if (!ok())
        return;
    // The limit is on UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and
    // fail.
    if (!m_out.writePString(text.toUtf8()))
        fail(QStringLiteral("text longer than 255 bytes: ") + text.left(40));
}

void UndoFieldWriter::pstringOf(const QString &key, bool optional)
{
    const PlistValue *value = nullptr;
    // Bypasses require, which would record a failure for a missing value.
    if (optional && m_record)
        value = m_record->values.find(key);
    else
        value = require(key);
    if (!value) {
        if (optional)
            pstring(QString());
        return;
    }
    switch (value->type()) {
    case PlistValue::Type::Null:
    case PlistValue::Type::Text:
        pstring(value->toText());
        break;
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
        pstring(QString::number(value->toInteger()));
        break;
    default:
        fail(QStringLiteral("\"%1\" is no text").arg(key));
    }
}

void UndoFieldWriter::int32(qint64 value, const QString &what)
{
    if (!ok())
        return;
    // Compared while still 64 bits wide, since the cast below would silently change a larger
    // number.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        fail(QStringLiteral("\"%1\" = %2 does not fit 32 bits").arg(what).arg(value));
        return;
    }
    m_out.writeInt32(qint32(value));
}

void UndoFieldWriter::int32Of(const QString &key)
{
    const PlistValue *value = require(key);
    if (!value)
        return;
    switch (value->type()) {
    case PlistValue::Type::Integer:
    case PlistValue::Type::Boolean:
        int32(value->toInteger(), key);
        break;
    case PlistValue::Type::Real: {
        // Documents read from an archive hold whole numbers as reals: take the nearest.
        const double real = value->toReal();
        // A coarse bound that keeps llround within its range; int32 makes the exact check. 2.5 is
        // written as 3, while 3e9 passes here and is refused there.
        if (!std::isfinite(real) || std::abs(real) > 4e9)
            fail(QStringLiteral("\"%1\" does not fit 32 bits").arg(key));
        else
            int32(std::llround(real), key);
        break;
    }
    default:
        fail(QStringLiteral("\"%1\" is no number").arg(key));
    }
}

void UndoFieldWriter::boolean(bool value)
{
    if (ok())
        m_out.writeBytes(QByteArray(1, value ? '\1' : '\0'));
}

void UndoFieldWriter::booleanOf(const QString &key)
{
    const PlistValue *value = require(key);
    if (!value)
        return;
    if (value->type() != PlistValue::Type::Boolean && value->type() != PlistValue::Type::Integer)
        fail(QStringLiteral("\"%1\" is no truth value").arg(key));
    else
        boolean(value->toBool());
}

void UndoFieldWriter::textOf(const QString &key)
{
    if (!ok() || !m_record)
        return;
    const QString text = m_record->value(key).toText();
    // A UTF-16 unit takes at most three bytes, so this bounds the length without encoding: 21845
    // characters give 65535 and are written inline, 21846 give 65538 and become a piece.
    if (text.size() * 3 < kLongValue) {
        m_out.writeBytes32(text.toUtf8());
        return;
    }
    bool loneHalves = false;
    const qsizetype length = utf8Length(text, &loneHalves);
    if (length > std::numeric_limits<qint32>::max()) {
        fail(QStringLiteral("\"%1\" of %2 bytes").arg(key).arg(length));
        return;
    }
    m_out.writeInt32(qint32(length));
    closePiece();
    // The length stays with the text so that size() can use it and writeTo can compare it with the
    // bytes it really encoded.
    m_pieces.push_back({{}, text, length, loneHalves});
}

void UndoFieldWriter::bytesOf(const QString &key)
{
    if (ok() && m_record)
        bytes32(m_record->value(key).toBytes());
}

void UndoFieldWriter::styledOf(const QString &key)
{
    if (!ok() || !m_record)
        return;
    const PlistValue value = m_record->value(key);
    // A missing value is accepted and written as no bytes; a value of another type is a failure.
    if (!value.isNull() && value.type() != PlistValue::Type::Bytes)
        fail(QStringLiteral("\"%1\" is no styled text").arg(key));
    else
        bytes32(value.toBytes());
}

UndoFieldReader::UndoFieldReader(const QByteArray &data) : m_size(data.size()), m_in(data) {}

// m_in is declared before m_pieces and so is initialised first, while the front piece is still in
// the parameter. Swapping the members would read from a vector already moved away.
UndoFieldReader::UndoFieldReader(std::vector<UndoPiece> pieces)
    : m_in(pieces.empty() ? QByteArray() : pieces.front().bytes), m_pieces(std::move(pieces))
{
    for (const UndoPiece &piece : m_pieces)
        m_size += piece.size();
}

const UndoPiece *UndoFieldReader::longValue()
{
    // The last piece has no long value after it, so everything in it is read as plain fields.
    if (!ok() || m_at + 1 >= m_pieces.size())
        return nullptr;
    // A long value's length ends its field piece.
    BinaryReader probe = m_in;
    // Read on a copy, so m_in stays put if the value turns out to be inline. An empty inline value
    // before a long one is not mistaken for it: after its 0 the long value's own length still
    // follows, and the probe is not at the end.
    const std::optional<qint32> length = probe.readInt32();
    if (!length || !probe.atEnd())
        return nullptr;
    const UndoPiece &value = m_pieces[m_at + 1];
    if (*length != value.size()) {
        fail(QStringLiteral("a value of %1 bytes where %2 were written").arg(value.size()).arg(*length));
        return nullptr;
    }
    // Steps over the field piece just finished and the long value, to the next field piece. The
    // returned pointer stays valid because m_pieces itself is not changed.
    m_at += 2;
    m_in = BinaryReader(m_at < m_pieces.size() ? m_pieces[m_at].bytes : QByteArray());
    return &value;
}

void UndoFieldReader::fail(const QString &detail)
{
    if (m_error.isEmpty())
        m_error = detail;
}

void UndoFieldReader::check(const char *what)
{
    if (!m_in.ok())
        fail(QStringLiteral("the step ends inside %1").arg(QLatin1String(what)));
}

QString UndoFieldReader::pstring()
{
    if (!ok())
        return {};
    const auto bytes = m_in.readPString();
    check("a counted string");
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

qint64 UndoFieldReader::int32()
{
    if (!ok())
        return 0;
    const auto value = m_in.readInt32();
    check("an integer");
    // A failed read also gives 0, so only ok() tells it from a stored 0.
    return value.value_or(0);
}

bool UndoFieldReader::boolean()
{
    if (!ok())
        return false;
    const auto byte = m_in.readBytes(1);
    check("a truth value");
    if (!byte)
        return false;
    // Another byte marks the step as damaged instead of counting as true.
    if (byte->at(0) != 0 && byte->at(0) != 1)
        fail(QStringLiteral("a truth value that is neither 0 nor 1"));
    return byte->at(0) == 1;
}

QByteArray UndoFieldReader::bytes()
{
    if (const UndoPiece *value = longValue())
        return value->isText() ? value->text.toUtf8() : value->bytes;
    // Tested after longValue, which may itself have failed on a length that does not match.
    if (!ok())
        return {};
    const auto bytes = m_in.readBytes32();
    check("a byte run");
    return bytes.value_or(QByteArray());
}

QString UndoFieldReader::text()
{
    if (const UndoPiece *value = longValue()) {
        if (!value->isText())
            return QString::fromUtf8(value->bytes);
        // As the file gives it back: a lone half as its replacement.
        return value->loneHalves ? QString::fromUtf8(value->text.toUtf8()) : value->text;
    }
    if (!ok())
        return {};
    // Converted from where it lies: a long card's text is not copied first.
    const auto bytes = m_in.viewBytes32();
    check("a byte run");
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

PlistValue UndoFieldReader::styled()
{
    const QByteArray archive = bytes();
    // An empty run becomes a null value, which styledOf writes as length 0 again, so "none"
    // survives the round trip.
    return archive.isEmpty() ? PlistValue() : PlistValue(archive);
}

qint64 UndoFieldReader::lastIndex(qint64 entryBytes)
{
    const qint64 last = int32();
    // Measured against the size of the whole step. With 100 bytes and 8 per entry, a last index of
    // 11 needs 96 and passes, 12 needs 104 and fails; -1 means no entries.
    if (ok() && (last < -1 || (last + 1) * qMax<qint64>(entryBytes, 1) > m_size))
        fail(QStringLiteral("a count of %1 entries that the step cannot hold").arg(last + 1));
    // After a failure -1 makes a loop up to the last index run zero times.
    return ok() ? last : -1;
}

} // namespace pinloft
