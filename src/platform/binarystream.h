#pragma once
// The big-endian streams of the program's binary files (preference files, undo steps, older
// documents, clip sets, table files): counted strings with one length byte, 32-bit integers
// and byte runs preceded by a 32-bit length. Every read is bounds-checked; after the first
// failure a stream stays failed and every further read fails too, so a reader may check once
// at the end.
#include <QByteArray>
#include <QIODevice>
#include <QtGlobal>

#include <optional>

namespace pinloft {

class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &data);
    // Reads from the device's current position; the device must be open for reading.
    explicit BinaryReader(QIODevice *device);

    std::optional<QByteArray> readPString();
    std::optional<qint32> readInt32();
    // A 32-bit length, then that many bytes; a negative length or one beyond the data fails.
    std::optional<QByteArray> readBytes32();
    // Exactly count bytes.
    std::optional<QByteArray> readBytes(qint64 count);
    // As readBytes32, the bytes seen where they lie in the reader's data, for a caller that
    // converts them at once; a reader of a device fails.
    std::optional<QByteArrayView> viewBytes32();

    bool ok() const { return m_ok; }
    bool atEnd() const;

private:
    std::optional<QByteArray> take(qint64 count);
    // Of the data in memory: where the next count bytes start, the reading moved past them.
    std::optional<qint64> advance(qint64 count);

    QByteArray m_data;
    qint64 m_pos = 0;
    QIODevice *m_device = nullptr;
    bool m_ok = true;
};

class BinaryWriter
{
public:
    // Appends to a byte array that the caller keeps.
    explicit BinaryWriter(QByteArray *out);
    // Writes to an open device.
    explicit BinaryWriter(QIODevice *device);

    static constexpr qsizetype kMaxPString = 255;

    // Refuses (and fails the stream) a string longer than 255 bytes instead of writing a
    // length byte that would not match.
    bool writePString(const QByteArray &bytes);
    bool writeInt32(qint32 value);
    bool writeBytes32(const QByteArray &bytes);
    bool writeBytes(const QByteArray &bytes);

    bool ok() const { return m_ok; }

private:
    QByteArray *m_out = nullptr;
    QIODevice *m_device = nullptr;
    bool m_ok = true;
};

} // namespace pinloft
