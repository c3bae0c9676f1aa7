#pragma once
// A document tab that shows its document and nothing more: the pane documents open into
// until the board pane exists. It owns the document, loads it (or imports a text file) and
// paints it through the document drawing hook, scrolled when larger than the tab.
#include "common/panehost.h"
#include "document/page.h"
#include "document/pagehost.h"

#include <QDateTime>
#include <QScrollArea>

namespace pinloft {

class DocumentViewPane : public QScrollArea, public Pane, public PageHost
{
public:
    explicit DocumentViewPane(QWidget *parent = nullptr);

    // Set by the opener before InitApp.
    QString pIdxPath;
    bool pInport = false;
    QString pInEnc;
    bool pLocked = false;
    QDateTime pDateM;
    QString m_title;

    // Makes the document and loads pIdxPath (a new untitled document when it is empty);
    // false when the file could not be read (the document has said why).
    bool InitApp();

    Page &page() { return m_page; }
    const Page &page() const { return m_page; }

    // Pane
    PaneKind paneKind() const override { return PaneBoard; }
    QString pTitle() const override { return m_title; }
    // The document's file: empty while untitled, also after a text import.
    QString panePath() const override { return m_page.pDoc; }
    bool pChanged() const override { return m_changed; }
    const Page *boardPage() const override { return &m_page; }
    // Scrolls the item into view and marks it as the one found; the text match itself is
    // left to a board that can select inside a card.
    void showFoundItem(qint64 itemNo, qint64 position, const QString &words) override;
    // The item marked by the last showFoundItem; 0 for none.
    qint64 foundItem() const { return m_found; }
    // The export and printing commands of the File menu, and the printable-area overlay.
    void actionMenu(const QString &name) override;
    void enableMenuItems(MenuModel &menu) override;
    void setToggleMenuCaption(MenuModel &menu) override;

    // PageHost
    QSize canvasSize() const override;
    void wChanged(bool changed) override { m_changed = changed; }
    void clearChanged2() override {}
    QObject *parentWindow() const override { return window(); }
    PageViewState viewState() const override;
    void savedAs(const QString &path, const QString &title) override;

private:
    Page m_page;
    bool m_changed = false;
    qint64 m_found = 0;
};

} // namespace pinloft
