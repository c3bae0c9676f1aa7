// Loading a document: dispatch by format and the reader of the current bundle format.
#include "document/page/page.h"

#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/filenames.h"
#include "common/userinteraction.h"
#include "document/archive/cocoaserialize.h"
#include "document/page/linkresolve.h"
#include "document/page/pagebundle.h"
#include "document/page/pagehost.h"
#include "document/model/recordbounds.h"
#include "platform/filedates.h"

#include <QFileInfo>

#include <algorithm>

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

// Placements beyond what a document holds come from a damaged or foreign file.
void boundPlacements(Page &page)
{
    for (ItemRecord &item : page.pCItem)
        recordbounds::bound(item);
    for (FigureRecord &figure : page.pDItem)
        recordbounds::bound(figure);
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
    const DocumentFile file = pOpened && pOpened->path == pDoc ? *pOpened : DocumentFile::of(pDoc);
    pOpened.reset();
    pHeld = file.held;
    const bool current = gSameText(file.extension, QStringLiteral("pnlds"));
    pDirName = file.bundleName() ? file.body : QString();

    // The reader the header check chose: a file that lost its codes is known by its header,
    // whatever its name.
    if (!current && file.kind == DocumentFile::Kind::OldestFile) {
        if (!LoadOldBoard())
            return false;
        boundPlacements(*this);
        return true;
    }
    Result r = Result::success();
    if (current) {
        r = LoadContent2s(file.dataFile);
        // The old contents that ended saves of it left beside it (a program that ended before
        // it had removed them): none is the only copy while the document is there.
        if (r && file.isDir && !pHeld)
            gRemoveAbandonedSaves(pDoc);
    } else {
        r = LoadContent2(true, pDirName.isEmpty() ? std::optional(pDoc) : file.dataFile);
        // Reading through the container touches the file: give it back its date.
        setModificationDate(pDoc, pDateM);
    }
    if (!r)
        return false;
    return settleLoaded();
}

bool Page::settleLoaded(bool quietly)
{
    boundPlacements(*this);
    return LoadContentRscs(quietly);
}

Result Page::LoadContent2s(const std::optional<QString> &data)
{
    if (!data || !QFileInfo(*data).isFile())
        return reportLoadFailure(kNoDataFile);
    // Seen before it is read: a change while it is read counts as one.
    std::optional<FileSight> seen = sightOf(*data);
    Result r = LoadContentSerial(*data);
    if (r) {
        pDateC = creationDate(pDoc);
        pDataSeen = std::move(seen);
    }
    return r;
}

bool Page::LoadQuietly()
{
    pDoc = pIdxPath;
    pOpened.reset();
    const DocumentFile file = DocumentFile::of(pDoc);
    pDirName = file.bundleName() ? file.body : QString();
    // A larger data file may take long enough to want its progress window and its cancel.
    constexpr qint64 kQuietBytes = 1 << 20;
    if (!gSameText(file.extension, QStringLiteral("pnlds")) || !file.dataFile)
        return false;
    if (const QFileInfo data(*file.dataFile); !data.isFile() || data.size() > kQuietBytes)
        return false;
    std::optional<FileSight> seen = sightOf(*file.dataFile);
    if (!readSerial(*file.dataFile, true))
        return false;
    // Every link target is looked up before any is read: a missing one would be asked about.
    std::vector<std::pair<qint64, QString>> targets;
    for (qint64 n = 1; n <= pCIcnt; ++n) {
        if (!gIsLinkKind(pCItem[n].kind.value_or(QString())))
            continue;
        const QString native = linkNativePath(pCItem[n].path.value_or(QString()));
        if (native.isEmpty() || !QFileInfo::exists(native))
            return false;
        targets.emplace_back(n, native);
    }
    pDateC = creationDate(pDoc);
    pDataSeen = std::move(seen);
    settleLoaded(true);
    for (const auto &[n, target] : targets)
        LinkItemTake(n, pCItem[n].kind.value_or(QString()), target);
    return true;
}

Result Page::LoadContentSerial(const QString &dataFile)
{
    return readSerial(dataFile, false);
}

