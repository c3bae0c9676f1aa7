#pragma once
// The file and folder choosers that documents show (a missing link target, the save dialog
// of a document or template). Replaceable, so that the model shows no widget itself and
// tests answer with a path: the application installs a dialog-backed chooser at start-up;
// until then every request is cancelled.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace pinloft {

struct FileChooserRequest {
    enum class Mode { OpenFile, OpenFolder, SaveFile };
    Mode mode = Mode::OpenFile;
    QPointer<QObject> parent; // window the chooser is modal to, or none
    // Names of file type table entries joined by ";" ("AnyFile", "special/folder",
    // "PanelDs", ...).
    QString filter;
    QString initialFolder;    // empty: wherever the platform chooses
    QString suggestedName;    // save dialogs only
};

// The chosen path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<QString>(const FileChooserRequest &)>;

// Installs the chooser; an empty function restores the cancelling one.
void setFileChooser(FileChooser chooser);
// Shows the chooser with the application menu disabled meanwhile.
std::optional<QString> gChooseFile(const FileChooserRequest &request);

} // namespace pinloft
