#pragma once
// What a document needs of the pane that shows it. The model never sees a widget: the board
// pane implements this and hands itself to Page::pBrd; documents without a pane (made by the
// binder or its exports) have none.
#include <QObject>
#include <QSize>
#include <QString>

namespace pinloft {

// The pane's view state that a save records in the document's second settings.
struct PageViewState {
    qint64 left = 0, top = 0, width = 0, height = 0; // the pane's frame
    qint64 separator = 0;                            // pSepY
    qint64 scrollX = 0, scrollY = 0;                 // pScrX, pScrY
};

class PageHost
{
public:
    virtual ~PageHost() = default;

    // The current size of the board canvas in pixels.
    virtual QSize canvasSize() const = 0;
    // The pane's changed flag, shown by the main window's save state.
    virtual void wChanged(bool changed) = 0;
    // The second changed flag read by the pane's close question; saves clear it.
    virtual void clearChanged2() = 0;
    // The window that questions about this document are modal to; may be null.
    virtual QObject *parentWindow() const = 0;
    virtual PageViewState viewState() const = 0;
    // The document now lives in a new bundle: the pane takes its title from the name, records
    // it among the recent items and redraws the tab bar.
    virtual void savedAs(const QString &path, const QString &title) = 0;
};

} // namespace pinloft
