/*
 * Takes in paths from outside, classifies each and either opens it or keeps it until the main
 * window is ready. setReady switches take from queueing to opening, and replay opens what had
 * gathered before. Paths from another start pass through a second list, m_waiting, which is held
 * back while a modal state lasts. All opening ends in the opener callback, which the main window
 * has to set first.
 */
#include "app/opendocqueue.h"

#include "app/shellhooks.h"
#include "common/cautiondlg.h"
#include "common/filenames.h"
#include "common/userinteraction.h"

#include <QFileInfo>

#include <utility>

namespace pinloft {

// The fallback when no hook is installed. It does not look at type codes or content, so it never
// answers 3.
qint64 OpenDocQueue::classifyByExtension(const DocumentFile &file)
{
    if (file.bundleName())
        return 1;
    if (gSameText(file.extension, QStringLiteral("xxxx")))
        return 2;
    if (file.isDir)
        return 4;
    return 0;
}

qint64 OpenDocQueue::classify(const DocumentFile &file)
{
    const auto &hook = gShellHooks().classifyOpenedPath;
    const qint64 kind = hook ? hook(file) : classifyByExtension(file);
    // Limits a hook's answer to the kinds that open knows; anything else is reported as
    // unregistered.
    return kind >= 1 && kind <= 4 ? kind : 0;
}

void OpenDocQueue::openDocument(const QString &path)
{
    openDocuments({path});
}

void OpenDocQueue::openDocuments(const QStringList &paths)
{
    QStringList missing;
    QStringList unknown;
    for (const QString &path : paths) {
        const DocumentFile file = DocumentFile::of(path, DocumentFile::Ask::MayAsk);
        // A name alone would be classified by its extension, and then fail as a damaged file.
        if (path.isEmpty() || !file.exists) {
            missing << path;
            continue;
        }
        const qint64 kind = classify(file);
        if (kind == 0)
            unknown << path;
        else
            take(kind, file);
    }
    const auto tell = [](const QString &message, const QStringList &paths) {
        constexpr qsizetype kListed = 10;
        if (paths.isEmpty())
            return;
        QStringList lines;
        // With 13 paths the box lists ten and then one line for the other 3.
        for (const QString &path : paths.mid(0, kListed))
            lines << QFileInfo(path).absoluteFilePath();
        if (paths.size() > kListed)
            lines << QStringLiteral("ほか %1 個のファイル").arg(paths.size() - kListed);
        gCautionDlg1(nullptr, message, lines.join(u'\n'));
    };
    tell(QStringLiteral("指定されたファイルが見つかりません。"), missing);
    tell(QStringLiteral("未登録のファイルタイプです。"), unknown);
}

void OpenDocQueue::openHandedOver(const QStringList &paths)
{
    m_waiting += paths;
    openWaiting();
}

void OpenDocQueue::reset()
{
    opener = {};
    // Slot 0 of both vectors is a placeholder; real entries start at 1, and the two must keep the
    // same length.
    gOpnFile = {DocumentFile{}};
    gOpnKind = {0};
    gOpnFlg = false;
    gOpnFlg2 = false;
    m_waiting.clear();
}

void OpenDocQueue::openWaiting()
{
    if (m_waiting.isEmpty())
        return;
    if (gAppMenuDsbl()) {
        // Several calls may each leave a callback here. The first to run takes all the paths, and
        // the later ones find the list empty and return.
        afterAppMenuDsbl(*this, [this] { openWaiting(); });
        return;
    }
    // The list is emptied before anything opens, so a call that comes in while a document opens or
    // a box is up cannot open the same paths twice.
    const QStringList paths = std::exchange(m_waiting, {});
    openDocuments(paths);
}

void OpenDocQueue::take(qint64 kind, const DocumentFile &file)
{
    if (gOpnFlg2) {
        open(kind, file);
        return;
    }
    gOpnFile.push_back(file);
    gOpnKind.push_back(kind);
    gOpnFlg = true;
}

bool OpenDocQueue::replay()
{
    if (!gOpnFlg)
        return false;
    // The bound is read on every pass: entries that arrive while one opens join this replay.
    for (size_t i = 1; i < gOpnFile.size(); ++i) {
        const DocumentFile file = gOpnFile[i];  // a copy: opening may append to the queue
        open(gOpnKind[i], file);
    }
    // Cuts back to the placeholder, so the next entry lands at index 1 again.
    gOpnKind.resize(1);
    gOpnFile.resize(1);
    return true;
}

void OpenDocQueue::open(qint64 kind, const DocumentFile &file)
{
    // Without an opener the entry is dropped, not kept, so the opener must be set before replay or
    // setReady.
    if (!opener)
        return;
    if (kind == 1 || kind == 3)
        opener(QStringLiteral("doc"), file);
    else if (kind == 2 || kind == 4)
        opener(QStringLiteral("bind"), file);
}

OpenDocQueue &gOpenDocQueue()
{
    static OpenDocQueue queue;
    return queue;
}

} // namespace pinloft
