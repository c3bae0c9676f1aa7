#include "common/widgets/toolbarprefdlg.h"

#include "common/bundleimages.h"

#include <QActionGroup>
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
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *item) { Q_EMIT Action(item); });
}

QAction *ToolbarPrefDlg::flexibleSpace(const char *name)
{
    auto *space = new QWidget(this);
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
    m_pages->addAction(item);
    addAction(item);
    return item;
}

void ToolbarPrefDlg::insertItem(int position, QAction *item)
{
    const QList<QAction *> items = actions();
    if (item->isCheckable())
        m_pages->addAction(item);
    if (position < 0 || position >= items.size())
        addAction(item);
    else
        insertAction(items.at(position), item);
}

void DoAnime(QWidget *window, int width, int height)
{
    // A resize still running gives way to the new one, which starts where it stopped.
    if (auto *running = window->findChild<QVariantAnimation *>(QStringLiteral("DoAnime"), Qt::FindDirectChildrenOnly)) {
        running->stop();
        running->setObjectName(QString());
        running->deleteLater();
    }
    auto *animation = new QVariantAnimation(window);
    animation->setObjectName(QStringLiteral("DoAnime"));
    animation->setDuration(400);
    animation->setStartValue(window->size());
    animation->setEndValue(QSize(width, height));
    const QPoint topLeft = window->pos();
    QObject::connect(animation, &QVariantAnimation::valueChanged, window, [window, topLeft](const QVariant &size) {
        window->setFixedSize(size.toSize());
        if (window->pos() != topLeft)
            window->move(topLeft);
    });
    QObject::connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
    animation->start();
}

} // namespace pinloft
