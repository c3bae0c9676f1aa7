#include "app/widgets/opendialogs.h"

#include "app/widgets/window1.h"
#include "platform/nativename.h"

#include <QFileInfo>
#include <QStackedWidget>

#include <memory>

namespace pinloft {

qint64 WindowDocOpenHost::ChkWinOpen(const QString &path) const
{
    return m_window.ChkWinOpen(path);
}

void WindowDocOpenHost::showTab(qint64 position)
{
    m_window.showTab(position);
}

Pane *WindowDocOpenHost::paneAt(qint64 position) const
{
    return m_window.book().paneAt(position);
}

qint64 WindowDocOpenHost::addPane(Pane *pane)
{
    m_window.addTab(pane, dynamic_cast<QWidget *>(pane));
    return m_window.book().pDocIdxCurrent;
}

qint64 WindowDocOpenHost::openBoard(const BoardOpenRequest &request)
{
    auto pane = std::make_unique<BoardTab>(m_shell);
    // The pane takes the size of the window's page panel before it is set up.
    pane->resize(m_window.PagePanel1()->size());
    Board &board = pane->board();
    board.setOpening({.path = request.path,
                      .file = request.file, // the loader reads what the opener classified
                      .textImport = request.inport,
                      .encoding = request.encoding,
                      .modified = request.dateM,
                      .locked = request.locked,
                      .title = request.title});
    // The document is loaded before the tab is made, so a file that cannot be read leaves
    // no tab behind.
    if (!board.InitApp())
        return 0;
    return addPane(pane.release());
}

qint64 WindowDocOpenHost::openBinder(const QString &path, const QString &title)
{
    // The tab comes first, so the scan's notices stand over the binder they are about; the
    // tab stays also when the folder shows no document.
    auto *pane = new ContainerBinder(path, title, *this);
    const qint64 position = addPane(pane);
    pane->InitApp();
    return position;
}

void WindowDocOpenHost::openDocument(const DocumentFile &file)
{
    DocOpen2(QStringLiteral("doc"), file);
}

void WindowDocOpenHost::StatusSaveSet(bool changed)
{
    m_window.StatusSaveSet(changed);
}

Page *WindowDocOpenHost::openDocumentPage(const QString &path)
{
    const qint64 position = m_window.book().ChkWinOpen(path);
    auto *tab = position >= 0 ? dynamic_cast<BoardTab *>(m_window.book().paneAt(position)) : nullptr;
    if (!tab)
        return nullptr;
    // The card being edited is part of the document as the user sees it.
    tab->board().editor().SavePresentItem();
    return &tab->board().page();
}

void WindowDocOpenHost::StatusTBDocSet(bool open)
{
    m_window.StatusTBDocSet(open);
}

QObject *WindowDocOpenHost::dialogParent() const
{
    return &m_window;
}

std::vector<std::optional<QString>> WindowDocOpenHost::previousTabs() const
{
    std::vector<std::optional<QString>> tabs;
    for (const Pane *pane : m_window.panesInTabOrder()) {
        std::optional<QString> path;
        if (pane && pane->paneKind() == PaneBoard && !pane->panePath().isEmpty() && !nativename::isHeldPath(pane->panePath()))
            path = pane->panePath();
        else if (pane && pane->paneKind() == PaneBinder && QFileInfo(pane->panePath()).isDir())
            path = QFileInfo(pane->panePath()).absoluteFilePath();
        tabs.push_back(path);
    }
    return tabs;
}

qint64 WindowDocOpenHost::currentTab() const
{
    return m_window.book().pDocIdxCurrent;
}

void installDocumentOpening(Window1 &window)
{
    auto *host = new WindowDocOpenHost(window);
    setDocOpenHost(host);
    QObject::connect(&window, &QObject::destroyed, [host] {
        if (docOpenHost() == host)
            setDocOpenHost(nullptr);
        delete host;
    });
}

} // namespace pinloft
