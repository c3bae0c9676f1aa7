/*
 * Turns the rows of the menu table into menus and actions held by name, and carries the model's
 * state over to them. The constructor makes only the top menus; buildItems() fills them at the
 * first need, and the three getters call it before they look anything up. Model changes come in by
 * name through sync(), and a chosen item goes out as commandTriggered with its name and the number
 * in its data. The table's order matters: a submenu's row has to come before the rows that name it
 * as their parent.
 */
#include "app/widgets/menubarbuilder.h"

#include "common/menutable.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace pinloft {

MenuBarBuilder::MenuBarBuilder(QMenuBar *bar, MenuModel &model, QObject *parent)
    : QObject(parent), m_model(model)
{
    for (const MenuEntry &e : menuTable()) {
        if (e.kind != MenuKind::Title)
            continue;
        QMenu *m = bar->addMenu(e.caption);
        m->setObjectName(e.name);
        // The items are made before the signal goes out, so what its receiver changes in the model
        // finds actions to land on.
        connect(m, &QMenu::aboutToShow, this, [this] {
            buildItems();
            Q_EMIT enablingWanted();
        });
        m_menus.insert(e.name, m);
    }
    // The listener holds a bare this; its key is kept so that the destructor can take it out
    // again.
    m_listenerKey = model.addListener([this](const QString &name) { sync(name); });
    // Only the window that carries the bar: its items' keys act there alone.
    bar->window()->installEventFilter(this);
}

bool MenuBarBuilder::eventFilter(QObject *watched, QEvent *event)
{
    // The key's way up from the focus ends at the window; what arrives here no widget took,
    // and the shortcuts are looked up right after.
    if (event->type() == QEvent::ShortcutOverride && isItemKey(*static_cast<QKeyEvent *>(event)))
        Q_EMIT enablingWanted();
    // The base returns false, so the event is only watched here and goes on to the window.
    return QObject::eventFilter(watched, event);
}

// Until buildItems() has run there are no actions, so no key matches.
bool MenuBarBuilder::isItemKey(const QKeyEvent &key) const
{
    QKeyCombination pressed = key.keyCombination();
    // Shift+Tab arrives as Backtab.
    if (pressed.key() == Qt::Key_Backtab)
        pressed = QKeyCombination(pressed.keyboardModifiers(), Qt::Key_Tab);
    // Every shortcut of an action is tried, as the two tab commands have a second one. A sequence
    // of several strokes does not count.
    for (const QAction *a : m_actions)
        for (const QKeySequence &shortcut : a->shortcuts())
            if (shortcut.count() == 1 && shortcut[0] == pressed)
                return true;
    return false;
}

void MenuBarBuilder::buildItems()
{
    if (m_built)
        return;
    // Set before the work, so a call that comes back in here meanwhile does not make the items
    // twice.
    m_built = true;
    for (const MenuEntry &e : menuTable()) {
        QMenu *parentMenu = m_menus.value(e.parent);
        switch (e.kind) {
        case MenuKind::Title:
            break;
        case MenuKind::Submenu: {
            QMenu *m = parentMenu->addMenu(e.caption);
            m->setObjectName(e.name);
            m->menuAction()->setObjectName(e.name);
            // Held in both maps: here for later rows that name it as their parent, and in
            // m_actions so that sync() reaches its caption and enabling.
            m_menus.insert(e.name, m);
            m_actions.insert(e.name, m->menuAction());
            break;
        }
        case MenuKind::Separator: {
            QAction *a = parentMenu->addSeparator();
            a->setObjectName(e.name);
            m_actions.insert(e.name, a);
            break;
        }
        case MenuKind::Item: {
            QAction *a = parentMenu->addAction(e.caption);
            a->setObjectName(e.name);
            // The stored keys are portable names: read as such, without the translated names.
            a->setShortcut(QKeySequence(platformShortcut(e.shortcut), QKeySequence::PortableText));
            // The tab keys of Linux desktops as well.
            if (e.name == QLatin1String("WinNextTab") || e.name == QLatin1String("WinPrevTab"))
                a->setShortcuts({a->shortcut(), QKeySequence(e.name == QLatin1String("WinNextTab") ? Qt::CTRL | Qt::Key_PageDown
                                                                                            : Qt::CTRL | Qt::Key_PageUp)});
            // Has to be done before syncAll() below, since sync() sets the check mark only on
            // checkable actions.
            if (e.name == QLatin1String("WinWindow1") || e.name == QLatin1String("WinFindF"))
                a->setCheckable(true);
            if (e.name == QLatin1String("FileRecentItem"))
                m_recent << a;
            const QString name = e.name;
            // The data is read when the item is chosen. An action without data gives 0, which is
            // also the index of the recent item made here.
            connect(a, &QAction::triggered, this, [this, name, a] {
                Q_EMIT commandTriggered(name, a->data().toLongLong());
            });
            m_actions.insert(e.name, a);
            break;
        }
        }
    }
    // Model changes that came before the items existed found no action, so the whole state is
    // fetched now.
    syncAll();
}

