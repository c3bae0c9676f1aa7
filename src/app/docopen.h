#pragma once
// Opening a document or a binder into a tab: the one road every opener ends on (DocOpen2),
// the Open, Open Binder and text-import commands, and the classification of files handed to
// the program from outside. The main window is reached through DocOpenHost, so the rules
// run and are tested without widgets.
#include "document/page/documentfile.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace pinloft {

class Pane;

// What a new board tab is made from.
struct BoardOpenRequest {
    QString path;         // native path; empty for an untitled document
    bool locked = false;
    QDateTime dateM;      // the file's modification date, read before any check
    bool inport = false;  // a text import instead of a document
    QString encoding;     // of a text import
    QString title;
    std::optional<DocumentFile> file; // the document file as the opener classified it
};

// The main window as the opener sees it.
class DocOpenHost
{
public:
    virtual ~DocOpenHost() = default;
    // The tab position (1 and up) showing path, -1 for none.
    virtual qint64 ChkWinOpen(const QString &path) const = 0;
    virtual void showTab(qint64 position) = 0;
    // The pane of the tab at a position; none for a position without a tab.
    virtual Pane *paneAt(qint64 position) const = 0;
    // Makes the board tab and loads its document; answers the new tab's position, or 0 when
    // the document could not be loaded, in which case no page and no tab are left behind.
    virtual qint64 openBoard(const BoardOpenRequest &request) = 0;
    // The same for a binder folder.
    virtual qint64 openBinder(const QString &path, const QString &title) = 0;
    virtual void StatusTBDocSet(bool open) = 0;
    // The tabs from left to right, each with the path the list of the last quit keeps for it
    // (a board's file, a binder's existing folder; nothing for the rest), and the tab in front.
    virtual std::vector<std::optional<QString>> previousTabs() const = 0;
    virtual qint64 currentTab() const = 0;
    // The window that dialogs are modal to.
    virtual QObject *dialogParent() const = 0;
};

// The host in use (the main window installs itself); none: nothing opens.
void setDocOpenHost(DocOpenHost *host);
DocOpenHost *docOpenHost();

// Opens path as kind ("doc" or "bind") or brings its tab forward. Answers the tab position
// that shows it afterwards, 0 when nothing opened (refused, cancelled, failed).
qint64 DocOpen2(const QString &kind, const QString &path);
qint64 DocOpen2(const QString &kind, const DocumentFile &file);
// Opens a hit of find in files and has the board that shows it show the item
// (Pane::showFoundItem); nothing more happens when the document did not open (the user
// declined, the file is gone or unreadable), so no other board in front is searched.
void DocOpen2FindF(const QString &kind, const QString &path, qint64 item, qint64 position, const QString &text);

// Whether the file is locked against saving (read-only, or its bundle's data file is).
bool gFileLocked(const DocumentFile &file);

// The queue kind of a file handed over from outside: 1 a document by extension, 2 a binder
// by the extension "xxxx", 3 a document by its Mac type, its ".pnl" name or its content,
// 4 a folder as a binder; 0 unregistered.
qint64 classifyOpenedPath(const DocumentFile &file);

// The list of the last quit: written at quit, restored by the start-up action.
void SavePrevious();
void RestorePrevious();

// The commands.
void DocOpen();
void DocOpenBind();
void DocOpenInport();
// The encoding word of a text file to import, or "nil" when the user cancelled.
QString DocOpenInportEnc(const QString &path);

} // namespace pinloft
