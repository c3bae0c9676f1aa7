#pragma once
// Field writers and readers of undo step files, over the big-endian binary stream. The first
// failure sticks and carries a description for the trace; later calls do nothing.
#include "platform/binarystream.h"
#include "document/undorecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace pinloft {

namespace durable {
class Writer;
}

class UndoFieldWriter
{
public:
    UndoFieldWriter();

    void beginRecord(const UndoRecord &record) { m_record = &record; }

    // A counted string of the text itself.
    void pstring(const QString &text);
    // The record's value as a counted string; integers as decimal text. A missing value is
    // an error unless optional, when it writes an empty string.
    void pstringOf(const QString &key, bool optional = false);
    void int32(qint64 value, const QString &what);
    void int32Of(const QString &key);
    void boolean(bool value);
    void booleanOf(const QString &key);
    // A 32-bit length and the value's bytes (text as UTF-8); missing values are empty.
    void textOf(const QString &key);
    void bytesOf(const QString &key);
    // Archived styled text: a length of 0 stands for none.
    void styledOf(const QString &key);

    void fail(const QString &detail);
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // Writes the step's bytes to the file. A long text or archive is written from where the
    // record holds it (a text encoded a stretch at a time): a card of millions of characters
    // is never copied into fresh memory first, whose every page would cost a fault.
    bool writeTo(durable::Writer &file) const;

private:
    const PlistValue *require(const QString &key);
    // A 32-bit length and the bytes, the bytes kept as they are when long.
    void bytes32(const QByteArray &bytes);

    // The bytes written so far, in order: the fields of the record and, between them, long
    // values taken as they are (a text to be encoded as UTF-8 of the length written before it).
    struct Piece {
        QByteArray bytes;
        QString text;
        qsizetype utf8Length = 0;
    };
    void closePiece();

    std::vector<Piece> m_pieces;
    QByteArray m_data; // the piece being written
    BinaryWriter m_out;
    const UndoRecord *m_record = nullptr;
    QString m_error;
};

class UndoFieldReader
{
public:
    explicit UndoFieldReader(const QByteArray &data);

    QString pstring();
    qint64 int32();
    bool boolean();
    QString text();
    QByteArray bytes();
    PlistValue styled();
    // A count of entries written as the count minus one: -1 upwards, and no more entries
    // than the bytes left could hold.
    qint64 lastIndex(qint64 entryBytes);

    // Reads a field into the record under the key.
    void pstringTo(UndoRecord &record, const QString &key) { record.set(key, pstring()); }
    void int32To(UndoRecord &record, const QString &key) { record.set(key, int32()); }
    void booleanTo(UndoRecord &record, const QString &key) { record.set(key, boolean()); }
    void textTo(UndoRecord &record, const QString &key) { record.set(key, text()); }
    void styledTo(UndoRecord &record, const QString &key) { record.set(key, styled()); }

    void fail(const QString &detail);
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    bool atEnd() const { return m_in.atEnd(); }

private:
    void check(const char *what);

    qint64 m_size = 0;
    BinaryReader m_in;
    QString m_error;
};

} // namespace pinloft
