/*
 * Packs the first sixteen text colours into a byte array and unpacks them again, and moves that
 * array between the preference folder and gAppSettings().gClrTxt. Reading fills a copy that
 * replaces the caller's array only at the end, so a file that breaks off halfway changes nothing.
 */
#include "app/textcolorfile.h"

#include "common/appsettings.h"
#include "app/preffile.h"
#include "platform/binarystream.h"
#include "common/trace.h"

namespace pinloft {

QByteArray WriteTxtClr(const std::array<qint64, 17> &colours)
{
    QByteArray out;
    BinaryWriter w(&out);
    w.writePString("txtclr");
    w.writeInt32(kStoredTextColours);
    // The mask below keeps the low 24 bits: 0x1FF0000 is stored as 0xFF0000.
    for (int i = 0; i < kStoredTextColours; ++i)
        w.writeInt32(static_cast<qint32>(colours[size_t(i)] & 0xFFFFFF));
    return out;
}

bool ReadTxtClr(const QByteArray &file, std::array<qint64, 17> &colours)
{
    BinaryReader r(file);
    const auto tag = r.readPString(); // not examined
    const auto count = r.readInt32();
    if (!tag || !count)
        return false;
    std::array<qint64, 17> read = colours;
    // A count of 20 reads 16 colours; a negative count reads none and still succeeds.
    const int n = qBound(0, *count, kStoredTextColours);
    for (int i = 0; i < n; ++i) {
        const auto c = r.readInt32();
        if (!c)
            return false;
        // An out-of-range colour has already been consumed, so the following entries stay in step.
        if (*c >= 0 && *c <= 0xFFFFFF)
            read[size_t(i)] = *c;
    }
    colours = read;
    return true;
}

void LoadClr()
{
    const auto file = readPrefFolderFile(QStringLiteral("txtclr"));
    if (file && !ReadTxtClr(*file, gAppSettings().gClrTxt))
        TRACE(QStringLiteral("txtclr is damaged; the default colours stay"));
}

bool SaveClr()
{
    if (!gPrefFolderExists())
        return false;
    return writePrefFolderFile(QStringLiteral("txtclr"), WriteTxtClr(gAppSettings().gClrTxt), true);
}

} // namespace pinloft
