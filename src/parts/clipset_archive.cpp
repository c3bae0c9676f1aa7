// The keyed archive "Fennik" of a current clip-set package: the format tag, the palette's
// integer and string settings and the live entries in display order.
#include "parts/clipset.h"

#include "common/filenames.h"
#include "common/trace.h"
#include "document/archive/cocoaserialize.h"

namespace pinloft {

namespace {

const QString kTagWritten = QStringLiteral("ver2");
const QString kTagOpaqueThumbs = QStringLiteral("ver1");

} // namespace

Result ClipSet::SaveContentSerial(const QString &archive, durable::FolderBatch *batch) const
{
    // The writer gets the live entries already in display order, so that the archive and the
    // picture numbers of the "PICT" folder are sure to count the same entries.
    PartEntries written(1);
    QList<qint64> identity{0};
    for (const qint64 n : liveOrder()) {
        written.append(pCItem[n]);
        identity.append(identity.size());
    }
    CocoaSerialize s;
    s.AddHeader(kTagWritten);
    s.AddArrayInteger(pPref);
    s.AddArrayString(pPrefS);
    s.AddDictionaryFennik(written, identity);
    return s.SaveData(archive, !gExtensionVisible(), pDateC, batch);
}

ClipSetLoad ClipSet::LoadContentSerial(const QString &archive)
{
    const ArchiveRoot root = CocoaSerialize::LoadData(archive);
    QString tag;
    CocoaSerialize::RestoreHeader(root, 0, tag);
    // A clip set whose form this program does not know is left alone rather than emptied:
    // saving over it would lose it.
    if (!root || (tag != kTagWritten && tag != kTagOpaqueThumbs)) {
        TRACE(QStringLiteral("clip set archive unreadable or of unknown form: ") + archive);
        return ClipSetLoad::Unreadable;
    }
    const ArchivedObject integers = archiveElement(root, 1);
    if (!integers.isArray() || integers.count() < qsizetype(pPref.size()) || !archiveElement(root, 2).isArray()
        || !archiveElement(root, 3).isArray()) {
        TRACE(QStringLiteral("clip set archive incomplete: ") + archive);
        return ClipSetLoad::Unreadable;
    }
    std::array<qint64, 41> pref = pPref;
    QList<QString> prefS = pPrefS;
    PartEntries entries(1);
    CocoaSerialize::RestoreArrayInteger(root, 1, pref);
    CocoaSerialize::RestoreArrayString(root, 2, std::span<QString>(prefS));
    CocoaSerialize::RestoreDictionaryFennik(root, 3, entries);

    pPref = pref;
    pPrefS = prefS;
    entries.removeFirst();
    takeEntries(std::move(entries));
    pThumbAlpha = tag == kTagWritten;
    return ClipSetLoad::Loaded;
}

} // namespace pinloft
