#pragma once
// ToolbarPrefDlg: the preferences window's toolbar, five page buttons centred between two
// flexible spaces; one button is pressed at a time. A click reaches the owner as Action
// with the clicked item, whose object name ("ToolItem1" ...) tells the buttons apart. As a tab
// bar, the bar is one stop of the Tab key, at the pressed button, and the arrow keys there
// step to the page before or after.
#include <QToolBar>

class QActionGroup;

namespace pinloft {

class ToolbarPrefDlg : public QToolBar
{
    Q_OBJECT
public:
    explicit ToolbarPrefDlg(QWidget *parent = nullptr);

    QAction *ToolItem21; // flexible space
    QAction *ToolItem1;
    QAction *ToolItem2;
    QAction *ToolItem3;
    QAction *ToolItem4;
    QAction *ToolItem5;
    QAction *ToolItem22; // flexible space

    // Inserts an item at a position counted from 0 over the items; a toggle button joins the
    // buttons of which one is pressed.
    void insertItem(int position, QAction *item);
    // Presses the page button delta places on from the pressed one, round the end, as a click
    // on it would; with takeFocus, that button takes the keyboard focus first, so that the focus
    // goes there straight from wherever it was.
    void stepPage(int delta, bool takeFocus = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void Action(QAction *item);

private:
    QAction *flexibleSpace(const char *name);
    QAction *pageButton(const char *name, const QString &caption, const char *icon);
    // The page buttons in their order on the bar.
    QList<QAction *> pageItems() const;
    void joinPages(QAction *item);
    // Only the pressed button takes the focus from the Tab key; the focus on the bar follows it.
    void followPressed();

    QActionGroup *m_pages;
};

// Resizes a window to a new client width and height over 0.4 seconds; its top-left corner
// stays where it is. Returns at once.
void DoAnime(QWidget *window, int width, int height);

} // namespace pinloft
