/*
 * Reads the settings and effects files of container documents with the stream reader and field
 * helpers of the older formats. Settings count only when complete, while effects may stop early
 * between two records.
 */
#include "document/archive/oldformat_container.h"

#include "platform/binarystream.h"
#include "document/archive/oldformat.h"

namespace pinloft {

std::optional<OldSettings> gReadContainerSettings(const QByteArray &file)
{
    BinaryReader in(file);
    OldSettings settings;
    if (!gReadOldSettings(in, settings.values, settings.strings))
        return std::nullopt;
    return settings;
}

std::optional<OldEffects> gReadContainerEffects(const QByteArray &file)
{
    BinaryReader in(file);
    OldEffects effects;
    effects.index = in.readPString().value_or(QByteArray());
    if (effects.index.isEmpty())
        return std::nullopt;
    const qint64 count = gOldNumber(gOldField(effects.index, '\t', 4));
    // Testing for the end before each read separates a file that stops between records from one
    // cut inside a record.
    for (qint64 k = 0; k < count && !in.atEnd(); ++k) {
        const std::optional<QByteArray> record = in.readPString();
        if (!record)
            return std::nullopt;
        effects.records.append(*record);
    }
    return effects;
}

} // namespace pinloft
