/*
 * Brings documents, binders and imported text into tabs of the main window, reached through one
 * shared host pointer; while that is null, nothing opens. Open, Open Binder, the restored list and
 * find results all end in DocOpen2, which looks for an existing tab, runs the checks a document
 * needs and has the host build the tab. Text import settles the encoding and then goes to the host
 * directly. Tab positions count from 1, so 0 can stand for nothing opened.
 */
#include "app/docopen.h"

#include "common/appsettings.h"
#include "common/filetypes.h"
#include "common/panehost.h"
#include "app/previous.h"
#include "app/recent.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "common/pathnotation.h"
#include "common/textfile.h"
#include "common/userinteraction.h"
#include "document/page/documentheader.h"

#include <QFile>
#include <QFileInfo>

namespace pinloft {

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever installs a host has to clear the
// pointer before that host goes away.
DocOpenHost *gHost = nullptr;

const QString kUnregistered = QStringLiteral("未登録のファイルタイプです。");
const QString kUntitled = QStringLiteral("名称未設定");

// An unset preference yields an empty folder unless evenWhenEmpty is true; then even the empty
// value goes through asAbsPosix. Only text import asks for that.
QString documentFolder(bool evenWhenEmpty)
{
    const QString stored = gAppSettings().gPrefS[prefS::DocumentFolder];
    if (stored.isEmpty() && !evenWhenEmpty)
        return {};
    return asAbsPosix(stored);
}

std::optional<QString> chooseWith(FileRequest::Mode mode, const QString &typeNames, const QString &folder)
{
    const FileTypes::DialogFilter filter = FileTypes::dialogFilter(typeNames);
    FileRequest request;
    request.mode = mode;
    request.parent = gHost ? gHost->dialogParent() : nullptr;
    request.nameFilters = filter.nameFilters;
    request.bundleExtensions = filter.bundleExtensions;
    request.initialFolder = folder;
    // Lives until chooseFile has returned, so the application counts as modal for as long as the
    // dialog is up.
    AppMenuDisabler modal;
    return gUi().chooseFile(request);
}

// Once, as the bundle is put back: what lay at no name and which contents the document now has.
void tellRestored(const DocumentFile &file)
{
    const QString which = file.restored->newContents
                              ? QStringLiteral("戻した内容は、途中で止まった保存ですべて書き込まれていたものです。")
                              : QStringLiteral("戻した内容は、途中で止まった保存より前に保存されていたものです。");
    gCautionDlg1(gHost ? gHost->dialogParent() : nullptr,
                 QStringLiteral("「") + file.displayName + QStringLiteral("」は前回の保存が途中で止まっていたため、元の場所に戻しました。"),
                 which + u'\n' + file.path);
}

} // namespace

void setDocOpenHost(DocOpenHost *host)
{
    gHost = host;
}

DocOpenHost *docOpenHost()
{
    return gHost;
}

bool gFileLocked(const DocumentFile &file)
{
    // The owner's write permission stands for the Finder's lock: it is what the user sets,
    // and it holds for every user, the administrator too.
    const auto locked = [](const QFileInfo &info) { return info.exists() && !(info.permissions() & QFile::WriteOwner); };
    // A path that does not exist counts as unlocked, because the test asks for existence first.
    if (locked(QFileInfo(file.path)))
        return true;
    // For a bundle folder the data file inside counts as well: a writable folder around a
    // read-only data file is still locked.
    if (file.isDir) {
        const std::optional<QString> &data = file.dataFile;
        return data && QFileInfo(*data).isFile() && locked(QFileInfo(*data));
    }
    return false;
}

qint64 DocOpen2(const QString &kind, const QString &path)
{
    return DocOpen2(kind, DocumentFile::of(path, DocumentFile::Ask::MayAsk));
}

qint64 DocOpen2(const QString &kind, const DocumentFile &file)
{
    if (!gHost)
        return 0;
    const QString &path = file.path;
    // Told before the search for an open tab, so the user hears of the restored bundle even when
    // its document is already showing.
    if (file.restored)
        tellRestored(file);
    // The search goes by path alone. A hit returns at once, so the lock question, the header check
    // and the recent list are all skipped for a document that already has a tab.
    const qint64 open = gHost->ChkWinOpen(path);
    if (open >= 0) {
        gHost->showTab(open);
        return open;
    }
    const QString &displayName = file.displayName;
    qint64 position = 0;
    // An empty path asks for an untitled board: it has no file to be locked or to have its header
    // read, so both checks are skipped and request.file stays unset.
    if (kind == u"doc") {
        BoardOpenRequest request;
        request.path = path;
        request.dateM = file.modified;
        request.title = path.isEmpty() ? kUntitled : displayName;
        if (!path.isEmpty())
            request.file = file;
        if (!path.isEmpty() && gFileLocked(file)) {
            if (!gConfirmDlg(nullptr, QStringLiteral("開く"),
                             QStringLiteral("ロックされたファイルは保存できません。それでも開きますか？"),
                             QStringLiteral("この操作は取り消しできません。")))
                return 0;
            request.locked = true;
        }
        // Runs before openBoard, so a document refused by its header never reaches the host.
        if (!path.isEmpty() && !DocOpenHeadDoc(file))
            return 0;
        position = gHost->openBoard(request);
    } else if (kind == u"bind") {
        // Binders get neither the lock question nor a header check here.
        position = gHost->openBinder(path, displayName);
    } else {
        return 0;
    }
    // A document that did not load has left no tab and is not remembered.
    if (position <= 0)
        return 0;
    // A held document's path is a handle of this process: it means nothing to the next one.
    if (!path.isEmpty() && !file.held)
        gRecentList().MenuAddRecent(path, displayName);
    // Reached only for a newly made tab; bringing an existing one forward returned earlier.
    gHost->StatusTBDocSet(true);
    return position;
}

