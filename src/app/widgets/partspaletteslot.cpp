/*
 * Lays out a column 115 pixels wide by hand: the title on top, the owner labels held to the bottom
 * edge, and the view from setContent() in the room between.
 */
#include "app/widgets/partspaletteslot.h"

#include <QLabel>

namespace pinloft {

PartsPaletteSlot::PartsPaletteSlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ContainerParts1"));
    QFont font = this->font();
    font.setPixelSize(12);
    const auto label = [&](const QString &text, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_title = label(QStringLiteral("拡張クリップボード"), "Label1");
    m_ownerCaption = label(QStringLiteral("所有者"), "Label2");
    m_ownerName = label(QStringLiteral("-"), "Label3");
}

void PartsPaletteSlot::setContent(QWidget *view)
{
    // The slot owns its view and deletes the one before, so the same view must not be passed
    // twice.
    delete m_content;
    m_content = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    // Places the new view at once; the event is not read, so null will do.
    resizeEvent(nullptr);
}

void PartsPaletteSlot::resizeEvent(QResizeEvent *)
{
    const int h = height();
    m_title->setGeometry(0, 8, 115, 20);
    // Designed 460 high with the labels at 420 and 438, fixed to the bottom edge.
    m_ownerCaption->setGeometry(0, h - 40, 115, 20);
    m_ownerName->setGeometry(0, h - 22, 115, 20);
    // At a height of 460 the view gets 388 and ends at 418, just above the label at 420.
    if (m_content)
        m_content->setGeometry(0, 30, 115, std::max(0, h - 72));
}

} // namespace pinloft
