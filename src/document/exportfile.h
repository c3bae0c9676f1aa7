#pragma once
// The save dialog of the export commands: in the application's document folder, suggesting
// the tab title without its extension, filtered by a file type name ("text/plain", ...).
#include <QObject>
#include <QString>

#include <optional>

namespace pinloft {

// The chosen path, or nothing when the user cancelled.
std::optional<QString> chooseExportFile(const QString &fileType, const QString &tabTitle, QObject *parent);

} // namespace pinloft
