// Refreshing link cards from their targets after a read, and the question about a target
// that cannot be found.
#include "document/page/page.h"

#include "common/cautiondlg.h"
#include "common/textfile.h"
#include "document/page/linkresolve.h"
#include "document/page/pagechooser.h"
#include "document/page/pagehost.h"

#include <QFileInfo>

namespace pinloft {

void Page::LinkItemGet()
{
    for (qint64 n = 1; n <= pCIcnt; ++n)
        LinkItemGet2(n);
}

namespace {

// The text a card of the kind shows of its existing target; nothing when the target gives
// none to show (a text file that cannot be read, a location file without an address).
std::optional<QString> readLinkText(const QString &kind, const QString &target)
{
    if (kind == u"textFile") {
        TextFileText read = gFileReadAll(target);
        return read.status == TextReadStatus::Ok ? std::optional(std::move(read.text)) : std::nullopt;
    }
    QString text = linkTargetText(kind, target);
    if (text.isEmpty() && (kind == u"webFile" || kind == u"mailFile"))
        return std::nullopt;
    return text;
}

} // namespace

void Page::LinkItemGet2(qint64 n)
{
    if (n < 1 || n >= pCItem.size())
        return;
    const QString kind = pCItem[n].kind.value_or(QString());
    if (!gIsLinkKind(kind))
        return;
    const QString native = linkNativePath(pCItem[n].path.value_or(QString()));
    const std::optional<QString> target =
        LinkItemGetAlt(n, kind, native.isEmpty() ? std::nullopt : std::optional(native));
    ItemRecord &item = pCItem[n];
    if (item.kind.value_or(QString()) == u"del") {
        item.setPict(std::nullopt);
        item.item = QString();
        return;
    }
    // The stored copy may be all that is left of a target that has gone (a web card's
    // address): only what is read from the target replaces it.
    if (target && QFileInfo::exists(*target))
        LinkItemTake(n, kind, *target);
}

void Page::LinkItemTake(qint64 n, const QString &kind, const QString &target)
{
    ItemRecord &item = pCItem[n];
    if (gIsPictureLinkKind(kind)) {
        Picture picture = linkTargetPicture(kind, target);
        if (!picture.isNull())
            item.setPict(std::move(picture));
    } else if (std::optional<QString> text = readLinkText(kind, target)) {
        item.item = std::move(*text);
    }
}

std::optional<QString> Page::LinkItemGetAlt(qint64 n, const QString &kind, const std::optional<QString> &target)
{
    if (target && QFileInfo::exists(*target))
        return target;
    QObject *parent = pBrd ? pBrd->parentWindow() : nullptr;
    const CautionAnswer answer =
        gCautionDlg(parent, 3, QStringLiteral("探す"), QStringLiteral("後で"), QStringLiteral("削除"),
                    QStringLiteral("リンク先のファイルが見つかりません。"), pCItem[n].path.value_or(QString()));
    if (answer == CautionAlternate) {
        pCItem[n].kind = QStringLiteral("del");
        // The deletion lasts only when saved, so the board must ask about it.
        if (pBrd)
            pBrd->wChanged(true);
        return std::nullopt;
    }
    if (answer != CautionAction)
        return std::nullopt;

    FileChooserRequest request;
    request.mode = kind == u"binder" ? FileChooserRequest::Mode::OpenFolder : FileChooserRequest::Mode::OpenFile;
    request.parent = parent;
    request.filter = linkChooserFilter(kind);
    const std::optional<QString> chosen = gChooseFile(request);
    if (!chosen)
        return std::nullopt;
    pCItem[n].path = linkStoredPath(*chosen);
    if (pBrd)
        pBrd->wChanged(true);
    return chosen;
}

} // namespace pinloft
