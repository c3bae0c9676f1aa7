#pragma once
// The main window as the document opener's host: new board tabs (the board pane), binder
// tabs, and the tabs the list of the last quit keeps. Binder panes open their documents
// through it.
#include "app/docopen.h"
#include "app/widgets/boardtab.h"
#include "binder/widgets/containerbinder.h"

namespace pinloft {

class Pane;
class Window1;

class WindowDocOpenHost : public DocOpenHost, public BinderWindow
{
public:
    explicit WindowDocOpenHost(Window1 &window) : m_window(window), m_shell(window) {}

    qint64 ChkWinOpen(const QString &path) const override;
    void showTab(qint64 position) override;
    Pane *paneAt(qint64 position) const override;
    qint64 openBoard(const BoardOpenRequest &request) override;
    qint64 openBinder(const QString &path, const QString &title) override;
    void StatusTBDocSet(bool open) override;
    QObject *dialogParent() const override;
    std::vector<std::optional<QString>> previousTabs() const override;
    qint64 currentTab() const override;

    // BinderWindow
    void openDocument(const DocumentFile &file) override;
    void StatusSaveSet(bool changed) override;
    void takeKeys() override { m_shell.focusBoardKeys(); }
    Page *openDocumentPage(const QString &path) override;

private:
    qint64 addPane(Pane *pane);

    Window1 &m_window;
    WindowBoardShell m_shell;
};

// Makes the window the opener's host for as long as it lives.
void installDocumentOpening(Window1 &window);

} // namespace pinloft
