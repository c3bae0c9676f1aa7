#include "find/widgets/findwin.h"

#include "find/findwinpos.h"
#include "find/widgets/containerfindf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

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
    placeFromFile();
    // Quitting while the window exists, even hidden, keeps its place.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &FindWin::SaveWinPos);
}

void FindWin::placeFromFile()
{
    const std::optional<QList<qint64>> values = OpenWinPos(m_prefFolder);
    const std::optional<QRect> saved = values ? gFindWinRect(*values) : std::nullopt;
    if (!saved)
        return;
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
    pinloft::SaveWinPos(m_prefFolder, geometry(), m_panel->pSepY());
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
    } else if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized)
            m_minimize = true;
        else
            m_minimize = false;
    }
    QMainWindow::changeEvent(event);
}

} // namespace pinloft
