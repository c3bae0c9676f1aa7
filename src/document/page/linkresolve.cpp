/*
 * Turns a link card's kind and target path into the text or picture the card shows, and converts
 * link paths between their stored and native forms. The kind string picks the reader; a kind
 * without one yields an empty string or a default Picture. The only state kept here is the table
 * drawer, one callback shared by the whole program.
 */
#include "document/page/linkresolve.h"

#include "document/model/cardkinds.h"
#include "common/bundletools.h"
#include "common/findercomments.h"
#include "common/pathnotation.h"
#include "common/platformhelpers.h"
#include "common/textencoding.h"
#include "common/textfile.h"
#include "platform/bplistreader.h"
#include "platform/regularfile.h"
#include "platform/xmlplistreader.h"

#include <QDir>

namespace pinloft {

namespace {

constexpr qint16 kLocationResource = 256;
constexpr qint64 kMaxLocationFileSize = 1 << 20;

// A static inside a function is built at its first use, so a drawer can be installed even while
// other globals are still being initialised.
TableFileDrawer &tableDrawer()
{
    static TableFileDrawer drawer;
    return drawer;
}

// The top-level "URL" string of a property list, binary or XML.
QString urlOfPlist(const QByteArray &data)
{
    std::optional<PlistValue> root;
    if (data.startsWith("bplist")) {
        BplistReader reader(data);
        if (reader.open())
            root = reader.value(reader.topObject());
    } else {
        root = xmlplist::read(data);
    }
    // root is still empty when the binary reader could not open the data, so damaged input ends as
    // an empty string, just like a list whose top object is no dictionary.
    if (!root || root->type() != PlistValue::Type::Dictionary)
        return QString();
    return root->dictionary().value(u"URL").toText();
}

} // namespace

bool gIsLinkKind(const QString &kind)
{
    return cardkind::isLink(kind);
}

bool gIsPictureLinkKind(const QString &kind)
{
    return kind == u"pictFile" || kind == u"tbloFile";
}

QString linkNativePath(const QString &stored)
{
    const QString native = asAbsPosix(stored);
    return native.startsWith(u'/') ? native : QString();
}

QString linkStoredPath(const QString &native)
{
    // A relative path is resolved against the current directory, and "/a/b/../c" becomes "/a/c";
    // symbolic links are not followed.
    return QDir::cleanPath(QDir(native).absolutePath());
}

QString gLocationText(const QString &file)
{
    if (const auto resources = gGetResourceFork(file, QByteArrayLiteral("TEXT"))) {
        // Once the resource exists its text is the answer, even an empty one; the property list is
        // tried only without it.
        if (resources->contains(kLocationResource))
            return gUnifyCRLF1(QString::fromUtf8(gEncUTF8alt(resources->value(kLocationResource), QStringLiteral("UTF-8"))));
    }
    const regularfile::Result plist = regularfile::read(file, kMaxLocationFileSize);
    if (!plist.ok())
        return QString();
    return gUnifyCRLF1(urlOfPlist(plist.bytes));
}

QString linkChooserFilter(const QString &kind)
{
    if (kind == u"child")
        return QStringLiteral("PanelOld;PanelOldNoExt;Panel;PanelNoExt;PanelD;PanelDs");
    if (kind == u"binder")
        return QStringLiteral("special/folder");
    return QStringLiteral("AnyFile");
}

void setTableFileDrawer(TableFileDrawer drawer)
{
    tableDrawer() = std::move(drawer);
}

QString linkTargetText(const QString &kind, const QString &target)
{
    if (kind == u"textFile")
        return gFileReadAll(target).text;
    if (kind == u"child" || kind == u"binder")
        return gGetComment(target);
    if (kind == u"webFile" || kind == u"mailFile")
        return gLocationText(target);
    return QString();
}

Picture linkTargetPicture(const QString &kind, const QString &target)
{
    if (kind == u"pictFile") {
        // The file is kept, its pixels decoded where it is shown.
        const regularfile::Result file = regularfile::read(target, regularfile::kMaxPictureFile);
        return file.ok() ? Picture::fromBytes(file.bytes) : Picture();
    }
    // The drawer is tested first because calling an empty std::function throws.
    if (kind == u"tbloFile" && tableDrawer())
        return gEvaluatePicFormat(tableDrawer()(target));
    return Picture();
}

} // namespace pinloft
