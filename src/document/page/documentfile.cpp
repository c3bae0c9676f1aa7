#include "document/page/documentfile.h"

#include "common/bundlefile.h"
#include "common/cautiondlg.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "common/filetypes.h"
#include "common/trace.h"
#include "common/typecodes.h"
#include "document/page/documentkind.h"
#include "document/page/pagebundle.h"

#include <QDir>
#include <QFileInfo>

namespace pinloft {

namespace {

const QString kCreator = QStringLiteral("qWv4");

bool anyOf(const QString &text, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (gSameText(text, QLatin1String(name)))
            return true;
    return false;
}

// Kinds that are no document of ours, by the file type table entry the name matches or the
// Mac type.
DocumentFile::Kind otherKind(const DocumentFile &f)
{
    const FileType *entry = FileTypes::matchFileName(f.name);
    const QString typeName = entry ? entry->name : QString();
    if (anyOf(typeName, {"Fennik", "FennikD", "FennikDs"}) || gSameText(f.macType, QStringLiteral("Fnik")))
        return DocumentFile::Kind::ClipSet;
    if (f.isDir)
        return DocumentFile::Kind::BinderFolder;
    if (gSameText(typeName, QStringLiteral("Tabulo")) || gSameText(f.macType, QStringLiteral("Tblo")))
        return DocumentFile::Kind::Table;
    if (gTextKind(f.macType, typeName))
        return DocumentFile::Kind::Text;
    return DocumentFile::Kind::Unknown;
}

// The opener's order: the single-file formats by their codes (the oldest also by its header,
// which a ".pnl" name must not hide), then bundles by name, then everything else; last, where
// neither name nor codes say anything, the container's mark, as the desktop's rule reads it.
DocumentFile::Kind kindOf(const DocumentFile &f, HeaderMark mark)
{
    if (gCodesMatch(f.macCreator, f.macType, f.extension, kCreator, QStringLiteral("Panl")) || mark == HeaderMark::Oldest)
        return DocumentFile::Kind::OldestFile;
    if (gCodesMatch(f.macCreator, f.macType, f.extension, kCreator, QStringLiteral("Pnl2")))
        return DocumentFile::Kind::ContainerFile;
    if (gSameText(f.extension, QStringLiteral("pnlds")))
        return DocumentFile::Kind::CurrentBundle;
    if (gSameText(f.extension, QStringLiteral("pnld")))
        return DocumentFile::Kind::OlderBundle;
    const DocumentFile::Kind other = otherKind(f);
    if (other == DocumentFile::Kind::Unknown && mark == HeaderMark::Container && f.macType.isEmpty())
        return DocumentFile::Kind::ContainerFile;
    return other;
}

// A save that cannot be told ended left a complete copy of the missing bundle: another
// machine may still be saving it, or its program ended under a number now in use.
bool offerCopyInDoubt(const QString &name)
{
    return gConfirmDlg(nullptr, QStringLiteral("元に戻す"),
                       QStringLiteral("「") + name + QStringLiteral("」は見つかりませんが、途中で止まった保存が残した書類の写しがあります。元の場所に戻しますか？"),
                       QStringLiteral("別のコンピュータやプログラムがまだ保存している途中か、保存が途中で止まったのかを確かめられませんでした。"
                                      "保存している途中でないことが分かっているときだけ戻してください。"));
}

} // namespace

DocumentFile DocumentFile::of(const QString &rawPath, Ask ask)
{
    return of(rawPath, QString(), ask);
}

DocumentFile DocumentFile::of(const QString &rawPath, const QString &name, Ask ask)
{
    DocumentFile f;
    if (rawPath.isEmpty())
        return f;
    QFileInfo info(rawPath);
    f.path = QDir::cleanPath(info.absoluteFilePath());
    f.name = name.isNull() ? QFileInfo(f.path).fileName() : name;
    gExtractBodyAndExtn(f.name, f.body, f.extension);
    // A bundle that a save cut short left at no name is found again before anything looks at it.
    if (gSameText(f.extension, QStringLiteral("pnlds")) && !info.exists() && !info.isSymLink()) {
        f.restored = gRestoreInterruptedSave(f.path);
        if (!f.restored && ask == Ask::MayAsk && gInterruptedSaveInDoubt(f.path) && offerCopyInDoubt(f.name))
            f.restored = gRestoreInterruptedSave(f.path, true);
        if (f.restored)
            info.refresh();
    }
    f.canonical = info.canonicalFilePath();
    f.exists = info.exists();
    f.isDir = info.isDir();
    f.isFile = info.isFile();
    f.modified = info.lastModified();

    // One read of the Finder info gives the codes (files only: folders keep a window
    // rectangle there) and the hidden-extension flag.
    if (f.exists) {
        if (const std::optional<QByteArray> finder = FolderItemEx::gFinderInfo(f.path)) {
            if (!f.isDir) {
                f.macType = FolderItemEx::gTypeIn(*finder);
                f.macCreator = FolderItemEx::gCreatorIn(*finder);
            }
            f.extensionHidden = gExtensionHiddenIn(*finder);
        }
    }
    f.displayName = f.extensionHidden ? f.body : f.name;

    // Only a file that lost its codes is asked for its first bytes.
    const HeaderMark mark = f.exists && !f.isDir && f.macType.isEmpty() ? gHeaderMarkIn(f.path) : HeaderMark::None;
    const bool oldestHeader = mark == HeaderMark::Oldest;
    f.kind = kindOf(f, mark);
    f.documentCode = gFileTypeCode(f.extension, f.macType);
    if (f.documentCode <= 0 && oldestHeader)
        f.documentCode = kOldestSingleFile;
    f.dataFile = f.isDir ? gBundleGetFile(f.path, f.body) : std::optional<QString>(f.path);
    // The trace shows every classification, so a road that looks at one path twice is seen.
    if (lcPinloftTrace().isDebugEnabled())
        TRACE(QStringLiteral("classified ") + f.path);
    return f;
}

DocumentFile DocumentFile::byName(const QString &rawPath)
{
    DocumentFile f;
    f.path = QDir::cleanPath(QFileInfo(rawPath).absoluteFilePath());
    f.name = QFileInfo(f.path).fileName();
    gExtractBodyAndExtn(f.name, f.body, f.extension);
    if (rawPath.isEmpty() || !f.bundleName())
        return of(rawPath);
    f.displayName = f.name;
    f.kind = kindOf(f, HeaderMark::None);
    f.documentCode = gFileTypeCode(f.extension, QString());
    f.dataFile = gBundleGetFile(f.path, f.body);
    if (lcPinloftTrace().isDebugEnabled())
        TRACE(QStringLiteral("classified by name ") + f.path);
    return f;
}

bool DocumentFile::bundleName() const
{
    return gSameText(extension, QStringLiteral("pnlds")) || gSameText(extension, QStringLiteral("pnld"));
}

} // namespace pinloft