void SavePrevious()
{
    // The two-argument overload is the one that writes the list, so this is not a recursive call.
    if (gHost)
        pinloft::SavePrevious(gHost->previousTabs(), gHost->currentTab());
}

void RestorePrevious()
{
    // Each stored entry is opened through DocOpen2, so the same checks and questions apply as for
    // a file opened by hand. The front tab is chosen only after the whole list is done, since
    // opening an entry may itself bring a tab forward.
    const qint64 front = LoadPrevious([](const QString &kind, const QString &path) { return DocOpen2(kind, path); });
    if (front > 0 && gHost)
        gHost->showTab(front);
}

void DocOpen2FindF(const QString &kind, const QString &path, qint64 item, qint64 position, const QString &text)
{
    const qint64 tab = DocOpen2(kind, path);
    if (tab <= 0 || !gHost)
        return;
    // The pane is looked up by the position just returned, not taken from the current tab. A
    // binder at that position is left alone, because only boards are asked to show the item.
    if (Pane *pane = gHost->paneAt(tab); pane && pane->paneKind() == PaneBoard)
        pane->showFoundItem(item, position, text);
}

qint64 classifyOpenedPath(const DocumentFile &file)
{
    // The order decides the result: a bundle or an "xxxx" binder may be a folder too, and would
    // come out as 4 if the folder test ran first.
    if (file.bundleName())
        return 1;
    if (gSameText(file.extension, QStringLiteral("xxxx")))
        return 2;
    if (file.isFile) {
        // A container document that lost its codes keeps its ".pnl" name.
        if (file.isDocument() || file.kind == DocumentFile::Kind::ContainerFile)
            return 3;
    }
    // Folders here carry no Finder codes: any folder is taken as a binder.
    if (file.isDir)
        return 4;
    return 0;
}

void DocOpen()
{
    const std::optional<QString> chosen = chooseWith(FileRequest::Mode::OpenFile,
        QStringLiteral("PanelOld;PanelOldNoExt;Panel;PanelNoExt;PanelD;PanelDs"), documentFolder(false));
    if (!chosen)
        return;
    const DocumentFile file = DocumentFile::of(*chosen, DocumentFile::Ask::MayAsk);
    // The dialog's filter is not relied on: the chosen file is classified again, and one that is
    // no document is reported instead of opened.
    if (!file.isDocument()) {
        gCautionDlg1(nullptr, kUnregistered, *chosen);
        return;
    }
    DocOpen2(QStringLiteral("doc"), file);
}

void DocOpenBind()
{
    const std::optional<QString> chosen = chooseWith(FileRequest::Mode::OpenFolder,
                                                     QStringLiteral("special/folder"), documentFolder(false));
    if (chosen)
        DocOpen2(QStringLiteral("bind"), *chosen);
}

QString DocOpenInportEnc(const QString &path)
{
    QString name;
    QString way;
    ggOpenText(path, name, way, false);
    // An encoding found by a byte order mark or a tag wins over the preference, and the user is
    // not asked. Any other finding only serves as the preselected row below.
    if (way == u"BOM" || way == u"tag")
        return name;
    switch (gAppSettings().gPref[pref::TextEncodingIn]) {
    case 1: {
        ChoiceRequest request;
        request.parent = gHost ? gHost->dialogParent() : nullptr;
        request.title = QStringLiteral("エンコーディングを指定");
        request.rows = {QStringLiteral("デフォルト"), QStringLiteral("-"), QStringLiteral("Shift-JIS"), QStringLiteral("UTF-8"),
                        QStringLiteral("UTF-16"), QStringLiteral("-"), QStringLiteral("JIS"), QStringLiteral("EUC")};
        // Counts rows from 0 with the "-" entries included: Shift-JIS is row 2 and UTF-8 row 3.
        // Adding or moving a row means changing these numbers.
        request.selected = name == u"Shift-JIS" ? 2 : name == u"UTF-8" ? 3 : 0;
        request.actionCaption = QStringLiteral("実行");
        request.cancelCaption = QStringLiteral("キャンセル");
        std::optional<QString> row;
        {
            AppMenuDisabler modal;
            row = gUi().chooseRow(request);
        }
        // The caption of the row is itself the encoding word, so the captions must stay equal to
        // the words returned by the cases below.
        return row ? *row : QStringLiteral("nil");
    }
    case 2:
        return QStringLiteral("Shift-JIS");
    case 3:
        return QStringLiteral("UTF-8");
    case 4:
        return QStringLiteral("UTF-16");
    case 5:
        return QStringLiteral("JIS");
    case 6:
        return QStringLiteral("EUC");
    default:
        return QStringLiteral("デフォルト");
    }
}

// Does not pass through DocOpen2: the same text can be imported again into another tab, and it
// does not enter the recent list.
void DocOpenInport()
{
    if (!gHost)
        return;
    const std::optional<QString> chosen = chooseWith(FileRequest::Mode::OpenFile, QStringLiteral("text/any;text/any/x"),
                                                     documentFolder(true));
    if (!chosen)
        return;
    const DocumentFile file = DocumentFile::of(*chosen, DocumentFile::Ask::MayAsk);
    const QString encoding = DocOpenInportEnc(file.path);
    // Cancelling is passed on as the word "nil", so an encoding must not be given that name.
    if (encoding == u"nil")
        return;
    BoardOpenRequest request;
    request.path = file.path;
    request.inport = true;
    request.encoding = encoding;
    request.title = file.name;
    if (gHost->openBoard(request) > 0)
        gHost->StatusTBDocSet(true);
}

} // namespace pinloft
