// Linked parts: the clip set keeps only where a link part points; at start-up its content is
// read again from the target, and a target that has moved can be chosen anew.
#include "parts/clipset.h"

#include "common/cautiondlg.h"
#include "common/dialogfields/itemprefdlgfields.h"
#include "common/pathnotation.h"
#include "common/userinteraction.h"
#include "document/page/linkresolve.h"
#include "parts/partentry.h"

#include <QFileInfo>

namespace pinloft {

void ClipSet::LinkItemGet()
{
    for (qint64 n = 1; n <= pCIcnt && n < pCItem.size(); ++n) {
        const QString kind = partKind(pCItem[n]);
        if (!partIsLinkKind(kind))
            continue;
        const QString native = linkNativePath(partText(pCItem[n].path));
        std::optional<QString> target;
        if (!native.isEmpty() && QFileInfo::exists(native))
            target = native;
        else
            target = kind == u"binder" ? LinkItemGetFindFolder(n) : LinkItemGetFindFile(n);
        if (!target || !QFileInfo::exists(*target))
            continue;
        PartEntry &e = pCItem[n];
        if (partHasPicture(kind)) {
            Picture picture = linkTargetPicture(kind, *target);
            e.pict = picture.isNull() ? std::nullopt : std::optional<Picture>(std::move(picture));
        } else {
            e.item = linkTargetText(kind, *target);
        }
    }
}

std::optional<QString> ClipSet::LinkItemGetFindFile(qint64 no)
{
    return findAgain(no, false);
}

std::optional<QString> ClipSet::LinkItemGetFindFolder(qint64 no)
{
    return findAgain(no, true);
}

std::optional<QString> ClipSet::findAgain(qint64 no, bool folder)
{
    if (no < 1 || no >= pCItem.size())
        return std::nullopt;
    PartsChooserRequest request;
    request.mode = folder ? PartsChooserRequest::Mode::OpenFolder : PartsChooserRequest::Mode::OpenFile;
    request.parent = pWindow;
    request.filter = folder ? QStringLiteral("special/folder") : QString();
    request.prompt = (folder ? QStringLiteral("フォルダーの所在が不明なので再選択して下さい。")
                             : QStringLiteral("ファイルの所在が不明なので再選択して下さい。"))
                     + u'\n' + asAbsPosix(partText(pCItem[no].path));
    // Which part and which file: the user may not see the chooser's title.
    const QString subject = partDescription(no) + u'\n' + asAbsPosix(partText(pCItem[no].path));
    request.message = request.prompt.section(u'\n', 0, 0) + u'\n' + subject;
    const std::optional<QString> chosen = choose(request);
    if (chosen) {
        pCItem[no].path = linkStoredPath(*chosen);
        // The new place is kept in the clip set, or the next start would ask again.
        pChanged = true;
        return chosen;
    }
    if (gCautionDlg(pWindow, 2, QStringLiteral("削除"), QStringLiteral("今はしない"), QString(),
                    QStringLiteral("アイテムを削除しますか？"), subject)
        == CautionAction) {
        pCItem[no].kind = QStringLiteral("del");
        pChanged = true;
    }
    return std::nullopt;
}

QString ClipSet::partDescription(qint64 no) const
{
    const qsizetype shownAt = liveOrder().indexOf(no);
    const QString kind = itemKindLabel(partKind(pCItem[no]));
    return QStringLiteral("拡張クリップボードの%1番目のアイテム（%2）").arg(shownAt + 1).arg(kind);
}

std::optional<QString> ClipSet::choose(const PartsChooserRequest &request) const
{
    if (!chooser)
        return std::nullopt;
    const AppMenuDisabler busy;
    return chooser(request);
}

} // namespace pinloft
