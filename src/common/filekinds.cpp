#include "common/filekinds.h"

#include "common/filetypes.h"
#include "common/filenames.h"
#include "common/typecodes.h"

#include <QStringList>

namespace pinloft {

namespace {

// An empty code is no code and matches nothing.
bool sameCode(const QString &a, const QString &b)
{
    return !a.isEmpty() && gSameText(a, b);
}

bool evaluate(const QString &item, const QStringList &macTypes, const QStringList &typeNames)
{
    const QString macType = FolderItemEx::gGetType(item);
    for (const QString &code : macTypes)
        if (sameCode(macType, code))
            return true;
    const QString typeName = gFileTypeName(item);
    for (const QString &name : typeNames)
        if (sameCode(typeName, name))
            return true;
    return false;
}

} // namespace

qint64 gGetFileType(const QString &item)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(item), body, extension);
    if (gSameText(extension, "pnlds"))
        return kCurrentPackage;
    if (gSameText(extension, "pnld"))
        return kOlderPackage;
    const QString macType = FolderItemEx::gGetType(item);
    if (sameCode(macType, FileTypes::Panel().macType))
        return kOlderSingleFile;
    if (sameCode(macType, FileTypes::PanelOld().macType))
        return kOldestSingleFile;
    return kNotDocument;
}

bool gFileMatch(const QString &item, const QString &creator, const QString &type)
{
    if (sameCode(FolderItemEx::gGetCreator(item), creator)
        && sameCode(FolderItemEx::gGetType(item), type))
        return true;
    // The name speaks only where no other Mac type says what the file is.
    const QString macType = FolderItemEx::gGetType(item);
    if (!macType.isEmpty() && !sameCode(macType, type))
        return false;
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(item), body, extension);
    if (extension.isEmpty())
        return false;
    return gSameText(type, "Pnl2") && gSameText(extension, "pnl");
}

bool gEvaluateBundle(const QString &item)
{
    const QString dotted = "." + gExtractExtn(gFileNameOf(item));
    return gSameText(dotted, FileTypes::PanelDs().extensions)
        || gSameText(dotted, FileTypes::PanelD().extensions);
}

bool gEvaluateTextFile(const QString &item)
{
    static const QStringList macTypes{"TEXT", "text"};
    static const QStringList names{"text/any", "text/any/x", "text/richtext", "text/html",
                                   "text/xml"};
    return evaluate(item, macTypes, names);
}

bool gEvaluatePictFile(const QString &item)
{
    static const QStringList macTypes{"PICT", "JPEG", "PNGf", "GIFf", "8BPS", "TIFF"};
    static const QStringList names{"image/gif", "image/jpeg", "image/png", "image/tiff",
                                   "image/pict", "image/photoshop"};
    return evaluate(item, macTypes, names);
}

QString gFileTypeName(const QString &item)
{
    const FileType *type = FileTypes::matchFileName(gFileNameOf(item));
    return type ? type->name : QString();
}

} // namespace pinloft
