/*
 * Drives a BinderView without a window. BinderViewFixture owns a temporary folder, a
 * FakeBinderHost and a view bound to that host; a test calls open() to fill the folder and load
 * it, then sends mouse events in canvas coordinates. Calls from the view come back to the host,
 * which stores or counts them in public fields, and its questions take their answers from deques
 * that the test fills beforehand. Settings go through the global gAppSettings, so SetUp writes the
 * ones it relies on before each test.
 */
#pragma once
// A binder view on a stand-in pane: it records what the view asks of its pane and answers
// the sheets from queues. The binder folder is a temporary folder of real documents.
#include "binderfixture.h"

#include "common/appsettings.h"
#include "binder/binderview.h"
#include "support/scripteduserinteraction.h"

#include <deque>

namespace pinloft::test {

class FakeBinderHost : public BinderViewHost
{
public:
    QSize canvas{463, 552};
    int refreshes = 0;
    BinderCursor cursor = BinderCursor::Arrow;
    BinderScrollRange range;
    qint64 scrollValue = 0;
    // Stays at -1 until the view first reports a row, so a test can tell no call from row 0.
    qint64 captionRow = -1;
    QList<bool> statuses;
    QStringList opened;
    std::deque<std::optional<BinderNameAnswer>> names;
    std::deque<std::optional<BinderNewAnswer>> newDocuments;
    std::deque<std::optional<BinderPrefForm>> prefs;
    QList<BinderPrefForm> prefsShown;
    NewDocumentChoices choicesShown;
    int scanQuestions = 0;
    bool cancelScan = false;

    QSize canvasSize() const override { return canvas; }
    void refresh() override { ++refreshes; }
    void setCursorShape(BinderCursor c) override { cursor = c; }
    void setScrollBar(const BinderScrollRange &r, qint64 value) override
    {
        range = r;
        scrollValue = value;
    }
    void setCaptionRow(qint64 row) override { captionRow = row; }
    void StatusSaveSet(bool changed) override { statuses.append(changed); }
    void openDocument(const DocumentFile &file) override { opened.append(file.path); }
    QObject *dialogParent() const override { return nullptr; }
    bool scanCancelRequested() override
    {
        ++scanQuestions;
        return cancelScan;
    }
    void scanEnded() override {}
    std::optional<BinderNameAnswer> askName(const QString &, const QString &) override { return next(names); }
    std::optional<BinderNewAnswer> askNewDocument(const NewDocumentChoices &choices) override
    {
        choicesShown = choices;
        return next(newDocuments);
    }
    std::optional<BinderPrefForm> askPrefs(const BinderPrefForm &form) override
    {
        prefsShown.append(form);
        return next(prefs);
    }

private:
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>> &queue)
    {
        // An empty queue and a queued nullopt give the same result, so a sheet nobody scripted
        // ends without an answer instead of blocking the test.
        if (queue.empty())
            return std::nullopt;
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

class BinderViewFixture : public ::testing::Test
{
protected:
    // Declaration order matters: dir is built from tmp.path() and view binds to host, so both must
    // exist first, and destruction runs the other way round.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    FakeBinderHost host;
    BinderView view{host};
    ScriptedUserInteraction *ui = nullptr;

    void SetUp() override
    {
        ui = installScriptedUi();
        QDir().mkpath(gPrefFolderPath());
        InitUndoFolder();
        gAppSettings().gPrefS[prefS::BinderHidePrefix] = "_";
        gAppSettings().gPref[pref::BinderFontSize] = 12;
        view.contents.pIdxPath = tmp.path();
        view.contents.pTitle = "B";
    }
    // Real documents "書類01.pnlds"..., loaded.
    void open(qint64 count)
    {
        ASSERT_TRUE(makeBinderFolder(tmp.path(), count));
        view.InitApp();
    }
    QStringList shownNames() const
    {
        QStringList list;
        for (qint64 p = 1; p <= view.model().pCIcnt; ++p)
            if (view.model().at(p).live())
                list.append(view.model().at(p).name);
        return list;
    }
    // The middle of the box at a display position, in canvas coordinates.
    QPoint centre(qint64 position) const
    {
        const BinderEntry &e = view.model().at(position);
        // The scroll position is taken off to get from the binder to the canvas: a box at y 300,
        // 100 high, with pScrY 40 gives 310.
        return QPoint(int(e.x + e.w / 2 - view.pScrX), int(e.y + e.h / 2 - view.pScrY));
    }
    // Selects by a press, moves onto the thumbnail, presses again and drags it onto another.
    void drag(qint64 from, qint64 onto)
    {
        const QPoint a = centre(from);
        const QPoint b = centre(onto);
        view.Event_MouseDown(a.x(), a.y(), false);
        view.Event_MouseMove(a.x(), a.y());
        ASSERT_TRUE(view.Event_MouseDown(a.x(), a.y(), false));
        // Multiplying before the division makes step 4 land exactly on b; a distance of 10 goes 2,
        // 5, 7, 10.
        for (int step = 1; step <= 4; ++step)
            view.Event_MouseDrag(a.x() + (b.x() - a.x()) * step / 4, a.y() + (b.y() - a.y()) * step / 4);
        view.Event_MouseUp(b.x(), b.y());
    }
};

} // namespace pinloft::test
