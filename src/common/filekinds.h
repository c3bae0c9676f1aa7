#pragma once
// Which kind of file a path names: a document of one of the program's formats, a text file or
// a picture a link card can show. Files are told apart by their Mac codes where they carry
// them, else by their names.
#include <QString>

namespace pinloft {

// Document kind codes of gGetFileType; callers treat 0 and less as "not a document".
enum DocumentKind : qint64 {
    kNotDocument = 0,
    kOldestSingleFile = 1, // Mac type "Panl"
    kOlderSingleFile = 2,  // Mac type "Pnl2"
    kOlderPackage = 4,     // extension "pnld"
    kCurrentPackage = 5,   // extension "pnlds"
};

qint64 gGetFileType(const QString &item);
// The same from what is known of a file already: its name's extension and its Mac type.
qint64 gFileTypeCode(const QString &extension, const QString &macType);

// True when the file carries both codes; else, unless the file carries another Mac type, true
// only for type "Pnl2" and a name ending in ".pnl", which older documents copied without their
// codes still have.
bool gFileMatch(const QString &item, const QString &creator, const QString &type);
// The same from the file's codes and its name's extension.
bool gCodesMatch(const QString &macCreator, const QString &macType, const QString &extension, const QString &creator,
                 const QString &type);

// True when the name's extension is that of a document package, folder or not.
bool gEvaluateBundle(const QString &item);

bool gEvaluateTextFile(const QString &item);
bool gEvaluatePictFile(const QString &item);
// gEvaluateTextFile from the file's Mac type and the name of its file type table entry.
bool gTextKind(const QString &macType, const QString &typeName);

// The name of the file type table entry that the file's name matches, or an empty text.
QString gFileTypeName(const QString &item);

} // namespace pinloft