QAction *MenuBarBuilder::action(const QString &name)
{
    buildItems();
    return m_actions.value(name);
}

QMenu *MenuBarBuilder::menu(const QString &name)
{
    buildItems();
    return m_menus.value(name);
}

// The returned actions hold only until the list next shrinks, when rebuildRecent() deletes the
// ones it drops.
QList<QAction *> MenuBarBuilder::recentActions()
{
    buildItems();
    return m_recent;
}

// The model must still be alive here.
MenuBarBuilder::~MenuBarBuilder()
{
    m_model.removeListener(m_listenerKey);
}

void MenuBarBuilder::syncAll()
{
    for (const MenuEntry &e : menuTable())
        sync(e.name);
}

void MenuBarBuilder::sync(const QString &name)
{
    if (name == QLatin1String("FileRecentItem"))
        rebuildRecent();
    QAction *a = m_actions.value(name);
    // Title rows have no action, and before buildItems() no name has one.
    if (!a)
        return;
    a->setEnabled(m_model.isEnabled(name));
    a->setVisible(m_model.isVisible(name));
    if (a->isCheckable())
        a->setChecked(m_model.isChecked(name));
    // Text on a separator would make some styles draw it as a section heading.
    if (!a->isSeparator())
        a->setText(m_model.text(name));
}

void MenuBarBuilder::rebuildRecent()
{
    QMenu *recent = m_menus.value(QStringLiteral("FileRecent"));
    if (!recent || m_recent.isEmpty())
        return;
    const QStringList captions = m_model.recentCaptions();
    // Members beyond the list are closed from the last one down to index 1.
    while (m_recent.size() > captions.size()) {
        QAction *a = m_recent.takeLast();
        recent->removeAction(a);
        // The action lives until control is back in the event loop, so a rebuild started from its
        // own triggered signal does not destroy it midway.
        a->deleteLater();
    }
    QAction *before = m_actions.value(QStringLiteral("FileRecentSeparator"));
    while (m_recent.size() < captions.size()) {
        // Members come and go at the end only, so an action's index stays equal to its place in
        // m_recent. With one action and three captions, this adds 1 and 2, each put before the
        // separator and so in list order.
        const qint64 index = m_recent.size();
        auto *a = new QAction(recent);
        a->setObjectName(QStringLiteral("FileRecentItem"));
        a->setData(index);
        connect(a, &QAction::triggered, this, [this, index] {
            Q_EMIT commandTriggered(QStringLiteral("FileRecentItem"), index);
        });
        recent->insertAction(before, a);
        m_recent << a;
    }
    for (int i = 0; i < captions.size(); ++i) {
        m_recent[i]->setText(captions.at(i));
        m_recent[i]->setEnabled(m_model.isEnabled(QStringLiteral("FileRecentItem")));
    }
}

} // namespace pinloft
