/*
 * Wraps the find panel as a tab's pane: the calls of the Pane interface are passed straight to the
 * panel made in the constructor, a child of this widget.
 */
#include "app/widgets/findtabpane.h"

#include "find/widgets/containerfindf.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pinloft {

FindTabPane::FindTabPane(FindHost &host, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindTabPane"));
    m_panel = new ContainerFindF(host, this);
    // The panel fills its page and follows the window.
    auto *layout = new QVBoxLayout(this);
    // The layout's default margins would leave a border round the panel.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
}

void FindTabPane::showNextText()
{
    m_panel->ShowNextText();
}

bool FindTabPane::pFindNext() const
{
    return m_panel->pFindNext();
}

void FindTabPane::focusSearchField()
{
    m_panel->TextField1()->setFocus();
}

} // namespace pinloft
