#pragma once
// The recent items of the File menu: the list, newest first, recording an opened item, the
// files "recent3" (written and read) and "recent2" (older, read only) in the preference
// folder, and the submenu's commands. The list shows itself through the menu model's
// FileRecentItem family.
#include "document/page/documentfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pinloft {

struct RecentEntry {
    QString path;   // native path of the document, bundle or binder folder
    QString name;   // the name's body: the text before its last "."
    QString suffix; // "" or " -- " followed by the name of the holding folder

    QString caption() const { return name + suffix; }
};

class RecentList
{
public:
    static constexpr qsizetype kMaxEntries = 10;

    std::vector<RecentEntry> pRecentDict;

    // Moves or puts path at the top under the body of name; keeps ten entries.
    void MenuAddRecent(const QString &path, const QString &name);
    void MenuClearRecent();
    // Start-up: reads the files, names repeated names by their folders, shows the list.
    void OpenRecent();
    void OpenRecent3();
    void OpenRecent2();
    void SaveRecent() const;
    // The entry of a menu item: opens it as a document or a binder by what it is now. A
    // target that has gone does nothing.
    void FileRecentItem(qint64 index) const;

    QStringList captions() const;

    // Opens "doc" or "bind" as the entry's file was classified; the application sets it.
    std::function<void(const QString &kind, const DocumentFile &file)> opener;

private:
    bool readFile(const QString &name, bool storedNotation);
    void publish() const;
};

RecentList &gRecentList();

// The folder that holds an item, as the recent items name it (" -- " + this).
QString gHoldingFolderName(const QString &path);
// The body of a name as the menu shows it.
QString gRecentName(const QString &name);

} // namespace pinloft
