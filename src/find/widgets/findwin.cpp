#include "find/widgets/findwin.h"

#include "find/findwinpos.h"
#include "find/widgets/containerfindf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace pinloft {

FindWin::FindWin(FindHost &host, const QString &prefFolder, QWidget *parent)
    : QMainWindow(parent), m_prefFolder(prefFolder)
{
    setObjectName(QStringLiteral("FindWin"));
    setWindowTitle(QStringLiteral("ファイル検索"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    m_panel = new ContainerFindF(host, this);
    setCentralWidget(m_panel);
    m_panel->setMinimumSize(ContainerFindF::kDesignedWidth, ContainerFindF::kDesignedHeight);
    m_panel->setMaximumSize(32000, 32000);
    resize(ContainerFindF::kDesignedWidth, ContainerFindF::kDesignedHeight);
    // Quitting while the window exists, even hidden, keeps its place.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &FindWin::SaveWinPos);
}

int FindWin::barsHeight()
{
    // Whatever the window holds above or below the panel (its menu bar), as laid out now.
    if (layout())
        layout()->activate();
    return std::max(0, height() - m_panel->height());
}

void FindWin::showEvent(QShowEvent *event)
{
    // Placed once its menu bar is in, so that the saved panel height comes back whole.
    if (!m_placed) {
        m_placed = true;
        placeFromFile();
    }
    QMainWindow::showEvent(event);
}

void FindWin::placeFromFile()
{
    const std::optional<QList<qint64>> values = OpenWinPos(m_prefFolder);
    std::optional<QRect> saved = values ? gFindWinRect(*values) : std::nullopt;
    if (!saved)
        return;
    // The file keeps the height of the panel, the window's content.
    saved->setHeight(saved->height() + barsHeight());
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    QRect place = gKeepOnScreen(*saved, screens);
    place.setSize(place.size().expandedTo(minimumSizeHint()));
    setGeometry(place);
}

void FindWin::SaveWinPos()
{
    if (m_saved)
        return;
    QRect place = geometry();
    place.setHeight(place.height() - barsHeight());
    pinloft::SaveWinPos(m_prefFolder, place, m_panel->pSepY());
}

void FindWin::closeEvent(QCloseEvent *event)
{
    SaveWinPos();
    m_saved = true;
    event->accept();
    Q_EMIT closed();
}

void FindWin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        Q_EMIT activated(isActiveWindow());
    }
    QMainWindow::changeEvent(event);
}

} // namespace pinloft
