#pragma once
// The main window as the document opener's host: new board tabs (the document view pane),
// binder tabs when a binder pane is available, and the tabs the list of the last quit keeps.
#include "app/docopen.h"

#include <functional>

namespace pinloft {

class Pane;
class Window1;

class WindowDocOpenHost : public DocOpenHost
{
public:
    explicit WindowDocOpenHost(Window1 &window) : m_window(window) {}

    qint64 ChkWinOpen(const QString &path) const override;
    void showTab(qint64 position) override;
    Pane *paneAt(qint64 position) const override;
    qint64 openBoard(const BoardOpenRequest &request) override;
    qint64 openBinder(const QString &path, const QString &title) override;
    void StatusTBDocSet(bool open) override;
    QObject *dialogParent() const override;
    std::vector<std::optional<QString>> previousTabs() const override;
    qint64 currentTab() const override;

    // Makes a binder pane (a widget that is a Pane) for a folder; none while binders cannot
    // be shown yet.
    std::function<Pane *(const QString &path, const QString &title)> makeBinderPane;

private:
    qint64 addPane(Pane *pane);

    Window1 &m_window;
};

// Makes the window the opener's host for as long as it lives.
void installDocumentOpening(Window1 &window);

} // namespace pinloft
