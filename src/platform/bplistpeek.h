#pragma once
// A few objects of a binary property list read straight from their source: the trailer, the
// offset-table entries and the objects asked for, each a small read of its own, so that a
// look at a large list touches a few hundred bytes of it. Every offset, length and reference
// is checked as BplistReader checks them; a read the source cannot give is a failure.
#include "platform/bplistreader.h"
#include "platform/bplisttable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pinloft {

class BplistPeek
{
public:
    using Kind = BplistReader::Kind;
    // payload is where the object's payload starts in the source.
    using Object = BplistReader::Object;

    explicit BplistPeek(BplistSource &source) : m_source(source) {}

    // Checks the header and the trailer; false for anything else.
    bool open();
    quint64 topObject() const { return m_trailer.top; }

    bool object(quint64 ref, Object &out);
    // Reference i of an array, or of a dictionary (keys first, then the values); checked to
    // name an existing object.
    std::optional<quint64> refAt(const Object &container, quint64 i);
    // A reference's value; kNoUid, beyond any count, when it cannot be read.
    static constexpr quint64 kNoUid = ~quint64(0);
    quint64 uid(const Object &o);
    // An ASCII or UTF-16 text; nullopt for anything else or when it cannot be read.
    std::optional<QString> string(const Object &o);
    // The bytes of an ASCII string or of data; empty for anything else.
    QByteArray view(const Object &o);
    // In a dictionary, the reference of the value whose key is the ASCII text key.
    std::optional<quint64> find(const Object &dictionary, QByteArrayView key);

private:
    bool number(qint64 at, int width, quint64 &out);
    bool bytes(qint64 at, quint64 n, QByteArray &out);

    BplistSource &m_source;
    BplistReader::Trailer m_trailer;
};

} // namespace pinloft
