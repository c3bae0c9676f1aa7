// Loading a document: dispatch by format and the reader of the current bundle format.
#include "document/page.h"

#include "common/bundlefile.h"
#include "common/cautiondlg.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "document/cocoaserialize.h"
#include "document/pagehost.h"
#include "platform/filedates.h"

#include <QFile>
#include <QFileInfo>

namespace pinloft {

namespace {

enum RootElement : qint64 { Header = 0, Pref = 1, Pref2 = 2, PrefS = 3, PrefS2 = 4, Items = 5, Figures = 6, Groups = 7 };

const QString kNoDataFile = QStringLiteral("書類のデータファイルがありません。");
const QString kUnreadable = QStringLiteral("書類のデータファイルを読み込めません。");
const QString kUnknownFormat = QStringLiteral("この形式の書類には対応していません。");

QDateTime creationDate(const QString &item)
{
    return fileCreationDate(QFileInfo(item));
}

} // namespace

bool Page::LoadFile()
{
    if (!LoadContent())
        return false;
    LinkItemGet();
    InitAppCaution();
    return true;
}

bool Page::LoadContent()
{
    pDoc = pIdxPath;
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(pDoc), body, extension);
    const bool current = gSameText(extension, QStringLiteral("pnlds"));
    const bool container = gSameText(extension, QStringLiteral("pnld"));
    pDirName = (current || container) ? body : QString();

    if (!current && gGetFileType(pDoc) == kOldestSingleFile)
        return LoadOldBoard();
    qint64 r = 0;
    if (current) {
        r = LoadContent2s();
    } else {
        r = LoadContent2(true);
        // Reading through the container touches the file: give it back its date.
        if (pDateM.isValid()) {
            QFile file(pDoc);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(pDateM, QFileDevice::FileModificationTime);
        }
    }
    if (r != 0)
        return false;
    LoadContentRscs();
    return true;
}

qint64 Page::LoadContent2s()
{
    const std::optional<QString> data = gBundleGetFile(pDoc);
    if (!data || !QFileInfo(*data).isFile()) {
        reportLoadFailure(kNoDataFile);
        return 1;
    }
    const qint64 r = LoadContentSerial(*data);
    if (r == 0)
        pDateC = creationDate(pDoc);
    return r;
}

qint64 Page::LoadContentSerial(const QString &dataFile)
{
    CocoaSerialize::LoadStatus status{};
    const ArchiveRoot root = CocoaSerialize::LoadData(dataFile, &status);
    if (!root) {
        reportLoadFailure(status == CocoaSerialize::LoadStatus::Missing ? kNoDataFile : kUnreadable);
        return 1;
    }
    QString tag;
    CocoaSerialize::RestoreHeader(root, Header, tag);
    const bool ver1 = tag == u"ver1";
    if (!ver1 && tag != u"ver2") {
        reportUnknownFormat();
        return 2;
    }

    // Everything is read into copies and taken over only when the whole archive was sound,
    // so a damaged file leaves the document as it was. Positions an archive leaves out keep
    // the set-up values.
    auto pref = pPref;
    auto pref2 = pPref2;
    auto prefS = pPrefS;
    auto prefS2 = pPrefS2;
    setPref2Defaults(pref2, prefS2);
    ItemRecords items{ItemRecord{}};
    FigureRecords figures{FigureRecord{}};
    GroupRecords groups{pGroup.isEmpty() ? GroupRecord{} : pGroup.first()};
    const bool ok = CocoaSerialize::RestoreArrayInteger(root, Pref, pref)
        && CocoaSerialize::RestoreArrayInteger(root, Pref2, pref2)
        && CocoaSerialize::RestoreArrayString(root, PrefS, prefS)
        && CocoaSerialize::RestoreArrayString(root, PrefS2, prefS2)
        && CocoaSerialize::RestoreDictionaryBoardC(root, Items, items)
        && CocoaSerialize::RestoreDictionaryBoardD(root, Figures, figures)
        && CocoaSerialize::RestoreDictionaryBoardG(root, Groups, groups);
    if (!ok) {
        reportLoadFailure(kUnreadable);
        return 1;
    }
    pPref = pref;
    pPref2 = pref2;
    pPrefS = prefS;
    pPrefS2 = prefS2;
    pCItem = std::move(items);
    pDItem = std::move(figures);
    pGroup = std::move(groups);
    pCIcnt = pCItem.size() - 1;
    pDIcnt = pDItem.size() - 1;
    // The bounds are facts about the arrays, whatever the file said.
    pPref2[0] = 20;
    pPrefS2[0] = QStringLiteral("20");
    ensureGroupZero();

    if (ver1) // no encodings were stored: linked text files are detected when read
        for (qint64 n = 1; n <= pCIcnt; ++n)
            if (pCItem[n].kind.value_or(QString()) == u"textFile")
                pCItem[n].enco = QStringLiteral("auto");
    return 0;
}

void Page::reportUnknownFormat()
{
    reportLoadFailure(kUnknownFormat);
}

void Page::reportLoadFailure(const QString &explanation)
{
    gCautionDlg1(pBrd ? pBrd->parentWindow() : nullptr, QStringLiteral("書類を開けません。"),
                 explanation + u'\n' + pIdxPath);
}

} // namespace pinloft
