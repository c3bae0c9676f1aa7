/*
 * Builds a bar of exclusive page buttons between two stretching spaces and behaves as a single Tab
 * stop. joinPages wires each button, built in or inserted: followPressed keeps Tab focus on the
 * checked page, and eventFilter turns arrow keys into stepPage, which triggers the neighbouring
 * page. Every triggered item is passed on as Action. DoAnime, apart from the bar, resizes a window
 * smoothly.
 */
#include "common/widgets/toolbarprefdlg.h"

#include "common/bundleimages.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QPixmap>
#include <QVariantAnimation>

namespace pinloft {

ToolbarPrefDlg::ToolbarPrefDlg(QWidget *parent) : QToolBar(parent), m_pages(new QActionGroup(this))
{
    setObjectName(QStringLiteral("ToolbarPrefDlg1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    m_pages->setExclusive(true);
    ToolItem21 = flexibleSpace("ToolItem21");
    ToolItem1 = pageButton("ToolItem1", QStringLiteral("一般"), "general");
    ToolItem2 = pageButton("ToolItem2", QStringLiteral("ウィンドウ"), "wininfo");
    ToolItem3 = pageButton("ToolItem3", QStringLiteral("書類"), "document1");
    ToolItem4 = pageButton("ToolItem4", QStringLiteral("バインダ"), "binder");
    ToolItem5 = pageButton("ToolItem5", QStringLiteral("その他"), "advanced");
    ToolItem22 = flexibleSpace("ToolItem22");
    // Triggering emits this, setChecked alone does not: an owner that checks a page in code gets
    // no Action.
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *item) { Q_EMIT Action(item); });
}

QAction *ToolbarPrefDlg::flexibleSpace(const char *name)
{
    auto *space = new QWidget(this);
    // The two expanding spaces share the spare width equally and so centre the buttons between
    // them.
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QAction *item = addWidget(space);
    item->setObjectName(QLatin1String(name));
    item->setText(QStringLiteral("名称未設定"));
    return item;
}

QAction *ToolbarPrefDlg::pageButton(const char *name, const QString &caption, const char *icon)
{
    auto *item = new QAction(QIcon(QPixmap::fromImage(gBundleImage(QLatin1String(icon)))), caption, this);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    item->setEnabled(true);
    addAction(item);
    joinPages(item);
    return item;
}

// The item must already be on the bar, since widgetForAction finds its button only then. Joining
// an item twice would connect it twice.
void ToolbarPrefDlg::joinPages(QAction *item)
{
    m_pages->addAction(item);
    if (QWidget *button = widgetForAction(item)) {
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
    }
    connect(item, &QAction::toggled, this, &ToolbarPrefDlg::followPressed);
    followPressed();
}

QList<QAction *> ToolbarPrefDlg::pageItems() const
{
    // Taken in the bar's order; the group lists its actions in the order they joined, which
    // differs after an insertion, and the arrow keys need the visible order.
    QList<QAction *> items;
    for (QAction *item : actions())
        if (m_pages->actions().contains(item))
            items.append(item);
    return items;
}

void ToolbarPrefDlg::followPressed()
{
    // Goes over all pages because one change of page toggles two items, the old and the new. Focus
    // moves only if a page button had it, so a change made from elsewhere does not steal it. With
    // no page checked, no button takes Tab.
    bool hadFocus = false;
    QWidget *pressed = nullptr;
    for (QAction *item : pageItems()) {
        QWidget *button = widgetForAction(item);
        if (!button)
            continue;
        hadFocus = hadFocus || button->hasFocus();
        button->setFocusPolicy(item->isChecked() ? Qt::TabFocus : Qt::NoFocus);
        if (item->isChecked())
            pressed = button;
    }
    if (hadFocus && pressed)
        pressed->setFocus(Qt::TabFocusReason);
}

void ToolbarPrefDlg::stepPage(int delta, bool takeFocus)
{
    const QList<QAction *> items = pageItems();
    if (items.isEmpty())
        return;
    const qsizetype count = items.size();
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i)
        if (items[i]->isChecked())
            at = i;
    // Wraps at both ends. The added count mends C++'s negative remainder: of five pages, stepping
    // -1 from 0 gives (-1 + 5) % 5 = 4, and +1 from 4 gives 0.
    QAction *next = items[((at + delta) % count + count) % count];
    if (QWidget *button = widgetForAction(next); button && takeFocus)
        button->setFocus(Qt::TabFocusReason);
    next->trigger();
}

bool ToolbarPrefDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QToolBar::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        stepPage(-1);
        // Consumed, or the button would move the focus with the arrow key itself.
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        stepPage(1);
        return true;
    default:
        return QToolBar::eventFilter(watched, event);
    }
}

void ToolbarPrefDlg::insertItem(int position, QAction *item)
{
    // Positions count the spaces too: with the seven initial items, 1 puts the item before
    // "ToolItem1", 6 after "ToolItem5", and -1 or 7 append it behind the right space.
    const QList<QAction *> items = actions();
    if (position < 0 || position >= items.size())
        addAction(item);
    else
        insertAction(items.at(position), item);
    // Only checkable items are pages; others get no arrow keys and no part in the exclusive
    // choice.
    if (!item->isCheckable())
        return;
    joinPages(item);
    // In the Tab order where it stands on the bar, not after the window's last control.
    const QList<QAction *> pages = pageItems();
    const qsizetype at = pages.indexOf(item);
    if (at > 0 && widgetForAction(pages[at - 1]) && widgetForAction(item))
        setTabOrder(widgetForAction(pages[at - 1]), widgetForAction(item));
}

void DoAnime(QWidget *window, int width, int height)
{
    // A resize still running gives way to the new one, which starts where it stopped.
    if (auto *running = window->findChild<QVariantAnimation *>(QStringLiteral("DoAnime"), Qt::FindDirectChildrenOnly)) {
        running->stop();
        // Deletion waits for the event loop; without its name the stopped animation cannot be
        // found by another call before then. stop() does not emit finished here, hence the
        // explicit deleteLater.
        running->setObjectName(QString());
        running->deleteLater();
    }
    auto *animation = new QVariantAnimation(window);
    animation->setObjectName(QStringLiteral("DoAnime"));
    animation->setDuration(400);
    // Linear over 400 ms: from a height of 400 to 600, the window stands at 500 after 200 ms.
    animation->setStartValue(window->size());
    animation->setEndValue(QSize(width, height));
    const QPoint topLeft = window->pos();
    QObject::connect(animation, &QVariantAnimation::valueChanged, window, [window, topLeft](const QVariant &size) {
        // The size is fixed at each step, so the window ends at exactly the asked size and the
        // user cannot resize it; the move keeps its top left corner in place.
        window->setFixedSize(size.toSize());
        if (window->pos() != topLeft)
            window->move(topLeft);
    });
    QObject::connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
    animation->start();
}

} // namespace pinloft
