/*
 * Gives the self-drawn tabs a place in the accessibility tree. The document area's interface puts
 * a tab list ahead of the widget's own children, and the list makes one interface for each
 * position when it is asked for. Both keep ids from Qt's registry rather than pointers and delete
 * what they registered, so the tree comes down from the top. installTabStripAccessibility() has to
 * run before Qt first asks for the area's interface; after that, tabStripChanged() makes the list
 * compare its tabs with what it last told and send events for the differences.
 */
#include "app/widgets/tabstripaccessible.h"

#include "app/tabbook.h"
#include "app/widgets/canvasback.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <vector>

namespace pinloft {

namespace {

// The strip's area in the document area's coordinates.
QRect stripRect(const CanvasBack &back)
{
    // The right margin is not part of the strip; an area narrower than the margin gives an empty
    // width.
    return QRect(0, 0, std::max(0, back.width() - int(TabBook::kRightMargin)), int(TabBook::kStripHeight));
}

class TabListAccessible;

// One tab, by its position from 1.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(CanvasBack *back, qint64 position) : m_back(back), m_position(position) {}

    // Turns false when the widget is gone or fewer tabs are left than the position, and true again
    // when a tab opens there.
    bool isValid() const override { return m_back && m_position <= m_back->book().tabCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_back ? m_back->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString &) override {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // Read from the book at each call, so after a tab is closed the same interface gives the
        // name of the one that moved into its position.
        return m_back->book().GetFileName(m_position);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        // Both numbers count from 1.
        s.selected = m_back->book().pDocIdxCurrent == m_position;
        s.focusable = false;
        return s;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const qint64 w = m_back->book().pTabWidth;
        // With tabs 120 wide, position 3 starts at 240. Accessibility wants screen coordinates,
        // hence the mapping below.
        const QRect tab(int((m_position - 1) * w), 0, int(w), int(TabBook::kStripHeight));
        return QRect(m_back->mapToGlobal(tab.topLeft()), tab.size());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Without this, Qt would find no action interface and doAction() could not be reached.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // The request can come after the tab was closed, so the position is checked again.
        if (name == pressAction() && isValid())
            m_back->chooseTab(m_position);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<CanvasBack> m_back;
    qint64 m_position;
};

// The list of the tabs: the first child of the document area.
class TabListAccessible : public QAccessibleInterface
{
public:
    explicit TabListAccessible(CanvasBack *back) : m_back(back) {}
    ~TabListAccessible() override
    {
        // Deleting by id also takes the interface out of Qt's registry.
        for (const auto &[position, id] : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_back; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_back ? m_back->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_back.data()); }
    int childCount() const override { return m_back ? int(m_back->book().tabCount()) : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const qint64 position = index + 1;
        // Made at the first request and kept from then on, also when the tab is closed, so a
        // position keeps one id. The map is mutable because Qt declares child() const.
        auto found = m_tabs.find(position);
        if (found == m_tabs.end())
            found = m_tabs.emplace(position, QAccessible::registerAccessibleInterface(
                                                 new TabAccessible(m_back.data(), position)))
                        .first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (const auto &[position, id] : m_tabs)
            if (QAccessible::accessibleInterface(id) == child)
                return position <= childCount() ? int(position - 1) : -1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *tab = child(i); tab->rect().contains(x, y))
                return tab;
        return nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::PageTabList; }

