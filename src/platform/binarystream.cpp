/*
 * Reads and writes counted strings, integers and byte runs in big-endian order, over a byte array
 * or a device. Reads go through take, which hands in-memory data on to advance; writes end in
 * writeBytes. Both classes keep a failure flag that is never set back, so one failed step makes
 * the later ones fail as well.
 */
#include "platform/binarystream.h"

#include <QtEndian>

#include <limits>

namespace pinloft {

BinaryReader::BinaryReader(const QByteArray &data) : m_data(data) {}

BinaryReader::BinaryReader(QIODevice *device) : m_device(device)
{
    // A null device leaves the reader failed, and atEnd then reports true from the empty m_data.
    m_ok = device && device->isReadable();
}

bool BinaryReader::atEnd() const
{
    if (m_device)
        return m_device->atEnd();
    return m_pos >= m_data.size();
}

std::optional<QByteArray> BinaryReader::take(qint64 count)
{
    if (!m_ok || count < 0) {
        m_ok = false;
        return std::nullopt;
    }
    if (m_device) {
        // A random-access device knows what is left: refuse an oversized length before
        // allocating for it. A sequential one is read in bounded chunks.
        if (!m_device->isSequential() && count > m_device->size() - m_device->pos()) {
            m_ok = false;
            return std::nullopt;
        }
        QByteArray bytes;
        while (bytes.size() < count) {
            // Memory grows by at most 64 KiB per read, so a false length on a sequential device
            // costs no more than the data that really arrives.
            const QByteArray chunk = m_device->read(qMin<qint64>(count - bytes.size(), 1 << 16));
            if (chunk.isEmpty())
                break;
            bytes.append(chunk);
        }
        // The bytes of a short read are dropped, though the device has already moved past them.
        if (bytes.size() != count) {
            m_ok = false;
            return std::nullopt;
        }
        return bytes;
    }
    const auto at = advance(count);
    return at ? std::optional<QByteArray>(m_data.mid(*at, count)) : std::nullopt;
}

std::optional<qint64> BinaryReader::advance(qint64 count)
{
    // Comparing with the remainder avoids overflow in m_pos + count. With 10 bytes and m_pos at 6,
    // a count of 4 passes and 5 fails.
    if (!m_ok || m_device || count < 0 || count > m_data.size() - m_pos) {
        m_ok = false;
        return std::nullopt;
    }
    const qint64 at = m_pos;
    m_pos += count;
    return at;
}

std::optional<QByteArray> BinaryReader::readPString()
{
    const auto length = take(1);
    if (!length)
        return std::nullopt;
    // Without the unsigned cast, a length byte of 200 would become -56 where char is signed, and
    // take would refuse it.
    return take(static_cast<unsigned char>(length->at(0)));
}

std::optional<qint32> BinaryReader::readInt32()
{
    const auto bytes = take(4);
    if (!bytes)
        return std::nullopt;
    return qFromBigEndian<qint32>(bytes->constData());
}

std::optional<QByteArray> BinaryReader::readBytes32()
{
    const auto length = readInt32();
    if (!length)
        return std::nullopt;
    return take(*length);
}

std::optional<QByteArray> BinaryReader::readBytes(qint64 count)
{
    return take(count);
}

std::optional<QByteArrayView> BinaryReader::viewBytes32()
{
    if (m_device) {
        m_ok = false;
        return std::nullopt;
    }
    // The length is read first because that moves m_pos to the start of the run. The view points
    // into m_data, so it must not be used once those bytes are gone.
    const auto length = readInt32();
    const auto at = length ? advance(*length) : std::nullopt;
    return at ? std::optional<QByteArrayView>(QByteArrayView(m_data.constData() + *at, *length)) : std::nullopt;
}

BinaryWriter::BinaryWriter(QByteArray *out) : m_out(out)
{
    m_ok = out != nullptr;
}

BinaryWriter::BinaryWriter(QIODevice *device) : m_device(device)
{
    m_ok = device && device->isWritable();
}

bool BinaryWriter::writeBytes(const QByteArray &bytes)
{
    if (!m_ok)
        return false;
    // While m_ok holds, exactly one of m_out and m_device is set.
    if (m_out)
        m_out->append(bytes);
    else if (m_device->write(bytes) != bytes.size())
        m_ok = false;
    return m_ok;
}

bool BinaryWriter::writePString(const QByteArray &bytes)
{
    if (bytes.size() > kMaxPString) {
        m_ok = false;
        return false;
    }
    return writeBytes(QByteArray(1, static_cast<char>(bytes.size())) + bytes);
}

bool BinaryWriter::writeInt32(qint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return writeBytes(QByteArray(bytes, 4));
}

bool BinaryWriter::writeBytes32(const QByteArray &bytes)
{
    // Checked before the cast below, which would otherwise write a length that does not match the
    // bytes.
    if (bytes.size() > std::numeric_limits<qint32>::max()) {
        m_ok = false;
        return false;
    }
    return writeInt32(static_cast<qint32>(bytes.size())) && writeBytes(bytes);
}

} // namespace pinloft
