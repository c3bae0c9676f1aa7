/*
 * Drives the find panel and its window through real widgets, with a fake host in place of the
 * application and scripted cautions in place of message boxes. The fixture writes two documents
 * into a temporary folder; a test then builds the panel, searches, clicks rows and compares the
 * list, the preview and what the host was asked to open. Searches and previews finish later
 * through the event loop, so the helpers wait for them. The last test uses whole windows instead
 * and follows the position file from one opening to the next.
 */
#include "../findfixture.h"

#include "common/userinteraction.h"
#include "support/scripteduserinteraction.h"
#include "find/findwinpos.h"
#include "find/widgets/containerfindf.h"
#include "find/widgets/findwin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeView>

using namespace pinloft;

namespace {

// The application as the panel sees it: a document folder, boards open in tabs (each a
// plain object standing for its pane), and a record of what was opened.
class FakeFindHost : public FindHost
{
public:
    // The pane is not owned. A test that destroys it while the panel is in use has to take the tab
    // out of the list first.
    struct Tab {
        FindTabSnapshot snapshot;
        QObject *pane;
    };
    QString folder;
    QList<Tab> tabs;
    QStringList opened;

    QString documentFolder() const override { return folder; }
    QList<FindOpenDocument> openDocuments() const override
    {
        QList<FindOpenDocument> open;
        for (const Tab &t : tabs)
            open.append({t.snapshot, t.pane});
        return open;
    }
    std::optional<FindTabSnapshot> openDocument(const QPointer<QObject> &pane) const override
    {
        // A QPointer turns null when its object is destroyed, so a closed pane matches no tab, not
        // even one whose own pane is null.
        for (const Tab &t : tabs)
            if (pane && t.pane == pane.data())
                return t.snapshot;
        return std::nullopt;
    }
    void openHitFile(const QString &path, qint64 itemNo, qint64 position, const QString &words) override
    {
        opened << QStringLiteral("%1 %2 %3 %4").arg(QFileInfo(path).fileName()).arg(itemNo).arg(position).arg(words);
    }
    bool openHitTab(const QPointer<QObject> &pane, qint64 itemNo, qint64 position, const QString &words) override
    {
        // A refused hit leaves no entry in opened, so an empty list means that nothing was opened.
        if (!pane)
            return false;
        opened << QStringLiteral("tab %1 %2 %3").arg(itemNo).arg(position).arg(words);
        return true;
    }
};

struct FindPanel : ::testing::Test {
    void SetUp() override
    {
        // The returned pointer is only borrowed; its beeps and cautions are what the tests read to
        // see which messages the panel gave.
        ui = test::installScriptedUi();
        host.folder = dir.filePath("Docs");
        // Cards count from 1: the words looked for stand on card 1 of One.pnlds and on card 2 of
        // Two.pnlds, the other card of each being there to be passed over.
        ASSERT_TRUE(test::makeCurrentDocument(host.folder + "/One.pnlds", {"text:Apple pie and pears", "text:none"}));
        ASSERT_TRUE(test::makeCurrentDocument(host.folder + "/Two.pnlds", {"pict", "text:ABC apple abc PIE"}));
    }
    // The panel was built on the host and goes first, while the host still exists.
    void TearDown() override { panel.reset(); }

