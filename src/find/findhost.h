#pragma once
// What find in files needs of the application around it: the document folder, the
// documents open in tabs, and opening a document at a hit. The main window implements it;
// the find panel is given one when it is made, so the panel knows no window class.
//
// Open documents are named by a guarded reference to their pane: once the tab is closed the
// reference reads as null, and whatever holds it can tell instead of reaching a dead pane.
#include "find/findsearch.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace pinloft {

struct FindOpenDocument {
    FindTabSnapshot snapshot;
    QPointer<QObject> pane;
};

class FindHost
{
public:
    virtual ~FindHost() = default;

    // The document folder of the application settings as a native path; empty when none
    // is set.
    virtual QString documentFolder() const = 0;
    // Every board open in a tab, in tab order, with a copy of its records.
    virtual QList<FindOpenDocument> openDocuments() const = 0;
    // The open document of a pane as it stands now; nothing when the pane is gone or holds
    // no board any more.
    virtual std::optional<FindTabSnapshot> openDocument(const QPointer<QObject> &pane) const = 0;

    // DocOpen2FindF: opens the document file (or brings its tab forward) and has its board
    // show the item; the board's find is not run when the document did not open.
    virtual void openHitFile(const QString &path, qint64 itemNo, qint64 position, const QString &words) = 0;
    // Brings the pane's tab forward and has its board show the item; false when the pane is
    // gone or holds no board any more.
    virtual bool openHitTab(const QPointer<QObject> &pane, qint64 itemNo, qint64 position, const QString &words) = 0;
};

} // namespace pinloft
