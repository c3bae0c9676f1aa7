/*
 * Holds one fixed table of file types and finds rows in it by position, by name or by a file
 * name's extension. Searches run from the top and the first match wins, so the order of the rows
 * matters to them as well as to the enum that indexes the table. dialogFilter() builds on these
 * look-ups to turn a list of type names into name patterns, a default suffix and the extensions of
 * package folders.
 */
#include "common/filetypes.h"

#include "common/filenames.h"

#include <QMimeDatabase>

namespace pinloft {

// Turns ".htm;.html" into "htm" and "html", the dotless form that gExtractExtn() gives; an empty
// field gives an empty list.
QStringList FileType::extensionList() const
{
    QStringList list;
    for (const QString &each : extensions.split(u';', Qt::SkipEmptyParts))
        list << (each.startsWith(u'.') ? each.mid(1) : each);
    return list;
}

namespace FileTypes {

namespace {

// Positions in the table of makeTable(). A row added, removed or moved there needs the same change
// here, or the accessors and the folder test in dialogFilter() pick the wrong row.
enum Entry {
    kPrefFile, kAnyFile, kSpecialFolder, kApplAny, kTextAny, kTextAnyX, kImageGif, kImageJpeg,
    kImagePict, kImagePng, kImagePhotoshop, kImageTiff, kWebpage, kWebpageX, kEmailad, kEmailadX,
    kCard, kTabulo, kGroup, kFennik, kPanelOld, kPanel, kPanelNoExt, kPanelD, kFennikD,
    kFennikNoExt, kTextRichtext, kTextXml, kTextHtml, kPanelDs, kApplicationPdf, kFennikDs,
    kTextPlain, kPanelOldNoExt,
};

std::vector<FileType> makeTable()
{
    // In the order of enum Entry.
    return {
        {"PrefFile", "", "pref", "qWv1", ""},
        {"anyFile", "", "????", "????", ""},
        {"special/folder", "", "fold", "MACS", ""},
        {"appl/any", ".exe", "APPL", "****", ""},
        {"text/any", "", "TEXT", "????", ""},
        {"text/any/x", ".asc;.ascii;.text;.txt", "TEXT", "????", ""},
        {"image/gif", ".gif", "GIFf", "????", ""},
        {"image/jpeg", ".jpe;.jpeg;.jpg", "JPEG", "????", ""},
        {"image/pict", ".pict;.pic;.pct", "PICT", "????", ""},
        {"image/png", ".png", "PNGf", "????", ""},
        {"image/photoshop", "", "8BPS", "????", ""},
        {"image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", ""},
        {"webpage", "", "ilht", "drag", ""},
        {"webpage/x", ".webloc", "ilht", "drag", ""},
        {"emailad", "", "ilma", "drag", ""},
        {"emailad/x", ".mailloc;.mailtoloc", "ilma", "drag", ""},
        {"Card", ".crd", "Card", "qWv1", ""},
        {"Tabulo", ".tbu", "Tblo", "qWv5", ""},
        {"group", "", "pref", "qWv4", ""},
        {"Fennik", ".fnk", "Fnik", "qWv4", ""},
        {"PanelOld", ".pnl", "Panl", "qWv4", ""},
        {"Panel", ".pnl", "Pnl2", "qWv4", ""},
        {"PanelNoExt", "", "Pnl2", "qWv4", ""},
        {"PanelD", ".pnld", "fold", "MACS", ""},
        {"FennikD", ".fnkd", "fold", "MACS", ""},
        {"FennikNoExt", "", "Fnik", "qWv4", ""},
        {"text/richtext", ".rtf;.rtx", "TEXT", "????", ""},
        {"text/xml", ".xml", "TEXT", "????", ""},
        {"text/html", ".htm;.html", "TEXT", "????", "public.html"},
        {"PanelDs", ".pnlds", "fold", "", ""},
        {"application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf"},
        {"FennikDs", ".fnkds", "fold", "", ""},
        {"text/plain", ".txt", "TEXT", "????", ""},
        {"PanelOldNoExt", "", "Panl", "", ""},
    };
}

bool matchesByExtension(const FileType &type, const QString &path)
{
    const QString extension = gExtractExtn(gFileNameOf(path));
    if (extension.isEmpty())
        return false;
    for (const QString &each : type.extensionList())
        if (gSameText(each, extension))
            return true;
    return false;
}

} // namespace

const std::vector<FileType> &all()
{
    // Built on the first call and not changed afterwards, so the addresses of its rows stay valid
    // and can be compared to tell which row is meant.
    static const std::vector<FileType> table = makeTable();
    return table;
}

const FileType &PrefFile() { return all()[kPrefFile]; }
const FileType &PanelOld() { return all()[kPanelOld]; }
const FileType &Panel() { return all()[kPanel]; }
const FileType &PanelD() { return all()[kPanelD]; }
const FileType &PanelDs() { return all()[kPanelDs]; }

const FileType *byName(const QString &name)
{
    for (const FileType &type : all())
        if (gSameText(type.name, name))
            return &type;
    return nullptr;
}

const FileType *matchFileName(const QString &fileName)
{
    // PanelOld and Panel both list .pnl and PanelOld stands first, so without this exception a
    // .pnl name would be taken for PanelOld.
    for (const FileType &type : all())
        if (&type != &PanelOld() && matchesByExtension(type, fileName))
            return &type;
    return nullptr;
}

namespace {

// A name typed without an extension gets the one the desktop prefers for the type (".html" rather
// than ".htm"), as long as the type lists it.
QString preferredExtension(const FileType &type)
{
    const QStringList extensions = type.extensionList();
    if (extensions.isEmpty())
        return QString();
    // A type name that is no MIME type, such as Panel, has no preferred suffix; the empty text is
    // not in the list, so the first extension is used, here "pnl".
    const QString preferred = QMimeDatabase().mimeTypeForName(type.name).preferredSuffix();
    return extensions.contains(preferred, Qt::CaseInsensitive) ? preferred : extensions.first();
}

} // namespace

DialogFilter dialogFilter(const QString &typeNames, const QString &label)
{
    DialogFilter filter;
    QStringList patterns;
    bool anything = false;
    for (const QString &name : typeNames.split(u';', Qt::SkipEmptyParts)) {
        const FileType *type = byName(name.trimmed());
        if (!type)
            continue;
        // Sets only the flag: without this branch the row's empty extensions would count as a kind
        // known by its codes and add the filter for every file.
        if (type == &all()[kSpecialFolder]) {
            filter.folders = true;
            continue;
        }
        // Kinds known by their Mac codes alone have no name pattern: offer every file.
        if (type->extensions.isEmpty())
            anything = true;
        for (const QString &extension : type->extensionList()) {
            const QString pattern = QStringLiteral("*.") + extension;
            // Types can share an extension: "PanelOld;Panel" gives *.pnl once.
            if (!patterns.contains(pattern))
                patterns << pattern;
            if (type->isFolderKind() && !filter.bundleExtensions.contains(extension))
                filter.bundleExtensions << extension;
        }
        // Still empty after a type without extensions, so the first type that has one supplies the
        // suffix.
        if (filter.defaultSuffix.isEmpty())
            filter.defaultSuffix = preferredExtension(*type);
    }
    if (!patterns.isEmpty())
        filter.nameFilters << QStringLiteral("%1 (%2)")
                                  .arg(label.isEmpty() ? QStringLiteral("書類") : label, patterns.join(u' '));
    // Also reached when no name was known, so the dialog still gets a filter; special/folder alone
    // leaves nameFilters empty. For "text/any;image/png" the *.png filter comes first and this one
    // second.
    if (anything || (patterns.isEmpty() && !filter.folders))
        filter.nameFilters << QStringLiteral("すべてのファイル (*)");
    return filter;
}

} // namespace FileTypes

} // namespace pinloft
