#pragma once
// The main window as find in files sees it: the document folder of the settings, the
// boards open in tabs, and opening a document at a hit through the document opener.
#include "find/findhost.h"

namespace pinloft {

class Pane;
class Window1;

class WindowFindHost : public FindHost
{
public:
    explicit WindowFindHost(Window1 &window) : m_window(window) {}

    QString documentFolder() const override;
    QList<FindOpenDocument> openDocuments() const override;
    std::optional<FindTabSnapshot> openDocument(const QPointer<QObject> &pane) const override;
    void openHitFile(const QString &path, qint64 itemNo, qint64 position, const QString &words) override;
    bool openHitTab(const QPointer<QObject> &pane, qint64 itemNo, qint64 position, const QString &words) override;

private:
    // The tab position of a board pane, 0 when it holds none any more.
    qint64 positionOf(const QObject *pane) const;
    std::optional<FindTabSnapshot> snapshot(qint64 position) const;
    // After a hit was opened: the main window in front when the panel has a window of its own.
    void afterOpen();

    Window1 &m_window;
};

} // namespace pinloft
