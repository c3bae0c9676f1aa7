// Which clip set the palette reads and where it writes: the start-up choice, the form of a
// clip set, the package writer and the palette's Open, Save As and Save As Default.
#include "parts/clipset.h"

#include "common/appsettings.h"
#include "common/preffolder.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "common/pathnotation.h"
#include "common/trace.h"
#include "document/page/pagebundle.h"
#include "platform/filedates.h"
#include "platform/parallel.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pinloft {

namespace {

// The palette's own name for its files, in the file dialogs' type line.
const QString kPaletteName = QStringLiteral("拡張クリップボード");
const QString kPackageExtension = QStringLiteral("fnkds");
const QString kOlderPackageExtension = QStringLiteral("fnkd");

QString prefFolderFile(const char *name)
{
    return QDir(gPrefFolderPath()).filePath(QString::fromUtf8(name));
}

QString normalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool inTrash(const QString &path)
{
    // The trash folders of other volumes: ".Trash-<uid>" or ".Trash/<uid>" at their top (and
    // ".Trashes" of Mac volumes).
    if (path.contains(QStringLiteral("/.Trash")))
        return true;
    // The user's own trash, "$XDG_DATA_HOME/Trash".
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    const QString trash = QDir(data).filePath(QStringLiteral("Trash"));
    for (const QString &folder : {QDir::cleanPath(trash), normalPath(trash)})
        for (const QString &file : {QDir::cleanPath(path), normalPath(path)})
            if (file.startsWith(folder + u'/'))
                return true;
    return false;
}

bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && normalPath(a) == normalPath(b);
}

bool hasPackageExtension(const QString &path)
{
    return gSameText(gExtractExtention(path), kPackageExtension);
}

QString &lastClipSetSetting()
{
    return gAppSettings().gPrefS[prefS::LastClipSet];
}

QString documentFolder()
{
    const QString stored = gAppSettings().gPrefS[prefS::DocumentFolder];
    return stored.isEmpty() ? QString() : asAbsPosix(stored);
}

QDateTime creationDate(const QString &path)
{
    return fileCreationDate(QFileInfo(path));
}

} // namespace

QString ClipSet::defaultClipSetPath()
{
    return prefFolderFile(kDefaultClipSetName);
}

std::optional<QString> ClipSet::LoadFileSelect()
{
    const QString stored = gAppSettings().gPrefS[prefS::LastClipSet];
    if (!stored.isEmpty()) {
        const QString last = asAbsPosix(stored);
        if (last.startsWith(u'/') && QFileInfo::exists(last) && !inTrash(last))
            return last;
    }
    for (const char *name : {kDefaultClipSetName, kOlderClipSetName, kOldestClipSetName}) {
        const QString candidate = prefFolderFile(name);
        if (QFileInfo::exists(candidate))
            return inTrash(candidate) ? std::nullopt : std::optional(candidate);
    }
    return std::nullopt;
}

ClipSetForm ClipSet::decideForm(const QString &file)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(file), body, extension);
    if (gSameText(extension, kPackageExtension)) {
        pDirName = body;
        return kCurrentPackageForm;
    }
    if (gSameText(extension, kOlderPackageExtension)) {
        pDirName = body;
        return kOlderPackageForm;
    }
    pDirName.clear();
    return kOlderSingleFileForm;
}

ClipSetLoad ClipSet::LoadContent(const QString &file, ClipSetForm form)
{
    const QFileInfo info(file);
    const QString archive = QDir(file).filePath(QString::fromLatin1(kClipSetArchiveName));
    ClipSetLoad result;
    if (!info.isDir()) {
        // Only a folder is a package; a plain file keeps its pictures in its resource fork.
        pDirName.clear();
        result = LoadContentBin(file);
    } else {
        // A package always has its pictures in its "PICT" folder, whatever its name.
        if (pDirName.isEmpty()) {
            QString extension;
            gExtractBodyAndExtn(gFileNameOf(file), pDirName, extension);
        }
        result = form == kCurrentPackageForm ? LoadContentSerial(archive) : LoadContentBin(archive);
    }
    if (result == ClipSetLoad::Unreadable) {
        pUnreadable = normalPath(file);
        return result;
    }
    LoadContentRscs(file);
    if (!pThumbAlpha)
        LoadContentRscs2();
    return result;
}

Result ClipSet::SaveContent()
{
    const bool ownPackage = pDoc && hasPackageExtension(*pDoc);
    const QString target = pDoc ? *pDoc : defaultClipSetPath();
    // A clip set that could not be read is kept as it is; only an explicit Save As or Save
    // As Default may replace it.
    if (samePath(target, pUnreadable))
        return Result::failure(QStringLiteral("読み込めなかったファイルには保存しません: ") + QDir::toNativeSeparators(target),
                               target);
    if (!pDoc)
        QDir().mkpath(gPrefFolderPath());
    // The archive and the pictures are written side by side; both only read the entries.
    const BundleFiller fill = [this](const QString &folder, durable::FolderBatch &batch) {
        return allInParallel({
            [&] { return SaveContentSerial(QDir(folder).filePath(QString::fromLatin1(kClipSetArchiveName)), &batch); },
            [&] { return SaveContentRscs(folder, &batch); },
        });
    };
    Result replaced = gReplaceBundle(
        target, {QString::fromLatin1(kClipSetArchiveName), QString::fromLatin1(kClipSetPictureFolder)}, fill);
    if (!replaced) {
        TRACE(QStringLiteral("clip set not saved: ") + target);
        return replaced;
    }
    if (!ownPackage)
        lastClipSetSetting() = normalPath(target);
    pHeldFile = normalPath(target);
    // Whatever wrote it (Save As, the quit, a default save), the clip set on disk now holds
    // every change.
    pChanged = false;
    return Result::success();
}

