// The record stream of older clip sets (read only): a scrambled header, the palette's
// integer and string settings, then counted entry records whose tail depends on the kind.
// Every count comes from the file, so none is trusted: reading stops at the first record
// the data cannot hold, and a stream that ends early is unreadable as a whole.
#include "parts/clipset.h"

#include "platform/binarystream.h"
#include "common/bundletools.h"
#include "common/cautiondlg.h"
#include "common/textencoding.h"
#include "common/trace.h"
#include "document/archive/partentryfields.h"
#include "parts/partentry.h"
#include "platform/regularfile.h"


namespace pinloft {

namespace {

// Far above any clip set a person collects; a larger file is not read into memory.
constexpr qint64 kMaxStreamSize = qint64(256) << 20;

QString streamText(const QByteArray &bytes)
{
    return QString::fromUtf8(gEncUTF8alt(bytes, QStringLiteral("Shift_JIS")));
}

QString streamText(const std::optional<QByteArray> &bytes)
{
    return streamText(bytes.value_or(QByteArray()));
}

} // namespace

ClipSetLoad ClipSet::LoadContentBin(const QString &file)
{
    regularfile::Result read = regularfile::read(file, kMaxStreamSize);
    if (!read.ok()) {
        TRACE(QStringLiteral("older clip set cannot be opened: ") + file);
        return ClipSetLoad::Unreadable;
    }
    return LoadContentBinBytes(read.bytes);
}

ClipSetLoad ClipSet::LoadContentBinBytes(const QByteArray &bytes)
{
    BinaryReader r(bytes);
    r.readPString(); // the header is scrambled and carries nothing the palette uses

    std::array<qint64, 41> pref = pPref;
    QList<QString> prefS = pPrefS;
    const qint32 n = r.readInt32().value_or(-1);
    for (qint32 k = 0; k >= 0 && k < n && r.ok(); ++k) {
        const std::optional<qint32> v = r.readInt32();
        // Settings beyond the palette's arrays are read past and dropped.
        if (v && k < qint32(pref.size()))
            pref[size_t(k)] = *v;
    }
    const qint32 m = r.readInt32().value_or(-1);
    for (qint32 j = 0; j >= 0 && j < m && r.ok(); ++j) {
        const std::optional<QByteArray> s = r.readPString();
        if (s && j < prefS.size())
            prefS[j] = streamText(*s);
    }
    const qint32 c = r.readInt32().value_or(-1);
    if (!r.ok() || n < 0 || m < 0 || c < 0) {
        TRACE(QStringLiteral("older clip set: settings or counts unreadable"));
        return ClipSetLoad::Unreadable;
    }

    PartEntries entries;
    qint64 unresolved = 0;
    qint64 cursorY = pSy;
    // Entries are appended as they are read, so a count beyond the data allocates nothing.
    for (qint32 i = 0; i < c && r.ok(); ++i) {
        PartEntry e;
        gPartEntryReadInfo(e, streamText(r.readPString()));
        gPartEntryReadXywh(e, streamText(r.readPString()));
        gPartEntryReadSxSy(e, streamText(r.readPString()));

        const QString kind = partKind(e);
        if (partIsTextKind(kind)) {
            e.item = streamText(r.readBytes32().value_or(QByteArray()));
        } else if (kind == u"pict") {
            e.scale = streamText(r.readPString().value_or(QByteArray()));
        } else if (partIsLinkKind(kind)) {
            const std::optional<QByteArray> alias = r.readBytes32();
            const QString path = alias ? gAbsPath_ex(*alias, QStringLiteral("UTF-8")) : QString();
            if (alias && path.isEmpty()) {
                e.kind = QStringLiteral("del");
                ++unresolved;
            }
            e.path = path;
            // Read also for an unresolved link, so that the stream stays in step.
            if (partHasPicture(kind))
                e.scale = streamText(r.readPString().value_or(QByteArray()));
        }
        e.selected = false;
        cursorY += pSh + pDy;
        if (r.ok())
            entries.append(std::move(e));
    }
    if (!r.ok()) {
        TRACE(QStringLiteral("older clip set ends inside entry ") + QString::number(entries.size() + 1));
        return ClipSetLoad::Unreadable;
    }

    pPref = pref;
    pPrefS = prefS;
    takeEntries(std::move(entries));
    pSx = pDx0;
    pSy = cursorY;
    for (qint64 k = 0; k < unresolved; ++k)
        gCautionDlg1(nullptr, QStringLiteral("ファイルの所在が不明です。このデータは無視します。"), QString());
    return ClipSetLoad::Loaded;
}

} // namespace pinloft