    // May be called again within a test: the new panel is built before the old one is destroyed.
    void makePanel()
    {
        panel = std::make_unique<ContainerFindF>(host);
        panel->resize(402, 260);
        panel->show();
    }
    void search(const QString &text)
    {
        // The text has to come before the click, since the button is disabled while nothing is
        // typed.
        panel->TextField1()->setText(text);
        // The spy is set up before the click so that it sees the whole search. wait() counts only
        // signals that arrive after it is called, so this relies on the end being reported through
        // the event loop. On a timeout the assertion leaves only this helper, and the calling test
        // goes on.
        QSignalSpy done(panel.get(), &ContainerFindF::searchFinished);
        QTest::mouseClick(panel->PushButton1(), Qt::LeftButton);
        ASSERT_TRUE(done.wait(20000));
    }
    // One string per row, the first two columns joined by a space, as in "Two.pnlds 2"; the third
    // column is left out.
    QStringList rows() const
    {
        QStringList out;
        const QAbstractItemModel *list = panel->Listbox1()->model();
        for (int i = 0; i < list->rowCount(); ++i)
            out << list->index(i, 0).data().toString() + u' ' + list->index(i, 1).data().toString();
        return out;
    }
    QPoint rowPoint(int row) const
    {
        // The point is in the viewport's coordinates, which is why the clicks are sent to the
        // viewport and not to the list itself.
        return panel->Listbox1()->visualRect(panel->Listbox1()->model()->index(row, 0)).center();
    }
    void click(int row)
    {
        // The wait ends when the preview differs from this text. Clicking a row whose preview is
        // already shown would therefore take the full 10 seconds, and running out of time does not
        // fail the test by itself.
        const QString before = panel->TextArea1()->toPlainText();
        QTest::mouseClick(panel->Listbox1()->viewport(), Qt::LeftButton, {}, rowPoint(row));
        // The preview follows 50 ms after the click (later on a busy machine).
        QTest::qWaitFor([&] { return panel->TextArea1()->toPlainText() != before; }, 10000);
    }
    // The stretches of the preview marked with the match colour, as "start+length" (from 1).
    QStringList marks() const
    {
        QStringList out;
        // Each run of equally formatted text is a fragment, so a match shows up as one of its own.
        // Fragment positions count from 0, hence the 1 added to them.
        const QTextDocument *doc = panel->TextArea1()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().background().color() == QColor(255, 215, 0))
                    out << QStringLiteral("%1+%2").arg(it.fragment().position() + 1).arg(it.fragment().length());
        return out;
    }

    ScriptedUserInteraction *ui = nullptr;
    // Members are destroyed in reverse order, so the folder outlives the host and the host
    // outlives the panel.
    QTemporaryDir dir;
    FakeFindHost host;
    std::unique_ptr<ContainerFindF> panel;
};

} // namespace

TEST_F(FindPanel, ScopePopupFollowsWhatThereIsToSearch)
{
    QObject board;
    struct Case {
        bool folder, open;
        QStringList rows;
    } cases[] = {
        {true, true, {"書類フォルダ内の全書類", "開いている全ての書類"}},
        {true, false, {"書類フォルダ内の全書類"}},
        {false, true, {"開いている全ての書類"}},
        {false, false, {}},
    };
    // The loop overwrites the host's folder, so the real path is kept here for the cases that need
    // it.
    const QString folder = host.folder;
    for (const Case &c : cases) {
        host.folder = c.folder ? folder : QString();
        host.tabs.clear();
        if (c.open)
            host.tabs.append({FindTabSnapshot{1, "A", "", test::findCards({"text:x"}), 1}, &board});
        // The counter runs on across the cases, so only its growth within one case is compared.
        const int beeps = ui->beeps;
        makePanel();
        QStringList rows;
        for (int i = 0; i < panel->PopupMenu1()->count(); ++i)
            rows << panel->PopupMenu1()->itemText(i);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(panel->PopupMenu1()->currentIndex(), c.rows.isEmpty() ? -1 : 0);
        EXPECT_FALSE(panel->PushButton1()->isEnabled()); // until something is typed
        if (c.rows.isEmpty()) {
            EXPECT_EQ(ui->beeps, beeps + 1);
            EXPECT_EQ(panel->TextArea1()->toPlainText(),
                      QStringLiteral("検索対象が見つかりません。\nフォルダ内検索を行うためには、書類フォルダを設定して下さい。"));
        }
    }
}

