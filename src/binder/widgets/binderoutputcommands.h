#pragma once
// The binder tab's File menu commands that put its documents out: the HTML export (index page
// and one folder per document), the merged PDF and printing. Each walks the binder's documents
// in display order, reading a document open in a tab as it is in memory.
#include "binder/binderoutput.h"
#include "binder/binderview.h"

class QWidget;

namespace pinloft {

// "FileExportHTML": the crossing check, the save dialog for the index page, the export under a
// progress window; documents that could not be written are reported at the end.
void SaveExportHTML(BinderView &view, BinderOpenDocuments &open, QWidget *parent);
// "FileExportPDF": one PDF file with a page per document, each at its own sheet's size, the
// footers numbered from 1.
void SaveExportPDF(BinderView &view, BinderOpenDocuments &open, QWidget *parent);
// "FilePrint": one print dialog, then one job with every document.
void PrintFiles(BinderView &view, BinderOpenDocuments &open, QWidget *parent);

} // namespace pinloft
