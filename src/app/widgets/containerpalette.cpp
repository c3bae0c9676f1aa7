/*
 * Builds the six checkable tool buttons and passes a click through ButtonSelect, which moves the
 * mark and then gives the tool to the pane that shownPane returns.
 */
#include "app/widgets/containerpalette.h"

#include "common/panehost.h"

#include <QLabel>
#include <QPushButton>

namespace pinloft {

ContainerPalette::ContainerPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ContainerPalette1"));
    QFont font = this->font();
    font.setPixelSize(12);
    m_title = new QLabel(QStringLiteral("図形ツール"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(font);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setGeometry(0, 2, 115, 20);
    const char *captions[6] = {"なし", "線分", "終矢", "両矢", "矩形", "円"};
    for (int i = 0; i < 6; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(captions[i]), this);
        b->setObjectName(QStringLiteral("PaletteBtn%1").arg(i));
        b->setFont(font);
        b->setCheckable(true);
        // A click leaves the keys with the board; F6 and Tab reach the button.
        b->setFocusPolicy(Qt::TabFocus);
        // Two columns and three rows: button 3 goes to x 57, y 23 + 1 * 35 = 58. At 50 by 36 the
        // buttons overlap by one pixel.
        b->setGeometry(i % 2 == 0 ? 8 : 57, 23 + (i / 2) * 35, 50, 36);
        connect(b, &QPushButton::clicked, this, [this, i] { ButtonSelect(i); });
        m_buttons[size_t(i)] = b;
    }
    // At the start "なし" is down without setting any board's tool.
    m_buttons[0]->setChecked(true);
}

void ContainerPalette::ButtonSelect(qint64 n)
{
    if (n < 0 || n > 5)
        return;
    // A click has already toggled its button, so clicking the one that is down would leave none
    // down; setting all six restores a single mark.
    for (int i = 0; i < 6; ++i)
        m_buttons[size_t(i)]->setChecked(i == n);
    setTool(n);
    m_indexF = n;
}

void ContainerPalette::setTool(qint64 tool)
{
    // Without a board on show the tool goes nowhere, though the palette still marks it.
    Pane *pane = shownPane ? shownPane() : nullptr;
    if (pane && pane->paneKind() == PaneBoard)
        pane->setDrawMode(tool);
}

} // namespace pinloft
