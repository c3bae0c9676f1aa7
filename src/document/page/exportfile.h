#pragma once
// The save dialog of the export commands: in the application's document folder, suggesting
// the tab title without its extension, filtered by a file type name ("text/plain", ...).
#include <QObject>
#include <QString>

#include <optional>

namespace pinloft {

// Where the save and export dialogs of a document start: the application's document folder
// when one is set, else the folder of the document (documentPath, empty for an untitled one);
// empty where neither is known (the dialog then starts in the last folder used).
QString saveStartFolder(const QString &documentPath);

// The chosen path, or nothing when the user cancelled.
std::optional<QString> chooseExportFile(const QString &fileType, const QString &tabTitle, QObject *parent,
                                        const QString &documentPath = {});

} // namespace pinloft
