#pragma once
// Builds resource forks and AppleDouble header files from their published layouts, so the
// readers are tested against bytes made independently of them.
#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace pinloft::test {

struct ForkResource {
    QByteArray type;
    qint16 id = 0;
    QByteArray name;  // empty: no name
    QByteArray data;
};

inline void appendBE16(QByteArray &out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

inline void appendBE32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Resources of one type stay together in the map, in the order given.
inline QByteArray buildResourceFork(const QList<ForkResource> &resources)
{
    constexpr quint32 dataOffset = 256;
    QByteArray data;
    QList<QByteArray> types;
    for (const ForkResource &r : resources) {
        if (!types.contains(r.type))
            types.append(r.type);
    }
    QByteArray typeList;
    QByteArray references;
    QByteArray names;
    const quint16 typeListSize = quint16(2 + 8 * types.size());
    appendBE16(typeList, quint16(types.size() - 1));
    for (const QByteArray &type : types) {
        QList<ForkResource> ofType;
        for (const ForkResource &r : resources) {
            if (r.type == type)
                ofType.append(r);
        }
        typeList.append(type);
        appendBE16(typeList, quint16(ofType.size() - 1));
        appendBE16(typeList, quint16(typeListSize + references.size()));
        for (const ForkResource &r : ofType) {
            appendBE16(references, quint16(r.id));
            if (r.name.isEmpty()) {
                appendBE16(references, 0xFFFF);
            } else {
                appendBE16(references, quint16(names.size()));
                names.append(char(r.name.size()));
                names.append(r.name);
            }
            const quint32 at = quint32(data.size());
            references.append(char(0));  // attributes
            references.append(char(at >> 16)).append(char(at >> 8)).append(char(at));
            appendBE32(references, 0);  // handle
            appendBE32(data, quint32(r.data.size()));
            data.append(r.data);
        }
    }
    QByteArray map(16, '\0');  // copy of the header, left empty as the system does
    appendBE32(map, 0);        // next map
    appendBE16(map, 0);        // file reference number
    appendBE16(map, 0);        // attributes
    appendBE16(map, 28);       // type list offset
    appendBE16(map, quint16(28 + typeList.size() + references.size()));
    map += typeList + references + names;

    QByteArray fork;
    appendBE32(fork, dataOffset);
    appendBE32(fork, dataOffset + quint32(data.size()));
    appendBE32(fork, quint32(data.size()));
    appendBE32(fork, quint32(map.size()));
    fork.resize(dataOffset, '\0');
    return fork + data + map;
}

// An AppleDouble header file with Finder info (entry 9) and the resource fork (entry 2).
inline QByteArray buildAppleDouble(const QByteArray &fork, const QByteArray &finderInfo = "TEXTttxt")
{
    QByteArray out;
    appendBE32(out, 0x00051607);
    appendBE32(out, 0x00020000);
    out.append("Mac OS X        ", 16);
    appendBE16(out, 2);
    const quint32 finderInfoAt = 26 + 2 * 12;
    appendBE32(out, 9);
    appendBE32(out, finderInfoAt);
    appendBE32(out, 32);
    appendBE32(out, 2);
    appendBE32(out, finderInfoAt + 32);
    appendBE32(out, quint32(fork.size()));
    out.append(finderInfo.leftJustified(32, '\0', true));
    return out + fork;
}

} // namespace pinloft::test
