#pragma once
// Builds the widget menu bar from the menu table: one QAction per item, named after its
// command, and keeps the actions in step with the menu state (MainMenuBar()). The bar's titles
// are made at once; the items, which take longer than the rest of the bar, when buildItems()
// is called (once the window is on screen), or at the latest when a menu opens or an item is
// asked for.
//
// The enabling is asked for when it is about to be read: when a menu opens, and when a key of
// one of the bar's items reaches the bar's window without a widget there taking it (the key an
// item then answers to, whose menu never opens).
#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

namespace pinloft {

class MenuModel;

class MenuBarBuilder : public QObject
{
    Q_OBJECT
public:
    MenuBarBuilder(QMenuBar *bar, MenuModel &model, QObject *parent = nullptr);
    ~MenuBarBuilder() override;

    // Makes every item of the menus and brings it to the model's state; once.
    void buildItems();

    QAction *action(const QString &name);
    QMenu *menu(const QString &name);
    QList<QAction *> recentActions();
    // Brings every action to the model's state.
    void syncAll();

Q_SIGNALS:
    // A command item was chosen; index is the member of the recent-items family, else 0.
    void commandTriggered(const QString &name, qint64 index);
    // A menu is about to open, or an item's key is about to be looked up: the enabling must
    // be current.
    void enablingWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isItemKey(const QKeyEvent &key) const;
    void sync(const QString &name);
    void rebuildRecent();

    MenuModel &m_model;
    qint64 m_listenerKey = 0;
    bool m_built = false;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QAction *> m_recent;
};

} // namespace pinloft
