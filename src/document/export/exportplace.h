#pragma once
// Putting an export's filled scratch folder in place under the folder the user chose. The
// files at the top (the page, its text page) move one by one, the page last; a folder of the
// export (the pictures, a binder's document folders) moves whole: by one rename where the
// target lacks it, else by exchanging it with the target's folder once everything the old one
// holds besides has been linked into the new one. A re-export of a thousand pictures is then a
// few renames instead of two calls per picture, and the old pictures leave with the old folder.
//
// The links are made before the scratch folder is flushed (prepare), so they are on the disk
// with the new files before any name moves (commit). An old folder whose contents cannot be
// carried that way (a link or a folder in it the export does not make, another owner or group,
// extended attributes) takes the new files one by one, as does one that is a link itself, which
// is then refused and never followed.
#include "document/export/htmlpage.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace pinloft {

// The scratch folder of an export, made beside its target from a QTemporaryDir template. It
// ends up holding the files and folders the export replaced, and freeing those waits on the
// disk: it is removed on a thread of its own, so the user does not wait for it.
class ExportScratch
{
public:
    explicit ExportScratch(const QString &templatePath);
    ~ExportScratch();
    ExportScratch(const ExportScratch &) = delete;
    ExportScratch &operator=(const ExportScratch &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // Its files are in place: what is left is freed on a thread.
    void moved() { m_moved = true; }

private:
    QTemporaryDir m_dir;
    bool m_moved = false;
};

class ExportPlacement
{
public:
    // scratch holds the export's files laid out as under target; pageName is the top file that
    // names the others.
    ExportPlacement(const QDir &scratch, const QDir &target, const QString &pageName);
    ~ExportPlacement();
    ExportPlacement(const ExportPlacement &) = delete;
    ExportPlacement &operator=(const ExportPlacement &) = delete;

    // Before the scratch folder is flushed: decides how each folder moves and links into the new
    // folders what the old ones hold besides.
    void prepare();
    // After the flush: moves everything into place, the page last, then flushes the folders
    // whose entries changed. A file the move replaces stays in the scratch folder, to be freed
    // with it. The caution when something could not be put in place.
    std::optional<HtmlCaution> commit();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace pinloft
