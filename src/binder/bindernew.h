#pragma once
// A new document in a binder folder: settings only (the application's defaults, or those of a
// document of the binder used as template), written as a package in the template form.
#include "binder/binderentry.h"

#include <QStringList>

namespace pinloft {

// The template chooser's rows (the live documents' names in display order) and the row to
// preselect: the last selected document shown, else 0; -1 when there is no row.
struct NewDocumentChoices {
    QStringList rows;
    qint64 preselected = -1;
};
NewDocumentChoices gNewDocumentChoices(const BinderModel &model);

enum class NewDocumentResult { Made, NameRefused, TemplateMissing, WriteFailed };

// The name the document is written under: the typed one, with the package extension ".pnlds"
// added when it lacks it, so that the binder lists the document.
QString gNewDocumentName(const QString &typed);

// Writes the document named name (with the extension) into the folder; templ is the template's file name in the
// folder, or empty for the defaults. A name that is empty, holds a "/" or is already taken,
// and a template that is not there, are refused with a notice; nothing is then written.
NewDocumentResult GenFileNewDlg3(const QString &folder, const QString &name, const QString &templ);

} // namespace pinloft
