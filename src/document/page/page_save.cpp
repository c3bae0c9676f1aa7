// Save, Save As and Save as Template, and the writer of the current bundle format.
#include "document/page/page.h"

#include "common/bundlefile.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/filenames.h"
#include "common/userinteraction.h"
#include "document/archive/cocoaserialize.h"
#include "document/page/datafileahead.h"
#include "document/page/exportfile.h"
#include "document/page/pagebundle.h"
#include "document/page/pagechooser.h"
#include "document/page/pagehost.h"
#include "platform/durablefile.h"
#include "platform/filedates.h"
#include "platform/nativename.h"
#include "platform/parallel.h"
#include "platform/task.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace pinloft {

namespace {

const QString kModeNew = QStringLiteral("new");
const QString kModeOpen = QStringLiteral("open");
const QString kModeOpenPref = QStringLiteral("openPref");
const QString kModeTemplate = QStringLiteral("tmpl");
const QString kBundleExtension = QStringLiteral("pnlds");

QString bodyOf(const QString &name)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(name, body, extension);
    return body;
}

// Items of the bundle that are neither files nor folders (a FIFO, a device) cannot be copied
// into the new bundle: they are left out, and the user hears which.
void reportLeftOut(QObject *parent, const QString &bundleName, const QStringList &names)
{
    constexpr qsizetype kListed = 10;
    QStringList lines = names.mid(0, kListed);
    if (names.size() > kListed)
        lines << QStringLiteral("ほか %1 項目").arg(names.size() - kListed);
    gCautionDlg1(parent, QStringLiteral("書類の中の通常のファイルでもフォルダでもない項目は、保存した書類に含めませんでした。"),
                 bundleName + u'\n' + lines.join(u'\n'));
}

// The save dialog of documents and templates, in the application's document folder (else the
// document's own).
std::optional<QString> chooseBundle(const Page &page, const QString &suggestedName)
{
    FileChooserRequest request;
    request.mode = FileChooserRequest::Mode::SaveFile;
    request.parent = page.pBrd ? page.pBrd->parentWindow() : nullptr;
    request.filter = QStringLiteral("PanelDs");
    request.initialFolder = saveStartFolder(page.pDoc);
    request.suggestedName = suggestedName;
    std::optional<QString> chosen = gChooseFile(request);
    // The bundle is recognised by its extension, so a name typed without it gets it.
    if (chosen && !gSameText(gExtractExtention(*chosen), kBundleExtension))
        *chosen += u'.' + kBundleExtension;
    return chosen;
}

} // namespace

QString Page::documentName() const
{
    if (pDoc.isEmpty())
        return {};
    return pHeld && pDoc == pHeld->path() ? pHeld->readableName() : gFileNameOf(pDoc);
}

bool Page::SaveBDB(QString title, bool force)
{
    if (!pDoc.isEmpty())
        title = documentName();
    const QString extension = pDoc.isEmpty() ? kBundleExtension : gExtractExtention(title);
    if (!gSameText(extension, kBundleExtension))
        force = true;
    if (!pDoc.isEmpty() && !force && pDataSeen && dataFileChanged()) {
        // Written since it was read here: saving would throw away what was saved there.
        const CautionAnswer answer = gCautionDlg(
            pBrd ? pBrd->parentWindow() : nullptr, 3, QStringLiteral("保存"), QStringLiteral("キャンセル"),
            QStringLiteral("別名で保存..."),
            QStringLiteral("「") + title + QStringLiteral("」は、開いた後にほかで変更されています。上書き保存しますか？"),
            QStringLiteral("上書き保存すると、ほかで行われた変更は失われます。"));
        if (answer == CautionCancel)
            return false;
        force = answer == CautionAlternate;
    }
    if (!pDoc.isEmpty() && !force)
        return SaveBDB2(kModeOpen);

    const std::optional<QString> chosen = chooseBundle(*this, bodyOf(title));
    if (!chosen)
        return false;
    // The document takes the new location only once it has been written there.
    const QString oldDoc = pDoc;
    const QString oldPath = pIdxPath;
    pDoc = *chosen;
    pIdxPath = QFileInfo(*chosen).absoluteFilePath();
    if (!SaveBDB2(kModeNew)) {
        pDoc = oldDoc;
        pIdxPath = oldPath;
        return false;
    }
    pHeld.reset(); // the document is its new file now
    gSetExtensionHidden(pDoc, !gExtensionVisible());
    // The name shown is the display name, as for a document opened from its file: without its
    // extension only while the file hides it.
    const QString name = gFileNameOf(pDoc);
    if (pBrd)
        pBrd->savedAs(pIdxPath, gExtensionHidden(pDoc) ? bodyOf(name) : name);
    return true;
}