Result Page::readSerial(const QString &dataFile, bool quietly)
{
    // Everything is read into copies and taken over only when the whole archive was sound,
    // so a damaged file leaves the document as it was. Positions an archive leaves out keep
    // the set-up values. The reading runs on a worker, so a large document keeps the window
    // painted and can be stopped.
    auto pref = pPref;
    auto pref2 = pPref2;
    auto prefS = pPrefS;
    auto prefS2 = pPrefS2;
    QStringList stringsS;
    QStringList stringsS2;
    setPref2Defaults(pref2, prefS2);
    ItemRecords items{ItemRecord{}};
    FigureRecords figures{FigureRecord{}};
    GroupRecords groups{pGroup.isEmpty() ? GroupRecord{} : pGroup.first()};
    Result loaded = Result::failure(kUnreadable);
    QString why;
    QString tag;
    bool ok = false;
    ProgressRequest request;
    request.parent = pBrd ? pBrd->parentWindow() : nullptr;
    request.message = QStringLiteral("「") + gFileNameOf(pIdxPath) + QStringLiteral("」を読み込んでいます…");
    const auto work = [&](const std::atomic<bool> &stop) {
        ArchiveRoot root;
        loaded = CocoaSerialize::LoadData(dataFile, root, &stop);
        if (!loaded)
            return;
        CocoaSerialize::RestoreHeader(root, Header, tag);
        if (tag != u"ver1" && tag != u"ver2")
            return;
        ok = CocoaSerialize::RestoreArrayInteger(root, Pref, pref)
            && CocoaSerialize::RestoreArrayInteger(root, Pref2, pref2)
            && CocoaSerialize::RestoreArrayString(root, PrefS, stringsS)
            && CocoaSerialize::RestoreArrayString(root, PrefS2, stringsS2)
            && CocoaSerialize::RestoreDictionaryBoardC(root, Items, items)
            && CocoaSerialize::RestoreDictionaryBoardD(root, Figures, figures)
            && CocoaSerialize::RestoreDictionaryBoardG(root, Groups, groups);
        if (!ok && root->exhausted() && !stop) {
            why = QStringLiteral("書類のデータが、ファイルの大きさに見合わないほど大きくなります。");
        }
    };
    if (quietly) {
        work(std::atomic<bool>{false});
        if (!loaded || !ok || (tag != u"ver1" && tag != u"ver2"))
            return Result::failure(QString(), QStringLiteral("left to the interface thread"));
    } else if (!gUi().runLongTask(request, work)) {
        return Result::failure(QString(), QStringLiteral("stopped by the user")); // nothing to say
    }
    if (!loaded)
        return reportLoadFailure(QFileInfo::exists(dataFile) ? kUnreadable + u'\n' + loaded.message() : kNoDataFile);
    const bool ver1 = tag == u"ver1";
    if (!ver1 && tag != u"ver2")
        return reportUnknownFormat();
    if (!ok)
        return reportLoadFailure(why.isEmpty() ? kUnreadable : kUnreadable + u'\n' + why);
    pPref = pref;
    pPref2 = pref2;
    // The program's own strings, the ones a shorter archive leaves out keeping their set-up
    // values, and the ones beyond kept for writing back.
    std::copy_n(stringsS.cbegin(), std::min<qsizetype>(stringsS.size(), qsizetype(prefS.size())), prefS.begin());
    std::copy_n(stringsS2.cbegin(), std::min<qsizetype>(stringsS2.size(), qsizetype(prefS2.size())), prefS2.begin());
    pPrefS = prefS;
    pPrefS2 = prefS2;
    pPrefSMore = stringsS.mid(qsizetype(prefS.size()));
    pPrefS2More = stringsS2.mid(qsizetype(prefS2.size()));
    pCItem = std::move(items);
    pDItem = std::move(figures);
    pGroup = std::move(groups);
    pCIcnt = pCItem.size() - 1;
    pDIcnt = pDItem.size() - 1;
    // The bounds are facts about the arrays, whatever the file said.
    pPref2[docpref2::Bound] = docpref2::kBound;
    pPrefS2[docpref2::Bound] = QStringLiteral("20");
    ensureGroupZero();

    if (ver1) // no encodings were stored: linked text files are detected when read
        for (qint64 n = 1; n <= pCIcnt; ++n)
            if (pCItem[n].kind.value_or(QString()) == u"textFile")
                pCItem[n].enco = QStringLiteral("auto");
    return Result::success();
}

Result Page::reportUnknownFormat()
{
    return reportLoadFailure(kUnknownFormat);
}

Result Page::reportLoadFailure(const QString &explanation)
{
    const QString message = QStringLiteral("書類を開けません。");
    const QString detail = explanation + u'\n' + pIdxPath;
    tellLoadFailure(message, detail);
    return Result::failure(message, detail);
}

void Page::tellLoadFailure(const QString &message, const QString &detail) const
{
    if (!pLoadUnreported)
        gCautionDlg1(pBrd ? pBrd->parentWindow() : nullptr, message, detail);
}

} // namespace pinloft
