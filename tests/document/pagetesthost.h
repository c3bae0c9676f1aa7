#pragma once
// A pane stand-in for document tests: records what the document tells its pane.
#include "common/appsettings.h"
#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "document/page/pagechooser.h"
#include "document/page/page.h"
#include "document/page/pagehost.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace pinloft::test {

class FakePageHost : public PageHost
{
public:
    QSize canvas{800, 600};
    bool changed = false;
    int changed2Clears = 0;
    PageViewState view;
    QStringList savedPaths;
    QStringList savedTitles;

    QSize canvasSize() const override { return canvas; }
    void wChanged(bool c) override { changed = c; }
    void clearChanged2() override { ++changed2Clears; }
    QObject *parentWindow() const override { return nullptr; }
    PageViewState viewState() const override { return view; }
    void savedAs(const QString &path, const QString &title) override
    {
        savedPaths.append(path);
        savedTitles.append(title);
    }
    // Documents of these tests record no steps that a replay would bring back.
    void UndoSize() override {}
    void UndoDocPref() override {}
    void UndoZero(qint64, qint64) override {}
    void UndoReload(qint64) override {}
    void UndoRedoMakeItem(const UndoItemMake &) override {}
    void MakeFigure2Redo(const UndoFigureMake &) override {}
    void UndoItemTakenBack(qint64) override {}
};

// Answers the document's questions from scripts: caution boxes from ui's queue, choosers with
// chooserAnswer, recording every chooser request.
class ScriptedPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = test::installScriptedUi();
        setFileChooser([this](const FileChooserRequest &request) {
            requests.append(request);
            return chooserAnswer;
        });
    }
    void TearDown() override { setFileChooser({}); }

    ScriptedUserInteraction *ui = nullptr;
    QList<FileChooserRequest> requests;
    std::optional<QString> chooserAnswer;
    FakePageHost host;
};

// A document in a private folder, reporting to host, made from the default application settings
// once a test has changed them.
class ScriptedDocumentTest : public ScriptedPageTest
{
protected:
    void SetUp() override
    {
        ScriptedPageTest::SetUp();
        gAppSettings() = AppSettings{};
        // The board paints the document while a save or a load runs, as the program does on
        // the window's thread; a test that loads on a thread of its own paints without what
        // the document keeps.
        ui->whileLongTask = [this] {
            QImage board(240, 160, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&board);
            const bool window = QThread::currentThread() == QCoreApplication::instance()->thread();
            page.DrawCanvas(painter, 0, 0, 1.0, page.pGrid, window ? KeptDrawing::Used : KeptDrawing::None);
        };
    }
    void newPage()
    {
        page.pBrd = &host;
        page.InitApp();
    }

    QTemporaryDir dir;
    Page page;
};

} // namespace pinloft::test
