// The File menu's export and print commands of a board: text, HTML and PDF are written from
// the document here; printing needs the print dialog, which the main window runs.
#include "board/board.h"
#include "board/commands/boardcommands.h"
#include "board/boardshell.h"

#include "document/export/htmlexportjob.h"
#include "document/export/htmlexportrun.h"
#include "document/export/pdfexport.h"
#include "document/export/textexport.h"

namespace pinloft {

void installBoardExportCommands(BoardCommandTable &table)
{
    table.add(QStringLiteral("FileExport"), [](Board &b) {
        b.editor().SavePresentItem();
        SaveExportTxt(b.page(), b.opening().title, b.view().shell().dialogParent());
    });
    // The page HTML export runs on a worker thread from a snapshot; the user goes on working.
    table.add(QStringLiteral("FileExportHTML"), [](Board &b) {
        b.editor().SavePresentItem();
        QObject *parent = b.view().shell().dialogParent();
        if (std::optional<HtmlExportJob> job = SaveExportHTML(b.page(), b.opening().title, parent))
            startHtmlExport(std::move(*job), parent);
    });
    table.add(QStringLiteral("FileExportPDF"), [](Board &b) {
        b.editor().SavePresentItem();
        SaveExportPDFNSX(b.page(), b.opening().title, b.view().shell().dialogParent());
    });
    table.add(QStringLiteral("FilePrint"), [](Board &b) {
        b.editor().SavePresentItem();
        b.view().shell().printDocument(b.page());
    });
}

} // namespace pinloft
