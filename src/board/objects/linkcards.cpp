// Link cards from files and folders, the card that fits a chosen or dropped file, and the
// menu's new text, link, child and binder cards.
#include "board/objects/boardobjects.h"
#include "board/boardstate.h"
#include "board/boardview.h"
#include "board/editor/boardeditor.h"

#include "board/boardshell.h"
#include "common/appsettings.h"
#include "common/cautiondlg.h"
#include "common/docprefs.h"
#include "common/filekinds.h"
#include "common/filenames.h"
#include "common/findercomments.h"
#include "common/textfile.h"
#include "document/model/cardkinds.h"
#include "document/page/linkresolve.h"
#include "document/page/pagechooser.h"

#include <QFileInfo>

#include <algorithm>

namespace pinloft {

namespace {

const QString kUnreadableText = QStringLiteral("テキストデータが読めません。");
const QString kUnreadablePicture = QStringLiteral("画像データが読めません。");
const QString kUnreadableTable = QStringLiteral("Tabuloデータが読めません。");

// Compares the part after the last dot, ignoring case and without the dot itself: "Site.WEBLOC"
// matches "webloc", "site.webloc.txt" does not.
bool hasExtension(const QString &file, std::initializer_list<const char *> extensions)
{
    const QString suffix = QFileInfo(file).suffix();
    return std::any_of(extensions.begin(), extensions.end(), [&suffix](const char *e) {
        return suffix.compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// The file is read before anything is made, so an unreadable file gives a warning and false, and
// no card is left behind.
bool BoardObjects::MakeItemTextF(const QString &file, qint64 x, qint64 y)
{
    const TextFileText read = gFileReadAll(file);
    if (read.status != TextReadStatus::Ok) {
        gCautionDlg1(m_view.shell().dialogParent(), kUnreadableText, QString());
        return false;
    }
    // The empty style, null picture and scale 0 are fillers: MakeItem puts a style only on text
    // cards, and a picture and scale only on picture kinds. The path is kept in its stored form so
    // that reloadLink can find the file later.
    MakeItem(QString(cardkind::TextFile), x, y, pref(docpref::NewItemWidth), pref(docpref::NewItemHeight),
             pref(docpref::NewItemFrame),
             newItemBackground(docpref::LinkItemBackground, docpref::LinkItemFollowsDocument),
             false, false, read.text, QByteArray(), QImage(), 0, linkStoredPath(file), false, QString(), 0, true,
             std::nullopt);
    return true;
}

bool BoardObjects::MakeItemPictF(const QString &file, qint64 x, qint64 y)
{
    return makePictureLink(QString(cardkind::PictFile), file, x, y, kUnreadablePicture);
}

bool BoardObjects::MakeItemTbloF(const QString &file, qint64 x, qint64 y)
{
    return makePictureLink(QString(cardkind::TbloFile), file, x, y, kUnreadableTable);
}

// Common to picture and Tabulo links, which differ in their kind and their warning. The picture
// comes from linkTargetPicture, the same call reloadLink makes, so a new card and a reloaded one
// are filled alike.
bool BoardObjects::makePictureLink(const QString &kind, const QString &file, qint64 x, qint64 y, const QString &unreadable)
{
    const Picture picture = linkTargetPicture(kind, file);
    if (picture.isNull()) {
        gCautionDlg1(m_view.shell().dialogParent(), unreadable, QString());
        return false;
    }
    // The card starts at the picture's own size, which matches the scale of 100 passed below, but
    // not under the document's minimum: a 640 by 10 picture with a minimum height of 20 makes a
    // 640 by 20 card.
    MakeItem(kind, x, y, std::max<qint64>(picture.width(), pref(docpref::MinObjectWidth)),
             std::max<qint64>(picture.height(), pref(docpref::MinObjectHeight)), pref(docpref::NewItemFrame),
             newItemBackground(docpref::LinkItemBackground, docpref::LinkItemFollowsDocument),
             false, false, QString(), QByteArray(), picture, 100, linkStoredPath(file), false, QString(), 0, true,
             std::nullopt);
    return true;
}

// The card's text is whatever gGetComment returns for the folder. Nothing is checked here and the
// result is always true, so a caller learns nothing from it.
bool BoardObjects::MakeItemBinderF(const QString &folder, qint64 x, qint64 y)
{
    MakeItem(QString(cardkind::Binder), x, y, pref(docpref::NewItemWidth), pref(docpref::NewItemHeight),
             pref(docpref::NewItemFrame),
             newItemBackground(docpref::BinderItemBackground, docpref::BinderItemFollowsDocument),
             false, false, gGetComment(folder), QByteArray(), QImage(), 0, linkStoredPath(folder), false, QString(), 0,
             true, std::nullopt);
    return true;
}

// Works like MakeItemBinderF, with the child kind and the child card's own background settings.
bool BoardObjects::MakeItemChildF(const QString &file, qint64 x, qint64 y)
{
    MakeItem(QString(cardkind::Child), x, y, pref(docpref::NewItemWidth), pref(docpref::NewItemHeight),
             pref(docpref::NewItemFrame),
             newItemBackground(docpref::ChildItemBackground, docpref::ChildItemFollowsDocument),
             false, false, gGetComment(file), QByteArray(), QImage(), 0, linkStoredPath(file), false, QString(), 0,
             true, std::nullopt);
    return true;
}

// The card's text is the address, while its path is the location file that held it. LinkLaunch
// reads the file again when the card is opened and falls back on this text if no address comes
// out.
bool BoardObjects::MakeItemAddress(const QString &kind, const QString &file, const QString &address, qint64 x, qint64 y)
{
    MakeItem(kind, x, y, pref(docpref::NewItemWidth), pref(docpref::NewItemHeight), pref(docpref::NewItemFrame),
             newItemBackground(docpref::LinkItemBackground, docpref::LinkItemFollowsDocument),
             false, false, address, QByteArray(), QImage(), 0, linkStoredPath(file), false, QString(), 0, true,
             std::nullopt);
    return true;
}

// The first test that matches decides the kind of card, so the order matters. Text and picture
// tests are limited to real files, and the folder test comes late because some documents are
// folders too.
void BoardObjects::MakeItemLink(const QString &file, qint64 x, qint64 y)
{
    const QString typeName = gFileTypeName(file);
    const QFileInfo info(file);
    if (info.isFile() && gEvaluateTextFile(file)) {
        MakeItemTextF(file, x, y);
    } else if (info.isFile() && gEvaluatePictFile(file)) {
        MakeItemPictF(file, x, y);
    } else if (gGetFileType(file) > 0) {
        // Tested before isDir: a document that is stored as a folder becomes a child card here and
        // would otherwise end up as a binder.
        MakeItemChildF(file, x, y);
    } else if (typeName == u"webpage" || typeName == u"webpage/x" || hasExtension(file, {"webloc"})) {
        // Either the type name or the file extension is enough, so a location file whose type is
        // not recognised is still taken by its extension.
        MakeItemAddress(QString(cardkind::WebFile), file, gLocationText(file), x, y);
    } else if (typeName == u"emailad" || typeName == u"emailad/x" || hasExtension(file, {"mailloc", "mailtoloc"})) {
        MakeItemAddress(QString(cardkind::MailFile), file, gLocationText(file), x, y);
    } else if (info.isDir()) {
        // Reached only by folders that none of the tests above has claimed.
        MakeItemBinderF(file, x, y);
    } else if (typeName == u"Tabulo") {
        MakeItemTbloF(file, x, y);
    } else {
        gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("未対応のファイルタイプです。"), QString());
    }
}

// The filter doubles as the mode switch: "special/folder" asks for a folder, any other filter for
// a file. Callers get nullopt when nothing was chosen. LinkReloadSearch uses this too, to pick a
// new target.
std::optional<QString> BoardObjects::MakeItemOpenDrg(const QString &filter)
{
    FileChooserRequest request;
    const bool folder = filter == u"special/folder";
    request.mode = folder ? FileChooserRequest::Mode::OpenFolder : FileChooserRequest::Mode::OpenFile;
    request.parent = m_view.shell().dialogParent();
    request.filter = filter;
    // The default folder goes through linkNativePath before the chooser gets it. When the setting
    // is empty, the request's initial folder is left untouched.
    const QString documents = gAppSettings().gPrefS[prefS::DocumentFolder];
    if (!documents.isEmpty())
        request.initialFolder = linkNativePath(documents);
    return gChooseFile(request);
}

// The type picks the card: 0 for new text, 1 for a link to a file, 2 for a child document, 3 for a
// binder. Cancelling the chooser makes no card.
void BoardObjects::MakeItemOpen(qint64 type, qint64 x, qint64 y)
{
    if (type < 0 || type > 3)
        return;
    // On an unbounded sheet the position is shifted by the sheet's origin: with pOSXmin at -200, x
    // 50 becomes -150. Type 0 is left out because MakeItemNew adds the same shift itself, and it
    // would count twice.
    if (type != 0 && unbounded()) {
        x += sheet.pOSXmin;
        y += sheet.pOSYmin;
    }
    switch (type) {
    case 0:
        // Any text being edited is finished first, since MakeItemNew opens the editing field on
        // the new card.
        m_editor.EditFieldDone();
        MakeItemNew(x, y);
        return;
    case 1:
        // The document bundles too, so that the chooser takes them as files (a child card) rather
        // than entering them as folders.
        if (const auto file = MakeItemOpenDrg(QStringLiteral(
                "text/any;text/any/x;text/richtext;text/xml;text/html;Tabulo;emailad/x;webpage/x;"
                "image/jpeg;image/pict;image/png;image/gif;image/photoshop;image/tiff;PanelDs;PanelD")))
            MakeItemLink(*file, x, y);
        return;
    case 2:
        if (const auto file = MakeItemOpenDrg(QStringLiteral("PanelDs;PanelD;Panel;PanelNoExt;PanelOld"))) {
            // The chosen file is compared with the open document before any card is made, so that
            // a document does not get a child card for itself.
            if (gSameFile(*file, m_documentPath)) {
                gCautionDlg1(m_view.shell().dialogParent(), QStringLiteral("自分自身はリンクできません。"), QString());
                return;
            }
            MakeItemChildF(*file, x, y);
        }
        return;
    case 3:
        if (const auto folder = MakeItemOpenDrg(QStringLiteral("special/folder")))
            MakeItemBinderF(*folder, x, y);
        return;
    }
}

} // namespace pinloft
