#pragma once
// The main window's toolbar: eight buttons known by their tags and a search field. It only
// reports what the user did; the main window turns that into commands.
#include <QHash>
#include <QStyle>
#include <QToolBar>

class QLineEdit;

namespace pinloft {

class MainToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolbar(QWidget *parent = nullptr);

    // ToolbarItemGetButton: the button with this tag, or none.
    QAction *button(qint64 tag) const { return m_buttons.value(tag); }
    QLineEdit *searchField() const { return m_search; }
    // The identifiers of the items the toolbar shows, in order.
    void setShownItems(const QStringList &identifiers);
    static QStringList allowedItems();
    static QStringList defaultItems();

    // Gives the shown buttons and the search field their icons; once, right after the window
    // is shown (until then the toolbar has none).
    void giveIcons();

    // Runs the arrangement dialog; the arrangement is kept between runs.
    void customize();

Q_SIGNALS:
    void tagClicked(qint64 tag);
    // Return in the search field (also when it is empty).
    void searchEntered(const QString &text);

private:
    void rebuild();
    void saveArrangement() const;
    // Gives a button its icon if it has none yet.
    void giveIcon(QAction *button);

    QHash<qint64, QAction *> m_buttons;
    QHash<QString, QAction *> m_items;  // by identifier
    QHash<QAction *, QStyle::StandardPixmap> m_icons; // each button's icon, loaded when first shown
    QLineEdit *m_search = nullptr;
    QAction *m_searchAction = nullptr;
    QStringList m_shown;
    bool m_iconsGiven = false;
};

} // namespace pinloft
