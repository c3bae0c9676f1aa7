/*
 * Drives one document pane by menu action name, with a scripted interaction service and a
 * recording file chooser in place of real dialogs. Menu state is checked first, then the
 * printable-area toggle, then PDF export, printing and text export, whose effects show in the
 * recorded requests, the dialog count and the file written.
 */
#include "board/widgets/documentviewpane.h"

#include "common/menutable.h"
#include "common/userinteraction.h"
#include "document/pagechooser.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pinloft;

// The File menu's export and print commands and the printable-area item reach the document.
TEST(DocumentViewPaneTest, ExportAndPrintCommandsReachTheDocument)
{
    auto service = std::make_unique<ScriptedUserInteraction>();
    // Taken before the move below empties the unique_ptr, so that the print dialog count can still
    // be read.
    ScriptedUserInteraction *ui = service.get();
    setUserInteraction(std::move(service));
    QTemporaryDir dir;
    QList<FileChooserRequest> asked;
    setFileChooser([&](const FileChooserRequest &request) -> std::optional<QString> {
        asked.append(request);
        // The name has no extension, yet the export is looked for at out.pdf, so the suffix must
        // come from the export.
        return dir.filePath(QStringLiteral("out"));
    });

    DocumentViewPane pane;
    ASSERT_TRUE(pane.InitApp());
    pane.m_title = QStringLiteral("名称未設定");
    MenuModel menu;
    menu.resetEnabling();
    pane.enableMenuItems(menu);
    for (const char *name : {"FileExport", "FileExportPDF", "FilePrint", "DocPrintRect"})
        EXPECT_TRUE(menu.isEnabled(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(menu.isEnabled(QStringLiteral("FileExportHTML")));
    EXPECT_EQ(menu.text(QStringLiteral("DocPrintRect")), QStringLiteral("印刷可能領域を表示"));

    pane.actionMenu(QStringLiteral("DocPrintRect"));
    EXPECT_TRUE(pane.page().pParea);
    // The item's text is read again only after this call, which refreshes the model from the
    // toggled page flag.
    pane.enableMenuItems(menu);
    EXPECT_EQ(menu.text(QStringLiteral("DocPrintRect")), QStringLiteral("印刷可能領域を非表示"));
    pane.actionMenu(QStringLiteral("DocPrintRect"));
    EXPECT_FALSE(pane.page().pParea);

    pane.actionMenu(QStringLiteral("FileExportPDF"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].filter, QStringLiteral("application/pdf"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("out.pdf"))).size() > 0);

    pane.actionMenu(QStringLiteral("FilePrint"));
    EXPECT_EQ(ui->printDialogs, 1);
    // A new document has no cards: text export has nothing to ask.
    pane.actionMenu(QStringLiteral("FileExport"));
    // Still the one request from the PDF export.
    EXPECT_EQ(asked.size(), 1);
    // The chooser captures locals by reference, so it must be replaced before they go out of
    // scope.
    setFileChooser({});
}
