// The Open dialogs as the user meets them: Qt's own file dialog (not a native one) in
// Japanese, where a document bundle is chosen as one file however it is picked.
#include "app/qttranslations.h"
#include "common/widgets/bundlefiledialog.h"
#include "common/widgets/widgetuserinteraction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pinloft;

namespace {

// Each test gets its own temporary folder holding two bundles, Plan.pnlds and Clips.fnkds, two
// ordinary folders, Binder and Plain, and a request that starts there. A test adjusts the request,
// builds a dialog from it, calls open() and then select(); that order matters because select()
// works on the list that open() finds.
struct OpenDialogTest : ::testing::Test {
    // Runs once before the first test of the suite and dereferences the application object, so the
    // test program must have created it by then.
    static void SetUpTestSuite() { installQtTranslations(*QCoreApplication::instance()); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path());
        // A bundle is a directory on disk, here with a PICT folder inside, so the extension in its
        // name is what sets it apart from Plain, which also has a subfolder.
        ASSERT_TRUE(root.mkpath(QStringLiteral("Plan.pnlds/PICT")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("Clips.fnkds")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("Binder")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("Plain/Inner")));
        request.title = QStringLiteral("開く");
        request.nameFilters = {QStringLiteral("書類 (*.pnlds *.fnkds)")};
        request.bundleExtensions = {QStringLiteral("pnlds"), QStringLiteral("fnkds")};
        request.initialFolder = root.path();
    }

    // Shows the dialog and waits until its list shows the folder's entries.
    void open(BundleFileDialog &dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        list = nullptr;
        // Qt's file dialog contains several item views, among them the sidebar and the detail
        // tree, so the list is picked by its object name.
        for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>())
            if (view->objectName() == u"listView")
                list = view;
        ASSERT_NE(list, nullptr);
        // QFileSystemModel reads a folder on another thread, so the rows arrive some time after
        // the window does. The wait runs the event loop for up to 5000 ms until at least three
        // entries are listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 3; }, 5000));
    }

    // Selects the entry with the name in the list, as a click does.
    void select(const QString &name)
    {
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (index.data().toString() == name) {
                // The list takes the focus first because Qt's dialog does not write a selection
                // into its name field while that field has the focus.
                list->setFocus();
                list->setCurrentIndex(index);
                return;
            }
        }
        FAIL() << "no entry " << name.toStdString();
    }

    // Takes the first button of the dialog's button box. A missing box and an empty one both give
    // null, since value(0) falls back to a null pointer, so a caller has one pointer to test.
    static QPushButton *acceptButton(BundleFileDialog &dialog)
    {
        auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        return box ? qobject_cast<QPushButton *>(box->buttons().value(0)) : nullptr;
    }

    // Deletes the folder with its contents when the fixture is destroyed; root and the request
    // hold paths inside it.
    QTemporaryDir dir;
    QDir root;
    FileRequest request;
    // Belongs to the dialog last passed to open() and is valid only while that dialog lives, so
    // every new dialog needs its own open().
    QAbstractItemView *list = nullptr;
};

} // namespace

TEST_F(OpenDialogTest, BundleChosenBySelectingAndOpening)
{
    for (const QString name : {QStringLiteral("Plan.pnlds"), QStringLiteral("Clips.fnkds")}) {
        BundleFileDialog dialog(nullptr, request);
        open(dialog);
        select(name);
        QPushButton *button = acceptButton(dialog);
        ASSERT_NE(button, nullptr);
        // Qt's own words are Japanese.
        EXPECT_TRUE(button->text().startsWith(QStringLiteral("開く"))) << button->text().toStdString();
        // The dialog is shown without exec(), and the click is delivered before mouseClick
        // returns, so the result can be read on the next line.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The path is the bundle folder itself, such as Plan.pnlds under root, not something
        // inside it like PICT.
        EXPECT_EQ(dialog.chosenPath(), root.filePath(name));
    }
}

TEST_F(OpenDialogTest, TheTypeColumnNamesFoldersInJapanese)
{
    for (const FileRequest::Mode mode : {FileRequest::Mode::OpenFile, FileRequest::Mode::SaveFile}) {
        request.mode = mode;
        BundleFileDialog dialog(nullptr, request);
        // Detail mode puts the tree in front, but both views show the same model, so the list
        // found by open() still serves to read the columns.
        dialog.setViewMode(QFileDialog::Detail);
        open(dialog);
        const QAbstractItemModel *model = list->model();
        // QFileSystemModel orders its columns name, size, type, date, which makes the type column
        // number 2.
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("タイプ"));
        bool found = false;
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex name = model->index(row, 0, list->rootIndex());
            if (name.data().toString() != u"Binder")
                continue;
            // The kind is found on the model's own thread.
            const QModelIndex kind = name.siblingAtColumn(2);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !kind.data().toString().isEmpty(); }, 5000));
            EXPECT_EQ(kind.data().toString(), QStringLiteral("フォルダ"));
            found = true;
        }
        // Without this check a listing that lacks Binder would pass, as the loop would simply skip
        // every row.
        EXPECT_TRUE(found);
    }
}