TEST_F(FindPanel, SearchPreviewNextMatchAndOpeningAHit)
{
    makePanel();
    // Both words must be on the card, but in either case and not side by side: "ABC apple abc PIE"
    // is a hit too.
    search(QStringLiteral("apple pie"));
    EXPECT_EQ(rows(), (QStringList{"One.pnlds 1", "Two.pnlds 2"}));
    EXPECT_EQ(panel->PushButton1()->text(), QStringLiteral("検索"));
    EXPECT_TRUE(ui->cautions.isEmpty());

    click(1);
    EXPECT_EQ(panel->TextArea1()->toPlainText(), QStringLiteral("ABC apple abc PIE"));
    // In "ABC apple abc PIE" the word apple starts at character 5 and PIE at character 15.
    EXPECT_EQ(marks(), (QStringList{"5+5", "15+3"}));
    EXPECT_TRUE(panel->TextArea1()->isReadOnly());
    EXPECT_TRUE(panel->pFindNext());
    EXPECT_EQ(panel->TextArea1()->textCursor().selectedText(), QStringLiteral("apple"));
    panel->ShowNextText();
    EXPECT_EQ(panel->TextArea1()->textCursor().selectedText(), QStringLiteral("PIE"));
    panel->ShowNextText(); // past the last: a beep, the message, back to the first
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("これ以上は見つかりません。"));
    EXPECT_EQ(panel->TextArea1()->textCursor().selectedText(), QStringLiteral("apple"));
    panel->ShowNextText();
    EXPECT_EQ(panel->TextArea1()->textCursor().selectedText(), QStringLiteral("PIE"));

    // A double click on the other hit opens its document at its card.
    QTest::mouseDClick(panel->Listbox1()->viewport(), Qt::LeftButton, {}, rowPoint(0));
    QTest::qWaitFor([&] { return !host.opened.isEmpty(); }, 10000);
    // The double click chose row 0 as well, so the preview has moved on from the second hit.
    EXPECT_EQ(panel->TextArea1()->toPlainText(), QStringLiteral("Apple pie and pears"));
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0], QStringLiteral("One.pnlds 1 0 apple pie"));

    // Losing the selection empties the preview.
    panel->Listbox1()->clearSelection();
    EXPECT_TRUE(panel->TextArea1()->toPlainText().isEmpty());
    EXPECT_FALSE(panel->pFindNext());
}

