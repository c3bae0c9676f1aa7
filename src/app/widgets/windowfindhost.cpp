/*
 * Hands find in files a picture of the boards open in tabs and opens its hits in the main window.
 * openDocuments pairs a snapshot of each board tab with a guarded pointer to its pane; given that
 * pointer back later, positionOf turns it into the tab's present position. Tab positions run from
 * 1, so 0 can stand for not found.
 */
#include "app/widgets/windowfindhost.h"

#include "common/appsettings.h"
#include "app/docopen.h"
#include "app/widgets/canvasback.h"
#include "app/widgets/window1.h"
#include "common/pathnotation.h"
#include "document/page/page.h"

namespace pinloft {

QString WindowFindHost::documentFolder() const
{
    const QString stored = gAppSettings().gPrefS[prefS::DocumentFolder];
    return stored.isEmpty() ? QString() : asAbsPosix(stored);
}

// Empty for a tab that is no board and for a board without a page, so openDocuments skips both.
std::optional<FindTabSnapshot> WindowFindHost::snapshot(qint64 position) const
{
    Pane *pane = nullptr;
    if (m_window.GetBrdBnd(position, &pane) != PaneBoard)
        return std::nullopt;
    const Page *page = pane->boardPage();
    if (!page)
        return std::nullopt;
    FindTabSnapshot s;
    s.tab = position;
    s.title = pane->pTitle();
    s.path = pane->panePath();
    s.items = page->pCItem; // shared until the board next changes its records
    s.count = page->pCIcnt;
    return s;
}

QList<FindOpenDocument> WindowFindHost::openDocuments() const
{
    QList<FindOpenDocument> open;
    for (qint64 i = 1; i <= m_window.book().tabCount(); ++i) {
        if (std::optional<FindTabSnapshot> s = snapshot(i))
            open.append(FindOpenDocument{std::move(*s), QPointer<QObject>(dynamic_cast<QObject *>(m_window.book().paneAt(i)))});
    }
    return open;
}

qint64 WindowFindHost::positionOf(const QObject *pane) const
{
    // A QPointer turns null when its object is destroyed, so a closed pane arrives here as null.
    // Without this test, null could match a pane whose cast below fails.
    if (!pane)
        return 0;
    for (qint64 i = 1; i <= m_window.book().tabCount(); ++i) {
        Pane *p = nullptr;
        if (m_window.GetBrdBnd(i, &p) == PaneBoard && dynamic_cast<const QObject *>(p) == pane)
            return i;
    }
    return 0;
}

std::optional<FindTabSnapshot> WindowFindHost::openDocument(const QPointer<QObject> &pane) const
{
    const qint64 position = positionOf(pane.data());
    return position > 0 ? snapshot(position) : std::nullopt;
}

void WindowFindHost::openHitFile(const QString &path, qint64 itemNo, qint64 position, const QString &words)
{
    DocOpen2FindF(QStringLiteral("doc"), path, itemNo, position, words);
    afterOpen();
}

// False tells the caller that the pane no longer holds a board tab; nothing has been shown or
// raised in that case.
bool WindowFindHost::openHitTab(const QPointer<QObject> &pane, qint64 itemNo, qint64 position, const QString &words)
{
    // The tab may have moved since the search: it is found by its pane, not by its number.
    const qint64 tab = positionOf(pane.data());
    if (tab <= 0)
        return false;
    m_window.showTab(tab);
    if (Pane *board = m_window.book().paneAt(tab))
        board->showFoundItem(itemNo, position, words);
    afterOpen();
    return true;
}

void WindowFindHost::afterOpen()
{
    m_window.canvasBack()->update();
    if (gAppSettings().gPref2[pref2::FindInWindow] == 1) {
        m_window.raise();
        m_window.activateWindow();
    }
}

} // namespace pinloft