TEST_F(OpenDialogTest, BundleChosenByReturnAndByTypedName)
{
    {
        BundleFileDialog dialog(nullptr, request);
        open(dialog);
        select(QStringLiteral("Plan.pnlds"));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenPath(), root.filePath(QStringLiteral("Plan.pnlds")));
    }
    {
        BundleFileDialog dialog(nullptr, request);
        open(dialog);
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Nothing is selected in the list here, so the path has to come from the typed name joined
        // to the dialog's folder.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Clips.fnkds"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenPath(), root.filePath(QStringLiteral("Clips.fnkds")));
    }
    {
        // A plain folder is still opened in the dialog, not chosen.
        BundleFileDialog dialog(nullptr, request);
        open(dialog);
        select(QStringLiteral("Plain"));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // Return moved the dialog from root into Plain, whose name carries neither of the bundle
        // extensions in the request.
        EXPECT_EQ(QDir(dialog.directory()).absolutePath(), root.filePath(QStringLiteral("Plain")));
    }
}

TEST_F(OpenDialogTest, BinderChosenInTheFolderChooser)
{
    // With no filters or bundle extensions, Binder is just a folder. The Return key that enters
    // Plain in file mode must choose the folder in this mode.
    request.mode = FileRequest::Mode::OpenFolder;
    request.nameFilters.clear();
    request.bundleExtensions.clear();
    {
        BundleFileDialog dialog(nullptr, request);
        open(dialog);
        select(QStringLiteral("Binder"));
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenPath(), root.filePath(QStringLiteral("Binder")));
    }
    {
        BundleFileDialog dialog(nullptr, request);
        open(dialog);
        select(QStringLiteral("Binder"));
        QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
        // The answer is the selected folder, not root, the folder the dialog is standing in.
        EXPECT_EQ(dialog.chosenPath(), root.filePath(QStringLiteral("Binder")));
    }
}

TEST_F(OpenDialogTest, ServiceAnswersWithTheBundleAndStartsInTheDocumentFolder)
{
    WidgetUserInteraction service;
    QString shownFolder;
    // chooseFile() does not return until its modal dialog is closed, so the steps that work the
    // dialog are queued beforehand and run inside its event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<BundleFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Read before anything is selected, so it records the folder the service itself started
        // in.
        shownFolder = dialog->directory().absolutePath();
        open(*dialog);
        select(QStringLiteral("Plan.pnlds"));
        QTest::mouseClick(acceptButton(*dialog), Qt::LeftButton);
    });
    EXPECT_EQ(service.chooseFile(request), std::optional<QString>(root.filePath(QStringLiteral("Plan.pnlds"))));
    EXPECT_EQ(shownFolder, root.path());
    // The next dialog that names no folder starts where this one was left.
    EXPECT_EQ(lastDialogFolder(), root.path());
    // An empty name and a named folder that does not exist both fall back to the second argument;
    // nothing creates "gone".
    EXPECT_EQ(dialogStartFolder(QString(), lastDialogFolder()), root.path());
    EXPECT_EQ(dialogStartFolder(root.filePath(QStringLiteral("gone")), lastDialogFolder()), root.path());
    // Without a folder named or used the dialog starts at home, not in the working folder.
    EXPECT_EQ(dialogStartFolder(QString()), QDir::homePath());
    EXPECT_EQ(dialogStartFolder(root.filePath(QStringLiteral("gone"))), QDir::homePath());
}

TEST_F(OpenDialogTest, TheMessageStandsAboveTheFilesAndTheDialogStillChooses)
{
    // Without a window manager no title bar shows the title: what is asked stands inside.
    request.title = QStringLiteral("ファイルの所在が不明なので再選択して下さい。\n/gone/a.txt");
    BundleFileDialog dialog(nullptr, request);
    open(dialog);
    // The text is split at the line break: its first line becomes the window title, while the
    // label below carries both lines.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイルの所在が不明なので再選択して下さい。"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("messageLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), request.title);
    EXPECT_TRUE(label->isVisible());
    // The label and the list may have different parents, so both points are mapped to the dialog:
    // the label's bottom edge must lie higher than the list's top edge.
    EXPECT_LT(label->mapTo(&dialog, QPoint(0, label->height())).y(), list->mapTo(&dialog, QPoint(0, 0)).y());
    select(QStringLiteral("Plan.pnlds"));
    QTest::mouseClick(acceptButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenPath(), root.filePath(QStringLiteral("Plan.pnlds")));

    // A title of one line stands only in the title bar.
    request.title = QStringLiteral("開く");
    // This dialog is not shown, so the check covers what its construction alone produces.
    BundleFileDialog plain(nullptr, request);
    EXPECT_EQ(plain.findChild<QLabel *>(QStringLiteral("messageLabel")), nullptr);
}
