/*
 * Creates new documents in a real temporary folder and reads them back to check their size, their
 * settings and the names they get. GenFileNewDlg2 works through the loaded binder and has it
 * reloaded by the fixture's hook, which counts the calls; GenFileNewDlg3 is given the folder
 * directly. Both draw on the application settings shared by the whole program, so the size test
 * sets the values it depends on first.
 */
#include "binderfixture.h"

#include "common/appsettings.h"
#include "common/printdialog.h"
#include "common/platformhelpers.h"
#include "document/page/page.h"
#include "support/testutil.h"

#include <QFileInfo>

#include <memory>

using namespace pinloft;
using pinloft::test::BinderFixture;

namespace {

class BinderNew : public BinderFixture
{
protected:
    // Loads a document from its file into a fresh page, so that the checks see what was written
    // and not what the creating code held in memory.
    std::unique_ptr<Page> read(const QString &name)
    {
        auto page = std::make_unique<Page>();
        page->InitApp();
        page->pIdxPath = dir.filePath(name);
        page->LoadContent();
        return page;
    }
};

TEST_F(BinderNew, DefaultsFollowTheSizeMode)
{
    AppSettings &app = gAppSettings();
    app.gPref[30] = 0;
    app.gPref[20] = 640;
    app.gPref[21] = 480;
    // With 1 here the sheet takes the 640 x 480 set above; with 0, further down, it takes the
    // paper size of the print dialog.
    app.gPref[31] = 1;
    make({"a.pnlds"});
    EXPECT_EQ(binder.GenFileNewDlg2("user.pnlds", ""), NewDocumentResult::Made);
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(binder.model.pCIcnt, 2);
    EXPECT_EQ(binder.model.pCItem[2].name, "user.pnlds");
    EXPECT_FALSE(binder.pChanged);
    EXPECT_EQ(binder.journal.pUndoPosNew, 0);
    const std::unique_ptr<Page> user = read("user.pnlds");
    EXPECT_EQ(user->pPref[3], 640);
    EXPECT_EQ(user->pPref[4], 480);
    EXPECT_EQ(user->pPref2[1], 29);
    EXPECT_EQ(user->pPref2[2], 48);
    // The third and fourth values follow the sheet: 640 + 15 = 655 and 480 + 40 = 520.
    EXPECT_EQ(user->pPref2[3], 655);
    EXPECT_EQ(user->pPref2[4], 520);
    EXPECT_EQ(user->pPref2[5], 150);

    app.gPref[31] = 0;
    ASSERT_EQ(GenFileNewDlg3(tmp.path(), "setup.pnlds", ""), NewDocumentResult::Made);
    qint64 w = 0, h = 0;
    gGetPaperSize(gPrintDialog().printInfo, w, h);
    const std::unique_ptr<Page> setup = read("setup.pnlds");
    EXPECT_EQ(setup->pPref[3], w);
    EXPECT_EQ(setup->pPref[4], h);
    EXPECT_EQ(setup->pPref2[3], w + 15);
    EXPECT_EQ(setup->pPref[5], 0);
}

TEST_F(BinderNew, TemplateGivesItsSettingsButNoItems)
{
    Page templ;
    templ.InitApp();
    templ.pPref[3] = 1000;
    templ.pPref2[1] = 77;
    ASSERT_TRUE(templ.SaveAsTmpl(dir.filePath("t.pnlds")));
    // The template is named without a path and is found in the folder that receives the new
    // document.
    ASSERT_EQ(GenFileNewDlg3(tmp.path(), "n.pnlds", "t.pnlds"), NewDocumentResult::Made);
    const std::unique_ptr<Page> made = read("n.pnlds");
    EXPECT_EQ(made->pPref[3], 1000);
    EXPECT_EQ(made->pPref2[1], 77);
    EXPECT_EQ(made->pCIcnt, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("n.pnlds/PICT/1127.png")));
}

TEST_F(BinderNew, UnusableNamesAndMissingTemplatesWriteNothing)
{
    make({"a.pnlds"});
    ASSERT_TRUE(test::writeFile(dir.filePath("a.pnlds/DataFork"), "keep"));
    binder.wChanged(true);
    // An empty name, a taken one and two that lead out of the folder are refused. With the missing
    // template below, that makes the five cautions counted at the end.
    for (const QString &name : {QString(), QString("a.pnlds"), QString("../x.pnlds"), QString("..")})
        EXPECT_EQ(binder.GenFileNewDlg2(name, ""), NewDocumentResult::NameRefused);
    EXPECT_EQ(binder.GenFileNewDlg2("b.pnlds", "gone.pnlds"), NewDocumentResult::TemplateMissing);
    // The missing template is noticed before anything is created, so no b.pnlds is left behind.
    EXPECT_EQ(onDisk(), QStringList{"a.pnlds"});
    EXPECT_EQ(test::readFile(dir.filePath("a.pnlds/DataFork")), "keep");
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(ui->cautions.size(), 5);
}

// A name typed without the package extension gets it, so that the binder lists what was made.
TEST_F(BinderNew, NameWithoutExtensionGetsItAndIsListed)
{
    make({"a.pnlds"});
    EXPECT_EQ(binder.GenFileNewDlg2("memo", ""), NewDocumentResult::Made);
    // The extension is recognised in capitals too and is kept as typed, not added a second time.
    EXPECT_EQ(binder.GenFileNewDlg2("Plan.PNLDS", ""), NewDocumentResult::Made);
    // The name is compared after the extension is added: "memo" becomes memo.pnlds, which the
    // first call made.
    EXPECT_EQ(binder.GenFileNewDlg2("memo", ""), NewDocumentResult::NameRefused); // taken now
    EXPECT_EQ(onDisk(), (QStringList{"Plan.PNLDS", "a.pnlds", "memo.pnlds"}));
    QStringList listed = names();
    listed.sort();
    EXPECT_EQ(listed, onDisk());
    EXPECT_EQ(gNewDocumentName("memo.txt"), "memo.txt.pnlds");
}

TEST_F(BinderNew, ChoicesListLiveDocumentsInDisplayOrder)
{
    make({"a.pnlds", "b.pnlds", "c.pnlds"});
    binder.model.pCId = {0, 3, 1, 2};
    binder.model.pCItem[2].selected = true;
    // Rows follow the display order 3, 1, 2, and the preselected row counts from 0: entry 2 is
    // selected and stands last, so the answer is 2.
    NewDocumentChoices c = gNewDocumentChoices(binder.model);
    EXPECT_EQ(c.rows, (QStringList{"c.pnlds", "a.pnlds", "b.pnlds"}));
    EXPECT_EQ(c.preselected, 2);

    binder.model.pCItem[2].selected = false;
    binder.model.pCItem[3].kind = "del";
    c = gNewDocumentChoices(binder.model);
    EXPECT_EQ(c.rows, (QStringList{"a.pnlds", "b.pnlds"}));
    // With nothing selected the first row is offered; an empty binder has no row to offer and
    // gives -1.
    EXPECT_EQ(c.preselected, 0);
    EXPECT_EQ(gNewDocumentChoices(BinderModel{}).preselected, -1);
}

} // namespace