// A new search starts from an empty list: the rows, the chosen row and its preview of the
// last search go, and a folder search's hidden third column holds each hit's file.
TEST_F(FindPanel, ANewSearchReplacesTheRowsAndTheirPreview)
{
    makePanel();
    search(QStringLiteral("apple pie"));
    ASSERT_EQ(rows(), (QStringList{"One.pnlds 1", "Two.pnlds 2"}));
    const QAbstractItemModel *list = panel->Listbox1()->model();
    // The canonical path is compared because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(list->index(1, 2).data().toString(), QDir::toNativeSeparators(QFileInfo(host.folder + "/Two.pnlds").canonicalFilePath()));
    click(1);
    ASSERT_TRUE(panel->pFindNext());

    search(QStringLiteral("pears"));
    EXPECT_EQ(rows(), QStringList{"One.pnlds 1"});
    EXPECT_TRUE(panel->Listbox1()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(panel->TextArea1()->toPlainText().isEmpty());
    EXPECT_FALSE(panel->pFindNext());
    // One hit, not three: the two of the first search no longer count.
    EXPECT_EQ(panel->pCnt(), 1);
}

TEST_F(FindPanel, NothingFoundAndNothingToLookFor)
{
    makePanel();
    search(QStringLiteral("zebra"));
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_EQ(ui->cautions.size(), 1);
    EXPECT_EQ(ui->cautions[0].message, QStringLiteral("検索文字列は、見つかりませんでした。"));

    // Two ordinary spaces around a full-width one. The field is not empty, so the button is
    // enabled, and it is DoFind that has to turn the text down.
    panel->TextField1()->setText(QStringLiteral(" 　 "));
    EXPECT_TRUE(panel->PushButton1()->isEnabled());
    panel->DoFind();
    EXPECT_FALSE(panel->searching());
    ASSERT_EQ(ui->cautions.size(), 2);
    EXPECT_EQ(ui->cautions[1].message, QStringLiteral("検索する文字列がありません。"));
}

TEST_F(FindPanel, HitOfADocumentClosedMeanwhile)
{
    // Held by a unique_ptr so that the pane can be destroyed in the middle of the test.
    auto board = std::make_unique<QObject>();
    // Without a folder the open documents are the only scope left, so the search runs over the tab
    // below.
    host.folder.clear();
    host.tabs.append({FindTabSnapshot{2, "Open.pnlds", "", test::findCards({"plain:x", "text:apple pie"}), 2}, board.get()});
    makePanel();
    search(QStringLiteral("pie"));
    EXPECT_EQ(rows(), QStringList{"Open.pnlds 2"});
    EXPECT_EQ(panel->Listbox1()->model()->index(0, 2).data().toString(), QStringLiteral("2"));

    // Both traces of the tab go: the host no longer lists it, and the panel's QPointer to its pane
    // becomes null.
    host.tabs.clear();
    board.reset(); // the tab is closed: its hit must not reach it
    click(0);
    EXPECT_TRUE(panel->TextArea1()->toPlainText().startsWith(QStringLiteral("この検索結果の項目は見つかりません。")));
    EXPECT_FALSE(panel->pFindNext());
    panel->LaunchDoc();
    EXPECT_TRUE(host.opened.isEmpty());
    ASSERT_FALSE(ui->cautions.isEmpty());
    EXPECT_EQ(ui->cautions.last().message, QStringLiteral("この書類はすでに閉じられています。"));
}

TEST_F(FindPanel, FindButtonStopsARunningSearch)
{
    makePanel();
    panel->TextField1()->setText(QStringLiteral("apple"));
    QSignalSpy done(panel.get(), &ContainerFindF::searchFinished);
    panel->DoFind();
    ASSERT_TRUE(panel->searching());
    EXPECT_EQ(panel->PushButton1()->text(), QStringLiteral("中止"));
    panel->DoFind(); // a second search while one runs is refused
    // The button that starts a search stops it while one runs; a stopped search still reports its
    // end through searchFinished.
    QTest::mouseClick(panel->PushButton1(), Qt::LeftButton);
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(panel->PushButton1()->text(), QStringLiteral("検索"));
    EXPECT_FALSE(panel->searching());
}

TEST_F(FindPanel, SplitterSharesTheHeightAndKeepsThePreviewBottom)
{
    makePanel();
    const int previewBottom = panel->TextArea1()->geometry().bottom();
    // Hands the event straight to the panel, without moving the real pointer. A move has no button
    // of its own, so a drag is told from a plain move by the buttons held.
    const auto send = [this](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(100, y), panel->mapToGlobal(QPointF(100, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(panel.get(), &e);
    };
    send(QEvent::MouseMove, 146, Qt::NoButton); // the bar's edge is outside it
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);
    send(QEvent::MouseMove, 150, Qt::NoButton);
    EXPECT_EQ(panel->cursor().shape(), Qt::SplitVCursor);
    send(QEvent::MouseButtonPress, 150, Qt::LeftButton);
    // The panel is 260 high, so the pointer counts as being at 160 however far below that it is
    // dragged.
    send(QEvent::MouseMove, 240, Qt::LeftButton); // held at the panel's height - 100
    send(QEvent::MouseButtonRelease, 240, Qt::NoButton);
    EXPECT_EQ(panel->TextArea1()->geometry().bottom(), previewBottom);
    EXPECT_EQ(panel->Listbox1()->geometry().bottom() + 1, panel->Canvas1()->y());
    EXPECT_EQ(panel->TextArea1()->y(), 164); // 160 and the press 4 above the preview
    // The press at 150 was 4 below the bar's top, and that distance is kept: 160 - 4 = 156.
    EXPECT_EQ(panel->pSepY(), 156);
}

TEST(FindWindow, ThePositionFileKeepsThePanelsHeightWithoutTheMenuBar)
{
    QTemporaryDir prefs;
    FakeFindHost host;
    // Shows a window as the main window makes it: the menu bar comes in after the window.
    const auto show = [&] {
        auto *window = new FindWin(host, prefs.path());
        window->menuBar()->addMenu(QStringLiteral("ファイル"));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return QPointer<FindWin>(window);
    };
    const auto closeAndRead = [&](QPointer<FindWin> window) {
        window->close();
        // Deletion is only posted when the window closes, and no event loop returns here to carry
        // it out, so it is forced before the pointer and the file are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // A missing or unusable file becomes an empty list, which the size checks report before
        // any value is read.
        return OpenWinPos(prefs.path()).value_or(QList<qint64>());
    };

    QPointer<FindWin> first = show();
    // Without a visible menu bar the heights of window and content could be equal, and the test
    // would prove nothing.
    ASSERT_GT(first->menuBar()->height(), 0);
    EXPECT_EQ(first->ContainerFindF1()->size(), QSize(402, 260));
    QList<qint64> values = closeAndRead(first);
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[2], 402);
    EXPECT_EQ(values[3], 260) << "the content height, not the window's";

    // A taller panel comes back as tall, opening after opening.
    ASSERT_TRUE(SaveWinPos(prefs.path(), QRect(20, 30, 500, 340), 100));
    // The second round reads what the first one saved, so a height that grew or shrank by the menu
    // bar at each opening would show.
    for (int round = 0; round < 2; ++round) {
        QPointer<FindWin> again = show();
        EXPECT_EQ(again->ContainerFindF1()->size(), QSize(500, 340)) << round;
        values = closeAndRead(again);
        ASSERT_EQ(values.size(), 5);
        EXPECT_EQ(values[3], 340) << round;
    }
}
