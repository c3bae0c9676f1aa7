/*
 * Gives undo tests a real page wired to a host that logs the calls the journal makes to its pane.
 * SetUp prepares the undo folder, then links page and host both ways. Tests add objects, build
 * steps with rec or moveStep, hand them to the journal and look at the page and at the host's
 * lists. Objects are numbered from 1, and the counts pCIcnt and pDIcnt are kept by hand beside the
 * lists, so an append must raise the count too.
 */
#pragma once
// A document with a pane stand-in that records the journal's calls, in a private undo folder.
#include "common/preffolder.h"
#include "document/undo/undofolder.h"
#include "document/page/page.h"
#include "document/pagetesthost.h"
#include "document/undo/undojournal.h"

#include <QDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>

namespace pinloft::test {

class UndoHost : public FakePageHost
{
public:
    // Must be set before a make call arrives, since those two overrides append to this page; the
    // others just log.
    Page *page = nullptr;
    int sizes = 0;
    int docPrefs = 0;
    QList<std::pair<qint64, qint64>> zeros;
    QList<qint64> reloads;
    QList<UndoItemMake> madeItems;
    QList<UndoFigureMake> madeFigures;
    // Optional, so that a call without a text stays distinct from one with an empty text.
    QList<std::optional<QByteArray>> editorTexts;
    // Where, what was there and what was put in its place.
    QList<std::tuple<qint64, std::optional<QByteArray>, std::optional<QByteArray>>> editorReplacements;
    QList<QList<qint64>> editorPlaces;
    int reseats = 0;
    QList<bool> editing;
    QStringList failures;
    QStringList lost;

    void UndoSize() override { ++sizes; }
    void UndoDocPref() override { ++docPrefs; }
    void UndoZero(qint64 dx, qint64 dy) override { zeros.append({dx, dy}); }
    void UndoReload(qint64 n) override { reloads.append(n); }
    // Makes the item as the board does: the next number, group 0.
    void UndoRedoMakeItem(const UndoItemMake &v) override
    {
        madeItems.append(v);
        ItemRecord item;
        item.kind = v.itemkind;
        item.x = v.x, item.y = v.y, item.w = v.w, item.h = v.h;
        item.gno = 0;
        item.itemA = v.attr;
        page->pCItem.append(item);
        ++page->pCIcnt;
    }
    void MakeFigure2Redo(const UndoFigureMake &v) override
    {
        madeFigures.append(v);
        FigureRecord figure;
        figure.kind = v.kind;
        figure.gno = 0;
        figure.x1 = v.x1, figure.y1 = v.y1, figure.x2 = v.x2, figure.y2 = v.y2;
        page->pDItem.append(figure);
        ++page->pDIcnt;
    }
    void UndoEditorSetText(const std::optional<QByteArray> &text) override { editorTexts.append(text); }
    void UndoEditorReplace(qint64 at, const std::optional<QByteArray> &replaced,
                           const std::optional<QByteArray> &replacement) override
    {
        editorReplacements.append({at, replaced, replacement});
    }
    void UndoEditorPlace(qint64 left, qint64 top, qint64 width, qint64 height) override
    {
        editorPlaces.append({left, top, width, height});
    }
    void UndoEditorReseat() override { ++reseats; }
    void UndoEditorSetEditing(bool e, qint64) override { editing.append(e); }
    void UndoFailed(const QString &detail) override { failures.append(detail); }
    void UndoLost(const QString &detail) override { lost.append(detail); }
};

class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preference folder has to exist before InitUndoFolder runs, and a test without a
        // process folder would have nowhere to put its steps, so SetUp stops there.
        ASSERT_TRUE(QDir().mkpath(gPrefFolderPath()));
        InitUndoFolder();
        ASSERT_FALSE(gUndoProcessFolder().isEmpty());
        page.InitApp();
        page.pBrd = &host;
        host.page = &page;
    }

    qint64 addItem(ItemRecord item)
    {
        page.pCItem.append(std::move(item));
        // The raised count is also the new item's number: the first item added to a fresh page
        // returns 1.
        return ++page.pCIcnt;
    }
    // A text card at the sheet's corner.
    qint64 addTextCard(const QString &path = {})
    {
        ItemRecord item;
        item.kind = QStringLiteral("text");
        item.x = 0;
        item.y = 0;
        item.path = path;
        return addItem(std::move(item));
    }
    qint64 addFigure(FigureRecord figure)
    {
        page.pDItem.append(std::move(figure));
        return ++page.pDIcnt;
    }

    // A step that moves item 1 from x = from to x = to.
    UndoStep moveStep(qint64 from, qint64 to);

    Page page;
    UndoHost host;
};

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

inline UndoRecord rec(std::initializer_list<std::pair<const char *, PlistValue>> values)
{
    UndoRecord record;
    for (const auto &[key, value] : values)
        record.set(QString::fromLatin1(key), value);
    return record;
}

inline UndoStep UndoTest::moveStep(qint64 from, qint64 to)
{
    // Changes the page at once and records nothing; the caller hands the returned step to the
    // journal. The present x is not compared with from, so the caller must pass the value the item
    // really had. Item 1 has to exist.
    page.pCItem[1].x = to;
    return {rec({{"kind", s("item")}, {"no", 1}, {"key", s("move")}, {"beforeX", from}, {"beforeY", 0},
                 {"afterX", to}, {"afterY", 0}})};
}

} // namespace pinloft::test
