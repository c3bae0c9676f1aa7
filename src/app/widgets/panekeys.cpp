/*
 * Collects the parts of the window that can take the keyboard at the moment and moves the focus
 * round them. stops() makes the list afresh at each key press, in the order F6 visits them, so a
 * palette hidden since the last press drops out by itself. step() then looks for the part that
 * holds the focus and goes one on or back from it, wrapping at the ends.
 */
#include "app/widgets/panekeys.h"

#include "app/widgets/containerpalette.h"
#include "app/widgets/keycatcher.h"
#include "app/widgets/maintoolbar.h"
#include "app/widgets/partspaletteslot.h"
#include "app/widgets/window1.h"
#include "board/widgets/boardsidebar.h"
#include "board/widgets/containerboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>

namespace pinloft {

namespace {

// Null counts as not usable, so callers can pass the result of a lookup unchecked.
bool usable(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

// Where the focus goes in a part: its chosen button, else its first widget that takes the
// focus by Tab or by a click.
QWidget *entryOf(QWidget *part)
{
    QWidget *first = nullptr;
    for (QWidget *w : part->findChildren<QWidget *>()) {
        if (!usable(w) || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isChecked())
            return w;
        if (!first)
            first = w;
    }
    // Null when nothing in the part takes the focus; stops() then leaves the part out.
    return first;
}

} // namespace

PaneKeys::PaneKeys(Window1 &window) : QObject(&window), m_window(window)
{
    const auto bind = [this](const QKeySequence &keys, auto run) {
        auto *action = new QAction(&m_window);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        // A shortcut works only once its action has been added to a widget.
        m_window.addAction(action);
    };
    bind(QKeySequence(Qt::Key_F6), [this] { step(1); });
    bind(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { step(-1); });
    bind(QKeySequence(Qt::Key_F10), [this] { openMenuBar(); });
}

void PaneKeys::openMenuBar()
{
    QMenuBar *bar = m_window.menuBar();
    for (QAction *title : bar->actions()) {
        // Hidden and disabled titles are passed over; if no other is left, the key does nothing.
        if (title->isVisible() && title->isEnabled()) {
            bar->setActiveAction(title);
            return;
        }
    }
}

QList<PaneKeys::Stop> PaneKeys::stops() const
{
    QList<Stop> stops;
    Pane *pane = m_window.currentPane();
    QWidget *page = m_window.PagePanel1()->currentWidget();
    if (pane && page) {
        // A board and a binder take their keys through the key catcher; the find panel in its
        // search field.
        QWidget *keys = pane->paneKind() == PaneFind ? nullptr : m_window.EditField1();
        stops.append({page, keys, pane});
    }
    if (auto *board = dynamic_cast<ContainerBoard *>(pane); board && usable(board->sideBar()))
        stops.append({board->sideBar(), entryOf(board->sideBar()), nullptr});
    if (QLineEdit *search = m_window.toolbar()->searchField(); usable(search))
        stops.append({search, search, nullptr});
    for (QWidget *palette : {static_cast<QWidget *>(m_window.ContainerPalette1()),
                             static_cast<QWidget *>(m_window.ContainerParts1())})
        if (usable(palette))
            stops.append({palette, entryOf(palette), nullptr});
    // A part without an entry would swallow a key press with no effect. The find panel has none
    // either but stays, because step() asks its pane to place the focus.
    stops.removeIf([](const Stop &stop) { return !stop.entry && !stop.pane; });
    return stops;
}

void PaneKeys::step(int step)
{
    const QList<Stop> all = stops();
    if (all.isEmpty())
        return;
    // The part that has the focus: the innermost one holding it (the side bar lies in the
    // board's page).
    QWidget *focus = QApplication::focusWidget();
    // Stays -1 when the focus is in none of the parts.
    qsizetype at = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Stop &stop = all[i];
        // The entry is compared on its own because the key catcher need not lie inside the page it
        // serves.
        const bool holds = focus && (focus == stop.entry || stop.area == focus || stop.area->isAncestorOf(focus));
        // With the focus in the side bar the page matches first; the side bar, lying inside the
        // page, then takes its place.
        if (holds && (at < 0 || all[at].area->isAncestorOf(stop.area)))
            at = i;
    }
    const qsizetype n = all.size();
    // The % of a negative number is negative in C++, hence the added n: from part 0 of 4, step -1
    // gives -1, then 3. With no part found, F6 starts at the first and Shift+F6 at the last.
    const qsizetype next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    const Stop &stop = all[next];
    if (stop.entry)
        stop.entry->setFocus(Qt::ShortcutFocusReason);
    else
        stop.pane->focusSearchField();
    // Selected so that typing replaces the old text.
    if (auto *field = qobject_cast<QLineEdit *>(stop.entry))
        field->selectAll();
}

} // namespace pinloft
