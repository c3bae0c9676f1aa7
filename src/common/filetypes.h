#pragma once
// The file type table: the kinds of files the program opens, writes and recognises, each with
// its extensions and the classic Mac codes that files of older systems carry. Its names are
// the one vocabulary of dialog filters and drop declarations ("PanelDs", "text/any;text/any/x").
#include <QString>
#include <QStringList>

#include <vector>

namespace pinloft {

struct FileType {
    QString name;        // "text/html", "PanelDs", ...
    QString extensions;  // ";"-separated, each with its leading ".": ".htm;.html"
    QString macType;     // four-character code, or empty
    QString macCreator;  // four-character code, or empty
    QString uniformType; // "public.html", or empty

    // Extensions without their dots ("htm", "html").
    QStringList extensionList() const;
    // A folder of this kind stands for one file (a document bundle, a clip set package).
    bool isFolderKind() const { return macType == u"fold"; }
};

namespace FileTypes {

// Every entry, in table order. Built once; never changed afterwards.
const std::vector<FileType> &all();

const FileType &PrefFile();
const FileType &PanelOld();
const FileType &Panel();
const FileType &PanelD();
const FileType &PanelDs();

// The entry of a name, letter case ignored ("panel" finds "Panel"); nullptr when unknown.
const FileType *byName(const QString &name);

// The first entry whose extension list holds the extension of fileName (the text after its
// last "."), or nullptr. "PanelOld" is known by its Mac codes only: a ".pnl" name without
// them is the container format, as the header check takes it.
const FileType *matchFileName(const QString &fileName);

// What a dialog filter of type names (joined by ";") offers.
struct DialogFilter {
    QStringList nameFilters;      // Qt's form, one line: "書類 (*.pnlds *.pnld)"; empty: any file
    QStringList bundleExtensions; // folders with these extensions are chosen as one file
    QString defaultSuffix;        // the extension a save dialog adds to a name typed without one
    bool folders = false;         // "special/folder": a folder chooser
};
// label names the kind of file in the filter's line; empty: "書類".
DialogFilter dialogFilter(const QString &typeNames, const QString &label = QString());

} // namespace FileTypes

} // namespace pinloft
