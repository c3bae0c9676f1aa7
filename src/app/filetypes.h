#pragma once
// The file type table: the kinds of files the program opens, writes and recognises, each with
// its extensions and the classic Mac codes that files of older systems carry.
#include <QString>

#include <vector>

namespace pinloft {

struct FileType {
    QString name;        // "text/html", "PanelDs", ...
    QString extensions;  // ";"-separated, each with its leading ".": ".htm;.html"
    QString macType;     // four-character code, or empty
    QString macCreator;  // four-character code, or empty
    QString uniformType; // "public.html", or empty
};

namespace FileTypes {

// Every entry, in table order. Built once; never changed afterwards.
const std::vector<FileType> &all();

const FileType &PrefFile();
const FileType &Panel();
const FileType &PanelOld();
const FileType &PanelD();
const FileType &PanelDs();

// The first entry whose extension list holds the extension of fileName (the text after its
// last "."), or nullptr. Names compare as the file-kind tests compare them.
const FileType *matchFileName(const QString &fileName);

} // namespace FileTypes

} // namespace pinloft
