#pragma once
// FindWin: the find window, the find panel in a window of its own. It opens where it was
// last closed (the file "findWin3" in the preference folder, which keeps the height of the
// panel, without the menu bar), kept on a screen, and writes its place when it is closed or
// the program quits while it exists. Close (Command-W) only
// hides it, with its hits and preview kept.
#include <QMainWindow>

namespace pinloft {

class ContainerFindF;
class FindHost;

class FindWin : public QMainWindow
{
    Q_OBJECT
public:
    FindWin(FindHost &host, const QString &prefFolder, QWidget *parent = nullptr);

    ContainerFindF *ContainerFindF1() const { return m_panel; }

    // Event_Open: the saved place, if any, on a screen; done when the window is first shown.
    void placeFromFile();
    // SaveWinPos.
    void SaveWinPos();

Q_SIGNALS:
    // The window has been closed for good (not merely hidden).
    void closed();
    // It has become the active window, or stopped being it.
    void activated(bool active);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The height of the window less that of the panel.
    int barsHeight();

    ContainerFindF *m_panel = nullptr;
    QString m_prefFolder;
    bool m_saved = false;
    bool m_placed = false;
};

} // namespace pinloft
