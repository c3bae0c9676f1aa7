#pragma once
// The menu bar as data: every menu, submenu, item and separator with its name, caption,
// stored shortcut and automatic enabling, plus the live state the program changes by name
// (enabled, visible, checked, caption, the recent-items family). The widget menu bar is
// built from this table and mirrors the state; nothing else holds menu state.
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace pinloft {

enum class MenuKind { Title, Item, Submenu, Separator };
// Whose handler performs an item.
enum class MenuOwner { None, Window, App };

struct MenuEntry {
    QString name;
    QString caption;
    QString shortcut;  // as stored: "Cmd+Shift+O", "Shift+Control+Tab"; empty for none
    QString parent;    // the title or submenu the entry belongs to; empty for a title
    MenuKind kind = MenuKind::Item;
    bool autoEnabled = false;
    bool visible = true;
    MenuOwner owner = MenuOwner::None;
};

// The whole bar in order: each title followed by its entries, a submenu by its own entries.
const std::vector<MenuEntry> &menuTable();
const MenuEntry *findMenuEntry(const QString &name);

// The stored shortcut in this platform's terms: Command becomes Ctrl and Option Alt; the
// Control key stays Ctrl. Where a desktop takes the combination for itself the item keeps a
// substitute, listed in shortcutSubstitutions().
QString platformShortcut(const QString &stored);
struct ShortcutSubstitution {
    QString name;
    QString stored;
    QString used;
};
const std::vector<ShortcutSubstitution> &shortcutSubstitutions();

// The caption of the recent-items family's first member while the list is empty.
inline const QString kRecentNone = QStringLiteral("＜なし＞");

class MenuModel
{
public:
    MenuModel();

    bool has(const QString &name) const { return m_state.contains(name); }
    bool isEnabled(const QString &name) const;
    bool isVisible(const QString &name) const;
    bool isChecked(const QString &name) const;
    QString text(const QString &name) const;

    void setEnabled(const QString &name, bool on);
    void setVisible(const QString &name, bool on);
    void setChecked(const QString &name, bool on);
    void setText(const QString &name, const QString &text);

    // The start of every enabling pass: each item back to its automatic state.
    void resetEnabling();

    // Captions of the FileRecentItem family, member 0 first; never empty.
    QStringList recentCaptions() const { return m_recent; }
    void setRecentCaptions(const QStringList &captions);

    // Called with the name of every entry whose state changed ("FileRecentItem" for the family).
    // Each menu bar built from the model (the main window's, the find window's) listens;
    // addListener answers the key that removeListener takes.
    qint64 addListener(std::function<void(const QString &)> listener);
    void removeListener(qint64 key);

    // Names asked for that the bar does not have: a misspelt command name shows up here.
    QStringList unknownNames() const { return m_unknown; }

private:
    struct State {
        bool enabled = false;
        bool visible = true;
        bool checked = false;
        QString text;
    };
    State *find(const QString &name);
    void changed(const QString &name);

    QHash<QString, State> m_state;
    QStringList m_recent{kRecentNone};
    QStringList m_unknown;
    std::vector<std::pair<qint64, std::function<void(const QString &)>>> m_listeners;
    qint64 m_nextListener = 1;
};

// The application's one menu bar state.
MenuModel &MainMenuBar();

} // namespace pinloft
