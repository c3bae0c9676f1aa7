#pragma once
// Reader of a classic resource fork: the 16-byte header, the data area of length-prefixed
// resources and the resource map with its type list, reference lists and name list. All
// numbers are big-endian. Every offset is checked against the fork's size.
#include <QByteArray>
#include <QList>

#include <optional>

namespace pinloft::resourcefork {

struct Resource {
    QByteArray type;   // four bytes, such as "PICT"
    qint16 id = 0;
    QByteArray name;   // raw bytes of the resource's name; empty when it has none
    quint8 attributes = 0;
    QByteArray data;
};

// Every resource of the fork in map order, or nothing when the bytes are no resource fork
// (too short, header or map out of range). A reference whose data lies outside the fork is
// skipped; the rest is still read.
std::optional<QList<Resource>> parse(const QByteArray &fork);

} // namespace pinloft::resourcefork
