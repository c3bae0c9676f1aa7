#pragma once
// The keys that move the keyboard between the parts of the main window, as desktops have them:
// F6 and Shift+F6 go round the pane of the tab in front, the board's side bar, the toolbar's
// search field, the figure palette and the parts palette; F10 opens the menu bar. Tab stays
// with the board, which steps its cards with it.
#include <QObject>

class QWidget;

namespace pinloft {

class Pane;
class Window1;

class PaneKeys : public QObject
{
    Q_OBJECT
public:
    // Binds the keys on the window, which owns the result.
    explicit PaneKeys(Window1 &window);

    // Moves the focus to the next part (step 1) or the one before (-1).
    void step(int step);

private:
    // A part of the window F6 stops at: the widget holding it, the widget that takes the focus
    // there, else the pane that puts it in its own field.
    struct Stop {
        QWidget *area = nullptr;
        QWidget *entry = nullptr;
        Pane *pane = nullptr;
    };
    QList<Stop> stops() const;
    void openMenuBar();

    Window1 &m_window;
};

} // namespace pinloft