    // Tells screen readers of tabs opened and closed, renamed, and the current one changed.
    void report()
    {
        // Asking for each child here also registers it, so every position that gets into
        // m_reported has an entry in m_tabs.
        std::vector<std::pair<QString, bool>> now;
        for (int i = 0; i < childCount(); ++i)
            now.emplace_back(child(i)->text(QAccessible::Name), child(i)->state().selected);
        // Tabs are compared by position: when A is closed out of A, B, C, position 3 is reported
        // as destroyed and positions 1 and 2 as renamed. On the first run nothing was reported
        // yet, so every tab goes out as created.
        const size_t common = std::min(now.size(), m_reported.size());
        const auto send = [](QAccessibleInterface *tab, QAccessible::Event type) {
            QAccessibleEvent event(tab, type);
            QAccessible::updateAccessibility(&event);
        };
        // child() gives null for these positions, so the kept id is used. The interface itself
        // stays for the next tab opened there.
        for (size_t i = common; i < m_reported.size(); ++i)
            send(QAccessible::accessibleInterface(m_tabs.at(qint64(i) + 1)), QAccessible::ObjectDestroyed);
        for (size_t i = common; i < now.size(); ++i)
            send(child(int(i)), QAccessible::ObjectCreated);
        for (size_t i = 0; i < common; ++i) {
            if (now[i].first != m_reported[i].first)
                send(child(int(i)), QAccessible::NameChanged);
            if (now[i].second != m_reported[i].second) {
                // The event names the state that changed, not its new value; the tab that lost the
                // selection and the one that gained it each send one.
                QAccessible::State changed;
                changed.selected = true;
                QAccessibleStateChangeEvent event(child(int(i)), changed);
                QAccessible::updateAccessibility(&event);
            }
        }
        // Replaced only now, since the loops above still compare with the old list.
        m_reported = std::move(now);
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? QStringLiteral("タブ") : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_back || !m_back->isVisible();
        return s;
    }
    QRect rect() const override
    {
        if (!m_back)
            return {};
        const QRect strip = stripRect(*m_back);
        return QRect(m_back->mapToGlobal(strip.topLeft()), strip.size());
    }

private:
    QPointer<CanvasBack> m_back;
    // A tab's interface stands for a position and lasts as long as the strip.
    mutable std::map<qint64, QAccessible::Id> m_tabs;
    // The titles and the current tab screen readers were last told of.
    std::vector<std::pair<QString, bool>> m_reported;
};

// The document area: the tab list, then its pages.
class CanvasBackAccessible : public QAccessibleWidget
{
public:
    explicit CanvasBackAccessible(CanvasBack *back)
        : QAccessibleWidget(back, QAccessible::Grouping), m_list(QAccessible::registerAccessibleInterface(new TabListAccessible(back)))
    {
    }
    // This runs the list's destructor, which deletes the tabs in turn.
    ~CanvasBackAccessible() override { QAccessible::deleteAccessibleInterface(m_list); }

    // One more for the list, which is no widget and so is unknown to the base class. It takes
    // index 0, and the widget's own children move up by one.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? list() : QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == list())
            return 0;
        const int index = QAccessibleWidget::indexOfChild(child);
        // The base's -1 for a stranger has to stay -1; adding one would turn it into the list's
        // index.
        return index < 0 ? -1 : index + 1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Asked first, because the base looks only among child widgets and would miss the painted
        // strip.
        if (list()->rect().contains(x, y))
            return list();
        return QAccessibleWidget::childAt(x, y);
    }

    // The cast holds because the constructor registered a TabListAccessible under this id.
    void report() { static_cast<TabListAccessible *>(list())->report(); }

private:
    QAccessibleInterface *list() const { return QAccessible::accessibleInterface(m_list); }
    QAccessible::Id m_list;
};

QAccessibleInterface *TabAccessible::parent() const
{
    // The list is reached through the area, whose child 0 it is, so a tab needs no pointer to it.
    // Once the widget is gone there is no parent.
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(m_back.data());
    return area ? area->child(0) : nullptr;
}

QAccessibleInterface *tabStripFactory(const QString &, QObject *object)
{
    auto *back = qobject_cast<CanvasBack *>(object);
    // Null for other objects leaves them to Qt's other factories.
    return back ? new CanvasBackAccessible(back) : nullptr;
}

} // namespace

void tabStripChanged(CanvasBack &back)
{
    // With no assistive tool listening, the tree is not built for nothing. Changes missed
    // meanwhile come out in the next report, which compares with the last one sent.
    if (!QAccessible::isActive())
        return;
    // The cast gives null if the area's interface came from another factory.
    if (auto *area = dynamic_cast<CanvasBackAccessible *>(QAccessible::queryAccessibleInterface(&back)))
        area->report();
}

void installTabStripAccessibility()
{
    // A static's initialiser runs on the first call alone, so further calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(tabStripFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pinloft