bool Page::SaveBDB2(const QString &mode)
{
    if (!SaveContent(mode))
        return false;
    if (pBrd) {
        pBrd->wChanged(false);
        pBrd->clearChanged2();
    }
    return true;
}

bool Page::SaveContent(const QString &mode)
{
    if (mode == kModeOpenPref) {
        // Creation dates cannot be set on this system; the bundle keeps its own.
        setModificationDate(pDoc, pDateM);
        return true;
    }
    if ((mode == kModeNew || mode == kModeOpen) && !EncodePictureFiles()) {
        // Stopped by the user: nothing written, the document stays changed.
        gCautionDlg1(pBrd ? pBrd->parentWindow() : nullptr, QStringLiteral("保存を中止しました。"),
                     QStringLiteral("画像の変換を中止したため、書類は保存されていません。"));
        return false;
    }
    const Result saved = SaveContent2s(mode, pDoc);
    if (!saved) {
        reportSaveFailure(saved.message() + u'\n' + (pHeld && pDoc == pHeld->path() ? documentName() : pDoc));
        return false;
    }
    pDataSeen = dataFileSight();
    const QDateTime now = QDateTime::currentDateTime();
    if (mode == kModeNew)
        pDateC = now;
    if (mode == kModeNew || mode == kModeOpen)
        pDateM = now;
    return true;
}

void Page::SaveBDBrscs()
{
    if (pBrd) {
        const PageViewState v = pBrd->viewState();
        pPref2[docpref2::PaneLeft] = v.left;
        pPref2[docpref2::PaneTop] = v.top;
        pPref2[docpref2::PaneWidth] = v.width;
        pPref2[docpref2::PaneHeight] = v.height;
        pPref2[docpref2::Separator] = v.separator;
        pPref2[docpref2::ScrollX] = v.scrollX;
        pPref2[docpref2::ScrollY] = v.scrollY;
    }
    if (!pDoc.isEmpty())
        SaveContent(kModeOpenPref);
}

bool Page::SaveAsTmpl(const QString &target)
{
    QString bundle = target;
    if (bundle.isEmpty()) {
        const std::optional<QString> chosen = chooseBundle(*this, QStringLiteral("名称未設定"));
        if (!chosen)
            return false;
        bundle = *chosen;
    }
    const Result saved = SaveContent2s(kModeTemplate, bundle);
    if (!saved) {
        reportSaveFailure(saved.message() + u'\n' + bundle);
        return false;
    }
    return true;
}

