#pragma once
// The model behind a binder pane: its folder, entries, display order, settings, change flags
// and undo journal, with the operations that change them and the save that writes them. What
// the pane draws or lays out it learns through the hooks.
#include "binder/binderentry.h"
#include "binder/bindernew.h"
#include "binder/binderprefform.h"
#include "binder/bindersave.h"
#include "binder/bindersettings.h"
#include "binder/binderundo.h"

#include <QPointer>

#include <functional>

namespace pinloft {

struct BinderHooks {
    std::function<void()> layout;            // lay the grid out again
    std::function<void()> refresh;           // repaint the grid
    std::function<void(bool)> statusSave;    // the main window's save state
    std::function<void()> reload;            // set the pane up again (default: Load)
};

class BinderContents
{
public:
    QString pIdxPath;    // the binder folder
    QString pTitle;      // its display name
    BinderModel model;
    BinderSettings settings;
    BinderUndoJournal journal;
    bool pChanged = false;
    bool pChanged3 = false;
    BinderHooks hooks;
    QPointer<QObject> parent; // the pane, parent of the caution boxes

    // Set-up: a new journal location, the settings, then the folder scan. The scan's result.
    qint64 Load(const std::function<bool()> &cancelRequested = {});

    void wChanged(bool changed);
    // The first selected live entry becomes current; unchanged when none is selected.
    void ResetIdxItem();
    // Marks the current entry deleted; nothing when there is no live current entry.
    void ItemDelete();
    // A new name and comment for the current entry; nothing when there is no live current
    // entry.
    void ChangeName(const QString &name, const QString &comment);
    // Asks, then renumbers. Renumbering gives each shown live entry, in display order, its
    // four-digit number; a document package keeps its extension, so it stays a document.
    void ItemRenum();
    // False when its undo step could not be written: then nothing is renumbered (said).
    bool ItemRenum2();
    // The entry at display position p takes position n, as one undo step; the order then
    // differs from the names, so the next save offers renumbering. Deleting, renaming,
    // renumbering and moving are refused (and said) when their undo step cannot be written.
    bool ItemMoveTo(qint64 p, qint64 n);
    // Saves; true when the user cancelled. A save that could not do every step tells the user.
    bool SaveBinder(bool ask, bool reload);
    BinderSaveReport lastSaveReport;

    // Writes the settings file when the settings changed; false when that write failed.
    bool SavePref(const QRect &pane);
    // The close request at quitting: asks to save, then writes the settings. True when the
    // user cancelled.
    bool CloseWin(const QRect &pane);

    // Makes a new document in the folder, then sets the pane up again from the folder.
    NewDocumentResult GenFileNewDlg2(const QString &name, const QString &templ);

    // 保存 of the settings dialog: the values stored, the grid repainted, the settings marked
    // changed so that they are written when the pane closes.
    void ApplyPrefForm(const BinderPrefForm &form);

    void EditUndo();
    void EditRedo();

private:
    BinderEntry *current();
    void reloadPane();
    BinderUndoRecord currentRecord(const QString &key) const;
    // Records the step of a change that is made only once it can be undone; when the step
    // cannot be written the user is told that nothing changed.
    bool recordOrRefuse(const BinderUndoStep &step);
    void replayed(bool done, bool undo);
    void call(const std::function<void()> &hook) const { if (hook) hook(); }
    // Tells the user of a prefix that was refused, once for each such prefix.
    void tellRefusedPrefix();
    // Tells the user of documents whose names are not UTF-8, once for each such list.
    void tellUnsayableNames();
    QString m_toldPrefix;
    QStringList m_toldNames;
    // Copies of documents that the user chose to leave where they are: not asked again.
    QStringList m_keptCopies;
};

// A document's name as a message quotes it: a very long one (a name of undecodable bytes
// reads as three times as many characters) shortened in its middle, so the box stays readable.
QString gBinderQuotedName(const QString &name);

// The number name of the n-th document: four digits at least, and the extension of a
// document package or of an older document kept.
QString gBinderNumberName(qint64 n, const QString &oldName);

} // namespace pinloft
