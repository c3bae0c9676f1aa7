/*
 * Decides a file's kind from its Mac codes and its name. gGetFileType(), gFileMatch() and the text
 * and picture tests gather these values from a path and pass them to functions that work on the
 * values alone. The name counts through its extension, either compared directly or looked up in
 * the file type table.
 */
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

bool evaluate(const QString &macType, const QString &typeName, const QStringList &macTypes, const QStringList &typeNames)
{
    for (const QString &code : macTypes)
        if (sameCode(macType, code))
            return true;
    for (const QString &name : typeNames)
        if (sameCode(typeName, name))
            return true;
    return false;
}

bool evaluate(const QString &item, const QStringList &macTypes, const QStringList &typeNames)
{
    return evaluate(FolderItemEx::gGetType(item), gFileTypeName(item), macTypes, typeNames);
}

const QStringList &textMacTypes()
{
    static const QStringList codes{"TEXT", "text"};
    return codes;
}

const QStringList &textTypeNames()
{
    // A name ending in .txt is found as text/any/x, the earlier of two table entries listing that
    // extension, so text/plain is not needed here.
    static const QStringList names{"text/any", "text/any/x", "text/richtext", "text/html", "text/xml"};
    return names;
}

} // namespace

qint64 gGetFileType(const QString &item)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(item), body, extension);
    return gFileTypeCode(extension, FolderItemEx::gGetType(item));
}

qint64 gFileTypeCode(const QString &extension, const QString &macType)
{
    // The extension wins over the Mac type: Board.pnlds gives kCurrentPackage even when its type
    // is Pnl2.
    if (gSameText(extension, "pnlds"))
        return kCurrentPackage;
    if (gSameText(extension, "pnld"))
        return kOlderPackage;
    if (sameCode(macType, FileTypes::Panel().macType))
        return kOlderSingleFile;
    if (sameCode(macType, FileTypes::PanelOld().macType))
        return kOldestSingleFile;
    return kNotDocument;
}

bool gFileMatch(const QString &item, const QString &creator, const QString &type)
{
    QString body;
    QString extension;
    gExtractBodyAndExtn(gFileNameOf(item), body, extension);
    return gCodesMatch(FolderItemEx::gGetCreator(item), FolderItemEx::gGetType(item), extension, creator, type);
}

bool gCodesMatch(const QString &macCreator, const QString &macType, const QString &extension, const QString &creator,
                 const QString &type)
{
    if (sameCode(macCreator, creator) && sameCode(macType, type))
        return true;
    // The name speaks only where no other Mac type says what the file is.
    if (!macType.isEmpty() && !sameCode(macType, type))
        return false;
    if (extension.isEmpty())
        return false;
    // The creator plays no part here: Plan.pnl without a Mac type matches type Pnl2 whatever
    // creator is asked for.
    return gSameText(type, "Pnl2") && gSameText(extension, "pnl");
}

bool gEvaluateBundle(const QString &item)
{
    // The table writes extensions with their dot, and each of these two entries lists just one, so
    // the whole field can be compared. A name without an extension gives "." and matches neither.
    const QString dotted = "." + gExtractExtn(gFileNameOf(item));
    return gSameText(dotted, FileTypes::PanelDs().extensions)
        || gSameText(dotted, FileTypes::PanelD().extensions);
}

bool gEvaluateTextFile(const QString &item)
{
    return evaluate(item, textMacTypes(), textTypeNames());
}

bool gTextKind(const QString &macType, const QString &typeName)
{
    return evaluate(macType, typeName, textMacTypes(), textTypeNames());
}

bool gEvaluatePictFile(const QString &item)
{
    static const QStringList macTypes{"PICT", "JPEG", "PNGf", "GIFf", "8BPS", "TIFF"};
    // The table lists no extension for image/photoshop, so such a file is recognised by its Mac
    // type 8BPS alone.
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