Result Page::SaveContent2s(const QString &mode, const QString &bundle)
{
    const bool templ = mode == kModeTemplate;
    if (!templ && mode != kModeNew && mode != kModeOpen)
        return Result::success(); // other modes write nothing
    if (bundle.isEmpty())
        return Result::failure(QStringLiteral("保存先がありません。"));

    // The data file keeps its hidden-extension state; one stored under an older name is
    // replaced by "DataFork".
    QStringList owned{QString::fromLatin1(kDataForkName), QStringLiteral("PICT")};
    bool dataHidden = false;
    bool dataForkNamed = false;
    if (QFileInfo(bundle).isDir()) {
        if (const auto data = gBundleGetFile(bundle)) {
            owned.append(gFileNameOf(*data));
            dataHidden = gExtensionHidden(*data);
            dataForkNamed = owned.last() == owned.first();
        }
    }
    const std::optional<QDateTime> created = pDateC.isValid() ? std::optional(pDateC) : std::nullopt;
    // The preview is drawn off the window's thread from copies taken here: the board paints
    // meanwhile and reads the same records.
    std::optional<PreviewWork> preview;
    if (!templ)
        preview = takePreviewWork();
    // The archive is made on this thread while pool threads draw the preview and look whether
    // the bundle holds every picture as this save would write it; each only reads the records,
    // which nothing changes before the files are in place. The threads outlive the save, and so
    // do what their last save left them: the archive's buffers, the fonts the preview was
    // drawn with.
    const bool held = pHeld && bundle == pHeld->path();
    const bool mayWriteInPlace = mode == kModeOpen && !held && dataForkNamed;
    std::optional<QByteArray> archive;
    std::optional<PictureFiles> found; // the bundle's files when they are all this save's
    std::optional<QList<QByteArray>> names; // what the bundle's picture folder holds
    std::optional<QString> readyIn; // the bundle's folder, ready for the data file alone
    bool previewHeld = false;
    // Where the data file may be all that changes, it is written into the bundle while the
    // archive is made; it goes unused when the bundle is replaced whole after all.
    std::optional<DataFileAhead> ahead;
    const auto prepare = [&] {
        if (mayWriteInPlace) {
            if (const std::optional<QString> folder = gBundleFolder(bundle))
                ahead.emplace(QDir(*folder).filePath(kDataForkName));
        }
        Task<> drawing;
        Task<> looking;
        if (!templ) {
            drawing = Task<>::beside([&] {
                drawPreviewWork(*preview);
                if (mayWriteInPlace)
                    previewHeld = holdsPreview(bundle, *preview);
            });
            if (mayWriteInPlace) {
                looking = Task<>::beside([&] {
                    if (ahead)
                        ahead->open();
                    if ((found = heldPictureFiles(bundle))) {
                        names = pictureFolderNames(bundle);
                        readyIn = gReadyInBundle(bundle, owned);
                    }
                });
            }
        }
        archive = archiveBytes(templ, ahead ? &*ahead : nullptr);
        for (const Task<> *task : {&drawing, &looking}) {
            if (task->valid())
                task->wait();
        }
        if (found && (!names || !holdsOnly(*found, *preview, previewHeld, *names)))
            found.reset();
    };
    PictureFiles placed{bundle, {}}; // the pictures' files once the new bundle is in place
    const BundleFiller fill = [&](const QString &folder, durable::FolderBatch &batch) {
        if (!archive)
            return Result::failure(QStringLiteral("保存できませんでした。"), folder);
        const QString dataFile = QDir(folder).filePath(kDataForkName);
        if (templ)
            return CocoaSerialize::WriteData(dataFile, *archive, dataHidden, created, &batch);
        if (Result made = SaveContentRscs(folder); !made)
            return made;
        return allInParallel({
            [&] { return CocoaSerialize::WriteData(dataFile, *archive, dataHidden, created, &batch); },
            [&] { return SavePictureFiles(folder, &batch, &placed); },
            [&] { return SavePreviewFile(*preview, folder, &batch); },
        });
    };
    // Where the bundle holds every picture and the preview as this save would write them, the
    // data file is all that changed: it alone is replaced, in the bundle.
    const auto inPlace = [&]() -> std::optional<Result> {
        if (!found || !archive || !readyIn)
            return std::nullopt;
        Result written = gReplaceInBundle(bundle, *readyIn, [&](const QString &folder) {
            const QString dataFile = QDir(folder).filePath(kDataForkName);
            if (ahead && ahead->path() == dataFile)
                return CocoaSerialize::CommitData(ahead->writer(), dataFile, archive->size(), dataHidden, created);
            return CocoaSerialize::WriteData(dataFile, *archive, dataHidden, created);
        });
        if (written)
            placed = std::move(*found);
        return written;
    };
    QStringList skipped;
    const QString name = held ? documentName() : gFileNameOf(bundle);
    // Photographs take the disk seconds to write and flush: the window answers meanwhile, and
    // shows the progress of a long save. The records stay as they are, since no input reaches
    // the document until the files are in place.
    ProgressRequest request;
    request.parent = pBrd ? pBrd->parentWindow() : nullptr;
    request.message = QStringLiteral("「") + name + QStringLiteral("」を保存しています…");
    request.stoppable = false;
    Result replaced = Result::failure(QStringLiteral("保存できませんでした。"));
    gUi().runLongTask(request, [&](const std::atomic<bool> &) {
        prepare();
        if (std::optional<Result> written = inPlace()) {
            replaced = std::move(*written);
            return;
        }
        ahead.reset(); // its fresh file is no content of the new bundle
        replaced = held ? gReplaceBundle(*pHeld, owned, fill, &skipped) : gReplaceBundle(bundle, owned, fill, &skipped);
    });
    if (preview)
        keepPreview(std::move(*preview));
    if (!replaced)
        return replaced;
    if (!templ)
        pPictureFiles = std::move(placed);
    if (!skipped.isEmpty())
        reportLeftOut(pBrd ? pBrd->parentWindow() : nullptr, name, skipped);
    if (mode != kModeOpen)
        gSetExtensionHidden(bundle, true);
    return Result::success();
}

