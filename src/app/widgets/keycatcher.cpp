#include "app/widgets/keycatcher.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QTimer>

namespace pinloft {

namespace {

// Screen readers never hear of this area: where the keys act is told by the pane that takes
// them. An interface that is not valid makes Qt drop every event of the area (the focus it
// takes, a menu closing over it) before a screen reader could hear it.
class UnheardAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
    bool isValid() const override { return false; }
};

// The widget that holds the area lists its other children only, so that screen readers find no
// empty place where the area would be.
class CatcherHolderAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override { return int(heard().size()); }
    QAccessibleInterface *child(int index) const override { return heard().value(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(heard().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> heard() const
    {
        QList<QAccessibleInterface *> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            if (QAccessibleInterface *c = QAccessibleWidget::child(i); c && c->isValid())
                children.append(c);
        return children;
    }
};

QAccessibleInterface *keyCatcherFactory(const QString &, QObject *object)
{
    if (auto *catcher = qobject_cast<KeyCatcher *>(object))
        return new UnheardAccessible(catcher, QAccessible::NoRole);
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && !widget->isWindow() && widget->findChild<KeyCatcher *>(QString(), Qt::FindDirectChildrenOnly))
        return new CatcherHolderAccessible(widget);
    return nullptr;
}

} // namespace

KeyCatcher::KeyCatcher(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("EditField1"));
    setReadOnly(true);
    setTabChangesFocus(false);
    setGeometry(354, -50, 100, 20);
    static const bool unheard = [] {
        QAccessible::installFactory(keyCatcherFactory);
        return true;
    }();
    Q_UNUSED(unheard);
}

QString KeyCatcher::keyText(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\x08");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Left:
        return QStringLiteral("\x1c");
    case Qt::Key_Right:
        return QStringLiteral("\x1d");
    case Qt::Key_Up:
        return QStringLiteral("\x1e");
    case Qt::Key_Down:
        return QStringLiteral("\x1f");
    default:
        return event->text().left(1);
    }
}

bool KeyCatcher::event(QEvent *e)
{
    // The menu's shortcuts (copy, paste, select all, the tab keys) belong to the window: this
    // area holds the focus only to receive plain keys.
    if (e->type() == QEvent::ShortcutOverride)
        return false;
    return QPlainTextEdit::event(e);
}

void KeyCatcher::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // Screen readers are told of the focus after this event.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && onFocusIn)
            onFocusIn();
    });
}

bool KeyCatcher::focusNextPrevChild(bool)
{
    return false;
}

void KeyCatcher::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && onSpace)
        onSpace(true);
    // A command key whose menu item is disabled is no typed character.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return;
    const QString key = keyText(event);
    if (!key.isEmpty() && onKey)
        onKey(key);
}

void KeyCatcher::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && onSpace)
        onSpace(false);
}

} // namespace pinloft
