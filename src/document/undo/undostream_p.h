#pragma once
// Field writers and readers of undo step files, over the big-endian binary stream. The first
// failure sticks and carries a description for the trace; later calls do nothing.
#include "platform/binarystream.h"
#include "document/undo/undorecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace pinloft {

namespace durable {
class Writer;
}

// A stretch of a step's bytes as the writer keeps it: field bytes, or a long value held as it
// is (a text stands for its UTF-8 of the length written before it).
struct UndoPiece {
    QByteArray bytes;
    QString text;
    qsizetype utf8Length = 0;
    bool loneHalves = false; // of a text: halves of surrogate pairs without their other half

    bool isText() const { return !text.isNull(); }
    qsizetype size() const { return isText() ? utf8Length : bytes.size(); }
};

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
    // The size of the step file writeTo writes.
    qint64 size() const;
    // The step's pieces in order, the one being written last.
    std::vector<UndoPiece> pieces() const;

private:
    const PlistValue *require(const QString &key);
    // A 32-bit length and the bytes, the bytes kept as they are when long.
    void bytes32(const QByteArray &bytes);

    void closePiece();

    // The bytes written so far, in order: the fields of the record and, between them, long
    // values taken as they are.
    std::vector<UndoPiece> m_pieces;
    QByteArray m_data; // the piece being written
    BinaryWriter m_out;
    const UndoRecord *m_record = nullptr;
    QString m_error;
};

class UndoFieldReader
{
public:
    explicit UndoFieldReader(const QByteArray &data);
    // Reads a step from the pieces its writer kept, before or instead of its file: fields as
    // from the file, a long value as the writer holds it (a text is not encoded and decoded).
    explicit UndoFieldReader(std::vector<UndoPiece> pieces);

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
    bool atEnd() const { return m_in.atEnd() && m_at + 1 >= m_pieces.size(); }

private:
    void check(const char *what);
    // Of a step read from pieces: the long value whose length stands next, the reading moved
    // past it; null when the value lies among the fields.
    const UndoPiece *longValue();

    qint64 m_size = 0;
    BinaryReader m_in;
    std::vector<UndoPiece> m_pieces; // of a step read from pieces; m_in reads m_pieces[m_at]
    size_t m_at = 0;
    QString m_error;
};

} // namespace pinloft