void ClipSet::loadAndAdopt(const QString &file, bool atStartup)
{
    const QString dirName = pDirName;
    const ClipSetForm form = decideForm(file);
    if (LoadContent(file, form) == ClipSetLoad::Unreadable) {
        pDirName = dirName;
        gCautionDlg1(pWindow, QStringLiteral("拡張クリップボードのファイルを読み込めません。"),
                     QDir::toNativeSeparators(file));
        if (atStartup)
            pDoc.reset();
        return;
    }
    pDoc = file;
    pHeldFile = normalPath(file);
    if (atStartup) {
        pDateC = creationDate(file);
    } else {
        lastClipSetSetting() = normalPath(file);
        // Entries of an older clip set may come without pictures: they get theirs now, not
        // at the next start.
        RestoreThumbnail();
        ResetItemPos();
        if (onEntriesChanged)
            onEntriesChanged();
    }
    // A clip set of an older form (or a plain file, whatever its name) is never written
    // over: the next save makes the default package instead.
    pOlderSource.clear();
    if (form != kCurrentPackageForm || !QFileInfo(file).isDir()) {
        // file may be pDoc itself: read it before pDoc goes.
        if (!gSameText(normalPath(QFileInfo(file).absolutePath()), normalPath(gPrefFolderPath())))
            pOlderSource = file;
        pDoc.reset();
    } else if (atStartup && !gSameText(normalPath(QFileInfo(file).absolutePath()), normalPath(gPrefFolderPath()))) {
        pTitle = pDirName;
    }
}

void ClipSet::LoadFile()
{
    pDoc = LoadFileSelect();
    if (!pDoc || !QFileInfo::exists(*pDoc)) {
        pDoc.reset();
        return;
    }
    loadAndAdopt(*pDoc, true);
}

void ClipSet::OpenFile()
{
    // Opening replaces the entries: unsaved ones are not dropped without a word.
    if (pChanged
        && !gConfirmDlg(pWindow, QStringLiteral("開く"), QStringLiteral("拡張クリップボードの変更は保存されていません。"),
                        QStringLiteral("別のファイルを開くと、保存されていない変更は失われます。")))
        return;
    PartsChooserRequest request;
    request.mode = PartsChooserRequest::Mode::OpenFile;
    request.parent = pWindow;
    request.filter = QStringLiteral("FennikD;FennikDs");
    request.typeLabel = kPaletteName;
    request.initialFolder = documentFolder();
    if (const std::optional<QString> chosen = choose(request))
        loadAndAdopt(*chosen, false);
}

void ClipSet::SaveFile(bool askName)
{
    if (askName) {
        PartsChooserRequest request;
        request.mode = PartsChooserRequest::Mode::SaveFile;
        request.parent = pWindow;
        request.filter = QStringLiteral("FennikDs");
        request.typeLabel = kPaletteName;
        request.initialFolder = documentFolder();
        request.suggestedName = pTitle;
        std::optional<QString> chosen = choose(request);
        if (!chosen)
            return; // cancelled: nothing is written
        {
            // Only a name with the package extension is read back as a package.
            if (!hasPackageExtension(*chosen))
                *chosen += u'.' + kPackageExtension;
            pTitle = gFileNameOf(*chosen);
            pDoc = *chosen;
            // The user chose to replace this file.
            if (samePath(*chosen, pUnreadable))
                pUnreadable.clear();
        }
    }
    if (!pDoc)
        return;
    if (const Result saved = SaveContent(); !saved) {
        gCautionDlg1(pWindow, QStringLiteral("拡張クリップボードを保存できませんでした。"), saved.message());
        return;
    }
    lastClipSetSetting() = normalPath(*pDoc);
    gSetExtensionHidden(*pDoc, !gExtensionVisible());
}

void ClipSet::SaveAsDefault()
{
    if (!gConfirmDlg(pWindow, QStringLiteral("保存"), QStringLiteral("本当にデフォルトのファイルに保存しますか？"),
                     QStringLiteral("この操作は取り消しできません。")))
        return;
    pDoc = defaultClipSetPath();
    if (samePath(*pDoc, pUnreadable))
        pUnreadable.clear();
    lastClipSetSetting() = *pDoc;
    pHeldFile = normalPath(*pDoc);
    pTitle = kPaletteName;
    pChanged = true;
}

void ClipSet::CloseWin()
{
    if (!pChanged)
        return;
    const QString target = pDoc ? *pDoc : defaultClipSetPath();
    // (One that could not be read is refused by SaveContent, which says so.)
    const bool unread = QFileInfo::exists(target) && !samePath(target, pHeldFile) && !samePath(target, pUnreadable);
    if (unread && !pDoc && !pOlderSource.isEmpty()) {
        if (gCautionDlg(pWindow, 2, QStringLiteral("保存"), QStringLiteral("保存しない"), QString(),
                        QStringLiteral("デフォルトの拡張クリップボードを置き換えますか？"),
                        QStringLiteral("古い形式のファイルから読み込んだ内容で、デフォルトのファイルを上書きします。"))
            != CautionAction)
            return;
    } else if (unread) {
        if (gCautionDlg(pWindow, 2, QStringLiteral("別名で保存..."), QStringLiteral("保存しない"), QString(),
                        QStringLiteral("拡張クリップボードの変更を別名で保存しますか？"),
                        QStringLiteral("次のファイルは読み込まれていないので、上書きしません:\n")
                            + QDir::toNativeSeparators(target))
            == CautionAction)
            SaveFile(true);
        return;
    }
    if (const Result saved = SaveContent(); !saved)
        gCautionDlg1(pWindow, QStringLiteral("拡張クリップボードを保存できませんでした。"), saved.message());
}

} // namespace pinloft