Result Page::SaveContentSerial(const QString &dataFile, bool templ, bool hideExtension,
                               durable::FolderBatch *batch) const
{
    const std::optional<QByteArray> bytes = archiveBytes(templ);
    if (!bytes)
        return Result::failure(QStringLiteral("保存できませんでした。"), dataFile);
    const std::optional<QDateTime> created = pDateC.isValid() ? std::optional(pDateC) : std::nullopt;
    return CocoaSerialize::WriteData(dataFile, *bytes, hideExtension, created, batch);
}

std::optional<QByteArray> Page::archiveBytes(bool templ, BplistSink *sink) const
{
    CocoaSerialize serial;
    serial.AddHeader(QStringLiteral("ver2"));
    serial.AddArrayInteger(pPref);
    serial.AddArrayInteger(pPref2);
    const QStringList prefS = QStringList(pPrefS.begin(), pPrefS.end()) + pPrefSMore;
    const QStringList prefS2 = QStringList(pPrefS2.begin(), pPrefS2.end()) + pPrefS2More;
    serial.AddArrayString(std::span<const QString>(prefS.constData(), size_t(prefS.size())));
    serial.AddArrayString(std::span<const QString>(prefS2.constData(), size_t(prefS2.size())));
    if (templ) {
        serial.AddDictionaryBoardC(ItemRecords{ItemRecord{}});
        serial.AddDictionaryBoardD(FigureRecords{FigureRecord{}});
        serial.AddDictionaryBoardG(GroupRecords{GroupRecord{}});
    } else {
        serial.AddDictionaryBoardC(pCItem);
        serial.AddDictionaryBoardD(pDItem);
        serial.AddDictionaryBoardG(pGroup);
    }
    return serial.SaveBytes(sink, DataFileAhead::kStretch);
}

std::optional<FileSight> Page::dataFileSight() const
{
    const std::optional<QString> data = gBundleGetFile(pDoc);
    return data ? sightOf(*data) : std::nullopt;
}

bool Page::dataFileChanged() const
{
    const std::optional<QString> data = gBundleGetFile(pDoc);
    return !data || !pDataSeen || changedSince(*data, *pDataSeen);
}

void Page::reportSaveFailure(const QString &explanation)
{
    gCautionDlg1(pBrd ? pBrd->parentWindow() : nullptr, QStringLiteral("書類を保存できませんでした。"), explanation);
}

} // namespace pinloft
