#pragma once
// A durable::Writer as a QIODevice, for writers that stream into a device (PDF, pictures).
// Like the writer, the file takes its name only at commit, replacing whatever lies there (a
// link too, never its target); a device closed or destroyed without commit leaves nothing.
#include "platform/durablefile.h"

#include <QIODevice>

namespace pinloft::durable {

class WriterDevice : public QIODevice
{
public:
    // With a batch, a file of the batch's folder, flushed with the batch.
    explicit WriterDevice(const QString &path, FolderBatch *batch = nullptr);

    // Opens for writing (reading is refused); false with errorString() when the fresh file cannot be made.
    bool open(OpenMode mode) override;
    // Puts the file in place; false with errorString() on any failure so far.
    bool commit();
    bool isSequential() const override { return true; }
    // The writer's reason of its first failure; empty while none.
    QString failure() const { return m_writer.errorString(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    Writer m_writer;
};

} // namespace pinloft::durable
