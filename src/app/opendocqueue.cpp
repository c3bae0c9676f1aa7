#include "app/opendocqueue.h"

#include "app/shellhooks.h"
#include "common/cautiondlg.h"

#include <QFileInfo>

namespace pinloft {

qint64 OpenDocQueue::classifyByExtension(const QString &path)
{
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("pnlds") || ext == QLatin1String("pnld"))
        return 1;
    if (ext == QLatin1String("xxxx"))
        return 2;
    if (info.isDir())
        return 4;
    return 0;
}

void OpenDocQueue::openDocument(const QString &path)
{
    const auto &classify = gShellHooks().classifyOpenedPath;
    const qint64 kind = classify ? classify(path) : classifyByExtension(path);
    if (kind < 1 || kind > 4) {
        gCautionDlg1(nullptr, QStringLiteral("未登録のファイルタイプです。"), QString());
        return;
    }
    if (gOpnFlg2) {
        open(kind, path);
        return;
    }
    gOpnPath.push_back(path);
    gOpnKind.push_back(kind);
    gOpnFlg = true;
}

bool OpenDocQueue::replay()
{
    if (!gOpnFlg)
        return false;
    // The bound is read on every pass: entries that arrive while one opens join this replay.
    for (size_t i = 1; i < gOpnPath.size(); ++i) {
        const QString path = gOpnPath[i];  // a copy: opening may append to the queue
        open(gOpnKind[i], path);
    }
    gOpnKind.resize(1);
    gOpnPath.resize(1);
    return true;
}

void OpenDocQueue::open(qint64 kind, const QString &path)
{
    if (!opener)
        return;
    if (kind == 1 || kind == 3)
        opener(QStringLiteral("doc"), path);
    else if (kind == 2 || kind == 4)
        opener(QStringLiteral("bind"), path);
}

OpenDocQueue &gOpenDocQueue()
{
    static OpenDocQueue queue;
    return queue;
}

} // namespace pinloft
