#pragma once
// Builds files of the older document formats from their published layouts, so the readers
// are tested against bytes made independently of them.
#include "platform/binarystream.h"
#include "document/archive/enigma.h"

#include <QByteArray>
#include <QList>

namespace pinloft::test {

// A stream of the older formats' elements, written in the order the calls come.
class OldStream
{
public:
    OldStream &str(const QByteArray &s) { m_w.writePString(s); return *this; }
    OldStream &i32(qint32 v) { m_w.writeInt32(v); return *this; }
    OldStream &run(const QByteArray &b) { m_w.writeBytes32(b); return *this; }
    OldStream &header(const QByteArray &plain) { return str(*Enigma::Encode(plain, Enigma::kStringKey)); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    BinaryWriter m_w{&m_bytes};
};

// A "styl" resource: a count, then 20 bytes a run (start, line height, ascent, font number,
// face, size, colour components of 16 bits).
struct StylRun {
    quint32 start = 0;
    quint16 font = 16384;
    quint16 face = 0; // 0x100 bold, 0x200 italic, 0x400 underline
    quint16 size = 12;
    quint8 red = 0, green = 0, blue = 0;
};

inline QByteArray stylResource(const QList<StylRun> &runs)
{
    QByteArray out;
    BinaryWriter w(&out);
    const auto be16 = [&out](quint16 v) { out.append(char(v >> 8)).append(char(v & 0xFF)); };
    be16(quint16(runs.size()));
    for (const StylRun &r : runs) {
        w.writeInt32(qint32(r.start));
        be16(16);
        be16(12);
        be16(r.font);
        be16(r.face);
        be16(r.size);
        for (const quint8 c : {r.red, r.green, r.blue})
            be16(quint16(c << 8));
    }
    return out;
}

} // namespace pinloft::test
