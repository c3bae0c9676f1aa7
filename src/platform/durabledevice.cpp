/*
 * Passes a QIODevice's writes straight to a durable writer and turns that writer's failures into
 * the device's error string.
 */
#include "platform/durabledevice.h"

namespace pinloft::durable {

WriterDevice::WriterDevice(const QString &path, FolderBatch *batch)
    : m_writer(batch ? Writer(path, *batch) : Writer(path))
{
}

bool WriterDevice::open(OpenMode mode)
{
    if ((mode & ReadOnly) || !m_writer.open()) {
        setErrorString(m_writer.errorString());
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 WriterDevice::writeData(const char *data, qint64 size)
{
    if (!m_writer.write(QByteArrayView(data, size))) {
        setErrorString(m_writer.errorString());
        return -1;
    }
    return size;
}

bool WriterDevice::commit()
{
    // isOpen() comes first because Writer::commit opens a file by itself when none is open, which
    // would put an empty file in place.
    const bool ok = isOpen() && m_writer.commit().ok();
    if (!ok)
        setErrorString(m_writer.errorString());
    QIODevice::close();
    return ok;
}

} // namespace pinloft::durable
