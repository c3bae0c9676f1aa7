#pragma once
// The general page's own logic: choosing and clearing the document folder and the start-up
// document, and the check the Save button makes first. Paths are POSIX paths throughout,
// as the settings store them: the folder as chosen, the start-up document relative to it.
#include "prefs/prefdialogfields.h"

class QObject;

namespace pinloft {

// The folder popup always shows its first row.
void PopupMenu1_Change(PrefDialogFields &f);
// The folder chooser; a cancel changes nothing.
void SetFolder_Action(PrefDialogFields &f, QObject *window);
void SetFolderClr_Action(PrefDialogFields &f);
// The Open dialog for the start-up document, in the document folder.
void SetBoard_Action(PrefDialogFields &f, const PrefDlgContext &context, QObject *window);
void SetBoardClr_Action(PrefDialogFields &f);
// False, after telling the user, while the start-up document is chosen but not set.
bool ChkPaths(const PrefDialogFields &f, QObject *window);

// The path of a document below a folder, relative to it; empty when the document does not
// lie inside the folder (or no folder is set).
QString relativeStartupPath(const QString &folder, const QString &document);

// The framework's plain message box with one OK button.
void prefMessage(QObject *window, const QString &message);

} // namespace pinloft
