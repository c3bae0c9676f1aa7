#pragma once
// The find panel as the pane of a tab of the main window.
#include "common/panehost.h"

#include <QWidget>

namespace pinloft {

class ContainerFindF;
class FindHost;

class FindTabPane : public QWidget, public Pane
{
    Q_OBJECT
public:
    explicit FindTabPane(FindHost &host, QWidget *parent = nullptr);

    ContainerFindF *panel() const { return m_panel; }

    PaneKind paneKind() const override { return PaneFind; }
    QString pTitle() const override { return QStringLiteral("ファイル検索"); }
    void showNextText() override;
    bool pFindNext() const override;
    void focusSearchField() override;

private:
    ContainerFindF *m_panel = nullptr;
};

} // namespace pinloft
